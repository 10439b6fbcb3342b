#include "edit/ProgressFrame.h"

namespace reru {

namespace {

thread_local TProgressFunc t_outer = nullptr;
thread_local bool t_cancelled = false;

bool Watch(TProgressInfo info)
{
    if (t_outer && !t_outer(info))
        t_cancelled = true;
    return !t_cancelled;
}

} // namespace

CCancelWatch::CCancelWatch(TProgressFunc outer)
    : nested_(outer == &Watch), previousOuter_(t_outer), previousCancelled_(t_cancelled)
{
    // A watch handed another watch's function shares its state, so the
    // outer one learns of the cancel too.
    if (nested_)
        return;
    t_outer = outer;
    t_cancelled = false;
}

CCancelWatch::~CCancelWatch()
{
    if (nested_)
        return;
    t_outer = previousOuter_;
    t_cancelled = previousCancelled_;
}

TProgressFunc CCancelWatch::Func() const { return t_outer || nested_ ? &Watch : nullptr; }

bool CCancelWatch::Cancelled() const { return t_cancelled; }

} // namespace reru
