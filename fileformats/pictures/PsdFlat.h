#pragma once
// Light PSD readers that look only at the header, the image resources and the flattened (merged)
// image: two header probes, the flattened image into a 32-bit image, one-channel grey and bitmap
// files into ink planes, and the embedded thumbnail for previews. Damaged files give false.

#include <cstddef>
#include <string>

namespace reru {

class CImage1;
class CImage8;
class CImage32;

// The in-memory JPEG decoder a thumbnail preview uses (DecodeJpeg).
using TJpegDecoder = bool (*)(CImage32& image, const void* data, size_t size);

// True when the file begins with "8BPS"; depth is 1 for a one-channel bitmap file, 8 for a
// one-channel grayscale file and 32 otherwise.
bool ProbePsdDepth(const std::wstring& path, int& depth);
// True when the file begins with "8BPS" and its colour mode is grayscale, whatever its channels.
bool IsGrayscalePsd(const std::wstring& path);

// The flattened image of a bitmap, grayscale, indexed or RGB file (false for CMYK and higher
// modes): bitmap as black on white, grey as grey with a second channel as alpha, indexed through
// its palette, RGB with a fourth channel as alpha; opaque otherwise.
bool LoadPsdImage(const std::wstring& path, CImage32& image);

// The flattened image of a one-channel grayscale file into the 8-bit image as ink (255 - grey),
// or of a one-channel bitmap file into the 1-bit image. Both given images are sized to the
// canvas. False for any other file, or when the image of the file's depth is not given.
bool LoadPsdPlanes(const std::wstring& path, CImage8* image8, CImage1* image1);

// width and height become the canvas size (0 when the header cannot be read). The image receives
// the embedded thumbnail (raw RGB, or JPEG through the decoder when one is given) and the result
// is true; otherwise the image becomes a 128 x 128 checkerboard of 16-pixel squares in 0xFFF0F0F0
// and 0xFFD0D0D0 and the result is false.
bool LoadPsdThumbnail(const std::wstring& path, CImage32& image, int& width, int& height, TJpegDecoder decoder);

} // namespace reru
