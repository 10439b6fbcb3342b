/*
 * Passes the canvas view's calls on to a paint box and a scroll bar. Range and page size arrive
 * separately but reach the bar together, so the adapter remembers them.
 */
#include "app/ViewAdapters.h"

#include "forms/ExtCtrls.h"
#include "forms/ListCtrls.h"

reru::CImageViewWin32* TPaintBoxTarget::Picture() { return box_ != nullptr ? box_->Picture() : nullptr; }

// Without a paint box this does nothing, as Picture then gives null.
void TPaintBoxTarget::Repaint(int x, int y, int width, int height) {
  if (box_ != nullptr) box_->PresentRect(x, y, width, height);
}

void TScrollBarView::SetPageSize(int page) {
  page_ = page;
  Apply();
}

void TScrollBarView::SetSteps(int smallChange, int largeChange) {
  bar_->SetSmallChange(smallChange);
  bar_->SetLargeChange(largeChange);
}

void TScrollBarView::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  Apply();
}

int TScrollBarView::Position() const { return bar_->Position(); }

void TScrollBarView::SetPosition(int position) { bar_->SetPosition(position); }

// The bars start disabled in a window without a document; the view shows them once it has one.
void TScrollBarView::Show() {
  bar_->Show();
  bar_->SetEnabled(true);
}

// Hands the bar its own current position again, since a new range or page brings none.
void TScrollBarView::Apply() { bar_->SetParams(bar_->Position(), min_, max_, page_); }
