/*
 * Checks when a brush reports that a stroke may start, first against keys held down and then
 * against the curve guide. HeldKeys sets key state through the platform layer on construction and
 * clears it on destruction, so one case does not leak into the next. The key cases also read the
 * hint text back, while the guide cases look only at the result.
 */
#include <gtest/gtest.h>

#include "foundation/MessageTable.h"
#include "tests/input/InputTestSupport.h"

namespace {

class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys) : keys_(keys)
    {
        for (int k : keys_)
            plat::SetKeyDown(k, true);
    }
    ~HeldKeys()
    {
        for (int k : keys_)
            plat::SetKeyDown(k, false);
    }

private:
    std::vector<int> keys_;
};

TEST(BrushCanBegin, HeldKeysRefuseAStrokeAndAreNamedInTheHint)
{
    const struct {
        std::initializer_list<int> keys;
        bool begins;
        const wchar_t* names;
    } cases[] = {
        {{}, true, L""},
        {{0x11}, true, L""}, // Ctrl alone is for the tool
        {{0x20}, false, L"[Space]"},
        {{0x41, 0x10}, false, L"[Shift][A]"},
        {{0x12, 0x20, 0x1D}, false, L"[Space][Alt][無変換]"},
    };
    for (const auto& c : cases) {
        it::EventFixture f;
        HeldKeys held(c.keys);
        // This marker shows that a permitted stroke leaves the hint untouched, while a refused one
        // overwrites it.
        f.event.KeyHintText() = L"before";
        EXPECT_EQ(f.event.GetBrush()->CanBegin(), c.begins) << c.begins;
        if (c.begins)
            EXPECT_EQ(f.event.KeyHintText(), L"before");
        else
            EXPECT_EQ(f.event.KeyHintText(), std::wstring(c.names) + L" " + reru::GetMessageText(3));
    }
}

TEST(BrushCanBegin, TheCurveGuideNeedsACurveThatSettledAndNoCtrl)
{
    it::ManualClock clock;
    it::EventFixture f;
    f.align.SetSnapMode(reru::SnapCurve);
    EXPECT_FALSE(f.event.GetBrush()->CanBegin()); // no curve yet
    f.align.curve = {{0, 0}, {50, 50}, {90, 10}};
    // The limit is 300 ticks since the last edit of the curve: 299 still refuses, 300 allows.
    f.align.curveEditTick = clock.now - 299;
    EXPECT_FALSE(f.event.GetBrush()->CanBegin());
    f.align.curveEditTick = clock.now - 300;
    EXPECT_TRUE(f.event.GetBrush()->CanBegin());
    {
        HeldKeys held({0x11});
        EXPECT_FALSE(f.event.GetBrush()->CanBegin());
    }
    // Other guides do not hold a stroke back.
    f.align.curve.clear();
    f.align.SetSnapMode(reru::SnapParallel);
    EXPECT_TRUE(f.event.GetBrush()->CanBegin());
}

} // namespace
