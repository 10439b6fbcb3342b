// The layer list's picture over a scripted font (every character a solid box) and pictures of
// plain colours, so that each part of a row can be found at its place; and the whole picture
// against stored golden images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "imaging/ControlDrawing.h"
#include "image/PixelValues.h"
#include "tests/objects/text/ScriptedFont.h"
#include "tests/panels/tools/LayerListFixture.h"

#include <QImage>

namespace {

using reru::CImage32;
using reru::CMangaLayer;
using reru::CMangaViewLayer;
using reru::MixColour;

constexpr int H = lt::H;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kLine = 0xFF202020u;
constexpr uint32_t kLinkedPin = 0xFF00FF00u;
constexpr uint32_t kPlainPin = 0xFF00FFFFu;
constexpr uint32_t kFolderColour = 0xFFC08040u;
constexpr uint32_t kLockColour = 0xFF112233u;
constexpr uint32_t kDraftColour = 0xFF445566u;
constexpr uint32_t kColourIcon = 0xFFAA0000u;
constexpr uint32_t kKey = 0xFF0000FFu;

CImage32 Solid(int w, int h, uint32_t colour)
{
    CImage32 image(w, h);
    image.Fill(colour);
    return image;
}

void Paint(CImage32& image, int w, int h, uint32_t colour)
{
    image.Resize(w, h);
    image.Fill(colour);
}

std::filesystem::path GoldenPath(const char* name) { return std::filesystem::path(TV_PANELS_GOLDEN) / name; }

// Compares with the stored picture; TOVRIN_UPDATE_GOLDEN=1 stores the picture instead.
void ExpectGolden(const CImage32& picture, const char* name)
{
    const std::filesystem::path path = GoldenPath(name);
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            image.setPixel(x, y, picture.GetPixel(x, y));
    const char* update = std::getenv("TOVRIN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return;
    }
    QImage golden(QString::fromStdString(path.string()));
    ASSERT_FALSE(golden.isNull()) << "missing " << path;
    golden = golden.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(golden.width(), picture.Width());
    ASSERT_EQ(golden.height(), picture.Height());
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (golden.pixel(x, y) != picture.GetPixel(x, y)) {
                if (differing++ < 5)
                    ADD_FAILURE() << name << " differs at " << x << "," << y;
            }
    EXPECT_EQ(differing, 0);
}

class LayerListDraw : public ::testing::Test, public lt::ListFixture {
protected:
    LayerListDraw()
    {
        font->advances[U' '] = 3;
        // Pictures of plain colours in place of the panel's own.
        for (int i = 0; i < 7; ++i)
            Paint(kinds[i], 11, 11, kColourIcon + uint32_t(i));
        // The mask marks keep most of the kind icon: only their corner is painted.
        for (int i : {CMangaViewLayer::kIconMask, CMangaViewLayer::kIconMaskInverse}) {
            kinds[i].Fill(kKey);
            kinds[i].FillRect(6, 6, 5, 5, 0xFF303030u + uint32_t(i));
        }
        for (int i = 0; i < 7; ++i)
            list.SetKindIcon(i, &kinds[i]);
        Paint(linked, 16, 40, kLinkedPin);
        Paint(plain, 16, 40, kPlainPin);
        list.SetLinkIcon(0, &linked);
        list.SetLinkIcon(1, &plain);
        Paint(gear, 18, 18, 0xFF000000u);
        list.SetGearIcon(&gear);
        CImage32 lock = Solid(9, 14, kLockColour);
        lock.SetPixel(0, 0, kKey);
        list.SetLockIcon(lock);
        list.SetDraftIcon(Solid(12, 12, kDraftColour));
        list.SetClipIcon(Solid(9, 10, 0xFF808080u));
        list.SetFolderIcon(0, Solid(41, 41, kFolderColour));
        list.SetFolderIcon(1, Solid(41, 41, 0xFF406080u));

        // Bottom to top: Base (32 bits, current, linked with Ink), Tone (8 bits, clipped to Base,
        // half opaque, halftone 60), Mask (a mask layer), the folder F holding Ink (1 bit, red,
        // draft, locked), Top.
        CMangaLayer* base = Layer(CMangaLayer::k32bpp, L"Base");
        base->GetThumbnail32().Resize(36, 24);
        base->GetThumbnail32().Fill(0x80FF8000u);
        CMangaLayer* tone = Layer(CMangaLayer::k8bpp, L"Tone");
        tone->SetClipping(true);
        tone->SetAlpha(128);
        tone->SetHalftone(1, 60, false);
        tone->GetThumbnail8().Resize(36, 36);
        tone->GetThumbnail8().Fill(0);
        tone->GetThumbnail8().FillRect(0, 0, 18, 36, 255);
        CMangaLayer* mask = Layer(CMangaLayer::k8bpp, L"Mask");
        mask->SetMasking(true);
        mask->GetThumbnail8().Resize(20, 20);
        mask->GetThumbnail8().Fill(0);
        mask->GetThumbnail8().FillRect(5, 5, 10, 10, 255);
        CMangaLayer* ink = Layer(CMangaLayer::k1bpp, L"Ink");
        ink->SetColor(0xFFFF0000u);
        ink->SetDraft(true);
        ink->SetLocked(true);
        Layer(CMangaLayer::kFolder, L"F");
        Into(L"F", {L"Ink"});
        Layer(CMangaLayer::kVector, L"Top");
        base->SetGroup(1);
        ink->SetGroup(1);
        engine.SetCurrentLayer(IndexOf(L"Base"));
        Layout();
    }

