// Document-wide geometry: stretching the whole document, changing the
// canvas around an anchor, and turning or mirroring everything at once.
// Each changes the canvas and brings every layer, selection mask and guide
// along.

#include <algorithm>
#include <utility>
#include <vector>

#include "document/ImageSizeClamp.h"
#include "document/MangaEngine.h"

namespace reru {

namespace {

// RotateCanvas takes these as a plain int and checks only the two ends, so kTurnRight must stay
// the lowest value and kHalfTurn the highest. In the switches below, the default branch stands for
// kHalfTurn.
enum TCanvasTurn { kTurnRight = 0, kTurnLeft = 1, kMirror = 2, kUpsideDown = 3, kHalfTurn = 4 };

// One template serves the 32-bit, 8-bit and 1-bit tile pictures: the rotations are members of the
// picture, while mirroring and flipping pick the matching overload in CMangaEngine.
template <class TTile>
void TurnTiles(TTile& image, int kind, TProgressFunc progress)
{
    switch (kind) {
    case kTurnRight:
        image.RotateRight(progress);
        break;
    case kTurnLeft:
        image.RotateLeft(progress);
        break;
    case kMirror:
        CMangaEngine::MirrorTiles(image, progress);
        break;
    case kUpsideDown:
        CMangaEngine::FlipTiles(image, progress);
        break;
    default:
        image.Rotate180(progress);
        break;
    }
}

void TurnImage(CImage32& image, int kind, TProgressFunc progress)
{
    switch (kind) {
    case kTurnRight:
        image.RotateRight(progress);
        break;
    case kTurnLeft:
        image.RotateLeft(progress);
        break;
    case kMirror:
        CMangaEngine::MirrorImage(image, progress);
        break;
    case kUpsideDown:
        CMangaEngine::FlipImage(image, progress);
        break;
    default:
        image.Rotate180(progress);
        break;
    }
}

void TurnObject(CMangaVector& object, int kind)
{
    switch (kind) {
    case kTurnRight:
        object.RotateCanvasRight();
        break;
    case kTurnLeft:
        object.RotateCanvasLeft();
        break;
    case kMirror:
        object.MirrorCanvas();
        break;
    case kUpsideDown:
        object.FlipCanvas();
        break;
    default:
        object.RotateCanvas180();
        break;
    }
}

// The work of turning a tiled picture: its tiles with content (the others are skipped), and one
// more so that no part weighs nothing.
template <class TTile>
double TurnWork(const TTile& image)
{
    double tiles = 1.0;
    for (int r = 0; r < image.TileCountY(); ++r)
        for (int c = 0; c < image.TileCountX(); ++c) {
            // A tile counts if it has pixels of its own or a fill value other than zero, so an
            // evenly filled tile is work too and only a blank one is left out.
            typename TTile::Pixel fill{};
            if (image.GetTileOrFill(c, r, fill) != nullptr || fill != 0)
                tiles += 1.0;
        }
    return tiles;
}

// A plain picture is turned pixel by pixel, all of it: its area in tiles.
double TurnWork(const CImage32& image)
{
    // A 1280 x 1280 picture gives 1 + 1638400 / 16384 = 101. The width becomes a double before the
    // multiplication, so a large area cannot overflow an int.
    constexpr double kTileArea = 128.0 * 128.0;
    return 1.0 + double(image.Width()) * image.Height() / kTileArea;
}

// For a vector layer only the drawn picture is weighed, not its objects. A layer that is neither
// raster nor vector gets the minimum of 1, so it still has a share of the bar.
double LayerTurnWork(CMangaLayer& layer)
{
    if (layer.IsRaster()) {
        if (layer.Is32bpp())
            return TurnWork(layer.GetTile32());
        if (layer.Is8bpp())
            return TurnWork(layer.GetTile8());
        return TurnWork(layer.GetTile1());
    }
    if (layer.IsVector())
        return TurnWork(layer.GetVectorImage());
    return 1.0;
}

// New offsets of a raster layer whose plane is w x h on a W x H canvas,
// with a = w - W and c = h - H.
std::pair<int, int> TurnedOffset(int kind, int ofsx, int ofsy, int a, int c)
{
    // The offset is where the plane's left and top edges lie on the canvas, and a turn makes
    // another edge the left or top one. For a mirror, a plane 120 wide at -5 on a canvas 100 wide
    // has a = 20 and hangs over by 5 on the left and 15 on the right; the new offset is -20 + 5 =
    // -15. A quarter turn also trades the two axes.
    switch (kind) {
    case kTurnRight:
        return {-(c + ofsy), ofsx};
    case kTurnLeft:
        return {ofsy, -(a + ofsx)};
    case kMirror:
        return {-a - ofsx, ofsy};
    case kUpsideDown:
        return {ofsx, -c - ofsy};
    default:
        return {-a - ofsx, -c - ofsy};
    }
}

} // namespace

// Layers are stretched by the two scale factors, as their planes may differ from the canvas in
// size and place, while selection masks are resampled straight to the new canvas size. A width or
// height below 1 is refused before anything changes.
bool CMangaEngine::ResizeCanvas(int width, int height, TProgressFunc progress)
{
    if (width < 1 || height < 1)
        return false;
    // The layers follow the canvas the document really gets.
    ClampImageSize(width, height);
    SetResizing(true);
    // The old size has to be read before SetCanvasSize replaces it, since both factors divide by
    // it.
    const int oldW = GetWidth();
    const int oldH = GetHeight();
    SetCanvasSize(width, height);
    // The factors use the clamped size. From 1000 to 1500 wide, sx is 1.5 and a guide with dir 0
    // at 200 moves to 300.
    const double sx = double(width) / oldW;
    const double sy = double(height) / oldH;
    const int n = layers_.Count();
    const int m = selects_.Count();
    for (int i = 0; i < n; ++i) {
        // Layers and masks share one run of stages: with 3 layers and 1 mask, the layers are
        // stages 0 to 2 of 4 and the mask is stage 3.
        SetProgressStage(i, n + m);
        layers_.Get(i)->Stretch(sx, sy, true, progress);
    }
    for (int j = 0; j < m; ++j) {
        SetProgressStage(n + j, n + m);
        selects_.Get(j)->Resample(width, height, progress);
    }
    ResetProgressStage();
    for (CMangaGuideData& guide : GetGuides())
        guide.pos *= guide.dir == 0 ? sx : sy;
    SetCurrentLayer(layers_.ActiveIndex());
    SetResizing(false);
    return true;
}

// Finds the new canvas's top left corner in the coordinates of the present one. The nine anchors
// run row by row from the top left, and a number outside 0 to 8 is moved to the nearest end. The
// result is negative where the canvas grows to the left or upwards.
void CMangaEngine::AnchorOffset(int width, int height, int anchor, int& x, int& y) const
{
    anchor = std::clamp(anchor, 0, 8);
    auto place = [](int column, int canvas, int size) {
        switch (column) {
        case 0:
            return 0;
        case 1:
            // Centred growth from 1000 to 1400 gives 500 - 700 = -200, so 200 pixels are added on
            // the left. Each half is rounded down by itself.
            return canvas / 2 - size / 2;
        default:
            return canvas - size;
        }
    };
    // Anchor 5 is column 2, row 1: the right edge stays in place and the height changes around the
    // middle.
    x = place(anchor % 3, GetWidth(), width);
    y = place(anchor / 3, GetHeight(), height);
}

bool CMangaEngine::ChangeCanvasSize(int width, int height, int anchor, bool discard, TProgressFunc progress)
{
    int x = 0, y = 0;
    AnchorOffset(width, height, anchor, x, y);
    return CropCanvas(NRECT(x, y, width, height), discard, progress);
}

// The rectangle is in the coordinates of the present canvas and may reach past it, which is how
// ChangeCanvasSize enlarges as well as cuts. Only its size is clamped; its corner stays as given.
// The discard choice reaches the layers alone, not the masks.
bool CMangaEngine::CropCanvas(const NRECT& requested, bool discard, TProgressFunc progress)
{
    if (requested.width < 1 || requested.height < 1)
        return false;
    NRECT rect = requested;
    ClampImageSize(rect.width, rect.height);
    SetResizing(true);
    SetCanvasSize(rect.width, rect.height);
    const int n = layers_.Count();
    const int m = selects_.Count();
    for (int i = 0; i < n; ++i) {
        layers_.Get(i)->Crop(rect, discard);
        ProgressCount(progress, i, n + m);
    }
    for (int j = 0; j < m; ++j) {
        selects_.Get(j)->Crop(rect);
        ProgressCount(progress, n + j, n + m);
    }
    // The rectangle's corner becomes the new origin: with rect.x = 100 a guide at 300 moves to
    // 200, and with rect.x = -200 it moves to 500.
    for (CMangaGuideData& guide : GetGuides())
        guide.pos -= guide.dir == 0 ? rect.x : rect.y;
    SetCurrentLayer(layers_.ActiveIndex());
    SetResizing(false);
    return true;
}

// Layers and masks are turned while the canvas still has its old size, because offsets and vector
// objects are worked out from it. The canvas gets its new shape only after both loops.
bool CMangaEngine::RotateCanvas(int kind, TProgressFunc progress)
{
    if (kind < kTurnRight || kind > kHalfTurn)
        return false;
    SetResizing(true);
    const int canvasW = GetWidth();
    const int canvasH = GetHeight();
    const bool quarter = kind == kTurnRight || kind == kTurnLeft;
    const int n = layers_.Count();
    const int m = selects_.Count();
    // One percentage for the whole turn, each layer and mask a share of it by the work it takes, so
    // that the bar moves through a large layer row by row instead of standing at its start (a
    // single layer of a large picture is most of the work).
    std::vector<double> edge(size_t(n + m) + 1, 0.0);
    // Running totals, one more than there are parts, so that part i spans edge[i] to edge[i + 1].
    for (int i = 0; i < n + m; ++i)
        edge[size_t(i) + 1] =
            edge[size_t(i)] + (i < n ? LayerTurnWork(*layers_.Get(i)) : TurnWork(selects_.Get(i - n)->GetImage()));
    // The last entry is the divisor and is itself changed last, so the earlier ones are all
    // divided by the raw total. Works of 1 and 3 give 0, 1, 4 and then 0, 25, 100.
    for (double& e : edge)
        e = 100.0 * e / edge.back();
    for (int i = 0; i < n; ++i) {
        ProgressPercent(progress, edge[size_t(i)]);
        const CProgressShare part(progress, edge[size_t(i)], edge[size_t(i) + 1]);
        CMangaLayer& layer = *layers_.Get(i);
        // Both differences must be taken before the layer is turned, since a quarter turn swaps
        // its width and height.
        const int a = layer.Width() - canvasW;
        const int c = layer.Height() - canvasH;
        if (layer.IsRaster()) {
            const auto [ofsx, ofsy] = TurnedOffset(kind, layer.OffsetX(), layer.OffsetY(), a, c);
            layer.SetOffset(ofsx, ofsy);
            // Turning a large layer takes a second or more: the window counts it row by row.
            if (layer.Is32bpp())
                TurnTiles(layer.GetTile32(), kind, &ProgressShared);
            else if (layer.Is8bpp())
                TurnTiles(layer.GetTile8(), kind, &ProgressShared);
            else
                TurnTiles(layer.GetTile1(), kind, &ProgressShared);
        } else if (layer.IsVector()) {
            // The objects read the canvas size before the turn.
            CMangaVectors& objects = layer.GetVectors();
            for (int k = 0; k < objects.Count(); ++k) {
                objects.Get(k)->SetEngine(this);
                TurnObject(*objects.Get(k), kind);
            }
            // A quarter turn changes the shape of the layer; a mirror, flip or half turn keeps it.
            if (quarter)
                layer.SwapSize();
            TurnImage(layer.GetVectorImage(), kind, &ProgressShared);
        }
        // The size is asked for again here, so the overlay follows the turned layer and not the
        // old shape.
        layer.GetOverlay().Resize(layer.Width(), layer.Height());
        layer.GetOverlay().Render();
        layer.OnResized(layer.Width(), layer.Height());
        layer.SetModified();
    }
    for (int j = 0; j < m; ++j) {
        ProgressPercent(progress, edge[size_t(n + j)]);
        const CProgressShare part(progress, edge[size_t(n + j)], edge[size_t(n + j) + 1]);
        CMangaSelect& select = *selects_.Get(j);
        TurnTiles(select.GetImage(), kind, &ProgressShared);
        // The outline is rebuilt from the mask's pixels, so this has to come after the turn; the
        // old outline is cleared first.
        select.GetImage().Compact();
        select.GetAnts().Clear();
        select.GetAnts().Build(select.GetImage());
        select.GetMipmap8().Resize();
        select.UpdateAll();
    }
    int width = canvasW;
    int height = canvasH;
    if (quarter) {
        std::swap(width, height);
        TComicGuide& guide = GetComicGuide();
        // Only an enabled guide that is not a spread follows the quarter turn: an inner frame of
        // 150 x 220 becomes 220 x 150.
        if (guide.enabled && !guide.spread) {
            std::swap(guide.innerWidth, guide.innerHeight);
            std::swap(guide.outerWidth, guide.outerHeight);
        }
    }
    // For a mirror, flip or half turn this sets the same size again.
    SetCanvasSize(width, height);
    // Vector pictures were redrawn while the canvas still had its old shape.
    if (quarter)
        for (int i = 0; i < n; ++i)
            if (layers_.Get(i)->IsVector())
                layers_.Get(i)->RenderVectors();
    SetCurrentLayer(layers_.ActiveIndex());
    SetResizing(false);
    return true;
}

void CMangaEngine::MirrorTiles(CImageTile32& image, TProgressFunc progress) { image.Mirror(progress); }
void CMangaEngine::MirrorTiles(CImageTile8& image, TProgressFunc progress) { image.Mirror(progress); }
void CMangaEngine::MirrorTiles(CImageTile1& image, TProgressFunc progress) { image.Mirror(progress); }
void CMangaEngine::FlipTiles(CImageTile32& image, TProgressFunc progress) { image.Flip(progress); }
void CMangaEngine::FlipTiles(CImageTile8& image, TProgressFunc progress) { image.Flip(progress); }
void CMangaEngine::FlipTiles(CImageTile1& image, TProgressFunc progress) { image.Flip(progress); }

// Reverses each row inside the rectangle, which is first cut to the picture; if nothing is left,
// nothing happens and no progress is reported.
void CMangaEngine::MirrorImage(CImage32& image, const NRECT& requested, TProgressFunc progress)
{
    NRECT rect;
    rect.SetIntersection(requested, NRECT(0, 0, image.Width(), image.Height()));
    if (rect.width <= 0 || rect.height <= 0)
        return;
    std::vector<uint32_t> row(size_t(rect.width));
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        uint32_t* line = image.PixelAt(rect.x, y);
        // The row is copied out first because reverse_copy must not write over its own source.
        std::copy(line, line + rect.width, row.begin());
        std::reverse_copy(row.begin(), row.end(), line);
        ProgressStep(progress, y - rect.y, rect.height);
    }
}

