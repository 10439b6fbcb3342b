// Quarter and half turns, mirrors and flips of plain and tiled images.

#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

namespace {

enum class TTurn { Right, Left, Half, Mirror, Flip };

// The quarter turns exchange width and height.
constexpr bool KeepsSize(TTurn turn) { return turn != TTurn::Right && turn != TTurn::Left; }

// Plain images: every destination pixel reads the copy at its source position.
// When the resize fails the image keeps its one inline pixel, and only what
// falls inside it is written.
template <class TImage>
void TurnPlain(TImage& image, TTurn turn, TProgressFunc progress)
{
    TImage copy;
    if (!copy.Copy(image))
        return;
    const int w = copy.Width();
    const int h = copy.Height();
    if (KeepsSize(turn))
        image.Resize(w, h);
    else
        image.Resize(h, w);
    const int dw = image.Width();
    const int dh = image.Height();
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            switch (turn) {
            case TTurn::Right:
                image.SetPixel(x, y, copy.GetPixel(y, h - 1 - x));
                break;
            case TTurn::Left:
                image.SetPixel(x, y, copy.GetPixel(w - 1 - y, x));
                break;
            case TTurn::Half:
                image.SetPixel(x, y, copy.GetPixel(w - 1 - x, h - 1 - y));
                break;
            case TTurn::Mirror:
                image.SetPixel(x, y, copy.GetPixel(w - 1 - x, y));
                break;
            case TTurn::Flip:
                image.SetPixel(x, y, copy.GetPixel(x, h - 1 - y));
                break;
            }
        }
        ProgressStep(progress, y, dh);
    }
}

// Tiled images: the copy's tiles with content are written pixel by pixel
// into the emptied image; a tile that is flat with a non-zero value thus
// becomes a tile with pixels in the result.
template <class TTile>
void TurnTiled(TTile& image, TTurn turn, TProgressFunc progress)
{
    const int w = image.Width();
    const int h = image.Height();
    if (w < 1 || h < 1)
        return;
    // The picture moves aside rather than being copied (a whole layer's copy takes a good part of
    // a second on a slow machine, with nothing told); it comes back when the new one cannot be had.
    TTile copy;
    copy.Swap(image);
    if (!image.Resize(KeepsSize(turn) ? w : h, KeepsSize(turn) ? h : w)) {
        image.Swap(copy);
        return;
    }
    constexpr int kTile = TTile::kTileSize;
    const int rows = copy.TileCountY();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < copy.TileCountX(); ++c) {
            typename TTile::Pixel fill{};
            const auto* tile = copy.GetTileOrFill(c, r, fill);
            if (!tile && fill == 0)
                continue;
            const int x1 = std::min(kTile, w - c * kTile);
            const int y1 = std::min(kTile, h - r * kTile);
            for (int j = 0; j < y1; ++j)
                for (int i = 0; i < x1; ++i) {
                    const int x = c * kTile + i;
                    const int y = r * kTile + j;
                    const auto v = tile ? tile->GetPixel(i, j) : fill;
                    switch (turn) {
                    case TTurn::Right:
                        image.SetPixel(h - 1 - y, x, v);
                        break;
                    case TTurn::Left:
                        image.SetPixel(y, w - 1 - x, v);
                        break;
                    case TTurn::Half:
                        image.SetPixel(w - 1 - x, h - 1 - y, v);
                        break;
                    case TTurn::Mirror:
                        image.SetPixel(w - 1 - x, y, v);
                        break;
                    case TTurn::Flip:
                        image.SetPixel(x, h - 1 - y, v);
                        break;
                    }
                }
        }
        ProgressCount(progress, r, rows);
    }
}

} // namespace

void CImage32::RotateRight(TProgressFunc progress) { TurnPlain(*this, TTurn::Right, progress); }
void CImage32::RotateLeft(TProgressFunc progress) { TurnPlain(*this, TTurn::Left, progress); }
void CImage32::Rotate180(TProgressFunc progress) { TurnPlain(*this, TTurn::Half, progress); }
void CImage8::RotateRight(TProgressFunc progress) { TurnPlain(*this, TTurn::Right, progress); }
void CImage8::RotateLeft(TProgressFunc progress) { TurnPlain(*this, TTurn::Left, progress); }
void CImage8::Rotate180(TProgressFunc progress) { TurnPlain(*this, TTurn::Half, progress); }
void CImage32::Mirror(TProgressFunc progress) { TurnPlain(*this, TTurn::Mirror, progress); }
void CImage32::Flip(TProgressFunc progress) { TurnPlain(*this, TTurn::Flip, progress); }
void CImage8::Mirror(TProgressFunc progress) { TurnPlain(*this, TTurn::Mirror, progress); }
void CImage8::Flip(TProgressFunc progress) { TurnPlain(*this, TTurn::Flip, progress); }
void CImage1::RotateRight(TProgressFunc progress) { TurnPlain(*this, TTurn::Right, progress); }

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::RotateRight(TProgressFunc progress)
    requires(kIs1 || kIs8 || kIs32)
{
    TurnTiled(*this, TTurn::Right, progress);
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::RotateLeft(TProgressFunc progress)
    requires(kIs1 || kIs8 || kIs32)
{
    TurnTiled(*this, TTurn::Left, progress);
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::Rotate180(TProgressFunc progress)
    requires(kIs1 || kIs8 || kIs32)
{
    TurnTiled(*this, TTurn::Half, progress);
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::Mirror(TProgressFunc progress)
    requires(kIs1 || kIs8 || kIs32)
{
    TurnTiled(*this, TTurn::Mirror, progress);
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::Flip(TProgressFunc progress)
    requires(kIs1 || kIs8 || kIs32)
{
    TurnTiled(*this, TTurn::Flip, progress);
}

template void CImageTile1::RotateRight(TProgressFunc);
template void CImageTile1::RotateLeft(TProgressFunc);
template void CImageTile1::Rotate180(TProgressFunc);
template void CImageTile8::RotateRight(TProgressFunc);
template void CImageTile8::RotateLeft(TProgressFunc);
template void CImageTile8::Rotate180(TProgressFunc);
template void CImageTile32::RotateRight(TProgressFunc);
template void CImageTile32::RotateLeft(TProgressFunc);
template void CImageTile32::Rotate180(TProgressFunc);
template void CImageTile1::Mirror(TProgressFunc);
template void CImageTile1::Flip(TProgressFunc);
template void CImageTile8::Mirror(TProgressFunc);
template void CImageTile8::Flip(TProgressFunc);
template void CImageTile32::Mirror(TProgressFunc);
template void CImageTile32::Flip(TProgressFunc);

} // namespace reru
