/*
 * Checks which voice line LumbraVoice picks for a tick, and when it stays silent. Two sources of
 * time are put under the test's control: a manual clock for elapsed milliseconds and
 * ManualLocalTime for the hour and minute. Tick returns a code and writes a number through its
 * last argument, which is the hour for a time signal, a value from 0 to 99 for praise and -1 in
 * the silent and greeting cases. Both time sources are set up before the voice, as its creation
 * already counts as a notice.
 */
#include "document/LumbraVoice.h"

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"

using namespace reru;

namespace {

// The local time under the test's hand.
class ManualLocalTime {
public:
    ManualLocalTime(int hour, int minute) : time_{hour, minute}
    {
        // The source captures this object and reads time_ at each call, so Set takes effect at
        // once. The destructor must put the previous source back, or later calls would read a
        // destroyed object.
        previous_ = InstallLocalTimeSource([this] { return time_; });
    }
    ~ManualLocalTime() { InstallLocalTimeSource(previous_); }
    void Set(int hour, int minute) { time_ = {hour, minute}; }

private:
    TLocalTime time_;
    LocalTimeSource previous_;
};

TEST(LumbraVoice, SwitchingOnGreets)
{
    dt::ManualClock clock(5000000);
    LumbraVoice voice;
    for (int i = 0; i < 3; ++i) {
        // Starts at a value other than -1, so the check shows that Tick wrote it.
        int number = 99;
        EXPECT_EQ(voice.Tick(2, nullptr, number), LumbraVoice::kLogin);
        EXPECT_EQ(number, -1);
    }
}

TEST(LumbraVoice, OneTimeSignalPerHour)
{
    dt::ManualClock clock(5000000);
    ManualLocalTime local(14, 0);
    LumbraVoice voice;
    int number = 0;
    EXPECT_EQ(voice.Tick(0, nullptr, number), LumbraVoice::kTimeSignal);
    EXPECT_EQ(number, 14);
    clock.Advance(200);
    EXPECT_EQ(voice.Tick(0, nullptr, number), 0);
    EXPECT_EQ(number, -1);
    // The next hour has its own signal.
    local.Set(15, 0);
    EXPECT_EQ(voice.Tick(0, nullptr, number), LumbraVoice::kTimeSignal);
    EXPECT_EQ(number, 15);
    // A day later the same hour signals again.
    clock.Advance(24 * 3600 * 1000u);
    local.Set(14, 0);
    EXPECT_EQ(voice.Tick(0, nullptr, number), LumbraVoice::kTimeSignal);
}

TEST(LumbraVoice, NoTimeSignalOutsideMinuteZero)
{
    dt::ManualClock clock(5000000);
    ManualLocalTime local(9, 1);
    LumbraVoice voice;
    int number = 0;
    EXPECT_NE(voice.Tick(0, nullptr, number), LumbraVoice::kTimeSignal);
    local.Set(9, 59);
    EXPECT_NE(voice.Tick(0, nullptr, number), LumbraVoice::kTimeSignal);
}

TEST(LumbraVoice, PraiseAtMostOnceAMinuteAndNeverRightAfterANotice)
{
    dt::ManualClock clock(5000000);
    // Half past keeps the hourly signal out of the way.
    ManualLocalTime local(10, 30);
    LumbraVoice voice; // its creation counts as a notice
    int number = 0;
    EXPECT_EQ(voice.Tick(0, nullptr, number), 0);
    // One millisecond past the ten seconds that follow a notice.
    clock.Advance(10001);
    EXPECT_EQ(voice.Tick(0, nullptr, number), LumbraVoice::kPraise);
    EXPECT_GE(number, 0);
    EXPECT_LT(number, 100);
    clock.Advance(59000);
    EXPECT_EQ(voice.Tick(0, nullptr, number), 0);
    // 59000 and 1001 make 60001 ms since the last praise, just over the minute.
    clock.Advance(1001);
    EXPECT_EQ(voice.Tick(0, nullptr, number), LumbraVoice::kPraise);

    // A greeting holds praise back for ten seconds.
    clock.Advance(70000);
    voice.Tick(2, nullptr, number);
    clock.Advance(9000);
    EXPECT_EQ(voice.Tick(0, nullptr, number), 0);
    clock.Advance(1001);
    EXPECT_EQ(voice.Tick(0, nullptr, number), LumbraVoice::kPraise);
}

TEST(LumbraVoice, MouseMovesAndOtherKindsSayNothing)
{
    dt::ManualClock clock(5000000);
    // A full hour, when kind 0 would get a time signal, so the silence here comes from the kind.
    ManualLocalTime local(8, 0);
    LumbraVoice voice;
    for (int kind : {1, 3, -1, 100}) {
        int number = 5;
        EXPECT_EQ(voice.Tick(kind, nullptr, number), 0) << kind;
        EXPECT_EQ(number, -1);
    }
}

TEST(LumbraVoice, ThrottleHoldsBackTimerAndMouseCallsForASecond)
{
    dt::ManualClock clock(5000000);
    LumbraVoice voice;
    EXPECT_FALSE(voice.Throttle(0));
    EXPECT_TRUE(voice.Throttle(0));
    // Kind 1 is not held back by the calls of kind 0: each has its own second.
    EXPECT_FALSE(voice.Throttle(1));
    clock.Advance(999);
    EXPECT_TRUE(voice.Throttle(0));
    EXPECT_TRUE(voice.Throttle(1));
    // Completes exactly 1000 ms, which is enough; 999 was not.
    clock.Advance(1);
    EXPECT_FALSE(voice.Throttle(0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(voice.Throttle(5));
        EXPECT_FALSE(voice.Throttle(2));
    }
}

TEST(LumbraVoice, KeyNames)
{
    EXPECT_EQ(LumbraVoice::KeyName(1), L"V_TIMESIGNAL");
    EXPECT_EQ(LumbraVoice::KeyName(3), L"V_LOGIN");
    EXPECT_EQ(LumbraVoice::KeyName(8), L"V_PRAISE");
    for (int code : {0, 2, 4, 7, 9, -1})
        EXPECT_EQ(LumbraVoice::KeyName(code), L"") << code;
}

TEST(LumbraVoice, AnOutOfRangeHourFromTheSourceIsIgnored)
{
    dt::ManualClock clock(5000000);
    // Minute 0 would allow a signal, so only the hour, 24 here and -1 below, rules it out.
    ManualLocalTime local(24, 0);
    LumbraVoice voice;
    int number = 0;
    EXPECT_NE(voice.Tick(0, nullptr, number), LumbraVoice::kTimeSignal);
    local.Set(-1, 0);
    EXPECT_NE(voice.Tick(0, nullptr, number), LumbraVoice::kTimeSignal);
}

TEST(LumbraVoice, SystemLocalTimeIsInRange)
{
    const TLocalTime now = GetLocalTime();
    EXPECT_GE(now.hour, 0);
    EXPECT_LT(now.hour, 24);
    EXPECT_GE(now.minute, 0);
    EXPECT_LT(now.minute, 60);
}

} // namespace