    // Rows from the top: Top, F, Ink (20 in), Mask, Tone (10 in), Base.
    static int RowTop(int row) { return row * H; }
    const CImage32& Picture() const { return window.picture; }
    uint32_t At(int x, int y) const { return window.picture.GetPixel(x, y); }

    reru::test::CScriptedFontScope font;
    CImage32 kinds[7];
    CImage32 linked, plain, gear;
};

TEST_F(LayerListDraw, EachPartOfARowIsDrawnAtItsPlace)
{
    Move(120, RowTop(3) + 30); // over the Mask row's body
    list.Draw(&window, &view);
    ASSERT_EQ(window.at, (TPoint{0, 73}));

    // Tints: the current layer of a link group green, the hovered row faintly blue, others white.
    EXPECT_EQ(At(150, RowTop(5) + 37), MixColour(kWhite, 0xFF80E080u, 128));
    EXPECT_EQ(At(150, RowTop(3) + 37), MixColour(kWhite, reru::UIColorSelected(), 24));
    EXPECT_EQ(At(150, RowTop(4) + 37), kWhite);
    // Below the last row only the background.
    EXPECT_EQ(At(100, 245), 0xFF808080u);

    // Pins: the current layer's and its group's linked, the others plain.
    EXPECT_EQ(At(28, RowTop(5) + 20), kLinkedPin);
    EXPECT_EQ(At(20 + 28, RowTop(2) + 20), kLinkedPin);
    EXPECT_EQ(At(10 + 28, RowTop(3) + 20), kPlainPin) << "a mask layer is indented as a clipped one";
    EXPECT_EQ(At(10 + 28, RowTop(4) + 20), kPlainPin);

    // The first line at x 86 (36 + 36 + 14), y 6 of the row; the second at 24 with the kind icon
    // and the words 18 further right, one lower.
    EXPECT_EQ(At(86, RowTop(5) + 6), 0xFF000000u);
    EXPECT_NE(At(86, RowTop(5) + 5), 0xFF000000u);
    EXPECT_EQ(At(90, RowTop(5) + 28), kColourIcon);
    EXPECT_EQ(At(104, RowTop(5) + 25), 0xFF000000u);
    EXPECT_EQ(At(20 + 86, RowTop(2) + 6), 0xFF000000u) << "texts move with the indent";
    bool drawnAt86 = false;
    for (const auto& d : font->draws)
        drawnAt86 = drawnAt86 || (d.x == 86 && d.y == 6);
    EXPECT_TRUE(drawnAt86);
    EXPECT_TRUE(font->AllInListStyle()) << "smoothed, with the lists' light bold";
    EXPECT_TRUE(font->AnyBold()) << "the current layer's name";
    // The mask mark sits over the grey icon of an 8-bit mask layer.
    EXPECT_EQ(At(10 + 87, RowTop(3) + 25), kColourIcon + CMangaViewLayer::kIconGrey);
    EXPECT_EQ(At(10 + 93, RowTop(3) + 31), 0xFF303030u + uint32_t(CMangaViewLayer::kIconMask));

    // A folder shows its icon at 38; Ink shows its lock, draft mark and colour swatch.
    EXPECT_EQ(At(60, RowTop(1) + 20), kFolderColour);
    EXPECT_EQ(At(20 + 37, RowTop(2) + 20), kLockColour);
    EXPECT_NE(At(20 + 33, RowTop(2) + 14), kKey) << "the lock's key colour shows nothing";
    EXPECT_EQ(At(217 - 15 + 2, RowTop(2) + 8), kDraftColour);
    EXPECT_EQ(At(217 - 14 - 1, RowTop(2) + 24), 0xFF808080u);
    EXPECT_EQ(At(217 - 14 + 4, RowTop(2) + 30), 0xFFFF0000u);

    // Thumbnails: a mask's content black on white; a grey layer's coverage in its colour over
    // the checkerboard, framed.
    const int mx = 10 + 58 - 10, my = RowTop(3) + 20 - 10;
    EXPECT_EQ(At(mx, my + 1), MixColour(kWhite, 0xFF000000u, 128)) << "the frame";
    EXPECT_EQ(At(mx + 2, my + 2), kWhite);
    EXPECT_EQ(At(mx + 10, my + 10), 0xFF000000u);
    const int tx = 10 + 58 - 18, ty = RowTop(4) + 2;
    EXPECT_EQ(At(tx + 5, ty + 5), 0xFF000000u);
    EXPECT_EQ(At(tx + 21, ty + 1), 0xFFE0E0E0u);
    EXPECT_EQ(At(tx + 21, ty + 5), 0xFFFFFFFFu);

    // The clip mark multiplied into the indent at (0, row + 18), for clipped and mask layers.
    EXPECT_EQ(At(4, RowTop(4) + 24), 0xFF404040u);
    EXPECT_EQ(At(4, RowTop(3) + 24), 0xFF404040u);

    // Separators start at the indent of the row above; the bottom edge only on the last row.
    EXPECT_EQ(At(5, RowTop(2)), kLine);
    EXPECT_EQ(At(5, RowTop(2) + 1), 0xFF808080u);
    EXPECT_EQ(At(5, RowTop(4)), 0xFF808080u) << "the row above is indented too";
    EXPECT_EQ(At(10, RowTop(4)), kLine);
    EXPECT_EQ(At(150, RowTop(6) - 1), kLine);
    EXPECT_NE(At(150, RowTop(5) - 1), kLine);

    // The gear on the current row, at 210 over the tint.
    EXPECT_EQ(At(200, RowTop(5) + 15), MixColour(MixColour(kWhite, 0xFF80E080u, 128), 0xFF000000u, 210));
    ExpectGolden(Picture(), "layer_list_hover.png");
}

TEST_F(LayerListDraw, ADragFadesTheDraggedRowsAndShowsWhereTheyGo)
{
    // The list as it is once Top is current, with the pointer away from it.
    Press(120, 30);
    Release(120, 30);
    Move(-1, -1);
    list.Draw(&window, &view);
    const CImage32 before(Picture());

    // Between rows: the gap above the Mask row at y 120.
    Press(120, 30);
    Move(120, RowTop(3) + 5);
    list.Draw(&window, &view);
    ASSERT_TRUE(list.IsDropTarget());
    const uint32_t accent = reru::UIColorAccent();
    const int y = RowTop(3);
    for (int x : {3, 100, 216}) {
        EXPECT_EQ(At(x, y - 2), MixColour(before.GetPixel(x, y - 2), accent, 192));
        EXPECT_EQ(At(x, y + 1), MixColour(before.GetPixel(x, y + 1), accent, 192));
        EXPECT_EQ(At(x, y - 3), MixColour(before.GetPixel(x, y - 3), accent, 128));
        EXPECT_EQ(At(x, y + 2), MixColour(before.GetPixel(x, y + 2), accent, 128));
        EXPECT_EQ(At(x, y - 4), MixColour(before.GetPixel(x, y - 4), accent, 64));
        EXPECT_EQ(At(x, y + 3), MixColour(before.GetPixel(x, y + 3), accent, 64));
        EXPECT_EQ(At(x, y - 5), MixColour(before.GetPixel(x, y - 5), accent, 48));
        EXPECT_EQ(At(x, y + 4), MixColour(before.GetPixel(x, y + 4), accent, 48));
        EXPECT_EQ(At(x, y + 6), before.GetPixel(x, y + 6));
    }
    // The dragged row fades toward white.
    EXPECT_EQ(At(150, 37), MixColour(before.GetPixel(150, 37), kWhite, 128));
    ExpectGolden(Picture(), "layer_list_drag.png");

    // Into the folder: five nested frames round its row.
    Move(120, RowTop(1) + 20);
    list.Draw(&window, &view);
    ASSERT_TRUE(list.IsDropTarget());
    const int top = RowTop(1);
    EXPECT_EQ(At(0, top), MixColour(before.GetPixel(0, top), accent, 162));
    EXPECT_EQ(At(1, top + 1), MixColour(before.GetPixel(1, top + 1), accent, 162));
    EXPECT_EQ(At(2, top + 20), MixColour(before.GetPixel(2, top + 20), accent, 128));
    EXPECT_EQ(At(216 - 3, top + 20), MixColour(before.GetPixel(216 - 3, top + 20), accent, 64));
    EXPECT_EQ(At(100, top + H - 1 - 4), MixColour(before.GetPixel(100, top + H - 1 - 4), accent, 48));
    EXPECT_EQ(At(100, top + 20), before.GetPixel(100, top + 20));

    // Over a place it cannot go, neither the indicator nor the fading shows.
    Move(120, 5);
    list.Draw(&window, &view);
    EXPECT_FALSE(list.IsDropTarget());
    EXPECT_EQ(At(150, 37), before.GetPixel(150, 37));
}

TEST_F(LayerListDraw, TheCompactViewDrawsOneLineInTheMiddle)
{
    list.SetDetailView(false);
    Move(-1, -1);
    list.Draw(&window, &view);
    EXPECT_EQ(At(86, RowTop(5) + 13), 0xFF000000u);
    EXPECT_NE(At(86, RowTop(5) + 12), 0xFF000000u);
    EXPECT_NE(At(90, RowTop(5) + 28), kColourIcon) << "no kind icon";
}

} // namespace
