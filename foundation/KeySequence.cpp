/*
 * Keeps the key history in two rings that share their slot numbers: the state of all keys, and the
 * transition that led to it. KeyDown and KeyUp go through Record, which copies the newest state
 * into the next slot, changes one key and advances m_write; the queries count back from there with
 * SlotOf. NoKeyHeld stands apart and asks the live keyboard through IsKeyDown.
 */
#include "foundation/KeySequence.h"

#include "foundation/SystemServices.h"

#include <cstring>

namespace reru {

CKeySequence::CKeySequence()
    // Zeroed from the start, so that asking before the first Clear reads a
    // defined state rather than leftover memory.
    : m_states(new std::uint8_t[kDepth * kKeys]()), m_transitions(new Transition[kDepth]())
{
}

CKeySequence::~CKeySequence() = default;

void CKeySequence::Clear()
{
    m_write = 0;
    std::memset(m_states.get(), 0, kDepth * kKeys);
    for (int i = 0; i < kDepth; ++i) {
        m_transitions[i] = Transition{0, 0, 0};
    }
}

const std::uint8_t* CKeySequence::Latest() const
{
    // Before the first Record, m_write is 0 and SlotOf(0) is ((0 - 0 - 1) % 64 + 64) % 64 = 63, a
    // zeroed slot, so no key counts as held.
    return m_states.get() + SlotOf(0) * kKeys;
}

bool CKeySequence::Record(int vk, bool down)
{
    const int key = vk & 0xFF;
    const std::uint8_t* latest = Latest();
    // Dropping repeats keeps a release directly behind its press, which IsTapped relies on.
    if ((latest[key] != 0) == down) {
        return false;
    }
    std::uint8_t* slot = m_states.get() + m_write * kKeys;
    // memcpy must not be given overlapping blocks; the two slots would coincide only with a depth
    // of 1.
    if (slot != latest) {
        std::memcpy(slot, latest, kKeys);
    }
    slot[key] = down ? 1 : 0;
    m_transitions[m_write] = Transition{static_cast<std::uint16_t>(key), static_cast<std::uint8_t>(down ? 1 : 0),
                                        GetTickMs()};
    m_write = (m_write + 1) % kDepth;
    return true;
}

bool CKeySequence::KeyDown(int vk)
{
    return Record(vk, true);
}

bool CKeySequence::KeyUp(int vk)
{
    return Record(vk, false);
}

bool CKeySequence::GetEvent(int back, int& key, bool& down, std::uint32_t& timeMs) const
{
    if (back < 0 || back >= kDepth) {
        key = 0;
        down = false;
        timeMs = 0;
        return false;
    }
    const Transition& t = m_transitions[SlotOf(back)];
    key = t.key;
    down = t.down != 0;
    timeMs = t.time;
    // False is also the normal answer for a release, so it does not show that `back` was out of
    // range.
    return down;
}

const std::uint8_t* CKeySequence::GetSnapshot(int back) const
{
    if (back < 0 || back >= kDepth) {
        return nullptr;
    }
    // This points into the ring: the slot is overwritten by the (64 - back)th transition recorded
    // from now on, so copy what must last longer.
    return m_states.get() + SlotOf(back) * kKeys;
}

bool CKeySequence::IsTapped(int vk, std::uint32_t& holdMs) const
{
    const int key = vk & 0xFF;
    const Transition& release = m_transitions[SlotOf(0)];
    const Transition& press = m_transitions[SlotOf(1)];
    if (release.key != key || release.down != 0 || press.key != key || press.down != 1) {
        return false;
    }
    // The unsigned difference stays right when the tick counter wraps: a press at 0xFFFFFFF0 and a
    // release at 0x10 give 32.
    holdMs = release.time - press.time;
    return true;
}

bool CKeySequence::IsExactly(const std::vector<std::uint16_t>& keys) const
{
    const std::uint8_t* latest = Latest();
    std::size_t downCount = 0;
    for (int k = 0; k < kKeys; ++k) {
        if (!latest[k]) {
            continue;
        }
        ++downCount;
        bool listed = false;
        for (std::uint16_t want : keys) {
            listed = listed || want == k;
        }
        if (!listed) {
            return false;
        }
    }
    // Every held key was listed, so equal counts mean none is missing. A key listed twice can
    // never match: {17, 17} has size 2 against one held key. An empty list matches when nothing is
    // held.
    return downCount == keys.size();
}

bool CKeySequence::IsOnly(int vk) const
{
    const std::uint8_t* latest = Latest();
    int downCount = 0;
    for (int k = 0; k < kKeys; ++k) {
        downCount += latest[k] ? 1 : 0;
    }
    return downCount == 1 && latest[vk & 0xFF] != 0;
}

bool CKeySequence::NoneDown() const
{
    const std::uint8_t* latest = Latest();
    for (int k = 0; k < kKeys; ++k) {
        if (latest[k]) {
            return false;
        }
    }
    return true;
}

bool NoKeyHeld()
{
    static constexpr int kSingles[] = {8,  9,  12, 13, 16, 17, 18, 27, 29, 32, 33,
                                       34, 37, 38, 39, 40, 45, 46, 107, 109};
    for (int vk : kSingles) {
        if (IsKeyDown(vk)) {
            return false;
        }
    }
    for (int vk = 'A'; vk <= 'Z'; ++vk) {
        if (IsKeyDown(vk)) {
            return false;
        }
    }
    for (int vk = '0'; vk <= '9'; ++vk) {
        if (IsKeyDown(vk)) {
            return false;
        }
    }
    for (int vk = 112; vk <= 121; ++vk) {
        if (IsKeyDown(vk)) {
            return false;
        }
    }
    return true;
}

} // namespace reru
