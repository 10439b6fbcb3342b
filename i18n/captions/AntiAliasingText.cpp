/*
 * Picks the shared anti-aliasing caption by language; the overload without arguments passes on the
 * value of GetLanguage.
 */
#include "i18n/captions/AntiAliasingText.h"

#include "foundation/MessageTable.h"

namespace reru {

std::wstring AntiAliasingText(int language) {
  return language == 2 ? L"消除锯齿" : L"Anti-aliasing";
}

std::wstring AntiAliasingText() { return AntiAliasingText(GetLanguage()); }

}  // namespace reru
