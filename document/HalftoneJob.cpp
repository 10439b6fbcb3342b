/*
 * Grey values become 1-bit screen dots, one tile of 128 by 128 pixels at a time.
 * RenderHalftoneTiles hands the jobs out by index, and RenderHalftoneTile tests the pixels against
 * the screen's cells at positions shifted by HalftonePhase. A job is only read and its output goes
 * to its own target tile, so the order in which jobs run does not matter.
 */
#include "document/HalftoneJob.h"

#include <cstring>

#include "image/PulledWork.h"

namespace reru {

namespace {

constexpr int kTile = 128;
constexpr int kRowBytes = kTile / 8;

// Repeat length of the screen: a circle screen alternates its cells in a
// checkerboard, so it repeats after two cells.
int Period(const CHalftoneData& screen, int cell)
{
    return screen.Kind() == CHalftoneData::kDot ? 2 * cell : cell;
}

} // namespace

int HalftonePhase(int offset, int period)
{
    if (offset >= 0 || period <= 0)
        return 0;
    // Widened first, because negating the smallest int would overflow. Offset -30 with period 8
    // gives m = 6 and a phase of 2.
    const int m = int((-int64_t(offset)) % period);
    return m != 0 ? period - m : 0;
}

void RenderHalftoneTile(const CUpdateHalftoneThread& job)
{
    CImage1* tile = job.target ? job.target->GetTile(job.col, job.row) : nullptr;
    if (!tile || !job.halftone)
        return;
    const CHalftoneData& screen = *job.halftone;
    const int px = HalftonePhase(job.phaseX, Period(screen, screen.CellWidth()));
    const int py = HalftonePhase(job.phaseY, Period(screen, screen.CellHeight()));
    const int x0 = kTile * job.col + px;
    const int y0 = kTile * job.row + py;
    const uint8_t fill = uint8_t(job.fill);
    // Both sizes are divisors below and must not be 0.
    const int cw = screen.CellWidth(), ch = screen.CellHeight();
    // The cell of a column is the same in all 128 rows, so it is worked out once here instead of
    // once per pixel.
    int cellX[kTile], inCellX[kTile];
    for (int i = 0; i < kTile; ++i) {
        cellX[i] = (x0 + i) / cw;
        inCellX[i] = (x0 + i) % cw;
    }
    for (int j = 0; j < kTile; ++j) {
        const int cy = (y0 + j) / ch, inCellY = (y0 + j) % ch;
        uint8_t* out = tile->Pixels() + j * tile->Stride();
        // The row is read unchecked, so a source image must cover the whole tile.
        const uint8_t* grey = job.source ? job.source->PixelAtUnchecked(0, j) : nullptr;
        // Grey 0 is never a dot and 255 always, wherever the pixel lies.
        if (!grey && (fill == 0 || fill == 255)) {
            std::memset(out, fill == 0 ? 0x00 : 0xFF, kRowBytes);
            continue;
        }
        for (int b = 0; b < kRowBytes; ++b) {
            // Eight pixels of no ink or of full ink need no screen test.
            if (grey) {
                uint64_t eight;
                std::memcpy(&eight, grey + 8 * b, 8);
                if (eight == 0 || eight == ~uint64_t(0)) {
                    out[b] = eight == 0 ? 0x00 : 0xFF;
                    continue;
                }
            }
            // Pixel k goes to bit k, the leftmost to the lowest: dots at pixels 0 and 3 give 0x09.
            uint8_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                const int i = 8 * b + k;
                const int g = grey ? grey[i] : fill;
                if (screen.IsDotInCell(cellX[i], inCellX[i], cy, inCellY, g))
                    bits = uint8_t(bits | (1u << k));
            }
            out[b] = bits;
        }
    }
}

void RenderHalftoneTiles(const std::vector<CUpdateHalftoneThread>& jobs)
{
    RunPulled(jobs.size(), nullptr, [&jobs](size_t i) { RenderHalftoneTile(jobs[i]); });
}

} // namespace reru
