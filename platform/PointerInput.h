#pragma once
// Pen and touch pointers as the main window reads them: each contact or pen has an id, and the
// latest state of every pointer in use can be asked by that id. The forms layer fills the table
// from the desktop's tablet and touch events; headless nothing delivers pointers.

#include <cstdint>

namespace plat {

enum class PointerType : int { Unknown = 0, Generic = 1, Touch = 2, Pen = 3, Mouse = 4 };

struct PointerState {
  std::uint32_t id = 0;
  PointerType type = PointerType::Unknown;
  double x = 0;  // client pixels of the control that received the pointer
  double y = 0;
  bool inRange = false;
  bool inContact = false;
  bool eraser = false;
  bool barrel = false;
  std::uint32_t pressure = 0;  // 0 .. 1024
  int tiltX = 0;               // degrees, -90 .. 90
  int tiltY = 0;
  int rotation = 0;            // degrees, 0 .. 359
};

inline constexpr std::uint32_t kMaxPointerPressure = 1024;

void SetPointerState(const PointerState& state);
void ForgetPointer(std::uint32_t id);
// False when no pointer of that id is in use.
bool GetPointerState(std::uint32_t id, PointerState& state);

// Whether the desktop delivers pen and touch pointers at all.
bool PointerInputAvailable();
void SetPointerInputAvailable(bool available);

}  // namespace plat
