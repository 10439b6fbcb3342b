#pragma once

// The rows of the lens blur. Every pixel of the disc enters the sums as
// its alpha a and a times each colour raised to the exponent; an output row
// starts a fresh disc at the left of the work rectangle and slides it one
// pixel at a time, each row of the disc adding its entering pixel and
// dropping its leaving one.
//
// The sums are doubles, and the bytes follow the order they are taken in:
// per row of the disc a running sum, and per pixel the rows' sums added in
// turn. With the exponent 2 every entry is a whole number and every sum is
// exact, so any order gives the same bytes: the entries are then kept as
// 32-bit integers and all rows' changes of a pixel are added first, two
// pixels to a vector. Otherwise the running sums are taken in their order,
// a block of pixels at a time.
//
// An engine loads the entries of the source rows a band of output rows
// reads once (keeping those the next band shares with it), and works the
// band in pieces of columns, all rows of the band through one piece before
// the next: a pixel reads two entries per disc row, so the entries must
// come from the processor's near caches, which hold one piece of the band's
// rows but not whole rows of it. Where the window would take too much
// memory (huge radii on wide pictures) it works one row of the disc at a
// time instead.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "filters/engine/LensBlurKernels.h"
#include "image/ImageTile.h"

namespace reru {

class CWorkDeadline;

// What every engine of one blur shares, read-only while rows run.
struct TLensJob {
    const CImageTile32* source = nullptr;
    CImageTile32* output = nullptr;
    const CImageTile8* mask = nullptr; // canvas coordinates
    int offsetX = 0;
    int offsetY = 0;
    int radius = 0;
    double exponent = 2.0;
    int x0 = 0; // the columns written: x0 .. x0 + width - 1, inside the image
    int width = 0;
};

class CLensRows {
public:
    // Takes the job and builds the disc and the entry tables; the window is
    // made on the first row.
    void Setup(const TLensJob& job);
    // Blurs rows from .. to - 1 (inside the image) into the output and
    // returns to. With a deadline it stops early once the deadline has
    // passed, after a band of rows (a row where it works a disc row at a
    // time), and returns the first row it left; at least one band is done.
    // Rows left are taken up later as any others: a row's bytes do not
    // depend on the call that made it. May throw std::bad_alloc, leaving
    // rows unwritten.
    int Rows(int from, int to, const CWorkDeadline* deadline = nullptr);

    // Output rows worked through each piece of columns together.
    static constexpr int kBandRows = 32;

private:
    // Entries of source row sy for the columns x0 - r .. x0 + width - 1 + r,
    // read clamped into the image.
    void LoadEntries(int sy, void* entries);
    // The window row of virtual row v (above or below the image it holds
    // the nearest row).
    void* WindowRow(int virtualRow);
    void Band(int from, int to);
    void RowBySpans(int y);
    // Columns from .. to - 1 of row y, in pixels_ at offset `at`, through
    // the selection into the output.
    void Write(int y, int from, int to, const uint32_t* pixels);

    TLensJob job_;
    std::vector<int> half_; // half-width c of each row of the disc, top to bottom
    int spans_ = 0;
    int count_ = 0; // pixels in the disc
    bool exact_ = false; // entries are whole numbers kept as integers
    bool windowed_ = false;
    int length_ = 0; // entries per loaded row: width + 2 radius
    size_t entryBytes_ = 0;
    int32_t squares_[256] = {};
    double powers_[256] = {};
    lens_detail::CLensRoots roots_;

    // capacity_ rows of length_ entries, row v at v mod capacity_. Left
    // uninitialised: a row is always loaded before it is read, and clearing
    // megabytes per engine first only held the first band up.
    std::unique_ptr<unsigned char[]> window_;
    size_t windowBytes_ = 0;
    int capacity_ = 0;
    int loadedFrom_ = 0; // virtual rows loadedFrom_ .. loadedTo_ - 1 are in the window
    int loadedTo_ = 0;
    std::vector<const void*> rows_; // per band row, its disc rows
    std::vector<double> state_;     // per band row, what carries from piece to piece
    std::vector<double> totals_;    // by-spans mode: 4 per pixel
    std::vector<unsigned char> single_; // by-spans mode: one row of entries
    std::vector<uint32_t> pixels_; // per band row, a piece of columns
    std::vector<uint32_t> loaded_;
    std::vector<uint32_t> under_; // the source under a piece, for the selection's mix
};

} // namespace reru
