#pragma once
// Pictures as the desktop clipboard carries them between programs: the program's packed
// bitmaps, BMP and PNG files, and the images Qt decodes. The readers take bytes another program
// wrote and trust no size or offset in them.

#include <QByteArray>
#include <QImage>

namespace plat {

// A BMP file of a packed bitmap: the bitmap behind a 14-byte file header that says where its
// rows start.
QByteArray BmpFileOfDib(const QByteArray& dib);

// The packed bitmap of a BMP file another program offers, its rows moved up behind the colour
// table when the file leaves a gap before them. A 32-bit file comes in the program's own form,
// whatever channel masks it has: blue, green, red and straight alpha, bottom row first, 40-byte
// header. Its alpha is the alpha mask's channel, or the fourth byte of a file without masks; a
// file whose alpha is 0 everywhere (most writers leave that byte 0) and one whose masks have no
// alpha are opaque. Empty when the bytes are not a BMP file or a 32-bit one is damaged; other
// depths are left to the bitmap reader to check.
QByteArray DibOfBmpFile(const QByteArray& file);

// A packed bitmap of a decoded picture, bottom row first: 32 bits with straight alpha when it has
// an alpha channel, 24 otherwise. Empty for a null image.
QByteArray DibOfImage(const QImage& image);

// The picture of a packed bitmap the program wrote: 32-bit pixels with straight alpha in their
// fourth byte; 1- and 8-bit rows through their colour table, whose fourth bytes are straight
// alpha when `tableAlpha` and are ignored (opaque) otherwise. Null for bitmaps of another kind
// and for damaged ones.
QImage ImageOfDib(const QByteArray& dib, bool tableAlpha);

// A PNG file of the picture; empty when it cannot be written.
QByteArray PngOfImage(const QImage& image);

// While one lives, Qt's image readers take pictures of up to 256 MB of pixels, not only up to
// their own limit of 128 MB in Qt 6.4, which a 6000 x 6000 page's picture at 32 bits a pixel
// already passes.
class ForeignPictureLimit {
 public:
  ForeignPictureLimit();
  ~ForeignPictureLimit();
  ForeignPictureLimit(const ForeignPictureLimit&) = delete;
  ForeignPictureLimit& operator=(const ForeignPictureLimit&) = delete;

 private:
  int previous_;
};

// A picture file another program offers, in any format Qt reads, decoded within that limit;
// null when it cannot be.
QImage DecodeForeignPicture(const QByteArray& bytes);

}  // namespace plat
