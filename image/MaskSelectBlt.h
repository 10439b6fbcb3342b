#pragma once

// Blits of a coverage mask onto a tiled layer image through a second 8-bit
// mask, the selection, read at the same coordinates as the coverage: how paint
// reaches a layer inside a selection. The strength at a pixel is the coverage
// scaled by the record's opacity and by selection / 255 (on 1-bit images a
// bit changes only where both are 128 or more).
//
// The blits use the images' shared row buffers, so they run only for records
// of worker slot -1. False, with nothing painted, when the two masks differ
// in size, for another slot, or when clipping leaves nothing. Rows where the
// selection has no content, or where the mode needs a source and the
// coverage has none, are skipped; destination tiles are created only where
// paint arrives. Each row written grows the record's rectangle.

#include "image/DrawMode.h"
#include "image/ImageTile.h"

namespace reru {

bool BltMaskSelect8To32(TDrawMode& m, CImageTile32& dst, int dx, int dy, const CImageTile8& src,
                        const CImageTile8& select, int sx, int sy, int width, int height);
bool BltMaskSelect8To8(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile8& src,
                       const CImageTile8& select, int sx, int sy, int width, int height);
bool BltMaskSelect8To1(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile8& src,
                       const CImageTile8& select, int sx, int sy, int width, int height);

} // namespace reru
