// A comic project file from any bytes: the parser and Load never crash, a refused file leaves the
// model as it was, an accepted one keeps every value within its bounds and saves to a file that
// loads back to the same project; the page view draws it and answers hits without harm.

#include <string>

#include <tinyxml.h>

#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectFile.h"
#include "project/engine/ProjectLimits.h"

namespace {

std::string Serialise(const reru::CMangaProjectView& model)
{
    TiXmlDocument doc;
    reru::BuildProjectXml(model, doc);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

} // namespace

TV_FUZZ_TARGET(ProjectFile)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = tvfuzz::ScratchPath("project.tvps");
    if (!tvfuzz::WriteFileBytes(file, bytes))
        return;
    const std::wstring path = reru::Utf8ToWide(file.string());

    // A model with something in it, so that a refused file can be seen to change nothing.
    reru::CMangaProjectView model;
    model.SetBegin(3);
    model.SetPageCount(2);
    model.GetPage(1)->filename = L"kept.tvp";
    model.SetPath(L"/nonexistent/kept.tvps");
    const std::string before = Serialise(model);

    reru::TMangaProjectFile parsed;
    const bool parses = reru::ParseProjectText(bytes, parsed);
    bool missing = false;
    const bool loaded = model.Load(path, missing);
    TV_FUZZ_CHECK(loaded == parses);
    if (!loaded) {
        TV_FUZZ_CHECK(Serialise(model) == before);
        TV_FUZZ_CHECK(model.GetPath() == L"/nonexistent/kept.tvps");
        TV_FUZZ_CHECK(!missing);
        return;
    }
    TV_FUZZ_CHECK(model.GetPageCount() <= reru::kMaxProjectPages);
    TV_FUZZ_CHECK(model.GetCurrentIndex() == (model.IsEmpty() ? -1 : 0));
    TV_FUZZ_CHECK(model.GetBegin() >= reru::kMinProjectBegin && model.GetBegin() <= reru::kMaxProjectBegin);
    TV_FUZZ_CHECK(model.GetDir() == 0 || model.GetDir() == 1);
    TV_FUZZ_CHECK(model.GetDpi() >= reru::kMinProjectDpi && model.GetDpi() <= reru::kMaxProjectDpi);
    TV_FUZZ_CHECK(model.GetWidthPixel() >= 1 && model.GetWidthPixel() <= reru::kMaxNewPagePixels);
    TV_FUZZ_CHECK(model.GetHeightPixel() >= 1 && model.GetHeightPixel() <= reru::kMaxNewPagePixels);
    // No page document exists in the scratch folder under a name from the input, and none may be
    // looked for outside it.
    for (int i = 0; i < model.GetPageCount(); ++i) {
        TV_FUZZ_CHECK(!model.GetPage(i)->HasFile() || !model.GetPagePath(i).empty());
        TV_FUZZ_CHECK(model.GetPagePath(i).empty() ||
                      model.GetPagePath(i).rfind(reru::Utf8ToWide(file.parent_path().string()) + L"/", 0) == 0);
    }

    // What was read is written and read back unchanged.
    const std::filesystem::path copy = tvfuzz::ScratchPath("copy.tvps");
    model.SetPath(reru::Utf8ToWide(copy.string()));
    TV_FUZZ_CHECK(model.Save());
    reru::CMangaProjectView again;
    bool missingAgain = false;
    TV_FUZZ_CHECK(again.Load(model.GetPath(), missingAgain));
    TV_FUZZ_CHECK(Serialise(again) == Serialise(model));

    // The page view over what was read.
    if (model.GetPageCount() <= 64) {
        model.Resize(160, 400);
        model.Draw();
        model.MouseMove(90, 40);
        model.MouseDown(90, 40);
        model.MouseMove(70, 110);
        bool moved = false;
        model.MouseUp(moved);
        TV_FUZZ_CHECK(model.GetPageCount() == again.GetPageCount());
    }
}
