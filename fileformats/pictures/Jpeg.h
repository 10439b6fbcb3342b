#pragma once
// JPEG through libjpeg: files and memory blocks in and out of 32-bit images. Decoded pixels are
// opaque; encoding writes the colour bytes as they are (alpha is not composited). Errors inside
// the library come back as false, never end the program.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

// False for a missing, damaged or foreign file. Grey and CMYK files come out as RGB. When the
// image cannot take the picture's size the memory message is shown. A file is refused before
// any pixel is made when its header claims a picture it cannot hold, as soon as its data runs
// out or turns corrupt, and when it has more scans than any writer makes; the picture's own
// coefficient buffers are held to a few hundred megabytes.
bool LoadJpeg(CImage32& image, const std::wstring& path);
// The same into a tiled image, row by row, stepping `progress` once a row. When it answers false
// (the user cancelled) the decoding stops there with false, the image holding no picture.
bool LoadJpeg(CImageTile32& image, const std::wstring& path, TProgressFunc progress);
// Quality 0 .. 100 (values outside are clamped). A null image gives false. The file is written
// beside the target and put in place only when complete, so a failure keeps the old file. A
// resolution above 0 is written as the JFIF density in dots per inch (at most 65535). `progress`
// is stepped once a row.
bool SaveJpeg(const CImage32* image, const std::wstring& path, int quality, int dpi = 0,
              TProgressFunc progress = nullptr);
// A JPEG file in a new block from the C allocator (the caller frees it with free()).
bool EncodeJpeg(const CImage32* image, int quality, uint8_t*& data, size_t& size);
bool DecodeJpeg(CImage32& image, const void* data, size_t size);

} // namespace reru
