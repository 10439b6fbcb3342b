#pragma once
// Panels, paint boxes and timers.

#include "forms/Control.h"

namespace reru {
class CImageViewWin32;
}

class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* AOwner);
  // A panel without a raised edge, as a plain container.
  void SetBevel(bool raised);

 protected:
  void CaptionChanged() override;
};

// A surface that shows a picture the program draws into. The paint event only copies the
// picture to the screen, through an image that wraps its pixels in place; drawing happens
// into the picture at any time, followed by Present.
class TPaintBox : public TControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  // The picture is not owned and must outlive its use here (or be replaced by null first).
  void SetPicture(reru::CImageViewWin32* picture);
  reru::CImageViewWin32* Picture() const { return picture_; }
  // Shows the picture's current pixels now. While a window is being resized (a handler of
  // OnResize draws and presents), the copy waits for the paint that follows the resize: one
  // painted in the middle of it would be covered again by the old geometry's backdrop.
  void Present();
  // Shows one rectangle of the picture now, under the same rule.
  void PresentRect(int x, int y, int width, int height);
  // Smooths the picture on a desktop scaled between whole scales (see PaintPicture): for
  // pictures of text and thumbnails, the lists. Off, every screen pixel shows the colour of one
  // picture pixel, as a canvas must (the dropper takes the colour the user sees).
  void SetSmoothAtFractionalScale(bool on);
  bool SmoothAtFractionalScale() const { return smoothAtFractionalScale_; }
  // Runs before each copy to the screen; a handler may draw into the picture.
  TNotifyEvent OnPaint;

  bool WidgetEvent(QWidget* source, QEvent* event) override;

 private:
  reru::CImageViewWin32* picture_ = nullptr;
  bool smoothAtFractionalScale_ = false;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // The timer runs while it is enabled, has an interval above 0 and a handler.
  TNotifyEvent OnTimer;
  void SetOnTimer(TNotifyEvent handler);

 private:
  void Apply();
  struct Impl;
  Impl* impl_;
  bool enabled_ = true;
  int interval_ = 1000;
};
