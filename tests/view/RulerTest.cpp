// The ruler strips: millimetre ticks from the canvas origin both ways,
// centimetre labels through the text engine, the pointer's marker, the
// mirrored top ruler and the suppress setting.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/objects/text/ScriptedFont.h"
#include "tests/view/OverlayTestSupport.h"
#include "view/MangaViewAux.h"
#include "view/MangaViewEvent.h"

using namespace reru;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct Label {
    std::u32string text;
    int x, y;
};

// The strings the scripted font drew: characters of one string touch
// (advance 6 at height 12).
std::vector<Label> Labels(const test::TScriptedFontState& font)
{
    std::vector<Label> labels;
    for (const test::TScriptedDraw& d : font.draws) {
        if (!labels.empty() && labels.back().y == d.y &&
            labels.back().x + 6 * int(labels.back().text.size()) == d.x)
            labels.back().text += d.ch;
        else
            labels.push_back({std::u32string(1, d.ch), d.x, d.y});
    }
    return labels;
}

struct RulerFixture : vt::OverlayFixture {
    RulerFixture(int w, int h, int dpi) : vt::OverlayFixture(w, h, 600, 400, vt::kGrey, dpi)
    {
        system.SetRulerShow(true);
    }
    // The canvas origin at window point (x, y).
    void Place(double zoom, int x, int y)
    {
        view.GetInfo()->SetZoom(zoom);
        view.PinCanvasPoint(0, 0, x, y);
        view.GetAux()->DrawRulers();
    }
    CImage32& H() { return view.GetAux()->GetRulerH(); }
    CImage32& V() { return view.GetAux()->GetRulerV(); }
};

TEST(Rulers, EveryMillimetreHasATickWhenACentimetreIsLong)
{
    RulerFixture f(3000, 3000, 600);
    f.Place(1, 100, 50);
    const double cm = 600 / 2.54;
    // Baseline rows 18 and 19 across.
    EXPECT_EQ(f.H().GetPixel(3, 19), kBlack);
    EXPECT_EQ(f.H().GetPixel(3, 18), kBlack);
    EXPECT_EQ(f.V().GetPixel(19, 3), kBlack);
    for (int i = -4; i <= 20; ++i) {
        const int x = int(std::floor(100 + i * cm * 0.1));
        const int length = i % 10 == 0 ? 15 : i % 5 == 0 ? 10 : 5;
        EXPECT_EQ(f.H().GetPixel(x, 19 - length), kBlack) << i;
        EXPECT_EQ(f.H().GetPixel(x, 19 - length - 1), kWhite) << i;
        const int y = int(std::floor(50 + i * cm * 0.1));
        if (y >= 0 && y < f.V().Height()) {
            EXPECT_EQ(f.V().GetPixel(19 - length, y), kBlack) << i;
        }
    }
    // Every tenth of ten centimetres is doubled: the origin here.
    EXPECT_EQ(f.H().GetPixel(101, 5), kBlack);
    EXPECT_EQ(f.H().GetPixel(int(std::floor(100 + cm)) + 1, 5), kWhite);
}

TEST(Rulers, ShortCentimetresShowOnlyCentimetreTicksAndNoLabelsBelowTwelvePixels)
{
    test::CScriptedFontScope font;
    RulerFixture f(8000, 8000, 600);
    // 29.5 pixels a centimetre: only the 15-pixel ticks.
    f.Place(0.125, 100, 50);
    const double cm = 600 / 2.54 * 0.125;
    // Row 14 is crossed by ticks of every length, below the labels.
    for (int x = 0; x < 600; ++x) {
        const bool tick = f.H().GetPixel(x, 14) == kBlack;
        if (!tick)
            continue;
        const double at = (x - 100) / cm;
        const bool onCentimetre = std::fabs(at - std::round(at)) * cm < 1.5;
        EXPECT_TRUE(onCentimetre) << x;
    }
    EXPECT_FALSE(Labels(*font).empty());

    // 7.4 pixels a centimetre: no labels at all; 14.8: labels again.
    font->draws.clear();
    f.Place(1.0 / 32, 100, 50);
    EXPECT_TRUE(font->draws.empty());
    f.Place(1.0 / 16, 100, 50);
    EXPECT_FALSE(font->draws.empty());
}

