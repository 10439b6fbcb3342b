#pragma once

// Circular brush dabs filled into tiled images of every pixel format, row by
// row in integer arithmetic on a 1/8-pixel grid. Pixels whose four corners lie
// inside the disc take the full strength; boundary pixels are sub-sampled for
// their coverage (or cut at half coverage without anti-aliasing). A soft dab
// takes its strength from the falloff table by squared distance, an 8-bit
// mask scales it per pixel and the noise screen can scatter it.
//
// The row fill touches only its own state and the pixels of one row, so
// several fills may run at once over disjoint rows of one target, provided
// every tile they touch already has its pixels (see CircleDabThread.h).

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "image/CircleInfo.h"
#include "image/DabRows.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// The tiled image and the dab record of each pixel format.
template <class TTile, class TInfo>
struct TCircleDabTypes {
    using Tile = TTile;
    using Info = TInfo;
};

template <class TBpp>
struct TCircleDabFormat;
template <>
struct TCircleDabFormat<TBpp64> : TCircleDabTypes<CImageTile64, TCircleInfo64> {};
template <>
struct TCircleDabFormat<TBpp32> : TCircleDabTypes<CImageTile32, TCircleInfo32> {};
template <>
struct TCircleDabFormat<TBpp16> : TCircleDabTypes<CImageTile16, TCircleInfo16> {};
template <>
struct TCircleDabFormat<TBpp8> : TCircleDabTypes<CImageTile8, TCircleInfo8> {};
template <>
struct TCircleDabFormat<TBpp1> : TCircleDabTypes<CImageTile1, TCircleInfo1> {};

// Per-dab state, computed once and used for every row.
template <class TBpp>
class CFillLineInfo {
public:
    using Tile = typename TCircleDabFormat<TBpp>::Tile;
    using Info = typename TCircleDabFormat<TBpp>::Info;
    using Pixel = typename TBpp::Pixel;

    CFillLineInfo() = default;
    CFillLineInfo(const CFillLineInfo&) = delete;
    CFillLineInfo& operator=(const CFillLineInfo&) = delete;

    // The record and the clipped bounds stay the caller's and must outlive
    // the fill. A soft dab builds its falloff table here.
    void Init(const Info* info, const NRECT* bounds, double cx, double cy, double radius);
    void SetRow(int row, int maskOffsetX, int maskOffsetY);
    void FillRow(Tile& target, const CImageTile8* mask, int row);
    // Rows first .. end - 1 of a hard keep-larger 8-bit dab without mask or scatter (the pens'
    // coverage) in one pass; false, touching nothing, for any other dab.
    bool FillRowsHard(Tile& target, const CImageTile8* mask, int first, int end);
    // Rows first .. end - 1 of a soft 32- or 8-bit dab without mask or scatter that does not
    // keep the larger value, in one pass; false, touching nothing, for any other dab.
    bool FillRowsSoft(Tile& target, const CImageTile8* mask, int first, int end);
    // Colour mixing: alpha moves toward the colour's alpha by the strength
    // instead of uniting; the noise screen is not used.
    void FillRowMix(Tile& target, const CImageTile8* mask, int row)
        requires std::is_same_v<TBpp, TBpp64>;

    // The rows this state will fill (all the bounds' rows unless told): the lines of a hard dab
    // are worked out for them only.
    void SetRowRange(int first, int end)
    {
        rowFirst_ = first;
        rowEnd_ = end;
    }

    // Workers of a threaded dab must not give tiles their pixels; with this
    // off a row meeting a tile without pixels drops its remainder.
    void SetAllocateTiles(bool on) { allocateTiles_ = on; }

    int OuterLimit() const { return outer_; }
    int InnerLimit() const { return inner_; }
    int FalloffScale() const { return falloffScale_; }
    const int32_t* FalloffTable() const { return table_.get(); }

private:
    template <bool Mix>
    void FillRowImpl(Tile& target, const CImageTile8* mask, int row);
    // The falloff index falloffScale x d / limit, by multiply and shift.
    int FalloffIndex(int32_t d) const;
    // Writes the strengths gathered for pixels first .. end - 1 of the row.
    void WriteStrengths(Tile& target, int row, int first, int end);
    // The hard dab without mask or scatter, worked out only over the pixels the disc touches:
    // inner pixels take the strength directly, rim pixels count their sub-samples line by line
    // from the chord of each sampled line. The same strengths as the pixel-by-pixel loop.
    void FillRowHard(Tile& target, int row);
    // The chords of the sampled lines of the dab, once per dab: sub-rows, or sub-columns where a
    // pixel has fewer sampled sub-columns than sub-rows (so that a rim pixel sums as few lines as
    // its grid allows).
    void PrepareLines();
    // The lines, prepared if they are not yet, for counting rim pixels' samples.
    TDabLines RimLines();
    // Per row of this state, the pixels the hard dab touches and those wholly inside, once per
    // dab (spans_: four entries a row).
    void PrepareSpans();
    // How far along the row the tiles reach (the bounds' width where all have pixels), the same
    // for every row of one row of tiles.
    int TilesReached(Tile& target, int row);

