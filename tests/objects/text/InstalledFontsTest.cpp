// Text through the real font service and the fonts the set-up installs.

#include <gtest/gtest.h>

#include <QApplication>

#include "image/Image32.h"
#include "objects/text/FontList.h"
#include "objects/text/TextBalloon.h"
#include "objects/text/TextRender.h"
#include "platform/qt/QtServices.h"
#include "tests/platform/qt/UnexpectedBoxes.h"

namespace reru {
namespace {

// Creates the application and installs the Qt services on the first call; later calls do nothing.
// Each test calls it first, so any of them can also run alone.
void UseInstalledFonts()
{
    // QApplication keeps references to argc and argv, so both must live as long as it does; hence
    // the static storage.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        plat::InstallQtServices();
        tvtest::FailUnexpectedBoxes();
        return a;
    }();
    (void)app;
}

// Box around the inked pixels, with right and bottom one past the last: a single pixel at x = 7
// gives left 7, right 8, width 1. The start values describe an empty box, whose width and height
// come out negative.
struct TInk {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Only pixels with alpha of at least 128 count, so the faint edges of smoothed glyphs do not widen
// the box.
TInk InkOf(const CImage32& img)
{
    TInk ink;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if ((img.GetPixel(x, y) >> 24) >= 128) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

TEST(InstalledFontsTest, TextHeightIsTheCellHeightFrom6To300)
{
    UseInstalledFonts();
    // One pixel is enough, because DrawString only measures when its last argument is false.
    CImage32 dc(1, 1);
    CTextRender r;
    r.SetFont(L"IPAGothic", 128);
    for (int cell = 6; cell <= 300; ++cell) {
        r.SetHeight(cell);
        NRECT out;
        // Even an empty string has to report the full cell height.
        r.DrawString(dc, L"", 0, 0, out, false);
        ASSERT_EQ(out.height, cell);
        r.DrawString(dc, L"\u6F22\u5B57Ag", 0, 0, out, false);
        ASSERT_EQ(out.height, cell);
    }
}

// A label of kana, simplified-only hanzi (from the Chinese face, since the labels' Japanese face
// lacks them), digits and a symbol only another installed face has: measured exactly as drawn,
// each character by the advance of the face that draws it, and all its ink inside the rectangle.
TEST(InstalledFontsTest, AMixedScriptLabelIsMeasuredAsItIsDrawn)
{
    UseInstalledFonts();
    const std::wstring label = L"\u3042\u56FE\u5C42\u0031\u2900";
    for (int height : {13, 40}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(testing::Message() << height << " px, bold " << bold);
            CTextRender r;
            r.SetHeight(height);
            r.SetBold(bold);
            r.SetAntiAlias(true);
            CImage32 scratch(1, 1);
            NRECT measured, drawn;
            r.DrawString(scratch, label.c_str(), 5, 3, measured, false);
            int sum = 0;
            // Every character of the label fits in one wchar_t, so it can be measured unit by
            // unit. The sum must equal the width of the whole label, with nothing added between
            // characters.
            for (wchar_t ch : label) {
                const wchar_t one[2] = {ch, 0};
                NRECT cell;
                r.DrawString(scratch, one, 0, 0, cell, false);
                // Catches characters with no real advance: each must be wider than 3 pixels at
                // height 13, and 10 at height 40.
                EXPECT_GT(cell.width, height / 4) << std::hex << unsigned(ch);
                sum += cell.width;
            }
            EXPECT_EQ(measured.width, sum);

            // Far larger than five characters need, so ink that strays outside the measured
            // rectangle still lands in the image and is noticed.
            CImage32 image(40 * height, 3 * height);
            // InkOf goes by alpha, so the background has to start fully transparent.
            image.ClearTransparent();
            r.DrawString(image, label.c_str(), 5, 3, drawn, true);
            EXPECT_EQ(drawn.x, measured.x);
            EXPECT_EQ(drawn.y, measured.y);
            EXPECT_EQ(drawn.width, measured.width);
            EXPECT_EQ(drawn.height, measured.height);
            const TInk ink = InkOf(image);
            // Needed before the bounds: an empty box has left and top at 1 << 30 and right and
            // bottom at -1, and would pass all four checks on a blank image.
            ASSERT_GT(ink.Width(), 0);
            EXPECT_GE(ink.left, measured.x);
            EXPECT_LE(ink.right, measured.x + measured.width);
            EXPECT_GE(ink.top, measured.y);
            EXPECT_LE(ink.bottom, measured.y + measured.height);
        }
    }
}

TEST(InstalledFontsTest, ColumnsOfTheVerticalFaceStandTheLongVowelMarkUpright)
{
    UseInstalledFonts();
    CTextBalloon b;
    b.SetFont(L"@IPAGothic", 128);
    b.SetUnit(CTextBalloon::kUnitPixel);
    b.SetCharSize(100);
    b.SetColumn(true);
    b.AddLine(L"\u30FC");
    CImage32 out;
    b.Render(out, 72);
    // One column of 100 pixel characters is exactly 100 pixels wide.
    ASSERT_EQ(out.Width(), 100);
    const TInk bar = InkOf(out);
    ASSERT_GT(bar.Width(), 0);
    EXPECT_GT(bar.Height(), 4 * bar.Width());

    // The same mark in horizontal text lies flat.
    b.SetFont(L"IPAGothic", 128);
    // The line added above stays in the balloon, so only the font and the direction differ in the
    // second rendering.
    b.SetColumn(false);
    b.Render(out, 72);
    const TInk flat = InkOf(out);
    EXPECT_GT(flat.Width(), 4 * flat.Height());
}

TEST(InstalledFontsTest, TheIdeographicCommaSitsInTheUpperRightOfItsColumnCell)
{
    UseInstalledFonts();
    CTextBalloon b;
    b.SetFont(L"@IPAGothic", 128);
    b.SetUnit(CTextBalloon::kUnitPixel);
    b.SetCharSize(100);
    b.SetColumn(true);
    b.AddLine(L"\u3001");
    CImage32 out;
    b.Render(out, 72);
    const TInk comma = InkOf(out);
    ASSERT_GT(comma.Width(), 0);
    // y grows downward, so these two limits together confine the comma to the upper right quarter.
    EXPECT_GE(comma.left, out.Width() / 2);
    EXPECT_LE(comma.bottom, out.Height() / 2);

    // Horizontal: lower left.
    b.SetFont(L"IPAGothic", 128);
    b.SetColumn(false);
    b.Render(out, 72);
    const TInk flat = InkOf(out);
    // The opposite quarter from the column case: left half, lower half.
    EXPECT_LE(flat.right, out.Width() / 2);
    EXPECT_GE(flat.top, out.Height() / 2);
}

TEST(InstalledFontsTest, FontListPutsJapaneseFamiliesFirstWithTheirVerticalFaces)
{
    UseInstalledFonts();
    CFontList list;
    list.Enumerate(true);
    ASSERT_GT(list.Count(), 4);
    int ipa = -1, vertical = -1, dejavu = -1;
    ASSERT_TRUE(list.FindFont(L"IPAGothic", ipa));
    ASSERT_TRUE(list.FindFont(L"@IPAGothic", vertical));
    ASSERT_TRUE(list.FindFont(L"DejaVu Sans", dejavu));
    EXPECT_EQ(vertical, ipa + 1);
    EXPECT_LT(ipa, dejavu);
    EXPECT_EQ(list.GetCharSet(L"IPAGothic"), 128);
    EXPECT_EQ(list.GetCharSet(L"DejaVu Sans"), 0);
    // Only Japanese families get an @ face. This failed lookup also overwrites dejavu, so the
    // comparison with ipa has to come before it.
    EXPECT_FALSE(list.FindFont(L"@DejaVu Sans", dejavu));
    // Every Japanese face comes before every other one.
    bool seenOther = false;
    // One pass is enough: after the first face whose set is not 128, any further 128 is an error.
    // Sets 128, 128, 0, 128 would fail at i = 3.
    for (int i = 0; i < list.Count(); ++i) {
        const bool japanese = list.GetCharSet(list.GetName(i)) == 128;
        if (!japanese)
            seenOther = true;
        else
            EXPECT_FALSE(seenOther) << "Japanese face after another: " << i;
    }
}

} // namespace
} // namespace reru
