// The whole open path as File > Open, a drop on the window and a second start run it: the input
// is a file of one of the kinds the program opens (chosen by the first byte, which picks the
// extension), handed to the main window's OpenFile. Every reader, the building of the document
// and its window, the profile and font reports take part. A file opens one document window, or
// is refused with one message and leaves no window behind.
//
// Built as a fuzzer it makes its own offscreen application and main window, with settings in a
// scratch folder; built into the shell's tests it runs on theirs.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/MessageBox.h"
#include "platform/forms/Application.h"
#include "platform/qt/QtServices.h"

namespace {

const char* const kExtensions[] = {".tvp", ".psd", ".png", ".jpg", ".bmp", ".tif", ".tvr", ".gif", ".jpeg", ".tiff"};
constexpr int kExtensionCount = sizeof(kExtensions) / sizeof(kExtensions[0]);

void Pump()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// The fuzzer's own application, made once; the tests have theirs already.
void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string config = (tvfuzz::ScratchFolder() / "config").string();
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    auto* app = new TApplication(argc, argv);
    plat::InstallQtServices();
    app->SetTitle(L"tovrin+");
}

} // namespace

TV_FUZZ_TARGET(OpenPath)
{
    EnsureApplication();
    tvfuzz::FuzzInput in(data, size);
    const std::string extension = kExtensions[in.Byte() % kExtensionCount];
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
    plat::MessageBoxImpl previous = plat::InstallMessageBox([&messages](const plat::MessageBoxRequest& r) {
        messages.push_back(r.text);
        return int(plat::kMsgOk);
    });
    const bool opened = form->OpenFile(reru::Utf8ToWide(path.string()), false);
    Pump();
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
    Pump();
}
