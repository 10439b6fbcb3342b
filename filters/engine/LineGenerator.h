#pragma once

// The common part of the manga line generators (concentration, speed and
// burst lines): the parameters every generator shares, the area and clip
// set-up at the start of a draw, and the drawing of one placed line as a
// filled shape or a one-pixel line into up to three tiled images at once.
//
// The generators place their lines with the thread's seeded random source
// (image/Random.h), a fixed number of draws per line whether the line is then
// drawn or skipped, so one seed gives the same lines in preview and apply.
//
// Lines are placed on the calling thread. Anti-aliased filled lines are then
// drawn in batches on the worker runner, each worker a band of whole tile
// rows with every line of the batch in order, so every pixel sees the lines
// in the order placed and the bytes equal those drawn one line at a time.
// One-pixel lines and fills without anti-aliasing paint through the image's
// shared row and are drawn as they are placed.

#include <cstdint>
#include <vector>

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/PolySides.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CLineGenerator {
public:
    CLineGenerator() = default;

    // With a mask (canvas coordinates) the lines are laid out over its
    // content bounds; the offsets place the target images on the canvas.
    void SetMask(const CImageTile8* m, int ox, int oy)
    {
        mask = m;
        offsetX = ox;
        offsetY = oy;
    }
    // Lines whose two ends both lie beyond one side of it are skipped; an
    // empty rectangle skips nothing.
    void SetClipRect(int x, int y, int w, int h) { clipRect.Set(x, y, w, h); }
    void SetLineMode(bool on) { lineMode = on; }
    void SetProgress(TProgressFunc p) { progress = p; }
    void SetHighQuality(bool on) { highQuality = on; }

    double ScaledWidth(double scale) const { return width * scale; }
    // Raises max to the distance between the two points.
    static void MaxCornerDistance(double ax, double ay, double bx, double by, double& max);

    NRECT clipRect;
    bool lineMode = false;
    bool highQuality = false;
    CImageTile32* target32 = nullptr;
    CImageTile8* target8 = nullptr;
    CImageTile1* target1 = nullptr;
    uint32_t colour32 = 0;
    uint8_t value8 = 0;
    uint8_t value1 = 0;
    const CImageTile8* mask = nullptr;
    int offsetX = 0;
    int offsetY = 0;
    TProgressFunc progress = nullptr;
    bool antialias = true;
    double length = 0.5;
    double width = 10.0;
    double density = 0.5;
    double lengthRandom = 0.1;
    double densityRandom = 0.2;
    double widthRandom = 0.0;
    int waveCount = 0;
    double waveAmplitude = 0.1;
    double wavePhase = 0.0;

    // Most lines one draw places. A count beyond it (a zero width, a centre
    // absurdly far away) draws nothing rather than running for hours.
    static constexpr double kMaxLines = 16.0 * 1024 * 1024;

protected:
    // How a placed line becomes a shape: P is its first end, Q its second.
    enum class EShape {
        kWedgeAtP,  // thick at P, tip at Q
        kWedgeAtQ,  // thick at Q, tip at P
        kBand,      // even half-width from P to Q
        kSpindle,   // thick around spindleCentre along P..Q, pointed at both ends
    };

    // The common start: the mask's content bounds replace the area, and the
    // clip rectangle moves by the offsets (once per draw).
    void BeginDraw(NRECT& area);
    // The line count for a measure (2 pi R or D) over the width and density:
    // at least 1, or 0 when the parameters give no sensible count (not
    // finite, a width of 0 or less, more than kMaxLines).
    int LineCount(double measure) const;
    // Draws line i of count with ends p and q (canvas coordinates minus the
    // offsets, unscaled) and width random r, skipped when clip (not empty)
    // has both ends beyond one of its sides. Lines with ends or width that
    // are not finite, or ends too far out for the fills, are skipped too.
    void DrawPlacedLine(int i, int count, NPOINT p, NPOINT q, double r, double scale, const NRECT& clip, EShape shape,
                        double spindleCentre = 0.5);
    // Draws the lines still waiting; every Draw ends with it.
    void FinishLines();

private:
    struct TPlacedFill {
        std::vector<NPOINT> points;
        CFillPolygonInfo fill;
    };
    // Most lines waiting at once; a batch is drawn when it fills.
    static constexpr size_t kBatchLines = 4096;

    std::vector<TPlacedFill> pending_;
    int lastIndex_ = 0; // progress after a batch: the last line placed, of lastCount_
    int lastCount_ = 0;
};

} // namespace reru
