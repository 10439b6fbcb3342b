// Brush names in any script through the installed fonts, as the palette paints them: no
// character of a name shows as the missing-glyph box, in the plain and the bold (selected) row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/brush/BrushListView.h"
#include "forms/ListCtrls.h"
#include "tests/forms/FormsTestApp.h"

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

} // namespace
