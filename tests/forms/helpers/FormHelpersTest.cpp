/*
 * Drives the colour dialog helper, the key and wheel hook and the print metrics with nobody at the
 * screen and no printer: a script plays the dialog, Qt events sent straight to the widget play the
 * keyboard and wheel, and a PrinterCaps filled in by hand plays the printer. The dialog script and
 * the printer reader are shared by the whole process, so the tests that install one take it out
 * again before the locals it captured are gone. The custom colours are shared as well, and the
 * slot set here stays set.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWheelEvent>
#include <vector>

#include "forms/helpers/ColorDialog.h"
#include "forms/helpers/HookMessage.h"
#include "forms/helpers/PrintMetrics.h"
#include "platform/PrinterCaps.h"
#include "forms/CustomColors.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"

TEST(ColorDialog, CancelKeepsTheColourAndCustomColoursCarryOver)
{
    FormsApp();
    TColor seen = -1;
    std::vector<TColor> customsSeen;
    // The script runs in place of the dialog: it gets the colour the dialog would open with, may
    // change it, and returns true for OK or false for cancel.
    SetColorDialogScript([&](TColor& c) {
        seen = c;
        // The script may run more than once over a test's life, so the slots are gathered afresh.
        customsSeen.clear();
        for (int i = 0; i < kDialogCustomColorCount; ++i)
            customsSeen.push_back(DialogCustomColor(i));
        // The user keeps a colour in custom slot 3, then cancels.
        SetDialogCustomColor(3, 0x00336699);
        return false;
    });
    TColor colour = 0x7F102030;
    EXPECT_FALSE(reru::ChooseColorDialog(nullptr, reru::kCcFullOpen | reru::kCcAnyColor, colour));
    EXPECT_EQ(colour, 0x7F102030);
    EXPECT_EQ(seen, 0x00102030);   // the top byte cleared for the dialog
    // Needs untouched custom slots, so a test that sets one earlier in the same process would
    // break this.
    EXPECT_EQ(customsSeen, std::vector<TColor>(16, clBlack));
    // Slot 3 was set inside a cancelled dialog and still reaches the helper's own store; only the
    // chosen colour depends on OK.
    EXPECT_EQ(reru::CustomColor(3), 0x00336699);

    SetColorDialogScript([&](TColor& c) {
        customsSeen.clear();
        for (int i = 0; i < kDialogCustomColorCount; ++i)
            customsSeen.push_back(DialogCustomColor(i));
        // The other half of the contract: with true returned, this assignment must arrive in
        // colour.
        c = 0x00FF8000;
        return true;
    });
    EXPECT_TRUE(reru::ChooseColorDialog(nullptr, reru::kCcFullOpen, colour));
    SetColorDialogScript(nullptr);
    EXPECT_EQ(colour, 0x00FF8000);
    ASSERT_EQ(customsSeen.size(), 16u);
    // The second dialog opens with slot 3 as the first one left it, and its neighbour still black.
    EXPECT_EQ(customsSeen[3], 0x00336699);
    EXPECT_EQ(customsSeen[4], clBlack);
}

namespace {

// The application object must exist before the form member is made.
struct WithApp {
    WithApp() { FormsApp(); }
};

// A shown form with a focused edit box, where both write down the keys and wheel turns they
// receive, so a test can tell which of the two an event went to. The key handlers leave the key as
// it is, so recording it does not stop it from editing the text.
struct HookedForm : WithApp {
    HookedForm()
    {
        edit->SetParent(&form);
        form.OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) { formDown.push_back(key); };
        form.OnKeyUp = [this](TObject*, std::uint16_t& key, TShiftState) { formUp.push_back(key); };
        form.OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
            formWheel.push_back(delta);
            handled = true;
        };
        edit->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) { editDown.push_back(key); };
        edit->OnKeyUp = [this](TObject*, std::uint16_t& key, TShiftState) { editUp.push_back(key); };
        edit->OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
            editWheel.push_back(delta);
            handled = true;
        };
        form.Show();
        edit->SetFocus();
    }
    // Sends the press and release to the edit box's own widget, never to the form, so whatever the
    // form records was diverted by the hook. The text is what the key would insert, empty for F5.
    void Type(Qt::Key key, const char* text)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit->Widget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit->Widget(), &up);
    }
    void Wheel(int delta)
    {
        // The turn goes in as the vertical angle delta, where 120 is one notch of an ordinary
        // wheel; the pixel delta stays null.
        QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit->Widget(), &e);
    }

    // Must stay above edit, whose initialiser takes the form's address.
    TForm form{nullptr};
    TEdit* edit = new TEdit(&form);
    std::vector<std::uint16_t> formDown, formUp, editDown, editUp;
    std::vector<int> formWheel, editWheel;
};

} // namespace

TEST(HookMessage, KeysAndWheelGoToTheFormCharactersToTheControl)
{
    HookedForm f;
    CHookMessage hook;
    // With 7 the form gets key presses, key releases and the wheel; the next test passes 1 and the
    // form gets the wheel alone.
    hook.Hook(&f.form, f.edit, 7);
    f.Type(Qt::Key_A, "a");
    f.Type(Qt::Key_F5, "");
    f.Type(Qt::Key_B, "b");
    f.Type(Qt::Key_Backspace, "\b");
    f.Type(Qt::Key_C, "c");
    f.Wheel(120);
    // 0x74 is the virtual key code of F5 and 0x08 that of Backspace, in the order typed.
    EXPECT_EQ(f.formDown, (std::vector<std::uint16_t>{'A', 0x74, 'B', 0x08, 'C'}));
    EXPECT_EQ(f.formUp, (std::vector<std::uint16_t>{'A', 0x74, 'B', 0x08, 'C'}));
    EXPECT_EQ(f.formWheel, std::vector<int>{120});
    EXPECT_TRUE(f.editDown.empty());
    EXPECT_TRUE(f.editUp.empty());
    EXPECT_TRUE(f.editWheel.empty());
    // Typing still edits the box.
    EXPECT_EQ(f.edit->Text(), L"ac");
}

TEST(HookMessage, WheelOnlyLeavesTheKeysWithTheControl)
{
    HookedForm f;
    {
        // The inner block ends the hook's life before the last wheel turn; nothing else here
        // unhooks it.
        CHookMessage hook;
        hook.Hook(&f.form, f.edit, 1);
        f.Type(Qt::Key_X, "x");
        f.Wheel(-120);
        EXPECT_EQ(f.editDown, std::vector<std::uint16_t>{'X'});
        EXPECT_TRUE(f.formDown.empty());
        EXPECT_EQ(f.formWheel, std::vector<int>{-120});
        EXPECT_TRUE(f.editWheel.empty());
    }
    // Once the hook is gone the control has its wheel back.
    f.Wheel(240);
    EXPECT_EQ(f.editWheel, std::vector<int>{240});
    EXPECT_EQ(f.formWheel, std::vector<int>{-120});
}

TEST(PrintMetrics, MarginsAreTakenOnBothSides)
{
    plat::PrinterCaps caps;
    caps.dpiX = 600;
    caps.dpiY = 300;
    caps.paperWidth = 4960;
    caps.paperHeight = 3508;
    caps.offsetX = 100;
    caps.offsetY = 100;
    CPrintMetrics m;
    ASSERT_TRUE(m.Read(caps));
    // 4960 less 100 dots on the left and 100 on the right is 4760; likewise 3508 - 200 = 3308.
    EXPECT_EQ(m.printableWidthDots, 4760);
    EXPECT_EQ(m.printableHeightDots, 3308);
    // The 200 dots of margin are 1/3 inch at 600 dpi across but 2/3 inch at 300 dpi down, so
    // mixing up the two resolutions would show.
    EXPECT_NEAR(m.paperWidthInch - m.printableWidthInch, 1.0 / 3, 1e-12);
    EXPECT_NEAR(m.paperWidthCm - m.printableWidthCm, 0.8467, 1e-4);
    EXPECT_NEAR(m.paperHeightInch - m.printableHeightInch, 2.0 / 3, 1e-12);
    EXPECT_NEAR(m.offsetXCm, 100.0 / 600 * 2.54, 1e-12);

    // No resolution, or no printer at all, reads nothing.
    CPrintMetrics none;
    plat::PrinterCaps zero;
    EXPECT_FALSE(none.Read(zero));
    // The reader found here is kept for the end of the test; null stands for having no printer.
    const auto previous = plat::InstallPrinterCaps(nullptr);
    EXPECT_FALSE(none.Read());
    plat::InstallPrinterCaps([&](plat::PrinterCaps& c) {
        c = caps;
        return true;
    });
    // Without an argument Read asks the installed reader, and an object whose earlier reads failed
    // can still be filled.
    EXPECT_TRUE(none.Read());
    EXPECT_EQ(none.dpiX, 600);
    // The lambda holds caps by reference, so it must be replaced before this test returns.
    plat::InstallPrinterCaps(previous);
}
