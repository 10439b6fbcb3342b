#pragma once

// Rebuilding a layer as its start copy with the stroke's buffers painted over it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// One buffer painted onto the layer: an 8-bit or a 16-bit coverage buffer (one of the two set),
// the colour painted on 32-bit layers or the value on 8-bit layers, and the draw mode of the
// coverage kernel (32 bits: 39 normal, 6 keeping alpha, 30 erasing; 8 bits: 25 paint, 4
// subtract).
struct TCoverPaint {
    const CImageTile8* cover8 = nullptr;
    const CImageTile16* cover16 = nullptr;
    uint32_t colour = 0;
    uint8_t value = 0;
    int32_t mode = 0;
};

// Rebuilds rectangle r of the layer (layer pixels): restores it from the start copy, then
// applies the paints in order, each reading its buffer at r moved by (ox, oy). The same bytes as
// a restoring blit followed by one coverage blit per paint, in one pass over each row's tile
// segments; a segment that would stay as its tile's fill value gets no pixels.
void ComposeRect(CImageTile32& layer, const CImageTile32& startCopy, int ox, int oy, const NRECT& r,
                 std::span<const TCoverPaint> paints);
void ComposeRect(CImageTile8& layer, const CImageTile8& startCopy, int ox, int oy, const NRECT& r,
                 std::span<const TCoverPaint> paints);

// The reference: the restoring blit and the coverage blits as separate row loops.
void ComposeRectPlain(CImageTile32& layer, const CImageTile32& startCopy, int ox, int oy, const NRECT& r,
                      std::span<const TCoverPaint> paints);
void ComposeRectPlain(CImageTile8& layer, const CImageTile8& startCopy, int ox, int oy, const NRECT& r,
                      std::span<const TCoverPaint> paints);

// Pixels x0 .. x1 - 1 of one row.
struct TComposeRun {
    int x0, x1;
};

// Remembers, for every buffer composited during a stroke, the coverage the layer shows, so that
// each walker call rebuilds only the pixels whose coverage changed since the last one. While
// armed it relies on the layer showing exactly its start copy with the remembered coverage
// painted over it: true at pen-down (layer and start copy equal, nothing remembered) and kept by
// every rebuild, as long as nothing else writes the layer or the start copy during the stroke.
// Rebuilding only changed pixels gives the same layer as rebuilding the whole rectangle.
class CComposeTracker {
public:
    // Pen-down: the layer equals its start copy; forgets every buffer's coverage.
    void Arm();
    // The layer may show anything (a new target was bound): whole rebuilds until the next Arm.
    void Disarm() { armed_ = false; }
    bool Armed() const { return armed_; }

    // Rebuilds the pixels of r (layer pixels) where some paint's buffer changed, or all of r
    // when disarmed, and remembers the buffers' coverage there.
    void Compose(CImageTile32& layer, const CImageTile32& startCopy, int ox, int oy, const NRECT& r,
                 std::span<const TCoverPaint> paints);
    void Compose(CImageTile8& layer, const CImageTile8& startCopy, int ox, int oy, const NRECT& r,
                 std::span<const TCoverPaint> paints);
    // After a whole rebuild of r by someone else: the buffers' coverage there is what the layer
    // shows now.
    void Remember(int ox, int oy, const NRECT& r, std::span<const TCoverPaint> paints);

private:
    struct TShown {
        const void* buffer = nullptr;
        CImageTile8 shown8;
        CImageTile16 shown16;
    };
    TShown* ShownFor(const TCoverPaint& paint);
    template <class TLayer>
    void ComposeChanged(TLayer& layer, const TLayer& startCopy, int ox, int oy, const NRECT& r,
                        std::span<const TCoverPaint> paints);

    bool armed_ = false;
    std::vector<std::unique_ptr<TShown>> shown_;
    // Scratch lists, kept from call to call.
    std::vector<TComposeRun> runs_, mergedRuns_;
    std::vector<TComposeRun> paintRuns_[4];
    std::vector<int> paintRowStart_[4];
};

} // namespace reru
