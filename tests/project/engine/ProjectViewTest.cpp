#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/engine/MangaProjectView.h"
#include "tests/objects/text/ScriptedFont.h"

namespace reru {
namespace {

class RecordingScrollBar : public IProjectScrollBar {
public:
    int GetPosition() const override { return position; }
    void SetRange(int c, int s, int p) override
    {
        count = c;
        step = s;
        page = p;
    }
    void ClampPosition() override { ++clamps; }
    int position = 0, count = -1, step = -1, page = -1, clamps = 0;
};

class CountingPresenter : public IProjectViewPresenter {
public:
    void Present(const CImageViewWin32& image) override
    {
        ++shown;
        width = image.Width();
    }
    int shown = 0, width = 0;
};

// Pages named "A", "B", ... with thumbnails, so that their order can be read back.
void NamePages(CMangaProjectView& model, int count)
{
    model.SetPageCount(count);
    CImage32 picture(20, 30);
    picture.Fill(0xFF336699);
    for (int i = 0; i < count; ++i) {
        model.GetPage(i)->filename = std::wstring(1, wchar_t(L'A' + i));
        model.SetThumbnail(*model.GetPage(i), picture);
    }
}

std::wstring Order(const CMangaProjectView& model)
{
    std::wstring order;
    for (int i = 0; i < model.GetPageCount(); ++i)
        order += model.GetPage(i)->filename;
    return order;
}

// Presses on page `from`, moves onto page `to` and releases.
bool Drag(CMangaProjectView& model, int from, int to)
{
    const NRECT a = model.GetPage(from)->rect;
    const NRECT b = model.GetPage(to)->rect;
    model.MouseMove(a.x + 1, a.y + 1);
    model.MouseDown(a.x + 1, a.y + 1);
    model.MouseMove(b.x + 2, b.y + 2);
    bool moved = false;
    model.MouseUp(moved);
    return moved;
}

TEST(ProjectView, EmptyPagesShowAProportionalCheckerboard)
{
    CMangaProjectView model;
    EXPECT_EQ(model.GetThumbBox(), 64);
    model.SetWidth(1000);
    model.SetHeight(2000);
    model.SetPageCount(1);
    CImage32 image(1, 1);
    ASSERT_TRUE(model.GetPageImage(0, image));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.Height(), 64);
    // Outlined in black, checkered inside.
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(31, 63), 0xFF000000u);
    bool white = false, grey = false;
    for (int x = 1; x < 31; ++x) {
        white |= image.GetPixel(x, 10) == 0xFFFFFFFFu;
        grey |= image.GetPixel(x, 10) == 0xFFE8E8E8u;
    }
    EXPECT_TRUE(white && grey);

    model.SetWidth(3000);
    model.SetHeight(1500);
    ASSERT_TRUE(model.GetPageImage(0, image));
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Height(), 32);
    // Without a paper size the placeholder is square.
    model.SetWidth(0);
    ASSERT_TRUE(model.GetPageImage(0, image));
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Height(), 64);
    model.SetWidth(3000);
    model.SetHeight(-1);
    ASSERT_TRUE(model.GetPageImage(0, image));
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Height(), 64);
    EXPECT_FALSE(model.GetPageImage(1, image));
    EXPECT_FALSE(model.GetPageImage(-1, image));

    // A page with a file shows its thumbnail, outlined.
    CImage32 picture(10, 20);
    picture.Fill(0xFF00FF00);
    model.SetThumbnail(*model.GetPage(0), picture);
    model.GetPage(0)->filename = L"p.tvp";
    ASSERT_TRUE(model.GetPageImage(0, image));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.Height(), 64);
    EXPECT_EQ(image.GetPixel(0, 5), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(16, 32), 0xFF00FF00u);
}

