// Brush names in any script through the installed fonts, as the palette paints them: no
// character of a name shows as the missing-glyph box, in the plain and the bold (selected) row,
// and the bold of a small CJK name stays readable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/brush/BrushListView.h"
#include "forms/ListCtrls.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/objects/text/TextInk.h"

namespace {

// No installed face has this private-use character, so it is drawn as the box.
constexpr wchar_t kBox = L'\U0010FFFD';

class BrushNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormsApp();
        bar = new TScrollBar(nullptr, sbVertical);
        for (int i = 0; i < 2; ++i) {
            reru::CBrushInfo b;
            b.group = -1;
            b.SetKind(reru::BrushPen);
            b.SetBasic(10.0, true, false, 0.0);
            brushes.push_back(b);
        }
        view.Setup(bar, 70, &brushes);
        view.Resize(158, 200, 170, 64);
        view.Select(1);
    }
    void TearDown() override { TObject::Free(bar); }

    // The list with both brushes named `name`.
    std::vector<uint32_t> Painted(const std::wstring& name)
    {
        for (reru::CBrushInfo& b : brushes)
            b.name = name;
        view.DrawList(false);
        const reru::CImage32& img = view.ListImage();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                pixels.push_back(img.GetPixel(x, y));
        return pixels;
    }

    TScrollBar* bar = nullptr;
    std::vector<reru::CBrushInfo> brushes;
    reru::CMangaBrushListView view;
};

TEST_F(BrushNames, NoCharacterOfANameIsDrawnAsTheBox)
{
    const std::vector<uint32_t> box = Painted(std::wstring(1, kBox));
    const std::vector<uint32_t> empty = Painted(L"");
    ASSERT_NE(box, empty) << "the box itself is drawn";
    for (const wchar_t ch : std::wstring(L"\u94C5\u7B14\u56FE\u5C42\u3042\uD55C\u2900")) {
        const std::vector<uint32_t> named = Painted(std::wstring(1, ch));
        EXPECT_NE(named, box) << std::hex << unsigned(ch);
        EXPECT_NE(named, empty) << std::hex << unsigned(ch);
    }
}

// The Chinese interface's pen and pencil and a name with a boxed character, in rows 0 (plain)
// and 1 (selected): the names are smoothed, the selected one is clearly heavier and keeps the
// gaps between its strokes. (A bold that widened every stroke by a pixel ran 12 pixel CJK
// glyphs together into blots.)
TEST_F(BrushNames, TheSelectedBrushsBoldNameKeepsItsStrokesApart)
{
    for (const wchar_t* name : {L"\u94A2\u7B14", L"\u94C5\u7B14", L"\u56FE\u5C42"}) {
        SCOPED_TRACE(testing::Message() << "name " << std::hex << unsigned(name[0]));
        Painted(name);
        const reru::CImage32& img = view.ListImage();
        const auto nameInk = [&](int row) {
            const int top = row * reru::CMangaBrushListView::kRowHeight;
            return reru::test::InkOfText(img, 54, top + 2, 40, 17, img.GetPixel(150, top + 10));
        };
        const reru::test::TTextInk plain = nameInk(0);
        const reru::test::TTextInk bold = nameInk(1);
        reru::test::ExpectReadableBold(plain, bold);
    }
}

} // namespace
