/*
 * Tests small helpers from the document code against fixed expected values: size clamping,
 * squaring a vector, key names, a stopwatch with numbered slots, and two UI settings. The
 * table-driven tests stream their input into the failure message, which tells which row broke. The
 * stopwatch tests replace real time with a dt::ManualClock, created before the first Start or Stop
 * and moved by hand, so elapsed values are exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/ImageSizeClamp.h"
#include "document/KeyNames.h"
#include "document/MakeSquare.h"
#include "document/MangaBench.h"
#include "document/UiFlags.h"

using namespace reru;

namespace {

TEST(ClampImageSize, KeepsBothSidesWithinOneTo32760)
{
    struct Case {
        int w, h, keptW, keptH;
    };
    // The sides are clamped independently: in {32768, -1} the width drops to 32760 while the
    // height rises to 1. The last row takes both ends of the int range.
    const Case cases[] = {{0, 32761, 1, 32760}, {-7, 5, 1, 5},           {32760, 1, 32760, 1},
                          {32768, -1, 32760, 1}, {INT_MIN, INT_MAX, 1, 32760}};
    for (const Case& c : cases) {
        // ClampImageSize changes its arguments in place, so it gets copies and the row keeps its
        // input for the message.
        int w = c.w, h = c.h;
        ClampImageSize(w, h);
        EXPECT_EQ(w, c.keptW) << c.w;
        EXPECT_EQ(h, c.keptH) << c.h;
    }
}

TEST(MakeSquare, TheShorterSideTakesTheLongerLength)
{
    struct Case {
        double dx, dy, x, y;
    };
    // The shorter side keeps its own sign: {-2, 7} becomes {-7, 7}. A zero side has no sign to
    // keep and comes out negative beside a positive one, so {0, 5} becomes {-5, 5}. EXPECT_EQ
    // holds -0.0 and 0 equal, so the {0, 0} row accepts either zero.
    const Case cases[] = {{3, -1, 3, -3}, {2, 2, 2, 2}, {0, 5, -5, 5},     {5, 0, 5, -5},
                          {0, 0, -0.0, 0}, {-2, 7, -7, 7}, {-8, 1.5, -8, 8}, {1.5, -1.5, 1.5, -1.5}};
    for (const Case& c : cases) {
        double x = c.dx, y = c.dy;
        MakeSquare(x, y);
        EXPECT_EQ(x, c.x) << c.dx << "," << c.dy;
        EXPECT_EQ(y, c.y) << c.dx << "," << c.dy;
    }
}

TEST(GetKeyName, NamesOfVirtualKeys)
{
    struct Case {
        int vk;
        const wchar_t* name;
    };
    // Runs of codes are tested at their ends, such as 48 and 57 for the digits, and the nameless
    // codes 58 and 64 lie just outside such runs.
    const Case cases[] = {
        {3, L"Break"},         {8, L"BackSpace"},      {13, L"Enter"},           {16, L"Shift"},
        {18, L"Alt"},          {27, L"Esc"},           {28, L"変換"},            {29, L"無変換"},
        {32, L"Space"},        {35, L"End"},           {36, L"Home"},            {40, L"Down"},
        {44, L"Snapshot"},     {47, L"Help"},          {48, L"0"},               {57, L"9"},
        {65, L"A"},            {90, L"Z"},             {91, L"Windows(Left)"},   {95, L"Sleep"},
        {96, L"Num0"},         {105, L"Num9"},         {106, L"*"},              {108, L","},
        {111, L"/"},           {112, L"F1"},           {123, L"F12"},            {135, L"F24"},
        {144, L"NumLock"},     {145, L"ScrollLock"},   {160, L"Shift(L)"},       {165, L"Alt(R)"},
        {166, L"Browser Back"}, {172, L"Browser Home"}, {173, L"Volume Mute"},  {179, L"Media Play/Stop"},
        {180, L"Launch Mail"}, {183, L"App2"},
        // Codes without a name.
        {0, L""},   {7, L""},   {41, L""},  {58, L""},  {64, L""},  {94, L""}, {136, L""},
        {184, L""}, {200, L""}, {255, L""}, {-1, L""},  {1000, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKeyName(c.vk), c.name) << c.vk;
}

TEST(MangaBench, SlotsSumTheirStartStopPairs)
{
    // The first pair spans 1000 to 1030 and the second 1030 to 1042, so the slot must add 30 and
    // 12.
    dt::ManualClock clock(1000);
    CMangaBench bench;
    bench.Start(2);
    clock.Advance(30);
    bench.Stop(2);
    bench.Start(2);
    clock.Advance(12);
    bench.Stop(2);
    EXPECT_EQ(bench.Elapsed(2), 42u);

    // Out-of-range slots are ignored and read 0.
    bench.Start(70);
    bench.Stop(70);
    bench.Start(-1);
    EXPECT_EQ(bench.Elapsed(70), 0u);
    EXPECT_EQ(bench.Elapsed(-1), 0u);

    // A Stop without a Start counts from clock 0.
    EXPECT_EQ(bench.Elapsed(69), 0u);
    bench.Stop(69);
    // The clock stands at 1042 here. Slot 69 is also the last valid one, since 70 was ignored
    // above.
    EXPECT_EQ(bench.Elapsed(69), clock.Now());

    // The clock wraps; the difference is taken as an unsigned number.
    clock.Set(0xFFFFFFF0u);
    bench.Start(5);
    clock.Set(0x10u);
    bench.Stop(5);
    // 0x10 ticks up to the wrap and 0x10 after it make 0x20.
    EXPECT_EQ(bench.Elapsed(5), 0x20u);
}

TEST(MangaBench, EachResetClearsItsGroupOnly)
{
    struct Case {
        const char* reset;
        void (CMangaBench::*call)();
        std::vector<int> slots;
    };
    const Case cases[] = {
        {"stroke", &CMangaBench::ResetStroke, {0, 1, 2, 3}},
        {"view", &CMangaBench::ResetView, {10, 11, 12, 13, 14, 15, 16, 40, 41, 42}},
        {"brush", &CMangaBench::ResetBrush, {20, 21, 22}},
        {"edge", &CMangaBench::ResetEdge, {30, 31, 32, 33, 34}},
        {"load", &CMangaBench::ResetLoad, {50, 51, 52}},
        {"fill", &CMangaBench::ResetFill, {60, 61, 62, 63, 64, 65, 66, 67, 68}},
    };
    dt::ManualClock clock(100);
    for (const Case& c : cases) {
        CMangaBench bench;
        // Stopping without a start gives each slot the clock's 100, so a slot that was reset
        // differs from one left alone.
        for (int slot = 0; slot < CMangaBench::kSlots; ++slot)
            bench.Stop(slot);
        (bench.*c.call)();
        for (int slot = 0; slot < CMangaBench::kSlots; ++slot) {
            const bool cleared = std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end();
            EXPECT_EQ(bench.Elapsed(slot), cleared ? 0u : 100u) << c.reset << " " << slot;
        }
    }
}

TEST(MangaBench, TheProcessHasOneInstance)
{
    EXPECT_EQ(&CMangaBench::GetInstance(), &CMangaBench::GetInstance());
}

TEST(UiFlags, ScaleAndDebugLayer)
{
    EXPECT_EQ(GetUIScale(), 1.0);
    EXPECT_FALSE(IsDebugLayer());
    SetDebugLayer(true);
    EXPECT_TRUE(IsDebugLayer());
    SetDebugLayer(false);
    EXPECT_FALSE(IsDebugLayer());
}

} // namespace
