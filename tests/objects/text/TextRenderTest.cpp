/*
 * Checks how a string is measured and drawn, character by character, from a pen position.
 * DrawString opens a face from the current properties, moves the pen by advance plus spacing, and
 * reports the rectangle the text covers; its last argument decides whether pixels are drawn as
 * well. Tests that measure or draw install a scripted font first, so the rectangles can be worked
 * out by hand and the font's records show the requests and pen positions.
 */
#include "objects/text/TextRender.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/image/ImageTestSupport.h"
#include "tests/objects/text/ScriptedFont.h"

namespace reru {
namespace {

// The properties are moved away from their defaults first, so that one Reset misses keeps a
// visible wrong value.
TEST(TextRenderTest, ResetRestoresTheDefaults)
{
    CTextRender r;
    r.SetFont(L"IPAGothic", 0);
    r.SetBold(true);
    r.SetItalic(true);
    r.SetUnderline(true);
    r.SetStrikeOut(true);
    r.SetListStyle();
    r.SetColor(0xFF123456u);
    r.SetBackColor(0xFF000000u);
    r.SetHeight(99);
    r.SetCharSpacing(-4);
    r.Reset();
    EXPECT_EQ(r.GetFace(), L"MS UI Gothic");
    EXPECT_EQ(r.GetCharSet(), 128);
    EXPECT_FALSE(r.GetBold() || r.GetItalic() || r.GetUnderline() || r.GetStrikeOut() || r.GetAntiAlias() ||
                 r.GetOffsetBold());
    EXPECT_EQ(r.GetColor(), 0xFF000000u);
    EXPECT_EQ(r.GetBackColor(), 0xFFFFFFFFu);
    EXPECT_EQ(r.GetHeight(), 10);
    EXPECT_EQ(r.GetCharSpacing(), 0);
}

TEST(TextRenderTest, EachStringOpensItsFaceWithTheProperties)
{
    test::CScriptedFontScope font;
    CTextRender r;
    r.SetFont(L"@IPAGothic", 128);
    r.SetBold(true);
    r.SetUnderline(true);
    r.SetAntiAlias(true);
    r.SetHeight(37);
    CImage32 dc(4, 4);
    NRECT out;
    r.DrawString(dc, L"a", 0, 0, out, false);
    r.SetItalic(true);
    r.SetBold(false);
    r.SetOffsetBold(true);
    // The second string must open a face of its own, as the properties have changed since the
    // first. Plain bold and offset bold are separate flags, and here only the latter is set.
    // Measuring is enough to cause a request.
    r.DrawString(dc, L"a", 0, 0, out, false);
    ASSERT_EQ(font->requests.size(), 2u);
    const plat::TextFaceRequest& first = font->requests[0];
    EXPECT_EQ(first.name, L"@IPAGothic");
    EXPECT_EQ(first.cellHeight, 37);
    EXPECT_TRUE(first.style.bold);
    EXPECT_FALSE(first.style.italic);
    EXPECT_TRUE(first.style.underline);
    EXPECT_FALSE(first.style.strikeOut);
    EXPECT_TRUE(first.style.antiAlias);
    EXPECT_FALSE(first.style.offsetBold);
    EXPECT_FALSE(font->requests[1].style.bold);
    EXPECT_TRUE(font->requests[1].style.offsetBold);
    EXPECT_TRUE(font->requests[1].style.italic);
}

// The width runs from the leftmost cell edge to the rightmost, and the height is that of the cell.
// For "aa" at -30 from x = 5, the second pen is 5 + 10 - 30 = -15 and the first cell ends at 15,
// so the rectangle starts at -15 and is 30 wide. Empty text is 1 wide whatever the spacing.
TEST(TextRenderTest, RectangleRulesForSpacingAndEmptyText)
{
    test::CScriptedFontScope font;
    font->advances = {{U'a', 10}, {U'b', 7}};
    CImage32 dc(1, 1);
    CTextRender r;
    r.SetHeight(20);
    struct Case {
        const wchar_t* text;
        int spacing;
        NRECT expected;
    };
    const Case cases[] = {
        {L"", 0, NRECT(5, 6, 1, 20)},   {L"", 9, NRECT(5, 6, 1, 20)},    {L"ab", 0, NRECT(5, 6, 17, 20)},
        {L"ab", 3, NRECT(5, 6, 23, 20)}, // trailing spacing counts: 17 + 2 x 3
        {L"ab", -2, NRECT(5, 6, 15, 20)}, // one shortened advance; the cells keep their width
        {L"a", -30, NRECT(5, 6, 10, 20)},
        {L"aa", -30, NRECT(-15, 6, 30, 20)}, // the second cell lands left of the first
    };
    for (const Case& c : cases) {
        r.SetCharSpacing(c.spacing);
        // Filled with other numbers to show that the rectangle is replaced, not extended.
        NRECT out(1, 2, 3, 4);
        r.DrawString(dc, c.text, 5, 6, out, false);
        EXPECT_EQ(out, c.expected) << "\"" << c.text << "\" spacing " << c.spacing;
    }
    NRECT out;
    r.SetCharSpacing(0);
    r.DrawString(dc, nullptr, 3, 4, out, true);
    EXPECT_EQ(out, NRECT(3, 4, 1, 20));
}

TEST(TextRenderTest, DrawingPutsEachCharacterAtItsPenAndMeasuringDrawsNothing)
{
    test::CScriptedFontScope font;
    font->advances = {{U'a', 4}, {U'b', 3}};
    CImage32 dc(20, 10);
    dc.Fill(0xFFFFFFFFu);
    CTextRender r;
    r.SetHeight(6);
    r.SetCharSpacing(2);
    r.SetColor(0x80FF0000u);
    NRECT out;
    r.DrawString(dc, L"aba", 1, 2, out, false);
    EXPECT_TRUE(dc.IsAll(0xFFFFFFFFu));
    EXPECT_TRUE(font->draws.empty());

    // The pens are 1, then 1 + 4 + 2 = 7, then 7 + 3 + 2 = 12. The last advance and its spacing
    // end at 18, which makes the width 17, the same as when measuring.
    r.DrawString(dc, L"aba", 1, 2, out, true);
    ASSERT_EQ(font->draws.size(), 3u);
    EXPECT_EQ(font->draws[0].x, 1);
    EXPECT_EQ(font->draws[1].x, 7);
    EXPECT_EQ(font->draws[2].x, 12);
    EXPECT_EQ(font->draws[2].y, 2);
    EXPECT_EQ(font->draws[0].rgb, 0xFF0000u) << "alpha is dropped";
    // The scripted font writes the three colour bytes and leaves alpha alone, so the opaque alpha
    // comes from the Fill above.
    EXPECT_EQ(dc.GetPixel(1, 2), 0xFFFF0000u);
    EXPECT_EQ(dc.GetPixel(5, 2), 0xFFFFFFFFu) << "spacing is not filled";
    EXPECT_EQ(out, NRECT(1, 2, 17, 6));

    // The same on a grey canvas.
    CImage8 grey(20, 10);
    grey.Fill(0);
    r.SetColor(0xFFFFFFFFu);
    r.DrawString(grey, L"a", 0, 0, out, true);
    EXPECT_EQ(font->draws.back().format, plat::TextPixelFormat::Grey8);
    EXPECT_EQ(grey.GetPixel(0, 0), 255);
    EXPECT_EQ(grey.GetPixel(4, 0), 0);
}

// Relies on a wchar_t of 32 bits, as on Linux, where U+1F600 is a single element.
TEST(TextRenderTest, OneWideCharIsOneCharacterAndInvalidCodePointsMeasureNothing)
{
    test::CScriptedFontScope font;
    font->advances = {{U'\U0001F600', 12}, {U'x', 5}};
    CImage32 dc(40, 20);
    dc.Fill(0);
    CTextRender r;
    r.SetHeight(10);
    NRECT out;
    r.DrawString(dc, L"\U0001F600x", 0, 0, out, true);
    EXPECT_EQ(out, NRECT(0, 0, 17, 10));
    ASSERT_EQ(font->draws.size(), 2u);
    EXPECT_EQ(font->draws[1].x, 12);

    // UTF-16 surrogate halves arrive one per wchar_t: each is no character at all.
    font->draws.clear();
    font->measured.clear();
    const wchar_t halves[] = {wchar_t(0xD83D), wchar_t(0xDE00), L'x', wchar_t(0x110000), wchar_t(-5), 0};
    r.SetCharSpacing(1);
    // Five elements precede the terminator. The four invalid ones add 1 each for spacing and the
    // 'x' adds 5 + 1, so the width is 10.
    r.DrawString(dc, halves, 0, 0, out, true);
    ASSERT_EQ(font->draws.size(), 1u);
    EXPECT_EQ(font->draws[0].ch, U'x');
    EXPECT_EQ(font->draws[0].x, 2) << "the halves still advance by the spacing";
    EXPECT_EQ(font->measured, std::vector<char32_t>{U'x'}) << "the face is never asked about them";
    EXPECT_EQ(out, NRECT(0, 0, 10, 10));

    NRECT cell;
    EXPECT_EQ(r.DrawChar(dc, halves, 3, 4, true, cell, true), 1);
    EXPECT_EQ(cell, NRECT(3, 4, 0, 10));
    r.End(dc);
}

TEST(TextRenderTest, WithoutAFaceEveryCharacterMeasuresNothing)
{
    test::CScriptedFontScope font;
    CImage32 dc(10, 10);
    dc.Fill(0);
    CTextRender r;
    // The scripted font returns no face for a cell height below 1. The result is then an empty
    // rectangle at the origin, unlike empty text with a face, which keeps its position and is 1
    // wide.
    r.SetHeight(0); // no face opens
    NRECT out(1, 1, 1, 1);
    r.DrawString(dc, L"abc", 2, 2, out, true);
    EXPECT_EQ(out, NRECT());
    EXPECT_TRUE(dc.IsAll(0));
}

TEST(TextRenderTest, AbsurdSpacingSaturatesInsteadOfOverflowing)
{
    test::CScriptedFontScope font;
    font->advances = {{U'a', 10}};
    CImage32 dc(10, 10);
    dc.Fill(0);
    CTextRender r;
    r.SetHeight(10);
    // The second pen would be at 10 + INT_MAX, which no int can hold, so drawing stops after the
    // first character and the width stays at INT_MAX.
    r.SetCharSpacing(INT_MAX);
    NRECT out;
    r.DrawString(dc, L"aaaa", 0, 0, out, true);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.width, INT_MAX);
    EXPECT_EQ(font->draws.size(), 1u) << "only the first pen position is a coordinate";
    // Now the pen runs off to the left. The left edge stops at INT_MIN, and as the first cell
    // still ends at 10, the true width is past INT_MAX and stops there too.
    r.SetCharSpacing(INT_MIN);
    r.DrawString(dc, L"aaaa", 0, 0, out, false);
    EXPECT_EQ(out.x, INT_MIN);
    EXPECT_EQ(out.width, INT_MAX);
}

TEST(TextRenderTest, ViewWithoutPixelsIsMeasuredButNotDrawn)
{
    test::CScriptedFontScope font;
    font->advances = {{U'a', 10}};
    CImageViewWin32 view;
    {
        // Makes the resize fail, which leaves the view without pixels. The limit ends with the
        // scope, so the text call itself runs with normal memory.
        test::CAllocLimitGuard noMemory(1);
        ASSERT_FALSE(view.Resize(50, 50));
    }
    CTextRender r;
    r.SetHeight(8);
    NRECT out;
    r.DrawStringOnView(view, L"aa", 0, 0, out, true);
    EXPECT_EQ(out, NRECT(0, 0, 20, 8));
    EXPECT_TRUE(font->draws.empty());
}

} // namespace
} // namespace reru
