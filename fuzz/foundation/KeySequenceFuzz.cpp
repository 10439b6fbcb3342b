// Key transitions and the questions shortcuts ask of them, checked against a plain model: the
// set of keys held and the last 64 transitions with the key state after each.

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "foundation/KeySequence.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

namespace {

// One transition with the full key state right after it. A default entry reads as key 0, up,
// nothing held, so slots not yet written answer like an empty history.
struct ModelEntry {
  int key = 0;
  bool down = false;
  std::bitset<256> state;
};

class Model {
 public:
  // Every slot must be reset, not just the index: with write_ at 0, Held() reads slot 63.
  void Clear() {
    ring_.fill(ModelEntry{});
    write_ = 0;
  }
  // Counts back from the newest entry, 0 being the latest. write_ is the next slot to fill, and
  // adding 128 keeps the sum from going negative: write_ 0 and back 0 give 127 % 64 = 63.
  const ModelEntry& Back(int back) const { return ring_[static_cast<std::size_t>((write_ - back - 1 + 128) % 64)]; }
  const std::bitset<256>& Held() const { return Back(0).state; }
  // Returns false and stores nothing when the key is already in that state, so a repeated press
  // takes no slot. Only the low 8 bits count: 272 is key 16, -1 is key 255.
  bool Record(int vk, bool down) {
    const int key = vk & 0xFF;
    if (Held()[static_cast<std::size_t>(key)] == down) return false;
    ModelEntry entry{key, down, Held()};
    entry.state[static_cast<std::size_t>(key)] = down;
    ring_[static_cast<std::size_t>(write_)] = entry;
    write_ = (write_ + 1) % 64;
    return true;
  }

 private:
  std::array<ModelEntry, 64> ring_{};
  int write_ = 0;
};

int AnyKey(tvfuzz::FuzzInput& in) {
  // Mostly a few keys, so that presses and releases meet; now and then any int at all.
  const std::uint8_t pick = in.Byte();
  // Gives keys 16 to 23.
  if (pick < 200) return pick % 8 + 16;
  return in.I32();
}

}  // namespace

TV_FUZZ_TARGET(KeySequence) {
  tvfuzz::FuzzInput in(data, size);
  reru::CKeySequence keys;
  keys.Clear();
  Model model;
  model.Clear();
  while (!in.Empty()) {
    switch (in.Byte() % 9) {
      case 0: {
        const int vk = AnyKey(in);
        TV_FUZZ_CHECK(keys.KeyDown(vk) == model.Record(vk, true));
        break;
      }
      case 1: {
        const int vk = AnyKey(in);
        TV_FUZZ_CHECK(keys.KeyUp(vk) == model.Record(vk, false));
        break;
      }
      case 2:
        keys.Clear();
        model.Clear();
        break;
      case 3: {
        // The signed byte spans -128 to 127, so both sides of the valid range 0 to 63 come up.
        const int back = static_cast<std::int8_t>(in.Byte());
        // These differ from the values required for an index out of range, so outputs left
        // untouched fail the check.
        int key = -1;
        bool down = true;
        std::uint32_t time = 1;
        const bool result = keys.GetEvent(back, key, down, time);
        const std::uint8_t* snapshot = keys.GetSnapshot(back);
        if (back < 0 || back >= 64) {
          TV_FUZZ_CHECK(!result && key == 0 && !down && time == 0 && snapshot == nullptr);
        } else {
          const ModelEntry& e = model.Back(back);
          // The result repeats the down flag, so a release in range also gives false; the snapshot
          // tells it from an index out of range.
          TV_FUZZ_CHECK(result == e.down && down == e.down && key == e.key && snapshot != nullptr);
          for (int k = 0; k < 256 && snapshot != nullptr; ++k) {
            TV_FUZZ_CHECK((snapshot[k] != 0) == e.state[static_cast<std::size_t>(k)]);
          }
        }
        break;
      }
      case 4: {
        std::vector<std::uint16_t> list(in.Byte() % 5);
        for (std::uint16_t& k : list) k = static_cast<std::uint16_t>(AnyKey(in) & 0xFFFF);
        // Comparing sizes makes duplicates count: {16, 16} fails when only 16 is held. Listed
        // values are not masked, so 272 never matches key 16.
        bool expected = list.size() == model.Held().count();
        for (int k = 0; k < 256; ++k) {
          if (!model.Held()[static_cast<std::size_t>(k)]) continue;
          bool listed = false;
          for (std::uint16_t want : list) listed = listed || want == k;
          expected = expected && listed;
        }
        TV_FUZZ_CHECK(keys.IsExactly(list) == expected);
        break;
      }
      case 5: {
        const int vk = AnyKey(in);
        TV_FUZZ_CHECK(keys.IsOnly(vk) ==
                      (model.Held().count() == 1 && model.Held()[static_cast<std::size_t>(vk & 0xFF)]));
        break;
      }
      case 6:
        TV_FUZZ_CHECK(keys.NoneDown() == model.Held().none());
        break;
      case 7: {
        const int vk = AnyKey(in);
        std::uint32_t hold = 0;
        // Only the two newest transitions matter, so a key can be tapped while another stays held.
        // The hold time is not compared, as the model keeps no times.
        const ModelEntry& release = model.Back(0);
        const ModelEntry& press = model.Back(1);
        const bool tapped = release.key == (vk & 0xFF) && !release.down && press.key == (vk & 0xFF) && press.down;
        TV_FUZZ_CHECK(keys.IsTapped(vk, hold) == tapped);
        break;
      }
      default:
        break;
    }
  }
}
