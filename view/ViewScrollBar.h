#pragma once

// One scroll bar of a document window as the view drives it. The window
// hands the view two of these over its own controls; tests use fakes.
// Positions run from the minimum to max - page + 1.

namespace reru {

class IViewScrollBar {
public:
    virtual ~IViewScrollBar() = default;
    virtual void SetPageSize(int page) = 0;
    // Arrow click and click beside the thumb.
    virtual void SetSteps(int smallChange, int largeChange) = 0;
    virtual void SetRange(int min, int max) = 0;
    virtual int Position() const = 0;
    virtual void SetPosition(int position) = 0;
    virtual void Show() = 0;
};

} // namespace reru
