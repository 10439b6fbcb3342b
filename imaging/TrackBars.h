#pragma once
// Self-painted sliders. Each paints itself into its own window image and is placed by its
// owner at a rectangle; the owner forwards mouse events in its own coordinates and reads the
// values back.

#include <cstdint>
#include <memory>
#include <vector>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "image/LinearMapper.h"
#include "image/Rect.h"

namespace reru {

// Any number of knobs on one axis of doubles, optionally kept in order with a minimum gap.
class CMultiTrackBar {
public:
    CMultiTrackBar();

    void SetRect(int x, int y, int w, int h);
    // Ignored when minimum equals maximum; the lower limit becomes the minimum.
    void SetRange(double minimum, double maximum, double upperLimit);
    void SetLowerLimit(double value) { lowerLimit_ = value; }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    void SetKeepOrder(bool keep) { keepOrder_ = keep ? 1 : 0; }
    void SetGap(double gap) { gap_ = gap; }

    void AddValue(double v);
    int Count() const { return static_cast<int>(values_.size()); }
    double GetValue(int i) const;
    void SetValue(int i, double v);
    void SetValueUnordered(int i, double v);
    void CenterBetween(int i);
    void AddKnobImage(const CImage32& image, int top);

    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp() { dragging_ = 0; }
    bool IsDragging() const { return dragging_ != 0; }
    int DragIndex() const { return dragIndex_; }

    void Draw();
    void DrawTo(CImage32& image);
    void Paint(CImageViewWin32& window) { DrawTo(window); }

    double ValueToPixel(double v) const;
    double PixelToValue(double p) const;

    CImageViewWin32& View() { return view_; }
    CImage32& Background() { return background_; }
    const NRECT& Rect() const { return rect_; }

private:
    int NearestKnob(double v) const;
    double Limited(double v) const;

    CImageViewWin32 view_;
    CImage32 background_;
    uint32_t colour_ = 0xFFFFFFFF;
    uint8_t enabled_ = 1;
    NRECT rect_{0, 0, 100, 10};
    double minimum_ = 0;
    double maximum_ = 100;
    double upperLimit_ = 100;
    double lowerLimit_ = 0;
    std::vector<double> values_;
    std::vector<std::unique_ptr<CImage32>> knobImages_;
    std::vector<int> knobTops_;
    uint8_t dragging_ = 0;
    int dragIndex_ = -1;
    uint8_t keepOrder_ = 1;
    double gap_ = 1.0;
};

// One value shown as a filled bar, mapped to positions through breakpoints.
class CSingleTrackBar {
public:
    CSingleTrackBar();

    void SetRect(int x, int y, int w, int h);
    void AddMapPoint(double fraction, double value) { mapper_.AddPoint(fraction, value); }
    void SetLowerLimit(double value) { lowerLimit_ = value; }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    void SetValue(double v);
    double GetValue() const { return value_; }
    double Position() const { return position_; }

    void Draw();
    void DrawTo(CImage32& image);
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp() { dragging_ = 0; }
    bool IsDragging() const { return dragging_ != 0; }

    CImageViewWin32& View() { return view_; }
    CImage32& Background() { return background_; }
    const NRECT& Rect() const { return rect_; }

private:
    CImageViewWin32 view_;
    CImage32 background_;
    uint32_t colour_ = 0xFFFFFFFF;
    uint8_t enabled_ = 1;
    uint8_t dragging_ = 0;
    CLinearMapper mapper_;
    // Until the owner sets a limit every value is raised to this one, which shows a missing
    // set-up at once.
    double lowerLimit_ = 999999.0;
    double value_ = 0;
    double position_ = 0;
    NRECT rect_{0, 0, 100, 10};
};

// An integer value shown as a row of cells.
class CStepTrackBar {
public:
    CStepTrackBar();

    void SetRect(int x, int y, int w, int h);
    void SetRange(int minimum, int maximum, int value);
    void SetValue(int v);
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    int StepCount() const;
    int GetValue() const { return static_cast<int>(value_); }
    bool IsDragging() const { return dragging_ != 0; }

    void Draw();
    void Paint(CImageViewWin32& window);
    void MouseDown(int x, int y);
    void MouseMove(int x);
    void MouseUp() { dragging_ = 0; }

    CImageViewWin32& View() { return view_; }
    const NRECT& Rect() const { return rect_; }

private:
    int CellWidth() const;

    CImageViewWin32 view_;
    NRECT rect_{0, 0, 100, 10};
    uint8_t enabled_ = 1;
    uint8_t dragging_ = 0;
    double dragPosition_ = 0;
    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
};

} // namespace reru
