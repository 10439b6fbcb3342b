/*
 * Registers a callback that asks colord for the display's profile file; without one it returns
 * false and leaves the path unchanged.
 */
#include "app/DisplayProfileFinder.h"

#include <string>

#include "foundation/TextConvert.h"
#include "image/DisplayProfile.h"
#include "platform/qt/ColordProfile.h"

void InstallDisplayProfileFinder() {
  reru::SetDisplayProfileFinder([](std::wstring& path) {
    const std::string file = plat::ColordDisplayProfile();
    if (file.empty()) return false;
    path = reru::Utf8ToWide(file);
    return true;
  });
}
