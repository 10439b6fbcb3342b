#pragma once
// What the shell's harnesses share: the offscreen application a fuzzer makes for itself (the
// tests have theirs already), with settings in a scratch folder, and one turn of its event loop.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "forms/Application.h"
#include "platform/qt/QtServices.h"

namespace tvfuzz {

inline void PumpEvents()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string config = (ScratchFolder() / "config").string();
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    auto* app = new TApplication(argc, argv);
    plat::InstallQtServices();
    app->SetTitle(L"tovrin+");
}

// The file kinds a harness writes its input as (by its first byte), and how: a ".tvr"
// description goes beside its pixel pack, as the program writes them.
inline const char* const kOpenExtensions[] = {".tvp", ".psd", ".png", ".jpg", ".bmp", ".tif", ".tvr", ".gif", ".jpeg", ".tiff"};
inline constexpr int kOpenExtensionCount = sizeof(kOpenExtensions) / sizeof(kOpenExtensions[0]);

}  // namespace tvfuzz
