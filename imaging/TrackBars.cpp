/*
 * Implements three sliders that hold values, map them to pixels across their rectangle and paint
 * into a view of their own. A press inside the rectangle starts a drag and runs the move handler
 * at once, so a click alone already sets the value; moves without such a press change nothing. The
 * multi-knob bar converts linearly, the single bar through its mapper and the step bar by whole
 * cells. Mouse positions arrive in the owner's coordinates, so the handlers subtract the
 * rectangle's left edge.
 */
#include "imaging/TrackBars.h"

#include <cmath>

#include "imaging/ControlDrawing.h"
#include "image/DrawMode.h"
#include "image/PixelValues.h"
#include "image/PolygonFill.h"
#include "image/PolySides.h"
#include "image/Vector2.h"

namespace reru {
namespace {

constexpr uint32_t kDisabledFill = 0xFFC0C0C0;
constexpr uint32_t kBorder = 0xFF606060;
// Pure blue is the transparent colour of knob images.
constexpr uint32_t kKnobKey = 0xFF0000FF;

// The right and bottom edges lie outside: x 0 with width 100 accepts 0 to 99. The sums are made in
// 64 bits, as x plus width could overflow an int.
bool Inside(const NRECT& r, int x, int y)
{
    return x >= r.x && y >= r.y && int64_t(x) < int64_t(r.x) + r.width && int64_t(y) < int64_t(r.y) + r.height;
}

// The bars draw into a view of their size over a white background.
void SizeBuffers(CImageViewWin32& view, CImage32& background, int w, int h)
{
    view.Resize(w, h);
    background.Resize(w, h);
    background.Fill(0xFFFFFFFF);
}

} // namespace

// --- Multi-knob bar -----------------------------------------------------------

CMultiTrackBar::CMultiTrackBar()
{
    SizeBuffers(view_, background_, rect_.width, rect_.height);
}

void CMultiTrackBar::SetRect(int x, int y, int w, int h)
{
    rect_.Set(x, y, w, h);
    SizeBuffers(view_, background_, w, h);
}

void CMultiTrackBar::SetRange(double minimum, double maximum, double upperLimit)
{
    // ValueToPixel divides by the difference of the two ends. Knob values already added are kept
    // as they are and meet new limits only when next set.
    if (minimum == maximum)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    upperLimit_ = upperLimit;
    lowerLimit_ = minimum;
}

double CMultiTrackBar::Limited(double v) const
{
    if (v > upperLimit_)
        v = upperLimit_;
    // Tested last, so the lower limit wins if the two limits cross.
    if (v < lowerLimit_)
        v = lowerLimit_;
    return v;
}

void CMultiTrackBar::AddValue(double v) { values_.push_back(Limited(v)); }

double CMultiTrackBar::GetValue(int i) const
{
    return (i >= 0 && i < Count()) ? values_[size_t(i)] : 0.0;
}

void CMultiTrackBar::SetValue(int i, double v)
{
    if (i < 0 || i >= Count())
        return;
    // A knob that reaches or passes a neighbour is put back by the gap. With neighbours 20 and 60
    // and gap 1, 15 becomes 21 and 70 becomes 59, while 20.5 stays. The limits are applied after
    // this.
    if (keepOrder_) {
        if (i > 0 && values_[size_t(i - 1)] >= v)
            v = values_[size_t(i - 1)] + gap_;
        if (i + 1 < Count() && values_[size_t(i + 1)] <= v)
            v = values_[size_t(i + 1)] - gap_;
    }
    values_[size_t(i)] = Limited(v);
}

void CMultiTrackBar::SetValueUnordered(int i, double v)
{
    if (i >= 0 && i < Count())
        values_[size_t(i)] = Limited(v);
}

void CMultiTrackBar::CenterBetween(int i)
{
    // The first and last knob have only one neighbour and stay where they are.
    if (i > 0 && i + 1 < Count())
        SetValue(i, (values_[size_t(i - 1)] + values_[size_t(i + 1)]) / 2);
}

void CMultiTrackBar::AddKnobImage(const CImage32& image, int top)
{
    // The bar keeps its own copy. Image i belongs to knob i, and knobTops_ grows in step with it.
    knobImages_.push_back(std::make_unique<CImage32>(image));
    knobTops_.push_back(top);
}

int CMultiTrackBar::NearestKnob(double v) const
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < Count(); ++i) {
        const double d = std::fabs(values_[size_t(i)] - v);
        // Strictly less, so the first of two equally near knobs is taken: with knobs at 40 and 60
        // a press at 50 picks index 0.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void CMultiTrackBar::MouseDown(int x, int y)
{
    if (!enabled_ || values_.empty() || !Inside(rect_, x, y))
        return;
    dragging_ = 1;
    dragIndex_ = NearestKnob(PixelToValue(x - rect_.x));
    MouseMove(x, y);
}

void CMultiTrackBar::MouseMove(int x, int /*y*/)
{
    if (!enabled_ || values_.empty() || !dragging_ || dragIndex_ == -1)
        return;
    // The pointer may leave the bar during a drag; the limits in SetValue then hold the knob.
    SetValue(dragIndex_, PixelToValue(x - rect_.x));
}

double CMultiTrackBar::ValueToPixel(double v) const
{
    if (maximum_ == minimum_)
        return 0;
    // With range 0 to 100 and width 200 the value 25 lies at pixel 50; PixelToValue is the
    // inverse.
    return (v - minimum_) * (rect_.width / (maximum_ - minimum_));
}

double CMultiTrackBar::PixelToValue(double p) const
{
    // A bar without width maps every pixel to its minimum.
    if (rect_.width <= 0)
        return minimum_;
    return minimum_ + (maximum_ - minimum_) / rect_.width * p;
}

void CMultiTrackBar::Draw()
{
    if (!enabled_) {
        view_.Fill(kDisabledFill);
        return;
    }
    view_.Blt(0, 0, background_);
    TDrawMode keyed;
    keyed.mode = 33;
    keyed.keyColor = kKnobKey;
    auto blitKnob = [&](size_t i, double p) {
        const CImage32& img = *knobImages_[i];
        // Centres the image on the value: at p 50 an image 11 wide starts at 44, from 44.5 cut
        // down.
        view_.BltEx(keyed, static_cast<int>(p - img.Width() / 2.0), knobTops_[i], img);
    };
    if (values_.size() == 1) {
        const double p = ValueToPixel(values_[0]);
        if (knobImages_.empty())
            DrawTrackFill(view_, static_cast<int>(p));
        else
            blitKnob(0, p);
    } else {
        for (size_t i = 0; i < values_.size(); ++i) {
            const double p = ValueToPixel(values_[i]);
            // Knobs beyond the supplied images get a small black triangle with its tip at the
            // value.
            if (i < knobImages_.size()) {
                blitKnob(i, p);
                continue;
            }
            const std::vector<CVector2<double>> triangle = {{p, 0}, {p + 3, 7}, {p - 3, 7}};
            CFillPolygonInfo info;
            info.exactEnds = 1;
            info.multiSample = 1;
            FillPolygonWin32(view_, triangle, 0xFF000000, 255, info);
        }
    }
    // Drawn last so that the border stays on top of knobs at the ends.
    DrawRect(view_, 0, 0, view_.Width(), view_.Height(), kBorder, 255);
}

void CMultiTrackBar::DrawTo(CImage32& image)
{
    Draw();
    image.Blt(rect_.x, rect_.y, view_);
}

// --- Single bar ---------------------------------------------------------------

CSingleTrackBar::CSingleTrackBar()
{
    SizeBuffers(view_, background_, rect_.width, rect_.height);
}

void CSingleTrackBar::SetRect(int x, int y, int w, int h)
{
    rect_.Set(x, y, w, h);
    SizeBuffers(view_, background_, w, h);
}

void CSingleTrackBar::SetValue(double v)
{
    if (v < lowerLimit_)
        v = lowerLimit_;
    value_ = v;
    // The position depends on the current width and map points, and SetRect does not recompute it,
    // so the bar is set up before its value.
    position_ = mapper_.ValueToPos(v, rect_.width);
}

void CSingleTrackBar::Draw()
{
    view_.Blt(0, 0, background_);
    // A position far beyond the bar shows a full bar.
    DrawTrackFill(view_, static_cast<int>(std::clamp(position_, -1.0, double(view_.Width()) + 1)));
    DrawRect(view_, 0, 0, view_.Width(), view_.Height(), kBorder, 255);
}

void CSingleTrackBar::DrawTo(CImage32& image)
{
    Draw();
    image.Blt(rect_.x, rect_.y, view_);
}

void CSingleTrackBar::MouseDown(int x, int y)
{
    if (!Inside(rect_, x, y))
        return;
    dragging_ = 1;
    MouseMove(x, y);
}

void CSingleTrackBar::MouseMove(int x, int /*y*/)
{
    if (!dragging_)
        return;
    // Left of the bar the position stops at 0; to the right it runs on and only the drawing caps
    // it.
    position_ = std::max(0.0, double(x) - rect_.x);
    value_ = mapper_.PosToValue(position_, rect_.width);
    Draw();
}

// --- Step bar -----------------------------------------------------------------

CStepTrackBar::CStepTrackBar() { view_.Resize(rect_.width, rect_.height); }

void CStepTrackBar::SetRect(int x, int y, int w, int h)
{
    rect_.Set(x, y, w, h);
    view_.Resize(w, h);
}

void CStepTrackBar::SetRange(int minimum, int maximum, int value)
{
    minimum_ = minimum;
    maximum_ = maximum;
    // Comes after the limits because SetValue clamps to them.
    SetValue(value);
}

void CStepTrackBar::SetValue(int v)
{
    value_ = v;
    Clamp(value_, minimum_, maximum_);
}

int CStepTrackBar::StepCount() const
{
    // Both ends count, so 1 to 5 makes 5 steps. At least 1 is returned because CellWidth divides
    // by it, and the clamp keeps the double within int before the cast.
    return std::max(1, static_cast<int>(std::clamp(maximum_ - minimum_ + 1, -1.0, 1e9)));
}

// Whole pixels only: width 100 with 7 steps gives cells of 14 and leaves 2 pixels over at the
// right.
int CStepTrackBar::CellWidth() const { return rect_.width / StepCount(); }

void CStepTrackBar::Draw()
{
    if (!enabled_) {
        view_.Fill(kDisabledFill);
        return;
    }
    view_.Fill(0xFF808080);
    const int cell = CellWidth();
    const uint32_t on = MixColour(UIColorLight(), UIColorSelected(), 128);
    const int h = view_.Height();
    for (int b = static_cast<int>(minimum_); b <= maximum_; ++b) {
        // With width 100 and range 1 to 5 a cell is 20 wide; step 3 starts at 41 and is painted 18
        // wide, so 2 grey pixels part it from step 4.
        const int x = static_cast<int>(cell * (b - minimum_)) + 1;
        if (x > view_.Width())
            break;
        view_.BlendRect(x, 1, cell - 2, h - 2, b <= value_ ? on : 0xFFFFFFFF, 255);
    }
}

void CStepTrackBar::Paint(CImageViewWin32& window)
{
    Draw();
    window.Blt(rect_.x, rect_.y, view_);
}

void CStepTrackBar::MouseDown(int x, int y)
{
    if (!enabled_ || !Inside(rect_, x, y))
        return;
    dragging_ = 1;
    MouseMove(x);
}

void CStepTrackBar::MouseMove(int x)
{
    if (!enabled_ || !dragging_)
        return;
    dragPosition_ = std::min(double(x) - rect_.x, double(rect_.width));
    // A bar narrower than its steps counts every pixel as a cell.
    const int cell = std::max(1, CellWidth());
    // In that same bar offset 45 gives 45 / 20 + 1 = 3.25, so step 3; offset 100 gives 6, which
    // SetValue brings back to 5. The clamp comes first because casting a double outside int is
    // undefined.
    const double v = std::clamp(dragPosition_ / cell + minimum_, -2147483648.0, 2147483647.0);
    SetValue(static_cast<int>(v));
    Draw();
}

} // namespace reru