void CMangaEngine::MirrorImage(CImage32& image, TProgressFunc progress)
{
    MirrorImage(image, NRECT(0, 0, image.Width(), image.Height()), progress);
}

// Works column by column inside the rectangle, cut to the picture as in MirrorImage, and reads a
// whole column before writing it back.
void CMangaEngine::FlipImage(CImage32& image, const NRECT& requested, TProgressFunc progress)
{
    NRECT rect;
    rect.SetIntersection(requested, NRECT(0, 0, image.Width(), image.Height()));
    if (rect.width <= 0 || rect.height <= 0)
        return;
    std::vector<uint32_t> column(size_t(rect.height));
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
        for (int k = 0; k < rect.height; ++k)
            column[size_t(k)] = image.GetPixel(x, rect.y + k);
        // With rect.y = 10 and a height of 4, the pixel from row 10 goes to row 13 and the one
        // from row 13 to row 10.
        for (int k = 0; k < rect.height; ++k)
            image.SetPixel(x, rect.y + rect.height - 1 - k, column[size_t(k)]);
        ProgressStep(progress, x - rect.x, rect.width);
    }
}

void CMangaEngine::FlipImage(CImage32& image, TProgressFunc progress)
{
    FlipImage(image, NRECT(0, 0, image.Width(), image.Height()), progress);
}

} // namespace reru
