#pragma once

// The Gaussian blur's passes run together, one band of rows at a time: each
// row pass feeds its rows straight into the ring of the column pass after
// it, so the picture is read once and the result written once, with no
// temporary image in between. Bands are independent (a band works out the
// rows its passes need around it again), so they run on the worker runner
// side by side. Internal to GaussBlur.cpp.
//
// The separate passes skip a line whose input is all 0 and leave what its
// output held before. A band cannot see whole columns, so it blurs every
// line and notes what it saw: for each column pass, which columns its input
// had non-zero pixels in and which columns it writes over held some; for
// each row pass, whether a skipped row would have kept non-zero pixels of
// the round before. Where a skip would have kept something other than the
// zeros blurred here, the caller runs the separate passes instead.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/engine/BoxSums.h"
#include "filters/engine/GaussPasses.h"
#include "filters/engine/TileSpans.h"
#include "foundation/WorkDeadline.h"

namespace reru::gauss_detail {

constexpr int kMostRounds = 3;

// What every band of one blur shares.
template <class D>
struct TBandJob {
    const TPassShape* shape = nullptr;
    bool box = false;
    int rounds = 1;                          // 3 box rounds, or 1 for the true Gaussian
    typename D::Tile* image = nullptr;       // written only in place (saved below)
    typename D::Tile* result = nullptr;      // the last pass's rows [y0, y1) x [x0, x1)
    // Where set instead of a result, the bands work in place: the last
    // pass's rows go straight into the image's work columns, each row of
    // which a band first keeps here as it was, with the columns it reads
    // (BandReadColumns: row y at saved + (y - y0) x (hi - lo)), so that the
    // caller can put the image back when the bands' rows are not the ones to
    // keep. The rows within reach of a cut between two bands are kept before
    // the bands start (KeptBeforeBands); a band reads its neighbours' rows
    // from here, since the neighbour may already be writing over them.
    typename D::Pixel* saved = nullptr;
    bool intoImage = false;                  // the passes would write over the image (no selection)
    const std::vector<uint64_t>* columnWeightKeys = nullptr; // true Gaussian: the keys along y
};

// What the bands of one blur saw, merged over all of them.
struct TBandFindings {
    std::vector<uint8_t> live[kMostRounds];   // per work column: the row pass left a non-zero pixel
    std::vector<uint8_t> before[kMostRounds]; // per work column: the column pass writes over a non-zero pixel
    bool staleRow = false;                    // a skipped row would have kept non-zero pixels

