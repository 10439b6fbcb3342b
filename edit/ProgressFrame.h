#pragma once

// The progress frame of the long edit commands. CProgressFrame shows the
// wait cursor and the progress window for its scope. CCancelWatch remembers
// whether the user asked a search stage to stop: the parallel runner and
// some engine calls go on after a refusal from the progress function, so a
// command that hands them the watch's function learns of the cancel
// afterwards and drops its result. One watch at a time per thread.

#include "foundation/Progress.h"

namespace reru {

class CProgressFrame {
public:
    explicit CProgressFrame(bool cancelable) { BeginProgress(cancelable); }
    ~CProgressFrame() { EndProgress(); }
    CProgressFrame(const CProgressFrame&) = delete;
    CProgressFrame& operator=(const CProgressFrame&) = delete;
};

class CCancelWatch {
public:
    explicit CCancelWatch(TProgressFunc outer);
    ~CCancelWatch();
    CCancelWatch(const CCancelWatch&) = delete;
    CCancelWatch& operator=(const CCancelWatch&) = delete;

    // What to hand the stages: the outer function behind the watch, or null
    // when there is none.
    TProgressFunc Func() const;
    bool Cancelled() const;

private:
    bool nested_;
    TProgressFunc previousOuter_;
    bool previousCancelled_;
};

} // namespace reru
