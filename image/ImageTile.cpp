#include "image/ImageTile.h"
#include "image/ImageTileCopy.h"
#include "image/ImageTileOps.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace reru {

namespace {

// Up to 512 spare tiles of each kind: 32 MB of 32-bit tiles, 8 MB of 8-bit ones; more while a
// reserve asks for more.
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

// The reserves alive and the largest number of bytes they ask for.
struct TReserves {
    std::mutex lock;
    int count = 0;
    uint64_t bytes = 0;
};
TReserves& Reserves()
{
    static auto* reserves = new TReserves;
    return *reserves;
}

// How many spares of tiles of `tileBytes` bytes are kept now.
size_t SpareLimit(uint64_t tileBytes)
{
    TReserves& r = Reserves();
    const std::lock_guard<std::mutex> hold(r.lock);
    if (r.count == 0 || tileBytes == 0)
        return kMaxSpareTiles;
    return std::max<size_t>(kMaxSpareTiles, size_t(r.bytes / tileBytes));
}

// Frees the spares of a kind beyond the usual number.
template <class TImage>
void TrimSpares()
{
    TSpareTiles<TImage>& spares = Spares<TImage>();
    const std::lock_guard<std::mutex> hold(spares.lock);
    while (spares.tiles.size() > kMaxSpareTiles) {
        delete spares.tiles.back();
        spares.tiles.pop_back();
    }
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
        const size_t limit = SpareLimit(uint64_t(tile->Stride()) * 128u);
        TSpareTiles<TImage>& spares = Spares<TImage>();
        const std::lock_guard<std::mutex> hold(spares.lock);
        // Room for the usual spares is made once; where more room cannot be had the tile is
        // simply freed (this runs in destructors, so it must not throw).
        if (spares.tiles.capacity() < kMaxSpareTiles) {
            try {
                spares.tiles.reserve(kMaxSpareTiles);
            } catch (const std::bad_alloc&) {
            }
        }
        if (spares.tiles.size() < limit) {
            try {
                spares.tiles.push_back(tile);
                return;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    delete tile;
}

template <class TImage>
size_t SpareTileCount()
{
    TSpareTiles<TImage>& spares = Spares<TImage>();
    const std::lock_guard<std::mutex> hold(spares.lock);
    return spares.tiles.size();
}

CSpareTileReserve::CSpareTileReserve(uint64_t bytes)
{
    TReserves& r = Reserves();
    const std::lock_guard<std::mutex> hold(r.lock);
    ++r.count;
    r.bytes = std::max(r.bytes, bytes);
}

CSpareTileReserve::~CSpareTileReserve()
{
    {
        TReserves& r = Reserves();
        const std::lock_guard<std::mutex> hold(r.lock);
        if (--r.count > 0)
            return;
        r.bytes = 0;
    }
    TrimSpares<CImage1>();
    TrimSpares<CImage8>();
    TrimSpares<CImage16>();
    TrimSpares<CImage32>();
    TrimSpares<CImage64>();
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
template size_t SpareTileCount<CImage1>();
template size_t SpareTileCount<CImage8>();
template size_t SpareTileCount<CImage16>();
template size_t SpareTileCount<CImage32>();
template size_t SpareTileCount<CImage64>();

template class CImageTile<CImage1, 128, TBpp1, TBpp8>;
template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
template class CImageTile<CImage16, 128, TBpp16, TBpp16>;
template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
template class CImageTile<CImage64, 128, TBpp64, TBpp64>;

} // namespace reru