    void Reset(int rounds, int count)
    {
        for (int k = 0; k < rounds; ++k) {
            live[k].assign(size_t(count), 0);
            before[k].assign(size_t(count), 0);
        }
        staleRow = false;
    }
    void Merge(const TBandFindings& other, int rounds)
    {
        for (int k = 0; k < rounds; ++k)
            for (size_t i = 0; i < live[k].size(); ++i) {
                live[k][i] |= other.live[k][i];
                before[k][i] |= other.before[k][i];
            }
        staleRow = staleRow || other.staleRow;
    }
    // True when the bands' rows equal what the separate passes make.
    bool SameAsPasses(int rounds) const
    {
        if (staleRow)
            return false;
        for (int k = 0; k < rounds; ++k)
            for (size_t i = 0; i < live[k].size(); ++i)
                if (!live[k][i] && before[k][i])
                    return false;
        return true;
    }
};

// Rows a band's ring holds for one column pass: the window, or every work row
// when there are fewer.
inline int BandRingRows(const TPassShape& s) { return int(std::min<int64_t>(2 * int64_t(s.half) + 1, s.y1 - s.y0)); }

// Bytes of the rings and sums of one band.
template <class D>
uint64_t BandBytes(const TPassShape& s, bool box, int rounds)
{
    const uint64_t count = uint64_t(s.x1 - s.x0);
    const uint64_t perRow = box ? count * sizeof(typename D::Pixel) : count * D::kPlanes * sizeof(uint32_t);
    return uint64_t(rounds) * (uint64_t(BandRingRows(s)) * perRow + count * D::kPlanes * sizeof(uint64_t));
}

// The rows [from, to) of the work area that are kept before bands working in
// place start: those within reach (rounds x half) of the cut at row cut.
inline void KeptBeforeBands(const TPassShape& s, int rounds, int cut, int& from, int& to)
{
    const int64_t reach = int64_t(rounds) * s.half;
    from = int(std::max<int64_t>(s.y0, cut - reach));
    to = int(std::min<int64_t>(s.y1, cut + reach));
}

// The columns [lo, hi) of the image a band reads: the work columns, and for
// the box its reach beside them, which a later round's zero test looks at.
inline void BandReadColumns(const TPassShape& s, bool box, int& lo, int& hi)
{
    lo = box ? int(std::max<int64_t>(0, int64_t(s.x0) - s.half)) : s.x0;
    hi = box ? int(std::min<int64_t>(s.width, int64_t(s.x1) + s.half)) : s.x1;
}

// One worker's band pipeline; Run may be called for several bands in turn.
// Acc is the width of the box sums (unused by the true Gaussian).
template <class D, class Acc>
class CGaussBand {
    using Pixel = typename D::Pixel;

public:
    CGaussBand(const TBandJob<D>& job, TBandFindings& found) : job_(job), s_(*job.shape), found_(found)
    {
        columns_ = s_;
        if (job.columnWeightKeys)
            columns_.weightKeys = job.columnWeightKeys;
        count_ = s_.x1 - s_.x0;
        h_ = s_.half;
        ring_ = BandRingRows(s_);
        BandReadColumns(s_, job.box, lo_, hi_);
        in_.resize(size_t(hi_ - lo_));
        planes_.resize(size_t(count_) * D::kPlanes);
        sumRow_.resize(job.box ? size_t(count_) * D::kPlanes : 0);
        gaussAcc_.resize(job.box ? 0 : size_t(count_) * D::kPlanes);
        scratch_.resize(job.box ? 0 : size_t(count_));
        for (int k = 0; k < job.rounds; ++k) {
            TRound& R = rounds_[k];
            if (job.box) {
                R.ring.resize(size_t(ring_) * size_t(count_));
                R.acc.resize(size_t(count_) * D::kPlanes);
            } else {
                R.planeRing.resize(size_t(ring_) * size_t(count_) * D::kPlanes);
            }
            R.out.resize(size_t(count_));
        }
    }

    // Rows [first, end) of the last pass into the result, or into the image
    // in place; they lie in whole tile rows (or end the work area), so bands
    // never share a tile. rowDone(y) is called after each row that has been
    // written.
    template <class TRowDone>
    void Run(int first, int end, TRowDone rowDone)
    {
        Begin(first, end);
        Continue(nullptr, rowDone);
    }

    // The same in parts: Begin sets the band up, Continue writes its rows
    // until they are done (true) or, with a deadline, until the deadline has
    // passed after a row (false; the next call goes on from there). The rows
    // are those of Run, whatever the parts.
    void Begin(int first, int end)
    {
        const int K = job_.rounds;
        for (int k = 0; k < K; ++k) {
            TRound& R = rounds_[k];
            const int64_t reachC = int64_t(K - 1 - k) * h_, reachR = reachC + h_;
            R.rFirst = int(std::max<int64_t>(s_.y0, first - reachR));
            R.rEnd = int(std::min<int64_t>(s_.y1, end + reachR));
            R.cFirst = int(std::max<int64_t>(s_.y0, first - reachC));
            R.nextIn = R.rFirst;
            R.nextOut = R.cFirst;
            R.rowNonzero.assign(size_t(R.rEnd - R.rFirst), 0);
        }
        bandFirst_ = first;
        bandEnd_ = end;
        // The rows this band keeps itself: all of its own but those within
        // reach of a cut, which were kept before the bands started.
        const int64_t reach = int64_t(K) * h_;
        keepFrom_ = first > s_.y0 ? int(std::min<int64_t>(end, first + reach)) : first;
        keepTo_ = end < s_.y1 ? int(std::max<int64_t>(keepFrom_, end - reach)) : end;
        next_ = first;
    }