TEST(ProjectView, PagesLieInSpreadRowsBesideTheBindingLine)
{
    CMangaProjectView model;
    model.SetPageCount(3);
    model.Resize(200, 300);
    model.SetCurrentIndex(-1);
    model.Draw();
    const int cx = 100;
    const NRECT p1 = model.GetPage(0)->rect;
    const NRECT p2 = model.GetPage(1)->rect;
    const NRECT p3 = model.GetPage(2)->rect;
    // Page 1 alone in row 0, left of the line; pages 2 (right) and 3 (left) in row 1.
    EXPECT_EQ(p1.x, cx - p1.width - 3);
    EXPECT_EQ(p1.y, 35 - p1.height / 2);
    EXPECT_EQ(p2.x, cx + 4);
    EXPECT_EQ(p3.x, cx - p3.width - 3);
    EXPECT_EQ(p2.y, 70 + 35 - p2.height / 2);
    EXPECT_EQ(p3.y, p2.y);
    const CImageViewWin32& view = model.GetViewImage();
    EXPECT_EQ(view.GetPixel(5, 250), 0xFF808080u); // below the rows
    EXPECT_EQ(view.GetPixel(5, 40), 0xFFE0E0E0u);  // row band
    EXPECT_EQ(view.GetPixel(5, 0), 0xFF000000u);   // its outline
    // A binding mark at the centre of row 0, the band darkened by half-strength black.
    const uint32_t mark = view.GetPixel(cx, 35);
    EXPECT_GT(mark & 0xFF, 0x60u);
    EXPECT_LT(mark & 0xFF, 0x80u);
    EXPECT_EQ(view.GetPixel(cx + 1, 35), 0xFFE0E0E0u);

    // Left binding mirrors the sides.
    model.SetDir(1);
    model.Draw();
    EXPECT_EQ(model.GetPage(0)->rect.x, cx + 4);
    EXPECT_EQ(model.GetPage(1)->rect.x, cx - model.GetPage(1)->rect.width - 3);

    // Scrolled past the first row: its page keeps no rectangle and cannot be hit.
    RecordingScrollBar bar;
    bar.position = 80;
    model.SetScrollBar(&bar);
    model.Resize(200, 100);
    EXPECT_EQ(bar.count, 2);
    EXPECT_EQ(bar.step, 70);
    EXPECT_EQ(bar.page, 100);
    EXPECT_EQ(bar.clamps, 1);
    model.Draw();
    EXPECT_TRUE(model.GetPage(0)->rect.IsZero());
    EXPECT_EQ(model.GetPage(1)->rect.y, 70 - 80 + 35 - model.GetPage(1)->rect.height / 2);
    EXPECT_EQ(model.HitTest(cx - 5, 10), 1); // page 2, on the left with the left binding
    EXPECT_EQ(model.HitTest(cx - 5, 95), -1); // below the last row

    // A window shrunk to nothing draws nothing and hits nothing.
    model.Resize(0, 0);
    model.Draw();
    EXPECT_EQ(model.HitTest(cx - 5, 10), -1);
}

TEST(ProjectView, ASpreadLabelsTheHoldingPageAndCrossesItsPartner)
{
    CMangaProjectView model;
    model.SetPageCount(4);
    model.GetPage(1)->spread = true;
    model.SetCurrentIndex(-1);
    model.Resize(200, 300);
    CountingPresenter presenter;
    model.SetPresenter(&presenter);
    model.Draw();
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_EQ(presenter.width, 200);

    EXPECT_EQ(model.GetPageLabel(1), L"3/2");
    EXPECT_EQ(model.GetPageLabel(2), L""); // covered: no label
    EXPECT_EQ(model.GetPageLabel(0), L"1");
    EXPECT_EQ(model.GetPageLabel(3), L"4");
    model.SetDir(1);
    EXPECT_EQ(model.GetPageLabel(1), L"2/3");
    model.SetDir(0);

    // The covered page is darkened and crossed in red; the holding page is not.
    const NRECT covered = model.GetPage(2)->rect;
    const CImageViewWin32& view = model.GetViewImage();
    EXPECT_EQ(view.GetPixel(covered.x + 1, covered.y + 1), 0xFFFF0000u);
    EXPECT_EQ(view.GetPixel(covered.x + covered.width - 2, covered.y + 1), 0xFFFF0000u);
    const NRECT holding = model.GetPage(1)->rect;
    EXPECT_NE(view.GetPixel(holding.x + 1, holding.y + 1), 0xFFFF0000u);
    // Checker white darkened by 32/255 of black.
    EXPECT_EQ(view.GetPixel(covered.x + 1, covered.y + 10) & 0xFFu, 0xDFu);

    // The numbers are smoothed: enlarged on a scaled desktop they keep their shapes.
    test::CScriptedFontScope font;
    model.Draw();
    EXPECT_EQ(font->draws.size(), 5u) << "3/2, 1 and 4";
    EXPECT_TRUE(font->AllInListStyle());
}

