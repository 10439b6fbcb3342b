#pragma once
// The bounds a project file's values must keep. A project file is untrusted input: a value
// outside its bound reads as a failed conversion, and a file past the size or page bounds is not
// read at all. The bounds are far beyond what the program itself writes.

#include <cstddef>

namespace reru {

// The highest page number a four-digit page name holds.
inline constexpr int kMaxProjectPages = 9999;
// A project of kMaxProjectPages pages with long names stays well below this.
inline constexpr std::size_t kMaxProjectFileBytes = 4u << 20;
// Elements, attributes and declarations together ('<' and '=' of the text): room for the sixteen
// project attributes and six per page many times over, while the parser's nodes stay small.
inline constexpr std::size_t kMaxProjectMarkup = 24u * (kMaxProjectPages + 1);

inline constexpr int kMinProjectBegin = -9999;
inline constexpr int kMaxProjectBegin = 9999;
// Paper sizes in their own unit, and the pixel size a new page may take.
inline constexpr double kMaxProjectPaperSize = 32760.0;
inline constexpr int kMaxNewPagePixels = 32760;
inline constexpr int kMinProjectDpi = 1;
inline constexpr int kMaxProjectDpi = 10000;
inline constexpr double kMaxNombreSize = 1000.0;
inline constexpr int kMaxNombreAdjust = 1000; // millimetres either way
inline constexpr int kMaxNombreEdgePixel = 1000;

} // namespace reru