    template <class TRowDone>
    bool Continue(const CWorkDeadline* deadline, TRowDone rowDone)
    {
        // Row y is written once the first row pass has read row y + reach
        // (y + K x half), so the band never reads a row it has written.
        typename D::Tile& into = job_.saved ? *job_.image : *job_.result;
        while (next_ < bandEnd_) {
            const Pixel* row = ProduceColumnRow(job_.rounds - 1);
            StoreRowSpan(into, next_, s_.x0, s_.x1, row);
            rowDone(next_);
            ++next_;
            if (deadline && next_ < bandEnd_ && deadline->Passed())
                return false;
        }
        return true;
    }

private:
    struct TRound {
        int rFirst = 0, rEnd = 0, cFirst = 0; // rows of the row pass; first row of the column pass
        int nextIn = 0, nextOut = 0;          // next row of the row pass and of the column pass
        std::vector<Pixel> ring;              // box: the row pass's rows in the window
        std::vector<uint32_t> planeRing;      // true Gaussian: their planes
        std::vector<Acc> acc;                 // box: sums of the window, per plane and column
        std::vector<uint8_t> rowNonzero;      // per row of the row pass: it left a non-zero pixel
        std::vector<Pixel> out;               // the column pass's latest row
        bool outNonzero = false;
    };

    Pixel* RingRow(TRound& R, int y) { return R.ring.data() + size_t(y % ring_) * size_t(count_); }
    uint32_t* PlaneRow(TRound& R, int y)
    {
        return R.planeRing.data() + size_t(y % ring_) * size_t(count_) * D::kPlanes;
    }

    // Working in place, where row y of the image as it was is kept, or null
    // when it is read from the image: rows of a neighbour, which may be
    // writing over them (and making tiles in their tile row), come from
    // where they were kept before the bands started.
    const Pixel* KeptNeighbourRow(int y) const
    {
        if (!job_.saved || (y >= bandFirst_ && y < bandEnd_))
            return nullptr;
        return job_.saved + size_t(y - s_.y0) * size_t(hi_ - lo_);
    }

    // Whether the image has a non-zero pixel in row y beside the work columns,
    // within the box's reach: a later row pass reads it there.
    bool NonzeroBeside(int y)
    {
        const Pixel* kept = KeptNeighbourRow(y);
        if (lo_ < s_.x0) {
            const Pixel* p = kept;
            if (!p) {
                LoadRowSpan(*job_.image, y, lo_, s_.x0, in_.data());
                p = in_.data();
            }
            if (!AllZero<D>(p, s_.x0 - lo_))
                return true;
        }
        if (s_.x1 < hi_) {
            const Pixel* p = kept ? kept + (s_.x1 - lo_) : nullptr;
            if (!p) {
                LoadRowSpan(*job_.image, y, s_.x1, hi_, in_.data());
                p = in_.data();
            }
            if (!AllZero<D>(p, hi_ - s_.x1))
                return true;
        }
        return false;
    }

    // Row y of the image, [lo_, hi_), into in_. Working in place, a row of
    // this band's own is kept before anything is written over it.
    void LoadImageRow(int y)
    {
        if (const Pixel* kept = KeptNeighbourRow(y)) {
            std::copy_n(kept, hi_ - lo_, in_.data());
            return;
        }
        LoadRowSpan(*job_.image, y, lo_, hi_, in_.data());
        if (job_.saved && y >= keepFrom_ && y < keepTo_)
            std::copy_n(in_.data(), hi_ - lo_, job_.saved + size_t(y - s_.y0) * size_t(hi_ - lo_));
    }

