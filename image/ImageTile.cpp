#include "image/ImageTile.h"
#include "image/ImageTileCopy.h"
#include "image/ImageTileOps.h"

#include <mutex>
#include <new>
#include <vector>

namespace reru {

namespace {

// Up to 512 spare tiles of each kind: 32 MB of 32-bit tiles, 8 MB of 8-bit ones.
constexpr size_t kMaxSpareTiles = 512;

template <class TImage>
struct TSpareTiles {
    std::mutex lock;
    std::vector<TImage*> tiles;
};

// Never destroyed: images of static objects may give up their tiles after the end of main.
template <class TImage>
TSpareTiles<TImage>& Spares()
{
    static auto* spares = new TSpareTiles<TImage>;
    return *spares;
}

} // namespace

template <class TImage>
TImage* TakeSpareTile()
{
    // While the allocation limit is lowered (to drive the out-of-memory paths) every tile is
    // allocated afresh, so that a refusal shows where it would.
    if (ImageAllocLimit() < kImageMaxBytes)
        return nullptr;
    TSpareTiles<TImage>& spares = Spares<TImage>();
    const std::lock_guard<std::mutex> hold(spares.lock);
    if (spares.tiles.empty())
        return nullptr;
    TImage* tile = spares.tiles.back();
    spares.tiles.pop_back();
    return tile;
}

template <class TImage>
void GiveSpareTile(TImage* tile)
{
    if (!tile)
        return;
    if (tile->Width() == 128 && tile->Height() == 128) {
        TSpareTiles<TImage>& spares = Spares<TImage>();
        const std::lock_guard<std::mutex> hold(spares.lock);
        // Room for every spare is made once; where it cannot be had the tile is simply freed
        // (this runs in destructors, so it must not throw).
        if (spares.tiles.capacity() < kMaxSpareTiles) {
            try {
                spares.tiles.reserve(kMaxSpareTiles);
            } catch (const std::bad_alloc&) {
            }
        }
        if (spares.tiles.size() < spares.tiles.capacity() && spares.tiles.size() < kMaxSpareTiles) {
            spares.tiles.push_back(tile);
            return;
        }
    }
    delete tile;
}

template CImage1* TakeSpareTile<CImage1>();
template CImage8* TakeSpareTile<CImage8>();
template CImage16* TakeSpareTile<CImage16>();
template CImage32* TakeSpareTile<CImage32>();
template CImage64* TakeSpareTile<CImage64>();
template void GiveSpareTile<CImage1>(CImage1*);
template void GiveSpareTile<CImage8>(CImage8*);
template void GiveSpareTile<CImage16>(CImage16*);
template void GiveSpareTile<CImage32>(CImage32*);
template void GiveSpareTile<CImage64>(CImage64*);

template class CImageTile<CImage1, 128, TBpp1, TBpp8>;
template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
template class CImageTile<CImage16, 128, TBpp16, TBpp16>;
template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
template class CImageTile<CImage64, 128, TBpp64, TBpp64>;

} // namespace reru
