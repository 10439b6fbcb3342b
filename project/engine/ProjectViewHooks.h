#pragma once
// What the page view needs of the window that shows it: its vertical scroll bar and a way to put
// the rendered picture on screen. The project window fills both; without them the view renders
// off screen at scroll position 0, which is what tests use.

namespace reru {

class CImageViewWin32;

class IProjectScrollBar {
public:
    virtual ~IProjectScrollBar() = default;
    virtual int GetPosition() const = 0;
    // Content of count rows of step pixels in a page of `page` pixels: the maximum, a small
    // change of step / 3, a large change of step, disabled when everything fits.
    virtual void SetRange(int count, int step, int page) = 0;
    // An enabled bar's position pulled back to at most its maximum less its page.
    virtual void ClampPosition() = 0;
};

class IProjectViewPresenter {
public:
    virtual ~IProjectViewPresenter() = default;
    // Copies the whole picture to the window's client area at (0, 0).
    virtual void Present(const CImageViewWin32& image) = 0;
};

} // namespace reru
