#pragma once
// PNG files of the program's packed bitmaps, made on several threads. A PNG holds one zlib stream
// of its filtered rows; here the rows are cut into strips, and each strip is filtered and deflated
// on its own (its filters read the row above from the bitmap, its deflate starts afresh and ends
// on a byte boundary with a sync flush), so the strips' streams join into one. The stream's
// checksum is made from the strips' own (adler32_combine), and each strip goes into an IDAT chunk
// of its own. Any PNG reader reads the file as one made in one piece.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct StripedPngOptions {
  // Rows a strip holds; 0 picks them by the picture's width, a couple of megabytes a strip.
  int rowsPerStrip = 0;
  // Threads that deflate strips side by side; 0 as many as the machine has cores.
  int threads = 0;
  // zlib's level, 0 to 9; -1 picks one by the picture's size: the fastest that compresses for
  // a picture of megabytes, which the default level takes seconds over, the default below that.
  int level = -1;
  // Set from another thread: the encoding stops at the next strip and gives nothing.
  const std::atomic<bool>* cancel = nullptr;
};

// A PNG file of a packed bitmap in the program's clipboard forms, the picture ImageOfDib reads
// (ClipboardPictures.h): 32 bits a pixel with straight alpha in the fourth byte, written RGBA; or
// 1- and 8-bit rows through their colour table, written as a palette of 2 or 256 entries, the
// table's fourth bytes as the palette's transparency when `tableAlpha` (entries the table lacks
// transparent then, else opaque black). Rows bottom first unless the height is negative. Empty
// when the bitmap is of another kind or damaged, and when cancelled.
std::vector<std::uint8_t> StripedPngOfDib(const std::uint8_t* dib, std::size_t size, bool tableAlpha,
                                          const StripedPngOptions& options = {});

}  // namespace plat
