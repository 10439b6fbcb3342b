/*
 * Tests the recorder of key transitions under a hand-driven clock, so that hold times are exact
 * numbers. KeyDown and KeyUp return true for a real change of state, and such a change is stored
 * with its time and a snapshot of the held keys. Index 0 is the newest transition and higher
 * indices go back in time. The last test uses the platform's own key state instead of the
 * recorder.
 */
#include "foundation/KeySequence.h"

#include "platform/Clock.h"
#include "platform/Keys.h"

#include <gtest/gtest.h>

namespace {

constexpr int kA = 'A';
constexpr int kB = 'B';
constexpr int kS = 'S';
constexpr int kShift = 16;

// Drives the millisecond clock by hand for the duration of a test.
class KeySequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures the fixture, so TearDown must restore the old source before the
        // fixture is destroyed.
        m_previous = plat::InstallTickSource([this] { return m_now; });
        m_keys.Clear();
    }
    void TearDown() override { plat::InstallTickSource(m_previous); }

    std::uint32_t m_now = 1000;
    plat::TickSource m_previous;
    reru::CKeySequence m_keys;
};

TEST_F(KeySequence, AutoRepeatIsNotRecordedAndATapReportsItsHoldTime)
{
    EXPECT_TRUE(m_keys.KeyDown(kA));
    m_now = 1100;
    EXPECT_FALSE(m_keys.KeyDown(kA));  // auto-repeat
    m_now = 1150;
    EXPECT_FALSE(m_keys.KeyUp(kB));  // was never down
    EXPECT_TRUE(m_keys.KeyUp(kA));

    std::uint32_t hold = 0;
    EXPECT_TRUE(m_keys.IsTapped(kA, hold));
    EXPECT_EQ(hold, 150u);
    EXPECT_FALSE(m_keys.IsTapped(kB, hold));

    int key = 0;
    bool down = true;
    std::uint32_t time = 0;
    // The result tells a press from a release: the newest entry is the release at 1150, the one
    // before it the press at 1000.
    EXPECT_FALSE(m_keys.GetEvent(0, key, down, time));
    EXPECT_EQ(key, kA);
    EXPECT_EQ(time, 1150u);
    EXPECT_TRUE(m_keys.GetEvent(1, key, down, time));
    EXPECT_EQ(time, 1000u);
    EXPECT_TRUE(m_keys.NoneDown());
}

TEST_F(KeySequence, AnotherKeyInBetweenIsNoTap)
{
    m_keys.KeyDown(kA);
    m_keys.KeyDown(kB);
    m_keys.KeyUp(kB);
    std::uint32_t hold = 77;
    // B's press and release stand next to each other, so it is a tap even while A is held. A's
    // pair has B's two transitions in between. The 77 shows that a failed query leaves the hold
    // time alone.
    EXPECT_TRUE(m_keys.IsTapped(kB, hold));
    m_keys.KeyUp(kA);
    hold = 77;
    EXPECT_FALSE(m_keys.IsTapped(kA, hold));
    EXPECT_EQ(hold, 77u);
}

