#pragma once
// The document window's controls as its canvas view sees them: a paint box whose picture the
// view presents into, and the window's scroll bars.

#include "document/MangaViewInterface.h"
#include "view/ViewScrollBar.h"

class TPaintBox;
class TScrollBar;

class TPaintBoxTarget : public reru::IRedrawTarget {
 public:
  explicit TPaintBoxTarget(TPaintBox* box) : box_(box) {}
  reru::CImageViewWin32* Picture() override;
  void Repaint(int x, int y, int width, int height) override;

 private:
  TPaintBox* box_;
};

// A click beside the thumb steps by the page here, so the large step is not kept.
class TScrollBarView : public reru::IViewScrollBar {
 public:
  explicit TScrollBarView(TScrollBar* bar) : bar_(bar) {}
  void SetPageSize(int page) override;
  void SetSteps(int smallChange, int largeChange) override;
  void SetRange(int min, int max) override;
  int Position() const override;
  void SetPosition(int position) override;
  void Show() override;

 private:
  void Apply();

  TScrollBar* bar_;
  int page_ = 1;
  int min_ = 0;
  int max_ = 0;
};
