#pragma once

// The recorded pen stroke the renderer benchmarks replay, the 4096 x 4096 page they draw on,
// and the replay through the per-move walker call, as the canvas feeds it while drawing.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "document/MangaDensity.h"
#include "image/Image32.h"
#include "image/ImageTile.h"
#include "platform/Clock.h"

namespace brushbench {

inline constexpr int kCanvas = 4096;

// About 600 samples of a 3-second pen stroke at 200 Hz, 3200 pixels long, kept as data beside
// the benchmark.
inline const std::vector<reru::TStrokePoint>& RecordedStroke()
{
    static const std::vector<reru::TStrokePoint> samples = [] {
        std::vector<reru::TStrokePoint> out;
        std::ifstream in(TV_BENCH_BRUSH_DATA "/pen_stroke_600.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            reru::TStrokePoint p;
            fields >> p.x >> p.y >> p.pressure >> p.time;
            if (fields)
                out.push_back(p);
        }
        if (out.empty())
            std::fprintf(stderr, "recorded stroke not found beside the benchmark\n");
        return out;
    }();
    return samples;
}

template <class TTile>
struct Layer {
    reru::CMangaDensity density;
    TTile layer;
    TTile start;
    typename TTile::Pixel paper;

    explicit Layer(typename TTile::Pixel fill) : paper(fill)
    {
        density.ResizeCanvasImages(kCanvas, kCanvas);
        density.ResizeLayerImages(kCanvas, kCanvas);
        layer.Resize(kCanvas, kCanvas);
        start.Resize(kCanvas, kCanvas);
        Reset();
    }
    // A fresh page: the layer its paper, the start copy taken, the buffers empty.
    void Reset()
    {
        layer.Fill(paper);
        start.Copy(layer);
        density.ClearCanvasImages();
    }
};

inline bool Bind(reru::CMangaBrush& brush, Layer<reru::CImageTile32>& l)
{
    return brush.BindTarget32(&l.layer, &l.start, &l.density, nullptr);
}
inline bool Bind(reru::CMangaBrush& brush, Layer<reru::CImageTile8>& l)
{
    return brush.BindTarget8(&l.layer, &l.start, &l.density, nullptr);
}

// Draws the whole recorded stroke as pen moves; returns the dabs drawn.
inline uint32_t ReplayStroke(reru::CMangaBrush& brush, reru::CBrushStroke& stroke, const reru::TBrushStrokeParam& settings,
                      uint32_t& clock)
{
    const std::vector<reru::TStrokePoint>& samples = RecordedStroke();
    stroke.Clear();
    brush.StartTimer();
    reru::NRECT dirty;
    for (size_t i = 0; i < samples.size(); ++i) {
        reru::TStrokePoint p = samples[i];
        clock = p.time;
        if (stroke.AddPoint(p, 1.0, i + 1 == samples.size(), i == 0))
            brush.DrawLatestSegment(stroke, dirty, settings, true);
    }
    return brush.dabsDrawn;
}

// A soft round tip of the given side with a coloured, partly transparent rim: every pixel goes
// through the white compositing of the tip's ink mask.
inline reru::CImage32 RoundTip(int side)
{
    reru::CImage32 tip(side, side);
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c) / (c + 1);
            const uint32_t a = d >= 1.0 ? 0 : static_cast<uint32_t>(255 * (1.0 - d * d));
            tip.SetPixel(x, y, a << 24 | 0x00306090u);
        }
    return tip;
}

} // namespace brushbench
