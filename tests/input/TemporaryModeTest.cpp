/*
 * Checks which temporary mode the held keys select and which key questions they answer. The mode
 * tests press keys into the fixture's own key state, let the event object recompute its mode, then
 * read back the mode, the mouse part's hand flags and the stored press point. The predicate tests
 * skip that update and ask a key snapshot directly. The window's key state, the tool's modifier
 * override and the platform keyboard are separate sources, and the last two tests keep them apart.
 */
#include <gtest/gtest.h>

#include "tests/input/InputTestSupport.h"

using namespace reru;

namespace {

constexpr int kShift = plat::kVkShift;
constexpr int kCtrl = plat::kVkControl;
constexpr int kAlt = plat::kVkMenu;
constexpr int kSpace = plat::kVkSpace;
constexpr int kA = 'A';
constexpr int kZ = 'Z';

// Keys add up across calls, because nothing here releases the earlier ones. The mode is recomputed
// once, after the last key is down, so the combinations on the way to it are not tried.
void Hold(it::EventFixture& f, std::initializer_list<int> keys)
{
    for (int k : keys)
        f.event.GetKeyState()->KeyDown(k);
    f.event.UpdateTemporaryMode(&f.window);
}

TEST(TemporaryMode, HeldKeysPickTheMode)
{
    // A further modifier can cancel a mode as well as change it: Space with Shift rotates, but
    // adding Ctrl to them gives no mode. Alt alone depends on the stamp tool, and Shift alone
    // gives the straight line only with the cursor inside the view.
    const struct {
        std::initializer_list<int> keys;
        bool stamp;
        bool inside;
        int32_t mode;
    } cases[] = {
        {{}, false, false, TemporaryNone},
        {{kSpace}, false, false, TemporaryScroll},
        {{kSpace, kShift}, false, false, TemporaryRotate},
        {{kSpace, kAlt}, false, false, TemporaryRotate},
        {{plat::kVkNonConvert}, false, false, TemporaryRotate},
        {{kSpace, kShift, kCtrl}, false, false, TemporaryNone},
        {{kAlt, kCtrl}, false, false, TemporaryBrushSize},
        {{kSpace, kCtrl}, false, false, TemporaryZoomIn},
        {{kSpace, kCtrl, kAlt}, false, false, TemporaryZoomOut},
        {{kAlt}, false, false, TemporaryColourPick},
        {{kAlt}, true, false, TemporaryStampSource},
        {{kA}, false, false, TemporaryLayerPick},
        {{kShift}, false, true, TemporaryStraightLine},
        {{kShift}, false, false, TemporaryNone},
        {{kShift, kCtrl}, false, true, TemporaryNone},
    };
    // A new fixture for each case keeps the keys, tool and cursor state of one row out of the
    // next.
    for (const auto& c : cases) {
        it::EventFixture f;
        if (c.stamp)
            f.tool.SetStamp();
        f.view.SetCursorInside(c.inside);
        Hold(f, c.keys);
        EXPECT_EQ(f.event.GetTemporaryMode(), c.mode) << "case with " << c.keys.size() << " keys, mode " << c.mode;
    }
    // The numeric values are pinned as well as the names, so renumbering either mode fails here.
    EXPECT_EQ(TemporaryStraightLine, 10);
    EXPECT_EQ(TemporaryLayerPick, 11);
}

TEST(TemporaryMode, ScrollAndRotateModesSetAndClearTheHandFlags)
{
    it::EventFixture f;
    CMangaEventMouse* mouse = f.event.GetMouse();
    const NPOINT origin = f.view.ScreenToCanvas(0, 0);
    // The position is given relative to the canvas point under the view's corner. The press point
    // expected below is the whole part of that offset: 30.7 gives 30 and 40.2 gives 40.
    mouse->current = CVector2<double>(origin.x + 30.7, origin.y + 40.2);
    Hold(f, {kSpace});
    EXPECT_EQ(mouse->temporaryHand, 1);
    EXPECT_EQ(f.event.GetTemporaryPress().x, 30);
    EXPECT_EQ(f.event.GetTemporaryPress().y, 40);
    // Space is still down from the first call, so adding Shift makes Space with Shift. The change
    // of mode has to drop the scroll flag as it sets the rotate flag.
    Hold(f, {kShift});
    EXPECT_EQ(f.event.GetTemporaryMode(), TemporaryRotate);
    EXPECT_EQ(mouse->temporaryHand, 0);
    EXPECT_EQ(mouse->temporaryRotate, 1);
    f.event.ResetKeys(&f.window);
    EXPECT_EQ(f.event.GetTemporaryMode(), TemporaryNone);
    EXPECT_EQ(mouse->temporaryRotate, 0);
    EXPECT_TRUE(f.event.NoKeys());
}

TEST(TemporaryMode, AZoomModeTakesThePointerAsThePressPoint)
{
    it::EventFixture f;
    CMangaEventMouse* mouse = f.event.GetMouse();
    const NPOINT origin = f.view.ScreenToCanvas(0, 0);
    mouse->current = CVector2<double>(origin.x + 12.9, origin.y + 7.5);
    Hold(f, {kSpace, kCtrl});
    EXPECT_EQ(mouse->pressScreen.x, 12);
    EXPECT_EQ(mouse->pressScreen.y, 7);
}

TEST(KeyPredicates, ModifierOverrideActsAsTheKeyButNotAsOnlyShift)
{
    it::EventFixture f;
    // No key is pressed here. The override satisfies the "like" predicates and the combine mode,
    // while OnlyShift and NoKeyOrModifier still see an empty key state.
    f.tool.SetModifierOverride(CMangaTool::kOverrideShift);
    const CKeyState keys = f.event.Keys();
    EXPECT_TRUE(keys.ShiftLike());
    EXPECT_FALSE(keys.OnlyShift());
    EXPECT_TRUE(keys.NoKeyOrModifier());
    EXPECT_FALSE(keys.NoModifier());
    EXPECT_EQ(f.event.CombineMode(), 1);
    f.tool.SetModifierOverride(CMangaTool::kOverrideCtrl);
    EXPECT_TRUE(f.event.Keys().CtrlLike());
    EXPECT_EQ(f.event.CombineMode(), 2);
}

TEST(KeyPredicates, PredicatesReadTheWindowsKeysNotTheKeyboard)
{
    const struct {
        std::initializer_list<int> keys;
        bool noKeyOrModifiers, onlyZ, altCtrl, combine2, combine1;
    } cases[] = {
        {{}, true, false, false, false, false},
        {{kShift, kCtrl}, true, false, false, false, false},
        {{kCtrl}, true, false, false, true, false},
        {{kShift}, true, false, false, false, true},
        {{kZ}, false, true, false, false, false},
        {{kAlt, kCtrl}, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        it::EventFixture f;
        for (int k : c.keys)
            f.event.GetKeyState()->KeyDown(k);
        const CKeyState keys = f.event.Keys();
        EXPECT_EQ(keys.NoKeyOrModifiers(), c.noKeyOrModifiers);
        EXPECT_EQ(keys.OnlyZ(), c.onlyZ);
        EXPECT_EQ(keys.AltCtrl(), c.altCtrl);
        // The two flags fold into one expected number, 2 for Ctrl alone and 1 for Shift alone.
        // Shift and Ctrl together give 0, so neither wins over the other.
        EXPECT_EQ(f.event.CombineMode(), c.combine2 ? 2 : c.combine1 ? 1 : 0);
    }
    // A key down on the keyboard that the window never saw does not count.
    it::EventFixture f;
    // This sets only the platform keyboard; the fixture's key state is not told, so Space must
    // stay unseen.
    plat::SetKeyDown(kSpace, true);
    EXPECT_FALSE(f.event.Keys().OnlySpace());
    EXPECT_TRUE(f.event.NoKeys());
    // Escape is the one key asked of the keyboard.
    plat::SetKeyDown(0x1B, true);
    EXPECT_TRUE(CKeyState::EscapeDown());
    plat::SetKeyDown(0x1B, false);
    EXPECT_FALSE(CKeyState::EscapeDown());
}

} // namespace
