#pragma once

// The benchmark runs over the image primitives: fills, mipmaps, circles,
// rotation, tile allocation, lines and pixel access. Each clears the sink and
// writes one result line per timed run (label, milliseconds, " ms"), with the
// headings and blank lines of its series.

#include "devtools/BenchContext.h"
#include "image/ImageTile.h"

namespace reru {

void RunFill1(TBenchContext& ctx);     // "Fill 1"
void RunFill8(TBenchContext& ctx);     // "Fill 8"
void RunFill32(TBenchContext& ctx);    // "Fill 32"
void RunFill64(TBenchContext& ctx);    // "Fill 64/16"
void RunMipmap(TBenchContext& ctx);    // "Mipmap"
void RunCircle(TBenchContext& ctx);    // "Circle"
void RunRot(TBenchContext& ctx);       // "Rot"
void RunAlloc(TBenchContext& ctx);     // "Alloc"
void RunLine(TBenchContext& ctx);      // "Line"
void RunSetGet(TBenchContext& ctx);    // "Set/Get"

// One pass of "Alloc T" (clear first: every grid point then makes a fresh
// tile) or "Alloc T (NC)" (the tiles stay): colour 0xFF00FF00 at every point
// whose x and y are multiples of 128 inside the image.
void AllocTilesPass(CImageTile32& image, bool clear);

} // namespace reru
