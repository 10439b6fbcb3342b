/*
 * Checks the factory hook behind CreateMangaView with no factory installed, with one that makes a
 * recording view, and with one that returns null. The installed factory outlives a single call and
 * is shared by the tests, so the second test puts the previous one back at its end.
 */
#include <gtest/gtest.h>

#include "document/MangaViewInterface.h"

namespace {

using reru::IMangaView;

// Records what the document side asks of the view.
class RecordingView : public IMangaView {
public:
    void PinCanvasPoint(double cx, double cy, int sx, int sy) override
    {
        pinned = cx + cy + sx + sy;
    }
    double pinned = 0;
};

TEST(MangaViewInterface, WithoutAFactoryViewsShowNothingAndKeepZoomOne)
{
    std::unique_ptr<IMangaView> view = reru::CreateMangaView();
    ASSERT_NE(view, nullptr);
    view->SetEngine(nullptr);
    // Both setters are accepted without effect: zoom still reads 1 and scroll 0, so ScreenToCanvas
    // hands 12.5 and -3 back unchanged.
    view->GetInfo()->SetZoom(4);
    view->GetInfo()->SetScroll(3, 4);
    EXPECT_EQ(view->GetInfo()->Zoom(), 1.0);
    EXPECT_EQ(view->GetInfo()->GetScrollX(), 0.0);
    double cx = 0;
    double cy = 0;
    view->ScreenToCanvas(12.5, -3, cx, cy);
    EXPECT_EQ(cx, 12.5);
    EXPECT_EQ(cy, -3.0);
    reru::IRedrawTarget target;
    view->Redraw(&target);
    view->RedrawRegion(&target, 1, 2, 3, 4);
    EXPECT_EQ(target.Picture(), nullptr);
}

TEST(MangaViewInterface, TheInstalledFactoryMakesTheViews)
{
    auto previous = reru::InstallMangaViewFactory([] { return std::make_unique<RecordingView>(); });
    std::unique_ptr<IMangaView> view = reru::CreateMangaView();
    view->PinCanvasPoint(1, 2, 3, 4);
    auto* recording = dynamic_cast<RecordingView*>(view.get());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->pinned, 10.0);
    // A factory that fails still gives a usable view.
    reru::InstallMangaViewFactory([] { return std::unique_ptr<IMangaView>(); });
    EXPECT_NE(reru::CreateMangaView(), nullptr);
    reru::InstallMangaViewFactory(previous);
    // The temporary view lives until the end of this full expression, so the cast result is
    // compared while the view still exists.
    EXPECT_EQ(dynamic_cast<RecordingView*>(reru::CreateMangaView().get()), nullptr);
}

} // namespace
