#pragma once
// Pixels of an open PNG decoder into an image: colour into a 32-bit image, grey into 8-bit ink.
// Both size the target to the picture, step the progress once a row and give false when the
// decoder is not open or libpng finds the data damaged.

#include "fileformats/pictures/PngDecoder.h"
#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

// 24 bits: opaque RGB. 32 bits: RGBA as stored, grey with alpha as grey, grey, grey and alpha.
// 8 bits: through the decoder's colour table (palette or grey levels), opaque.
bool ReadPngImage(CPngDecoder& decoder, CImage32& target, TProgressFunc progress);
bool ReadPngImage(CPngDecoder& decoder, CImageTile32& target, TProgressFunc progress);

// Grey files only (8 bits a pixel, no palette): ink = 255 - grey.
bool CopyPngToGray8(CPngDecoder& decoder, CImage8& target, TProgressFunc progress);
bool CopyPngToGray8(CPngDecoder& decoder, CImageTile8& target, TProgressFunc progress);

} // namespace reru