TEST(Rulers, LabelsCountCentimetresBothWaysAndTheOriginsIsBold)
{
    test::CScriptedFontScope font;
    RulerFixture f(3000, 3000, 254); // 100 pixels a centimetre
    f.Place(0.5, 300, 200);
    // Both passes start at the origin; to the left the same positive numbers.
    const std::vector<Label> labels = Labels(*font);
    int zeros = 0;
    bool leftFive = false, rightFive = false;
    for (const Label& l : labels) {
        if (l.y != 1)
            continue;
        zeros += l.text == U"0";
        if (l.text == U"5" && l.x == 300 - 250 + 2)
            leftFive = true;
        if (l.text == U"5" && l.x == 300 + 250 + 2)
            rightFive = true;
    }
    EXPECT_EQ(zeros, 2);
    EXPECT_TRUE(leftFive);
    EXPECT_TRUE(rightFive);
    int bold = 0;
    for (const plat::TextFaceRequest& r : font->requests)
        bold += r.style.bold;
    EXPECT_EQ(bold, 4) << "the two zeros of each ruler";
    // The vertical ruler's labels sit at (1, y + 2).
    bool vertical = false;
    for (const Label& l : labels)
        vertical = vertical || (l.x == 1 && l.y == 200 + 50 * 2 + 2 && l.text == U"2");
    EXPECT_TRUE(vertical);
}

TEST(Rulers, AHundredCentimetreCanvasIsLabelledEveryTenCentimetres)
{
    test::CScriptedFontScope font;
    RulerFixture f(10000, 500, 254); // 100 cm wide
    f.Place(0.125, 20, 50);          // 12.5 pixels a centimetre
    bool any = false;
    for (const Label& l : Labels(*font)) {
        if (l.y != 1)
            continue;
        any = true;
        const int cm = std::stoi(std::string(l.text.begin(), l.text.end()));
        EXPECT_EQ(cm % 10, 0) << cm;
    }
    EXPECT_TRUE(any);
}

TEST(Rulers, AMirroredViewTurnsTheTopRulerBlackAndCountsLeftward)
{
    RulerFixture f(3000, 3000, 254);
    f.view.GetInfo()->GetScale()->x = -1;
    f.Place(1, 300, 200);
    EXPECT_EQ(f.H().GetPixel(5, 5), kBlack);
    EXPECT_EQ(f.H().GetPixel(5, 19), kWhite);
    // Centimetre ticks from the origin every 100 pixels, 15 long.
    EXPECT_EQ(f.H().GetPixel(300, 7), kWhite);
    EXPECT_EQ(f.H().GetPixel(200, 7), kWhite);
    EXPECT_EQ(f.H().GetPixel(250, 7), kBlack) << "half centimetres are 10 long";
    EXPECT_EQ(f.H().GetPixel(250, 12), kWhite);
    // The vertical ruler stays white with black ticks, counting downward.
    EXPECT_EQ(f.V().GetPixel(5, 150), kWhite);
    EXPECT_EQ(f.V().GetPixel(5, 100), kBlack);
    EXPECT_EQ(f.V().GetPixel(19, 150), kBlack);
}

TEST(Rulers, ThePointerIsMarkedAndSuppressedRulersStayBlank)
{
    RulerFixture f(3000, 3000, 254);
    f.view.GetViewEvent()->SetLastPoint(333, 222);
    f.Place(1, 300, 200);
    EXPECT_EQ(f.H().GetPixel(333, 2), vt::Blend(kWhite, 0xFFFF0000u, 128));
    EXPECT_EQ(f.V().GetPixel(2, 222), vt::Blend(kWhite, 0xFFFF0000u, 128));

    f.system.SetRulerSuppress(1);
    f.view.GetAux()->DrawRulers();
    for (const CImage32* strip : {&f.H(), &f.V()})
        for (int y = 0; y < strip->Height(); y += 3)
            for (int x = 0; x < strip->Width(); x += 3)
                ASSERT_EQ(strip->GetPixel(x, y), kWhite) << x << "," << y;
}

} // namespace
