#pragma once
// The pen tablet as one application-wide feed: every pen sample and every change of proximity,
// whichever window the pen is over, in screen coordinates. The forms layer posts them from the
// desktop's tablet events; headless nothing posts, and the feed reports itself unavailable.

#include <cstdint>
#include <functional>

#include "platform/PointerInput.h"

namespace plat {

struct TabletMessage {
  enum class Kind : int { Packet = 0, Proximity = 1 };
  Kind kind = Kind::Packet;
  // Packet: global screen position (fractional pixels) and normal pressure 0 .. kMaxPointerPressure.
  double x = 0;
  double y = 0;
  std::uint32_t pressure = 0;
  // Packet: the pen's altitude as -1 .. 1 of a right angle to the tablet (1 upright), negative
  // when the eraser end touches.
  double altitude = 1.0;
  // Proximity: true when the pen came near the tablet, false when it left.
  bool entering = false;
};

using TabletListener = std::function<void(const TabletMessage&)>;

// Returns a token for RemoveTabletListener (never 0).
std::uint32_t AddTabletListener(TabletListener listener);
void RemoveTabletListener(std::uint32_t token);
// Hands the message to every listener in the order they were added. Listeners may add and remove
// listeners while they run: one added then hears the next message, one removed hears no more.
void PostTabletMessage(const TabletMessage& message);

// Whether something delivers tablet input (the forms layer sets it while its feed is installed).
bool TabletFeedAvailable();
void SetTabletFeedAvailable(bool available);

}  // namespace plat
