#pragma once
// The ten recent face names, newest first, that the text dialog offers in its ">>" pop-up and the
// object panel updates after a text OK. The main settings keep them; the application installs a
// store over those settings at start-up. The default store keeps them in memory for the run.

#include <array>
#include <memory>
#include <string>

inline constexpr int kRecentFontCount = 10;
using TRecentFontSlots = std::array<std::wstring, kRecentFontCount>;

class IRecentFonts {
 public:
  virtual ~IRecentFonts() = default;
  // Slot 0 is the newest; an empty slot holds no face.
  virtual TRecentFontSlots Slots() { return slots_; }
  virtual void SetSlots(const TRecentFontSlots& faces) { slots_ = faces; }

 private:
  TRecentFontSlots slots_;
};

IRecentFonts& RecentFonts();
// Null puts the default back.
void InstallRecentFonts(std::unique_ptr<IRecentFonts> store);

namespace reru {

// Moves the face to slot 0. A face found at slot n > 0 (the last match counts) leaves slots
// 0 .. n-1 one place down; a face already at slot 0 changes nothing; a face not listed pushes
// every slot down and the one at slot 9 drops out. An empty face changes nothing.
void PushRecentFace(TRecentFontSlots& faces, const std::wstring& face);
// True when some slot holds a face.
bool AnyRecentFace(const TRecentFontSlots& faces);

}  // namespace reru