    // The next row of round k's row pass, into the ring of its column pass.
    void FeedRow(int k)
    {
        TRound& R = rounds_[k];
        const int y = R.nextIn;
        const Pixel* src = nullptr;
        bool live = false;
        if (k == 0) {
            LoadImageRow(y);
            live = !AllZero<D>(in_.data(), hi_ - lo_);
            src = in_.data() + (s_.x0 - lo_);
            if (job_.intoImage)
                MarkNonzero(src, count_, found_.before[0].data());
        } else {
            src = ProduceColumnRow(k - 1);
            live = rounds_[k - 1].outNonzero || (job_.intoImage && job_.box && NonzeroBeside(y));
        }
        Pixel* dst = job_.box ? RingRow(R, y) : scratch_.data();
        if (live) {
            if (job_.box)
                BoxRowLine<D, Acc>(s_, src, planes_.data(), sumRow_.data(), dst);
            else
                GaussRowLine<D>(s_, src, planes_.data(), gaussAcc_.data(), dst);
        } else {
            std::fill_n(dst, count_, Pixel(0));
            if (k > 0 && rounds_[k - 1].rowNonzero[size_t(y - rounds_[k - 1].rFirst)])
                found_.staleRow = true;
        }
        R.rowNonzero[size_t(y - R.rFirst)] = MarkNonzero(dst, count_, found_.live[k].data());
        if (!job_.box)
            SplitPlanes<D>(dst, count_, PlaneRow(R, y), count_);
        ++R.nextIn;
    }

    // The next row of round k's column pass.
    const Pixel* ProduceColumnRow(int k)
    {
        TRound& R = rounds_[k];
        const int j = R.nextOut;
        const int need = int(std::min<int64_t>(s_.y1 - 1, int64_t(j) + h_));
        while (R.nextIn <= need)
            FeedRow(k);
        Pixel* out = R.out.data();
        if (job_.box) {
            Acc* acc = R.acc.data();
            // The first row's window starts with every row but the one that
            // enters below; when none enters (the window reaches the last
            // work row), with all of them.
            const bool enters = int64_t(j) + h_ < s_.y1;
            if (j == R.cFirst) {
                std::fill(R.acc.begin(), R.acc.end(), Acc(0));
                const int top = int(std::max<int64_t>(s_.y0, int64_t(j) - h_));
                for (int y = top; y < need + (enters ? 0 : 1); ++y)
                    AddPlanes<D, Acc>(RingRow(R, y), nullptr, count_, acc, count_);
            }
            if (enters)
                AddPlanes<D, Acc>(RingRow(R, need), nullptr, count_, acc, count_);
            BoxColumnOut<D, Acc>(s_, BoxColumnWindow(s_, j), count_, acc, count_, out);
            if (int64_t(j) - h_ >= s_.y0)
                AddPlanes<D, Acc>(nullptr, RingRow(R, j - h_), count_, acc, count_);
        } else {
            GaussColumnRow<D>(columns_, j, count_, [&](int d) { return PlaneRow(R, j + d); }, gaussAcc_.data(), out);
        }
        R.outNonzero = k + 1 < job_.rounds && MarkNonzero(out, count_, found_.before[k + 1].data());
        ++R.nextOut;
        return out;
    }

    const TBandJob<D>& job_;
    const TPassShape& s_;
    TPassShape columns_; // the shape with the keys of the column pass
    TBandFindings& found_;
    int count_ = 0, h_ = 0, ring_ = 0, lo_ = 0, hi_ = 0;
    int bandFirst_ = 0, bandEnd_ = 0, keepFrom_ = 0, keepTo_ = 0; // the band's rows; those it keeps itself
    int next_ = 0;                                                // the next row Continue writes
    std::vector<Pixel> in_, scratch_;
    std::vector<uint32_t> planes_, sumRow_, gaussAcc_;
    TRound rounds_[kMostRounds];
};

} // namespace reru::gauss_detail
