// A comic project's page list over arbitrary bytes: the input names the pages (from a folder of
// page documents, sub-folders, damaged files and symbolic links that lead inside and outside the
// project folder, or any text), how many times the list repeats (up to 9999 pages), the row
// height and where the page view is scrolled. The project is opened and its view drawn, scrolled
// and drawn again at another row height. Whatever the names, no page reaches a file outside the
// project folder, every page that keeps its document has a path, and the pictures held are the
// view's size, one per document, only for rows near those shown.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/PageNames.h"
#include "project/engine/ProjectLimits.h"

namespace {

namespace fs = std::filesystem;

class Scroll : public reru::IProjectScrollBar {
public:
    int GetPosition() const override { return position; }
    void SetRange(int, int, int) override {}
    void ClampPosition() override {}
    int position = 0;
};

// The project folder, made once: page documents, a damaged one, a sub-folder, and links to a
// document and a folder outside, to a document inside, to nowhere and to themselves.
const fs::path& ProjectFolder()
{
    static const fs::path folder = [] {
        const fs::path root = tvfuzz::ScratchPath("pagelist");
        const fs::path inside = root / "project";
        const fs::path outside = root / "outside";
        std::error_code ec;
        fs::create_directories(inside / "sub", ec);
        fs::create_directories(outside, ec);
        reru::CMangaEngine engine(nullptr, nullptr);
        engine.NewDocument(120, 180, 2);
        reru::SaveTvp(engine, reru::Utf8ToWide((inside / "0001.tvp").string()), {});
        engine.NewDocument(300, 100, 2);
        reru::SaveTvp(engine, reru::Utf8ToWide((inside / "sub" / "0002.tvp").string()), {});
        reru::SaveTvp(engine, reru::Utf8ToWide((outside / "secret.tvp").string()), {});
        tvfuzz::WriteFileBytes(inside / "damaged.tvp", "not a document");
        fs::create_symlink(outside / "secret.tvp", inside / "out.tvp", ec);
        fs::create_directory_symlink(outside, inside / "outdir", ec);
        fs::create_symlink("0001.tvp", inside / "in.tvp", ec);
        fs::create_symlink("nowhere.tvp", inside / "dangling.tvp", ec);
        fs::create_symlink("loop.tvp", inside / "loop.tvp", ec);
        fs::create_symlink("../" + outside.filename().string() + "/secret.tvp", inside / "sub" / "up.tvp", ec);
        return inside;
    }();
    return folder;
}

const char* const kNames[] = {
    "0001.tvp", "sub/0002.tvp", "sub\\0002.tvp", "damaged.tvp", "out.tvp", "outdir/secret.tvp", "in.tvp",
    "dangling.tvp", "loop.tvp", "sub/up.tvp", "missing.tvp", "../outside/secret.tvp", "/etc/passwd", "",
    "./0001.tvp", "sub/../0001.tvp", "sub", ".",
};
constexpr int kNameCount = sizeof(kNames) / sizeof(kNames[0]);

std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace

TV_FUZZ_TARGET(PageList)
{
    const fs::path& folder = ProjectFolder();
    tvfuzz::FuzzInput in(data, size);
    const int rowHeights[] = {70, 110, 150, 200, 256};
    const int rowHeight = rowHeights[in.Byte() % 5];
    const int secondHeight = rowHeights[in.Byte() % 5];
    const int viewHeight = 50 + in.Byte() * 4;
    const int begin = int(in.Byte()) - 128;
    const int total = in.U16() % (reru::kMaxProjectPages + 1);
    const int scrolls[2] = {int(in.U16()), int(in.U16())};

    std::string pages;
    int listed = 0;
    while (!in.Empty() && listed < 64) {
        const int pick = in.Byte();
        std::string name = pick < kNameCount ? kNames[pick] : in.Bytes(pick % 24);
        pages += "<Page filename=\"" + Escaped(name) + "\"" + (in.Flag() ? " spread=\"true\"" : "") + "/>";
        ++listed;
    }
    if (listed == 0)
        return;
    // The list repeats until the count is reached: thousands of pages cost a few bytes.
    std::string body;
    for (int i = 0; i < std::max(total / listed, 1); ++i)
        body += pages;
    const fs::path file = folder / "p.tvps";
    if (!tvfuzz::WriteFileBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Project begin=\"" +
                                          std::to_string(begin) + "\">" + body + "</Project>\n"))
        return;

    reru::CMangaProjectView model;
    Scroll scroll;
    model.SetScrollBar(&scroll);
    model.SetThumbSize(rowHeight);
    bool missing = false;
    if (!model.Load(reru::Utf8ToWide(file.string()), missing))
        return;
    TV_FUZZ_CHECK(model.GetPageCount() <= reru::kMaxProjectPages);

    const std::wstring inside = reru::Utf8ToWide(folder.string()) + L"/";
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    const auto checkPages = [&] {
        std::set<std::wstring> checked;
        for (int i = 0; i < model.GetPageCount(); ++i) {
            const reru::CMangaPage& page = *model.GetPage(i);
            // Each name once: thousands of pages name a few documents.
            if (!checked.insert(page.filename).second)
                continue;
            const std::wstring path = model.GetPagePath(i);
            // A page keeps its document only with a path inside the folder.
            TV_FUZZ_CHECK(!page.HasFile() || !path.empty());
            if (path.empty())
                continue;
            TV_FUZZ_CHECK(path.rfind(inside, 0) == 0);
            const fs::path resolved = fs::weakly_canonical(fs::path(reru::WideToUtf8(path)), ec);
            TV_FUZZ_CHECK(resolved.string().rfind(real.string() + "/", 0) == 0);
        }
    };
    checkPages();

    const auto checkPictures = [&](int first, int last) {
        std::set<const reru::CImage32*> pictures;
        std::set<std::wstring> documents;
        const int box = model.GetThumbBox();
        for (int i = 0; i < model.GetPageCount(); ++i) {
            const reru::CMangaPage& page = *model.GetPage(i);
            if (!page.thumbnail)
                continue;
            TV_FUZZ_CHECK(page.HasFile());
            TV_FUZZ_CHECK(page.thumbnail->Width() <= std::max(box, 1) && page.thumbnail->Height() <= std::max(box, 1));
            pictures.insert(page.thumbnail.get());
            documents.insert(model.GetPagePath(i));
            // Held only near the rows shown: three view heights either side.
            const int visible = std::max(last - first + 1, 1);
            TV_FUZZ_CHECK(model.GetRow(i) >= first - 3 * visible && model.GetRow(i) <= last + 3 * visible);
        }
        // One picture a document, however many pages name it.
        TV_FUZZ_CHECK(pictures.size() <= documents.size());
    };
    const auto shownRows = [&](int& first, int& last) {
        first = scroll.position / model.GetThumbSize();
        last = (scroll.position + viewHeight - 1) / model.GetThumbSize();
    };

    model.Resize(300, viewHeight);
    int first = 0, last = 0;
    for (const int position : scrolls) {
        scroll.position = position % (model.GetRowCount() * model.GetThumbSize() + 1);
        model.Draw();
        shownRows(first, last);
        checkPictures(first, last);
    }
    model.SetThumbSize(secondHeight);
    model.RebuildThumbnails();
    model.Resize(300, viewHeight);
    model.Draw();
    shownRows(first, last);
    checkPictures(first, last);
    checkPages();
}