TEST_F(KeySequence, HeldKeySets)
{
    EXPECT_TRUE(m_keys.NoneDown());
    EXPECT_TRUE(m_keys.IsExactly({}));
    m_keys.KeyDown(kShift);
    m_keys.KeyDown(kS);
    EXPECT_TRUE(m_keys.IsExactly({kShift, kS}));
    EXPECT_TRUE(m_keys.IsExactly({kS, kShift}));
    EXPECT_FALSE(m_keys.IsExactly({kS}));
    // A repeated code is not folded away: three entries do not match two held keys.
    EXPECT_FALSE(m_keys.IsExactly({kShift, kS, kS}));
    EXPECT_FALSE(m_keys.IsExactly({kShift, kA}));
    EXPECT_FALSE(m_keys.IsOnly(kS));
    EXPECT_FALSE(m_keys.NoneDown());
    m_keys.KeyUp(kShift);
    EXPECT_TRUE(m_keys.IsOnly(kS));
    EXPECT_FALSE(m_keys.IsOnly(kShift));

    // Snapshots keep the state after each transition.
    const std::uint8_t* now = m_keys.GetSnapshot(0);
    const std::uint8_t* before = m_keys.GetSnapshot(1);
    ASSERT_NE(now, nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(now[kShift], 0);
    EXPECT_EQ(now[kS], 1);
    EXPECT_EQ(before[kShift], 1);
    EXPECT_EQ(before[kS], 1);
    // Two transitions back only Shift had gone down, so S still reads 0.
    EXPECT_EQ(m_keys.GetSnapshot(2)[kS], 0);
}

TEST_F(KeySequence, RingKeepsTheLastSixtyFourTransitions)
{
    // 65 transitions: presses and releases of keys 1 to 33 (the last release missing).
    int transitions = 0;
    for (int k = 1; transitions < 65; ++k) {
        m_now = 10 * static_cast<std::uint32_t>(transitions);
        ASSERT_TRUE(m_keys.KeyDown(k));
        ++transitions;
        if (transitions == 65) {
            break;
        }
        m_now = 10 * static_cast<std::uint32_t>(transitions);
        ASSERT_TRUE(m_keys.KeyUp(k));
        ++transitions;
    }
    int key = 0;
    bool down = false;
    std::uint32_t time = 0;
    // The 65th went to slot 0; the oldest one kept is the second transition.
    EXPECT_TRUE(m_keys.GetEvent(0, key, down, time));
    // The press of key 33 came after 64 transitions, hence 64 * 10 = 640. The press of key 1 at
    // time 0 was overwritten, which leaves its release at 10 as the oldest.
    EXPECT_EQ(key, 33);
    EXPECT_EQ(time, 640u);
    EXPECT_FALSE(m_keys.GetEvent(63, key, down, time));
    EXPECT_EQ(key, 1);
    EXPECT_EQ(time, 10u);
    EXPECT_TRUE(m_keys.IsOnly(33));

    EXPECT_FALSE(m_keys.GetEvent(64, key, down, time));
    EXPECT_EQ(m_keys.GetSnapshot(-1), nullptr);
    EXPECT_EQ(m_keys.GetSnapshot(64), nullptr);

    m_keys.Clear();
    EXPECT_TRUE(m_keys.NoneDown());
    EXPECT_FALSE(m_keys.GetEvent(0, key, down, time));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(time, 0u);
}

TEST_F(KeySequence, CodesAreTakenModulo256)
{
    // 256 + 65 wraps to 65, so the plain press that follows counts as auto-repeat.
    EXPECT_TRUE(m_keys.KeyDown(256 + kA));
    EXPECT_FALSE(m_keys.KeyDown(kA));
    EXPECT_TRUE(m_keys.IsExactly({kA}));
    int key = 0;
    bool down = false;
    std::uint32_t time = 0;
    m_keys.GetEvent(0, key, down, time);
    EXPECT_EQ(key, kA);
}

TEST(NoKeyHeld, WatchesTheCommandKeysOnly)
{
    plat::ReleaseAllKeys();
    EXPECT_TRUE(reru::NoKeyHeld());
    // The codes include the borders of watched ranges: 112 and 121 count here, while 111 and 122
    // stand in the list below.
    for (int vk : {int('A'), int('Z'), int('0'), int('9'), 8, 9, 12, 13, 16, 17, 18, 27, 29, 32, 33, 34, 37, 40, 45, 46, 107, 109, 112,
                   121}) {
        SCOPED_TRACE(vk);
        plat::SetKeyDown(vk, true);
        EXPECT_FALSE(reru::NoKeyHeld());
        plat::SetKeyDown(vk, false);
    }
    for (int vk : {1, 20, 35, 36, 91, 106, 108, 110, 111, 122, 123, 186}) {
        SCOPED_TRACE(vk);
        plat::SetKeyDown(vk, true);
        EXPECT_TRUE(reru::NoKeyHeld());
        plat::SetKeyDown(vk, false);
    }
}

} // namespace
