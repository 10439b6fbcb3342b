#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace reru {

// The last 64 key transitions, each with the full key state after it, so
// that shortcuts can ask which keys are held and whether a key was tapped.
// Keys are virtual-key codes 0 to 255 (larger codes are taken modulo 256).
class CKeySequence {
public:
    static constexpr int kDepth = 64;
    static constexpr int kKeys = 256;

    CKeySequence();
    ~CKeySequence();
    CKeySequence(const CKeySequence&) = delete;
    CKeySequence& operator=(const CKeySequence&) = delete;

    // Forgets every transition; every key up.
    void Clear();
    // Records a press; false (nothing recorded) when the key is already down,
    // as with auto-repeat.
    bool KeyDown(int vk);
    // Records a release; false when the key is not down.
    bool KeyUp(int vk);

    // The transition `back` places before the most recent one (0 = most
    // recent); returns its down flag. False with zero outputs for a `back`
    // outside 0 to 63.
    bool GetEvent(int back, int& key, bool& down, std::uint32_t& timeMs) const;
    // The 256 key states (1 down, 0 up) after that transition; null for a
    // `back` outside 0 to 63.
    const std::uint8_t* GetSnapshot(int back) const;

    // True when the last transition released the key and the one before
    // pressed it, with nothing in between; holdMs is the time it was held.
    bool IsTapped(int vk, std::uint32_t& holdMs) const;
    // True when the keys held now are exactly the listed ones.
    bool IsExactly(const std::vector<std::uint16_t>& keys) const;
    // True when that key is held and no other.
    bool IsOnly(int vk) const;
    bool NoneDown() const;

private:
    struct Transition {
        std::uint16_t key;
        std::uint8_t down;
        std::uint32_t time;
    };

    int SlotOf(int back) const { return ((m_write - back - 1) % kDepth + kDepth) % kDepth; }
    const std::uint8_t* Latest() const;
    bool Record(int vk, bool down);

    int m_write = 0;
    std::unique_ptr<std::uint8_t[]> m_states;
    std::unique_ptr<Transition[]> m_transitions;
};

// True when none of the keys that start commands or type text is held on
// the live keyboard: letters, digits, editing and arrow keys, modifiers,
// Escape, Space, numeric plus and minus, page keys and F1 to F10.
bool NoKeyHeld();

} // namespace reru
