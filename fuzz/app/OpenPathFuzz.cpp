// The whole open path as File > Open, a drop on the window and a second start run it: the input
// is a file of one of the kinds the program opens (chosen by the first byte, which picks the
// extension), handed to the main window's OpenFile. Every reader, the building of the document
// and its window, the profile and font reports take part. A file opens one document window, or
// is refused with one message and leaves no window behind.
//
// Built as a fuzzer it makes its own offscreen application and main window, with settings in a
// scratch folder; built into the shell's tests it runs on theirs.

#include <cstdint>
#include <string>
#include <vector>

#include "app/main.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/app/FuzzApplication.h"
#include "platform/MessageBox.h"

TV_FUZZ_TARGET(OpenPath)
{
    tvfuzz::EnsureApplication();
    tvfuzz::FuzzInput in(data, size);
    const std::string extension = tvfuzz::kOpenExtensions[in.Byte() % tvfuzz::kOpenExtensionCount];
    std::filesystem::path path = tvfuzz::ScratchPath("open" + extension);
    if (extension == ".tvr") {
        // The description and its pixel pack side by side, as the program writes them.
        const std::string xml = in.Bytes(in.U16());
        if (!tvfuzz::WriteFileBytes(path, xml) || !tvfuzz::WriteFileBytes(tvfuzz::ScratchPath("open.tvrbin"), in.Rest()))
            return;
    } else if (!tvfuzz::WriteFileBytes(path, in.Rest())) {
        return;
    }

#ifdef TV_FUZZER
    // One window for the whole run: making a main window costs more than most opens.
    static TMainForm* const kept = NewForm<TMainForm>(Application);
    TMainForm* form = kept;
#else
    TMainForm* form = NewForm<TMainForm>(Application);
#endif
    std::vector<std::wstring> messages;
    // Notices are counted; a question on the way (a PSD's memory saving mode) is answered no.
    plat::MessageBoxImpl previous = plat::InstallMessageBox([&messages](const plat::MessageBoxRequest& r) {
        if (r.buttons != plat::MsgButtons::Ok)
            return int(plat::kMsgNo);
        messages.push_back(r.text);
        return int(plat::kMsgOk);
    });
    const bool opened = form->OpenFile(reru::Utf8ToWide(path.string()), false);
    tvfuzz::PumpEvents();
    if (opened) {
        TV_FUZZ_CHECK(form->MDIChildCount() == 1);
    } else {
        TV_FUZZ_CHECK(form->MDIChildCount() == 0);
        // One clear message, not a reader's and then the open path's.
        TV_FUZZ_CHECK(messages.size() == 1);
    }
    plat::InstallMessageBox(previous);
#ifdef TV_FUZZER
    while (form->MDIChildCount() > 0)
        TObject::Free(form->MDIChildren(0));
#else
    TObject::Free(form);
#endif
    tvfuzz::PumpEvents();
}
