// Layer names in any script through the installed fonts, as the panel paints them: no character
// of a name shows as the missing-glyph box, in the plain and the bold (current) row alike, and the
// bold of a small CJK name stays readable.

#include <gtest/gtest.h>

#include <string>

#include "tests/objects/text/TextInk.h"
#include "tests/panels/tools/LayerListFixture.h"

namespace {

// No installed face has this private-use character, so it is drawn as the box.
constexpr wchar_t kBox = L'\U0010FFFD';

class LayerNames : public ::testing::Test, public lt::ListFixture {
protected:
    LayerNames()
    {
        plain = Layer(reru::CMangaLayer::k32bpp, L"plain");
        current = Layer(reru::CMangaLayer::k32bpp, L"current");
        engine.SetCurrentLayer(IndexOf(L"current"));
        Layout();
    }

    // The list with both layers named `name`.
    reru::CImage32 Painted(const std::wstring& name)
    {
        plain->SetName(name);
        current->SetName(name);
        list.Draw(&window, &view);
        reru::CImage32 copy;
        copy.Resize(window.picture.Width(), window.picture.Height());
        copy.Blt(0, 0, window.picture);
        return copy;
    }

    static bool Same(const reru::CImage32& a, const reru::CImage32& b)
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                    return false;
        return true;
    }

    reru::CMangaLayer* plain = nullptr;
    reru::CMangaLayer* current = nullptr;
};

// The Chinese interface's default name 图层1 among kana, and an arrow that only a symbol face
// has: each character looks different from the box and from no name at all.
TEST_F(LayerNames, NoCharacterOfANameIsDrawnAsTheBox)
{
    const reru::CImage32 box = Painted(std::wstring(1, kBox));
    const reru::CImage32 empty = Painted(L"");
    ASSERT_FALSE(Same(box, empty)) << "the box itself is drawn";
    for (const wchar_t ch : std::wstring(L"\u56FE\u5C42\u3042\u30EC\uD55C\u2900")) {
        const reru::CImage32 named = Painted(std::wstring(1, ch));
        EXPECT_FALSE(Same(named, box)) << std::hex << unsigned(ch);
        EXPECT_FALSE(Same(named, empty)) << std::hex << unsigned(ch);
    }
}

// The Chinese interface's default layer name in the current row (the top one, bold) and in the
// plain row below it: both smoothed, the bold one clearly heavier and with the gaps between its
// strokes kept. (A bold that widened every stroke by a pixel made the boxed character of 图层1
// a solid block.)
TEST_F(LayerNames, TheCurrentLayersBoldNameKeepsItsStrokesApart)
{
    const reru::CImage32 img = Painted(L"\u56FE\u5C42\u0031");
    const int thumb = engine.GetSystem() ? engine.GetSystem()->LayerThumbSize() : 36;
    const int x = reru::CMangaViewLayer::kLinkRight + thumb + reru::CMangaViewLayer::kTextGap;
    const auto nameInk = [&](int row) {
        const int top = row * lt::H;
        return reru::test::InkOfText(img, x, top + 4, 40, 17, img.GetPixel(x + 60, top + 10));
    };
    const reru::test::TTextInk bold = nameInk(0);
    const reru::test::TTextInk plain = nameInk(1);
    reru::test::ExpectReadableBold(plain, bold);
}

} // namespace
