#pragma once

// Lens blur: every pixel becomes the power mean of the pixels inside a disc,
// weighted by alpha, so bright spots open into bright discs as in an out of
// focus photograph. The exponent p (2 to 4 in the dialog) raises the weight
// of bright pixels; alpha is the plain mean.
//
// The blur advances row by row in time slices, so a preview can fill in
// progressively: Start copies the image, Step or StepThreaded process rows
// until their budget in milliseconds is used, and GetOutput holds the
// result, rows not yet processed showing the unblurred copy. Every row
// starts its own disc at the left of the rectangle, so a row's bytes do not
// depend on which call or thread processed it (LensBlurRows.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "filters/engine/FilterInfo.h"
#include "filters/engine/LensBlurRows.h"
#include "image/ImageTile.h"

namespace reru {

class CWorkDeadline;

// Rows from .. to - 1.
struct TLensRange {
    int from = 0;
    int to = 0;
    bool Empty() const { return from >= to; }
};

// The radius the dialog offers at most; larger ones are clamped to it.
constexpr int kLensRadiusMax = 300;

// What a start does with the image it blurs. A preview overwrites its image
// with the output after every slice, so the blur reads a copy, and shows the
// output between slices. An apply leaves the layer alone until the blur ends
// and looks at the output only then, so the blur reads the layer itself and
// makes no copy of what it will overwrite: two whole layers' worth of memory
// traffic saved.
enum class TLensSource { kCopy, kReadInPlace };

class CLensBlur {
public:
    CLensBlur();
    ~CLensBlur();
    CLensBlur(const CLensBlur&) = delete;
    CLensBlur& operator=(const CLensBlur&) = delete;

    // Copies the record and the image (the output with every tile
    // allocated) and starts at the first row of the rectangle, clipped to
    // the image. A negative radius or an exponent that is not a positive
    // number gives an output equal to the image at once. False when the
    // copies could not be made; the blur is then done with empty images.
    // kReadInPlace reads the image itself instead of a copy of it: the
    // caller keeps it alive and unchanged until the blur is done, cancelled
    // or its images are cleared; the output's rows of the rectangle not
    // reached yet hold nothing until the blur is cancelled.
    bool Start(const CFilterInfo& info, const CImageTile32& image, int radius, double exponent,
               TLensSource source = TLensSource::kCopy);
    // Processes rows on the calling thread until the budget is used, the
    // rows are finished or the progress callback asks to stop. Progress is
    // told at least every kWorkSliceMs (foundation/WorkDeadline.h), a band
    // of rows stopping early where it would run longer.
    void Step(uint32_t budgetMs);
    // The same on the parallel worker runner: each batch hands out bands
    // of rows to the workers, who take them in turn, and is sized from the
    // last one's time to fill most of the budget; progress and the budget
    // are checked between batches. A batch ends when its time (the budget,
    // at most kWorkSliceMs) is up: each worker then stops at the next row
    // it can and takes up the rest of its band in the next batch, with the
    // same engine.
    void StepThreaded(uint32_t budgetMs);

    bool IsDone() const { return done_; }
    bool IsCancelled() const { return cancelled_; }
    const CImageTile32& GetOutput() const { return output_; }
    CImageTile32& GetOutput() { return output_; }
    // Frees the copies and ends the blur; it reads no image after this.
    void ClearImages();

private:
    // The output: every tile made, a copy of the image's, or left as it
    // comes when blankInside and the blur writes it whole. False when out
    // of memory.
    bool PrepareOutput(const CImageTile32& image, bool blankInside);
    // Ends the blur as cancelled; an output read in place gets the image's
    // rows the blur did not reach.
    void Cancel();
    // Rows first .. first + rows - 1 in bands on the workers, after the
    // rows they held, until the deadline; current_ then follows the rows
    // handed out. False when one ran out of memory.
    bool RunBands(int first, int rows, int band, const CWorkDeadline& deadline);
    // Rows the workers hold for the next batch.
    int HeldRows() const;

    CFilterInfo info_;
    CImageTile32 source_;
    CImageTile32 output_;
    int radius_ = 1;
    double exponent_ = 2.0;
    int current_ = 0;
    int x0_ = 0;
    int y0_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool done_ = true;
    bool cancelled_ = false;
    bool inPlace_ = false;
    TLensJob job_;
    // The calling thread's rows, and one engine per worker slot, each kept
    // from call to call with its window, and set up again for each start.
    std::unique_ptr<CLensRows> serial_;
    std::vector<std::unique_ptr<CLensRows>> workers_;
    int starts_ = 0;
    int serialSetFor_ = -1;
    std::vector<int> workerSetFor_;
    // Keeps the tiles of the copies a restart gives up, for the copies it makes.
    std::unique_ptr<CSpareTileReserve> reserve_;
    int batchRows_ = 0;
    // Per worker of a batch, the rows of its piece it left when the batch's
    // time was up. Rows before current_ are done unless held here.
    std::vector<TLensRange> held_;
};

} // namespace reru