TEST(ProjectView, LabelColoursTellWhyANumberCannotBePlaced)
{
    CMangaProjectView model;
    model.SetPageCount(1);
    CMangaPage& page = *model.GetPage(0);
    EXPECT_EQ(model.GetPageLabelColor(0), 0xFF000000u);
    page.filename = L"p.tvp"; // no guide while numbers are on
    EXPECT_EQ(model.GetPageLabelColor(0), 0xFFFF0000u);
    model.SetNombre(false);
    EXPECT_EQ(model.GetPageLabelColor(0), 0xFF000000u);
    page.nombrePos = 3;
    EXPECT_EQ(model.GetPageLabelColor(0), 0xFFFF0000u);
    page.nombreDisabled = true;
    EXPECT_EQ(model.GetPageLabelColor(0), 0xFFA0A0A0u);
}

TEST(ProjectView, DraggingAPageOntoAnotherMovesIt)
{
    struct Case {
        int from, to;
        const wchar_t* order;
        int current;
    };
    const Case cases[] = {{0, 2, L"BCAD", 2}, {3, 1, L"ADBC", 1}, {1, 2, L"ACBD", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " onto " << c.to);
        CMangaProjectView model;
        NamePages(model, 4);
        model.Resize(200, 400);
        model.Draw();
        EXPECT_TRUE(Drag(model, c.from, c.to));
        EXPECT_EQ(Order(model), c.order);
        EXPECT_EQ(model.GetCurrentIndex(), c.current);
        EXPECT_FALSE(model.IsDragging());
        EXPECT_EQ(model.GetDragSource(), -1);
    }

    // A move fixes the spread flags: B carried a spread with C, and lands alone at index 0.
    CMangaProjectView model;
    NamePages(model, 4);
    model.GetPage(1)->spread = true;
    model.Resize(200, 400);
    model.Draw();
    EXPECT_TRUE(Drag(model, 1, 0));
    EXPECT_EQ(Order(model), L"BACD");
    EXPECT_FALSE(model.GetPage(0)->spread);
}

TEST(ProjectView, ReleasingOverNothingOrThePressedPageMovesNothing)
{
    CMangaProjectView model;
    NamePages(model, 4);
    model.Resize(200, 400);
    model.Draw();
    const NRECT a = model.GetPage(0)->rect;
    bool moved = true;

    model.MouseMove(a.x + 1, a.y + 1);
    model.MouseDown(a.x + 1, a.y + 1);
    EXPECT_EQ(model.GetCurrentIndex(), 0);
    model.MouseMove(5, 390); // empty space
    EXPECT_TRUE(model.IsDragging());
    model.MouseUp(moved);
    EXPECT_FALSE(moved);

    model.MouseMove(a.x + 1, a.y + 1);
    model.MouseDown(a.x + 1, a.y + 1);
    model.MouseMove(a.x + 3, a.y + 3);
    EXPECT_FALSE(model.IsDragging());
    model.MouseUp(moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(Order(model), L"ABCD");

    // A double click ends the press: the next move drags nothing.
    const NRECT c = model.GetPage(2)->rect;
    model.MouseMove(a.x + 1, a.y + 1);
    model.MouseDown(a.x + 1, a.y + 1);
    EXPECT_EQ(model.MarkDoubleClick(), 0);
    model.MouseMove(c.x + 1, c.y + 1);
    EXPECT_FALSE(model.IsDragging());
    model.MouseUp(moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(Order(model), L"ABCD");
    EXPECT_EQ(model.GetHoverIndex(), 2);
}

} // namespace
} // namespace reru
