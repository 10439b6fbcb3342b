/*
 * Builds the view's parts and image buffers, sizes them to the window, frees most of them for a
 * while and brings them back. Resize and RestoreBuffers make new buffers in locals and swap them
 * in only once every allocation has succeeded, with System deciding whether a margin buffer is
 * needed. ReleaseBuffers hands out the size RestoreBuffers must be given to keep the picture,
 * which survives in the screen buffer meanwhile.
 */
#include "view/MangaView.h"

#include <utility>

#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"

namespace reru {

const CMangaSystem& DefaultMangaSystem()
{
    // As the document manager starts: display mode 0, margin buffer and scroll cache on.
    static const CMangaSystem& defaults = *[] {
        // Set up once, on the first call; being static it outlives the lambda, so the reference
        // handed out stays good until program exit.
        static CMangaSystem system;
        system.SetLargeRenderBuffer(true);
        system.SetScrollCache(true);
        return &system;
    }();
    return defaults;
}

// The parts get this view's pointer before the buffers exist, as members are built in declaration
// order, so a part's constructor must not touch the buffers. The 1 x 1 sizes match the initial
// view size.
CMangaView::CMangaView()
    : info_(std::make_unique<CMangaViewInfo>(this)),
      aux_(std::make_unique<CMangaViewAux>(this)),
      floating_(std::make_unique<CMangaViewFloating>(this)),
      draw_(std::make_unique<CMangaViewDraw>(this)),
      filter_(std::make_unique<CMangaViewFilter>(this)),
      event_(std::make_unique<CMangaViewEvent>(this)),
      gpu_(std::make_unique<CMangaViewGPU>(this)),
      screen_(std::make_unique<CImageViewWin32>(1, 1)),
      canvasImage_(std::make_unique<CImage32>()),
      cursorBuffer_(std::make_unique<CImageViewWin32>(1, 1)),
      marginBuffer_(std::make_unique<CImageViewWin32>(1, 1))
{
    cursorImage_.ClearTransparent();
}

CMangaView::~CMangaView() { sc_.Clear(); }

const CMangaSystem& CMangaView::System() const
{
    if (engine_ && engine_->GetSystem())
        return *engine_->GetSystem();
    return DefaultMangaSystem();
}

bool CMangaView::TileCacheOn() const { return System().TileCache(); }

bool CMangaView::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    const CMangaSystem& system = System();
    const bool margin = system.LargeRenderBuffer();
    // Every back buffer is made before any is replaced, so a failed
    // allocation leaves the view showing what it showed.
    auto screen = std::make_unique<CImageViewWin32>(0, 0);
    auto cursor = std::make_unique<CImageViewWin32>(0, 0);
    auto marginBuffer = std::make_unique<CImageViewWin32>(0, 0);
    if (!screen->Resize(width, height) || !cursor->Resize(width, height))
        return false;
    // Tested before the addition, since signed overflow is undefined: the largest side accepted is
    // 2147483647 - 512 = 2147483135.
    if (margin && (width > INT32_MAX - kMarginExtra || height > INT32_MAX - kMarginExtra))
        return false;
    if (!(margin ? marginBuffer->Resize(width + kMarginExtra, height + kMarginExtra) : marginBuffer->Resize(1, 1)))
        return false;
    // Past the last check that can refuse the size, so live state may change from here on.
    aux_->ResizeRulers(width, height);
    screen->Fill(system.GetOutsideColor());
    cursor->Fill(system.GetOutsideColor());
    screen_ = std::move(screen);
    cursorBuffer_ = std::move(cursor);
    marginBuffer_ = std::move(marginBuffer);
    if (system.TileCache())
        gpu_->Resize(width, height);
    if (system.ScrollCache())
        sc_.SetCapacity(CMangaViewSC::CapacityFor(width, height));
    viewWidth_ = width;
    viewHeight_ = height;
    // The new margin buffer holds no picture yet, and the kept canvas image was composed for the
    // old size.
    InvalidateMarginBuffer();
    canvasKept_ = false;
    return true;
}

void CMangaView::InvalidateMarginBuffer()
{
    marginOriginX_ = kInvalidMarginOrigin;
    marginOriginY_ = kInvalidMarginOrigin;
}

void CMangaView::ReleaseBuffers(int& width, int& height)
{
    width = viewWidth_;
    height = viewHeight_;
    sc_.Clear();
    marginBuffer_->Resize(1, 1);
    cursorBuffer_->Resize(1, 1);
    canvasImage_->Resize(1, 1);
    // The image this flag vouches for is now 1 x 1, so a whole redraw must compose it anew.
    canvasKept_ = false;
    workImage_.Resize(1, 1);
}

bool CMangaView::RestoreBuffers(int width, int height)
{
    // Resize fills the screen with the outside colour, so only an unchanged size keeps the old
    // picture.
    if (width != viewWidth_ || height != viewHeight_ || screen_->Width() != width || screen_->Height() != height)
        return Resize(width, height);
    const CMangaSystem& system = System();
    const bool margin = system.LargeRenderBuffer();
    auto cursor = std::make_unique<CImageViewWin32>(0, 0);
    auto marginBuffer = std::make_unique<CImageViewWin32>(0, 0);
    if (!cursor->Resize(width, height))
        return false;
    if (margin && (width > INT32_MAX - kMarginExtra || height > INT32_MAX - kMarginExtra))
        return false;
    if (!(margin ? marginBuffer->Resize(width + kMarginExtra, height + kMarginExtra) : marginBuffer->Resize(1, 1)))
        return false;
    cursor->Blt(0, 0, *screen_);
    cursorBuffer_ = std::move(cursor);
    marginBuffer_ = std::move(marginBuffer);
    if (system.ScrollCache())
        sc_.SetCapacity(CMangaViewSC::CapacityFor(width, height));
    InvalidateMarginBuffer();
    return true;
}

uint64_t CMangaView::MemoryUsage() const
{
    // Widened before multiplying: 40000 x 40000 x 4 is 6400000000, which does not fit in 32 bits.
    auto area4 = [](const CImage32& image) { return uint64_t(image.Width()) * uint64_t(image.Height()) * 4u; };
    uint64_t bytes = area4(*screen_) + area4(*canvasImage_) + area4(*cursorBuffer_) + area4(cursorImage_);
    bytes += filter_->MemoryUsage();
    int count = 0;
    int capacity = 0;
    bytes += sc_.MemoryStats(count, capacity);
    return bytes;
}

} // namespace reru
