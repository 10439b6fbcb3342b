#pragma once
// PNG files through libpng: 8 bits a sample, not interlaced, the library's default compression
// and filters, a significant-bits chunk of 8 for every channel and, when a resolution is given,
// a physical-size chunk (pHYs) of that many dots per inch in pixels per metre; no other ancillary
// chunk. 8-bit ink becomes grey 255 - ink, 1-bit ink grey 0 (ink) or 255; 32-bit colour keeps R,
// G, B and, when asked, A as they are. Rows stream from the image one at a time. The file goes to
// a temporary file beside the target and replaces it only when libpng, every write and the close
// succeeded. One progress step a row.

#include <string>

#include "fileformats/export/RowSource.h"
#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

// `dpi` is the resolution the file carries (a fraction for a picture scaled from its page); the
// forms without it, or a dpi of 0 or less, write none.
bool WritePngLayer(const std::wstring& path, const CImageTile8& image, TProgressFunc progress);
bool WritePngLayer(const std::wstring& path, const CImageTile8& image, double dpi, TProgressFunc progress);
bool WritePngLayer(const std::wstring& path, const CImageTile1& image, TProgressFunc progress);
bool WritePngLayer(const std::wstring& path, const CImageTile1& image, double dpi, TProgressFunc progress);
bool WritePngLayer(const std::wstring& path, const CImageTile32& image, bool withAlpha, TProgressFunc progress);
bool WritePngLayer(const std::wstring& path, const CImageTile32& image, bool withAlpha, double dpi,
                   TProgressFunc progress);
// RGB without alpha; progress may be null.
bool WritePngImage(const std::wstring& path, const CImage32& image, TProgressFunc progress);
// The same with the image's alpha as a fourth channel (RGBA).
bool WritePngImage(const std::wstring& path, const CImage32& image, bool withAlpha, TProgressFunc progress);

// The same from any row source; `withAlpha` counts for 32-bit rows only.
bool WritePngRows(const std::wstring& path, CRowSource& rows, bool withAlpha, TProgressFunc progress);
bool WritePngRows(const std::wstring& path, CRowSource& rows, bool withAlpha, double dpi, TProgressFunc progress);

} // namespace reru
