#pragma once
// Pixels of an open PNG decoder into an image: colour into a 32-bit image, grey into 8-bit ink.
// Both size the target to the picture, step the progress once a row and give false when the
// decoder is not open or libpng finds the data damaged. When the progress function answers false
// (the user cancelled) they stop at once and give false, the target holding no picture.

#include "fileformats/pictures/PngDecoder.h"
#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

// 24 bits: opaque RGB. 32 bits: RGBA as stored, grey with alpha as grey, grey, grey and alpha
// (a transparent colour of a grey or RGB file arrives as alpha 0 on that colour). 8 bits: through
// the decoder's colour table (palette with its alpha values, or opaque grey levels). Alpha is
// straight: a clear pixel keeps its colour.
bool ReadPngImage(CPngDecoder& decoder, CImage32& target, TProgressFunc progress);
bool ReadPngImage(CPngDecoder& decoder, CImageTile32& target, TProgressFunc progress);

// Plain grey files only (CPngDecoder::IsPlainGrey: no palette, no transparent colour): ink =
// 255 - grey.
bool CopyPngToGray8(CPngDecoder& decoder, CImage8& target, TProgressFunc progress);
bool CopyPngToGray8(CPngDecoder& decoder, CImageTile8& target, TProgressFunc progress);

} // namespace reru
