/*
 * Holds the one store of recent face names in use and the list operation that brings a face to the
 * front.
 */
#include "objects/RecentFonts.h"

namespace {

std::unique_ptr<IRecentFonts>& Store() {
  static std::unique_ptr<IRecentFonts> store = std::make_unique<IRecentFonts>();
  return store;
}

}  // namespace

IRecentFonts& RecentFonts() { return *Store(); }

void InstallRecentFonts(std::unique_ptr<IRecentFonts> store) {
  // Assigning destroys the previous store, so a reference taken from RecentFonts() must not be
  // kept across this call.
  Store() = store != nullptr ? std::move(store) : std::make_unique<IRecentFonts>();
}

namespace reru {

void PushRecentFace(TRecentFontSlots& faces, const std::wstring& face) {
  if (face.empty()) return;
  int found = -1;
  for (int i = 0; i < kRecentFontCount; ++i) {
    if (faces[std::size_t(i)] == face) found = i;
  }
  if (found == 0) return;
  // Not listed: the whole list moves down and the last slot drops out.
  const int last = found > 0 ? found : kRecentFontCount - 1;
  // Runs from the high end so that no name is overwritten before it has moved.
  for (int i = last; i > 0; --i) faces[std::size_t(i)] = faces[std::size_t(i - 1)];
  faces[0] = face;
}

bool AnyRecentFace(const TRecentFontSlots& faces) {
  for (const std::wstring& face : faces) {
    if (!face.empty()) return true;
  }
  return false;
}

}  // namespace reru
