// A file dropped on an open document window, as the import runs it: a picture of any kind the
// program reads becomes a layer, a document's layers are added after the window's, anything else
// is refused. The input is a file of one of the kinds the program opens (its first byte picks the
// extension, as for the open path, so the two harnesses share their samples). A dropped file adds
// layers to the one document, within the layer limit, or is refused with one message and leaves
// the document and its history as they were.
//
// Built as a fuzzer it makes its own offscreen application, main window and document window;
// built into the shell's tests it runs on the tests' application.

#include <cstdint>
#include <string>
#include <vector>

#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/app/FuzzApplication.h"
#include "platform/MessageBox.h"

TV_FUZZ_TARGET(DropImport)
{
    tvfuzz::EnsureApplication();
    tvfuzz::FuzzInput in(data, size);
    const std::string extension = tvfuzz::kOpenExtensions[in.Byte() % tvfuzz::kOpenExtensionCount];
    std::filesystem::path path = tvfuzz::ScratchPath("drop" + extension);
    if (extension == ".tvr") {
        const std::string xml = in.Bytes(in.U16());
        if (!tvfuzz::WriteFileBytes(path, xml) || !tvfuzz::WriteFileBytes(tvfuzz::ScratchPath("drop.tvrbin"), in.Rest()))
            return;
    } else if (!tvfuzz::WriteFileBytes(path, in.Rest())) {
        return;
    }

#ifdef TV_FUZZER
    static TMainForm* const kept = NewForm<TMainForm>(Application);
    TMainForm* form = kept;
#else
    TMainForm* form = NewForm<TMainForm>(Application);
#endif
    TMDIChild* child = form->NewDocumentWindow(L"");
    TV_FUZZ_CHECK(child != nullptr && child->NewDocument(64, 48));
    reru::CMangaEngine& document = *child->Document();
    const int layers = document.GetLayers().Count();
    const int steps = child->Controller().GetUndo()->GetCount();

    std::vector<std::wstring> messages;
    // Notices are counted; a question on the way (a PSD's memory saving mode) is answered no.
    plat::MessageBoxImpl previous = plat::InstallMessageBox([&messages](const plat::MessageBoxRequest& r) {
        if (r.buttons != plat::MsgButtons::Ok)
            return int(plat::kMsgNo);
        messages.push_back(r.text);
        return int(plat::kMsgOk);
    });
    child->DropFiles(child, {reru::Utf8ToWide(path.string())}, TPoint{});
    tvfuzz::PumpEvents();
    plat::InstallMessageBox(previous);

    TV_FUZZ_CHECK(form->MDIChildCount() == 1 && child->Document() == &document);
    const int now = document.GetLayers().Count();
    TV_FUZZ_CHECK(now >= layers && now <= 1024);
    if (now == layers) {
        // Refused: said once, and nothing recorded.
        TV_FUZZ_CHECK(messages.size() == 1);
        TV_FUZZ_CHECK(child->Controller().GetUndo()->GetCount() == steps);
    } else {
        TV_FUZZ_CHECK(child->Controller().GetUndo()->GetCount() == steps + 1);
        TV_FUZZ_CHECK(document.GetWidth() == 64 && document.GetHeight() == 48);
    }
#ifdef TV_FUZZER
    TObject::Free(child);
#else
    TObject::Free(form);
#endif
    tvfuzz::PumpEvents();
}