    double cx_ = 0, cy_ = 0, radius_ = 0;
    int32_t cx8_ = 0, cy8_ = 0;
    int32_t rowDx8_ = 0, rowDy8_ = 0;
    int32_t maskX_ = 0, maskY_ = 0;
    int32_t outer_ = 0, inner_ = 0;
    int32_t subCount_ = 0, subStepX_ = 0, subStepY_ = 0;
    int64_t subRadius_ = 0, subRadius2_ = 0;
    int64_t subCX_ = 0, subCY_ = 0;
    uint8_t keepLarger_ = 0;
    int32_t strengthCap_ = 0;
    uint8_t small_ = 0;
    Pixel colour_ = 0;
    std::shared_ptr<const int32_t[]> table_;
    std::shared_ptr<const int32_t[]> bySquare_;
    int32_t falloffScale_ = 0;
    uint32_t indexDivisor_ = 0;
    uint64_t indexMagic_ = 0;
    // Strength of each pixel of the row being filled (negative: not painted).
    std::vector<int32_t> strengths_;
    // Chords of the sampled lines (see PrepareLines), line k of pixel row or column p at
    // k x lineCount_ + p - lineFirst_, as absolute sub-columns (or sub-rows).
    std::vector<int32_t> lineLo_, lineHi_;
    int32_t lineFirst_ = 0, lineCount_ = 0;
    int32_t rowFirst_ = 0, rowEnd_ = 0;
    int32_t linesPerPixel_ = 0;
    // The step of the samples along a line, and its ceil-division magic.
    int32_t alongStep_ = 1, alongMagic_ = 0;
    bool byColumns_ = false;
    bool linesReady_ = false;
    std::vector<int32_t> spans_;
    std::vector<TDabRimRun> rimRuns_;
    bool spansReady_ = false;
    int32_t tilesRow_ = -1, tilesReached_ = 0;
    int32_t subSamples_ = 1;
    bool byChords_ = false;
    const Info* info_ = nullptr;
    const NRECT* bounds_ = nullptr;
    bool allocateTiles_ = true;
};

// Fills the dab rows first .. end - 1 in order with one state: the whole dab
// on one thread, or one band of it on a worker.
template <bool Mix, class TBpp>
void FillCircleRows(CFillLineInfo<TBpp>& state, typename CFillLineInfo<TBpp>::Tile& target, const CImageTile8* mask,
                    int maskOffsetX, int maskOffsetY, int first, int end)
{
    state.SetRowRange(first, end);
    if constexpr (!Mix)
        if (state.FillRowsHard(target, mask, first, end) || state.FillRowsSoft(target, mask, first, end))
            return;
    for (int row = first; row < end; ++row) {
        state.SetRow(row, maskOffsetX, maskOffsetY);
        if constexpr (Mix)
            state.FillRowMix(target, mask, row);
        else
            state.FillRow(target, mask, row);
    }
}

extern template class CFillLineInfo<TBpp64>;
extern template class CFillLineInfo<TBpp32>;
extern template class CFillLineInfo<TBpp16>;
extern template class CFillLineInfo<TBpp8>;
extern template class CFillLineInfo<TBpp1>;

// The square x = trunc(cx - r), y = trunc(cy - r), edge trunc(2r + 2) clipped
// to the target, which comes back in targetSize as (0, 0, width, height).
// False for a radius outside (0, 2000], a centre that is not a finite number
// of sensible size, or bounds that miss the target.
bool CircleDabBounds(double cx, double cy, double radius, const CImageBase& target, NRECT& bounds,
                     NRECT& targetSize);

// Single-threaded dabs. The mask pixel used for target pixel (x, y) is
// (x + maskOffsetX, y + maskOffsetY); a null mask leaves the strength alone.
// False, drawing nothing, for a refused radius or bounds, or a null record.
bool FillCircleTileSerial64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                            double cx, double cy, double radius, const TCircleInfo64* info);
bool FillCircleTileSerialMix64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                               double cx, double cy, double radius, const TCircleInfo64* info);
bool FillCircleTileSerial32(CImageTile32& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                            double cx, double cy, double radius, const TCircleInfo32* info);
bool FillCircleTileSerial16(CImageTile16& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                            double cx, double cy, double radius, const TCircleInfo16* info);
bool FillCircleTileSerial8(CImageTile8& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                           double cx, double cy, double radius, const TCircleInfo8* info);
bool FillCircleTileSerial1(CImageTile1& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                           double cx, double cy, double radius, const TCircleInfo1* info);

// The write rules of the dab, one pixel at strength s (0 .. 255, or
// 0 .. 65535 for the 16-bit channel formats).
void DabWrite32(uint32_t* d, uint32_t colour, uint32_t s, bool ownBlend);
void DabWrite64(uint64_t* d, uint64_t colour, uint32_t s, bool ownBlend);
void DabWriteMix64(uint64_t* d, uint64_t colour, uint32_t s);
void DabWrite16(uint16_t* d, uint16_t value, uint32_t s, bool keepLarger, bool unionMode);
void DabWrite8(uint8_t* d, uint8_t value, uint32_t s, bool keepLarger, bool unionMode);

} // namespace reru
