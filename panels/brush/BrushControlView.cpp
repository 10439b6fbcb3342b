/*
 * Paints the whole panel into one picture and turns mouse positions on that picture into changes
 * of the brush. The brush is looked up through the control on each call and never stored, so
 * switching the stroke's brush needs no notice here, though the bars keep their own values and
 * must be set from outside. A press goes to the three bars and then to the option rows, and ends
 * in MouseMove, which does the writing for both clicks and drags. Nothing is repainted by the
 * mouse methods: the owner calls Draw afterwards. Setup comes first, since without a control there
 * is no brush to show or edit.
 */
#include "panels/brush/BrushControlView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "brush/BrushInfo.h"
#include "foundation/MessageTable.h"
#include "imaging/ControlDrawing.h"
#include "image/AACircle.h"
#include "image/CircleInfo.h"
#include "image/DrawMode.h"
#include "input/state/MangaControl.h"
#include "objects/text/TextRender.h"

namespace reru {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kLabelColour = 0xFFF0F0F0u;
constexpr uint32_t kGreyText = 0xFFB0B0B0u;
constexpr uint32_t kSelected = 0xFF80C4F7u;
constexpr uint32_t kLight = 0xFFC8E3F3u;
constexpr uint32_t kOutline = 0xFF606060u;
constexpr int kLabelWidth = 80;
constexpr int kLabelHeight = 14;
constexpr int kTextHeight = 12;
// Where a name starts within its label, and the least height a name too long for it is drawn at.
constexpr int kNameLeft = 3;
constexpr int kLeastNameHeight = 9;

// Names stand in slot order. Entries left out of an initialiser are null, which marks the end of a
// shorter list; kind 12 fills all nine and has no such end mark.
struct TCaptions {
    int kind;
    const wchar_t* en[9];
    const wchar_t* zh[9];
};

// Names of the fixed kinds' slots in English and Chinese; kinds 0, 1, 3, 7 and 8 have none and a
// script brush names its own.
const TCaptions kCaptions[] = {
    {2, {L"Mixing Colors", L"Load Color"}, {L"混合难易度", L"补色"}},
    {4, {L"Edge (%)"}, {L"中空宽度 (%)"}},
    {5, {L"Edge (px)"}, {L"中空宽度 (px)"}},
    {6, {L"Blur Intensity"}, {L"模糊强度"}},
    {10,
     {L"Brush Spacing", L"Rotate Along", L"Rotate Angle", L"Rotate Random", L"Fore Color", L"Color Jitter",
      L"Hue Jitter"},
     {L"绘图间隔", L"向前旋转", L"旋转角度", L"随机旋转", L"应用前景色", L"色彩抖动", L"色相抖动"}},
    {11,
     {L"Brush Spacing", L"Rotate Along", L"Rotate Angle", L"Rotate Random", L"Mixing Colors", L"Load Color"},
     {L"绘图间隔", L"向前旋转", L"旋转角度", L"随机旋转", L"混合难易度", L"补色"}},
    {12,
     {L"Strength", L"Particle Size", L"Particle Rand", L"Rotate Along", L"Rotate Angle", L"Rotate Random",
      L"Fore Color", L"Color Jitter", L"Hue Jitter"},
     {L"散布强度", L"粒子尺寸", L"粒子随机", L"向前旋转", L"旋转角度", L"随机旋转", L"应用前景色", L"色彩抖动",
      L"色相抖动"}},
    {13,
     {L"Strength", L"Particle Size", L"Particle Rand", L"Rotate Along", L"Rotate Angle", L"Rotate Random",
      L"Mixing Colors", L"Load Color"},
     {L"散布强度", L"粒子尺寸", L"粒子随机", L"向前旋转", L"旋转角度", L"随机旋转", L"混合难易度", L"补色"}},
    {14, {L"Fore Color"}, {L"应用前景色"}},
    {15,
     {L"Apply Color", L"Hue", L"Hue Jitter", L"Draw Once", L"Repeated", L"Random Order"},
     {L"应用色", L"色相", L"色相抖动", L"Draw Once", L"Repeated", L"Random Order"}},
};

// The option names and values, in the look of the lists beside the panel: smoothed.
void DrawText(CImage32& image, const std::wstring& text, int x, int y, uint32_t colour, int height = kTextHeight)
{
    CTextRender render;
    render.SetListStyle();
    render.SetHeight(height);
    render.SetColor(colour);
    NRECT out;
    render.DrawString(CTextDC(image), text.c_str(), x, y, out, true);
}

int TextWidth(CImage32& image, const std::wstring& text, int height)
{
    // Set up exactly as in DrawText, so that the measured width is the one later drawn; the final
    // false is where the two calls differ in purpose.
    CTextRender render;
    render.SetListStyle();
    render.SetHeight(height);
    NRECT out;
    render.DrawString(CTextDC(image), text.c_str(), 0, 0, out, false);
    return out.width;
}

// An option's name in its label. In the fonts that stand in for the interface's own some names
// are wider than the label: one that would run up to the label's edge ("Rotate Random" lost the
// foot of its "m" and read "Randon") is drawn a pixel smaller at a time until it fits with a pixel
// to spare (a smoothed glyph may fill its advance), centred on the same line.
void DrawName(CImage32& label, const std::wstring& name, uint32_t colour)
{
    int height = kTextHeight;
    // The limit is 80 - 3 = 77: a name 77 pixels wide is made smaller, one of 76 stays. At height
    // 9 the loop stops whether or not the name fits, and the label's edge cuts off the rest.
    while (height > kLeastNameHeight && TextWidth(label, name, height) >= kLabelWidth - kNameLeft)
        --height;
    // The line moves down as the text shrinks: height 12 is drawn at y = 1, 11 and 10 at y = 2,
    // and 9 at y = 3.
    DrawText(label, name, kNameLeft, 1 + (kTextHeight - height + 1) / 2, colour, height);
}

// A disc of the preview, or the whole preview when it is larger than the preview.
void PreviewDisc(CImage32& preview, double radius, uint32_t colour, uint8_t opacity)
{
    // From the centre at (32, 32) the farthest corner is about 45 pixels away, so a radius above
    // 64 covers everything and a plain fill replaces the circle.
    if (radius > CMangaBrushControlView::kPreviewSide) {
        preview.BlendFill(colour, opacity);
        return;
    }
    TCircleInfo32 disc;
    disc.colour = colour;
    disc.opacity = opacity;
    FillCircle32(preview, 32, 32, radius, disc);
}

// The right and bottom edges are outside: a rectangle at x = 83 with width 100 takes 83 to 182.
bool Inside(const NRECT& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height; }

} // namespace

CMangaBrushControlView::CMangaBrushControlView() = default;

CBrushInfo* CMangaBrushControlView::Brush() const { return control_ ? control_->GetStroke().GetBrushInfo() : nullptr; }

void CMangaBrushControlView::Setup(const CImage32* sizeIcon, const CImage32* rateIcon, const CImage32* opacityIcon,
                                   const CImage32* unchecked, const CImage32* checked, CMangaControl* control)
{
    // The pictures and the control are kept as pointers, so they have to outlive their use by this
    // view. The pictures may be null, in which case Draw leaves them out.
    sizeIcon_ = sizeIcon;
    rateIcon_ = rateIcon;
    opacityIcon_ = opacityIcon;
    unchecked_ = unchecked;
    checked_ = checked;
    control_ = control;
    const CBrushInfo* brush = Brush();
    sizeBar_.SetRect(kBarLeft, 4, kBarWidth, kBarHeight);
    // The bar covers 0 .. 100 over its width; dragging past its end reaches 500 and 2000.
    sizeBar_.AddMapPoint(0.0, 0.0);
    // Half of the bar's width goes to sizes up to 25 and only the last quarter to those from 50 to
    // 100, which gives small sizes more of the travel.
    sizeBar_.AddMapPoint(0.5, 25.0);
    sizeBar_.AddMapPoint(0.75, 50.0);
    sizeBar_.AddMapPoint(1.0, 100.0);
    sizeBar_.AddMapPoint(1.5, 500.0);
    sizeBar_.AddMapPoint(2.0, 2000.0);
    sizeBar_.SetLowerLimit(CBrushInfo::kMinSize);
    sizeBar_.SetValue(brush ? brush->size : 10.0);
    minBar_.SetRect(kBarLeft, 24, kBarWidth, kBarHeight);
    minBar_.SetRange(0.0, 1.0, 1.0);
    minBar_.AddValue(brush ? brush->minR : 0.0);
    alphaBar_.SetRect(kBarLeft, 44, kBarWidth, kBarHeight);
    alphaBar_.SetRange(0.0, 1.0, 1.0);
    alphaBar_.AddValue(brush ? brush->alpha : 1.0);
}

// A window squeezed to nothing can ask for zero or less; the picture keeps at least one pixel each
// way.
void CMangaBrushControlView::Resize(int width, int height) { panel_.Resize(std::max(1, width), std::max(1, height)); }

// The kind follows from the slot's range alone. 0 to 1 is a check box, 0 to 10 a stepper and 0 to
// 11 a slider; 1 to 2 is a stepper too, as the check box needs exactly 0 and 1. An invalid slot or
// a missing brush counts as a slider.
int CMangaBrushControlView::OptionKind(int slot) const
{
    const CBrushInfo* brush = Brush();
    if (!brush || slot < 0 || slot >= CBrushProperty::kSlots)
        return OptionSlider;
    const int32_t min = brush->property.mins[slot];
    const int32_t max = brush->property.maxs[slot];
    if (min == 0 && max == 1)
        return OptionCheck;
    // Subtracted in 64 bits, since the distance between two 32-bit limits can overflow an int.
    return static_cast<int64_t>(max) - min > 10 ? OptionSlider : OptionStepper;
}

NRECT CMangaBrushControlView::OptionRect(int slot) const
{
    // Rows start right under the preview: slot 0 takes y = 65 to 78 and slot 2 starts at 64 + 32 +
    // 1 = 97.
    return NRECT(kBarLeft, kPreviewSide + kRowHeight * slot + 1, kSliderWidth, 14);
}

NRECT CMangaBrushControlView::CheckRect(int slot) const
{
    return NRECT(kBarLeft, kPreviewSide + kRowHeight * slot + 1, 22, 15);
}

bool CMangaBrushControlView::DependencyMet(int slot) const
{
    const CBrushInfo* brush = Brush();
    if (!brush || slot < 0 || slot >= CBrushProperty::kSlots)
        return false;
    // -1 means no dependency. Any other index outside the slots counts as unmet. Only the named
    // switch is looked at, not what that switch itself depends on.
    const int dep = brush->property.dependsOn[slot];
    if (dep == -1)
        return true;
    return dep >= 0 && dep < CBrushProperty::kSlots && brush->property.values[dep] == 1;
}

bool CMangaBrushControlView::LacksTips(int slot) const
{
    // This affects the look alone: MouseDown asks DependencyMet but not this, so a greyed slot can
    // still be changed.
    const CBrushInfo* brush = Brush();
    return brush && slot >= 0 && slot < CBrushProperty::kSlots && brush->property.multiTip[slot] &&
           brush->MaterialCount() <= 1;
}

void CMangaBrushControlView::WriteOptionCaptions(CBrushInfo& brush, int language)
{
    // For other languages the names already in the brush stay as they are.
    if (language != 1 && language != 2)
        return;
    for (const TCaptions& c : kCaptions) {
        if (c.kind != brush.Type())
            continue;
        const wchar_t* const* names = language == 1 ? c.en : c.zh;
        // Bounded three ways: by the table's nine entries, by the brush's slot count and by the
        // first null name.
        for (int i = 0; i < 9 && i < brush.property.count && names[i] != nullptr; ++i)
            brush.property.names[i] = names[i];
    }
}

// --- Drawing ------------------------------------------------------------------------------------

void CMangaBrushControlView::DrawPreview(const CBrushInfo& brush, double zoom)
{
    // The radius in screen pixels: size 20 at zoom 2 gives 20. minR is a fraction of it, so minR
    // 0.25 puts the black inner disc at radius 5.
    const double r = brush.size * zoom * 0.5;
    // Truncated, not rounded: 0.5 gives 127. The clamp keeps the value within a byte before the
    // cast.
    const uint8_t opacity = static_cast<uint8_t>(std::clamp(std::trunc(brush.alpha * 255), 0.0, 255.0));
    PreviewDisc(preview_, r, kGrey, opacity);
    PreviewDisc(preview_, r * brush.minR, kBlack, opacity);
    // The star marks a size that differs from the saved one.
    if (brush.size != brush.savedSize) {
        CTextRender render;
        render.SetHeight(kTextHeight);
        render.SetColor(0xFF404040u);
        NRECT out;
        render.DrawString(CTextDC(preview_), L"*", 3, 2, out, true);
    }
    DrawRect(preview_, 0, 0, kPreviewSide, kPreviewSide, kBlack, 128);
    if (InPreview(hoverX_, hoverY_)) {
        DrawRect(preview_, 0, 0, kPreviewSide, kPreviewSide, 0xFFFF0000u, 96);
        DrawRect(preview_, 1, 1, kPreviewSide - 2, kPreviewSide - 2, 0xFFFF0000u, 96);
    }
}

void CMangaBrushControlView::DrawOption(const CBrushInfo& brush, int slot)
{
    const CBrushProperty& p = brush.property;
    const int y = kPreviewSide + kRowHeight * slot;
    const bool met = DependencyMet(slot);
    const bool lacksTips = LacksTips(slot);

    // The name is drawn into a picture of its own so that an overlong one is cut at the label's
    // edge and cannot run into the control beside it.
    CImage32 label(kLabelWidth, kLabelHeight);
    label.Fill(kLabelColour);
    DrawName(label, p.names[slot], !met || lacksTips ? kGreyText : kBlack);
    panel_.Blt(1, y + 1, label);
    if (!met)
        return;

    const int32_t value = p.values[slot];
    switch (OptionKind(slot)) {
    case OptionSlider: {
        CImage32 track(kSliderWidth, 14);
        track.Fill(kWhite);
        // One unit is one pixel, so values past 100 fill the track. The clamp to -1 and 101 bounds
        // the fill, while the number at the row's end still shows the real value.
        DrawTrackFill(track, std::clamp(value, -1, kSliderWidth + 1));
        panel_.Blt(kBarLeft, y + 1, track);
        DrawRect(panel_, kBarLeft - 1, y, kSliderWidth + 2, kRowHeight, kOutline, 255);
        break;
    }
    case OptionStepper: {
        const uint32_t on = MixColour(kLight, kSelected, 128);
        // There is a box for each step above the minimum: with limits 1 to 5 and value 3, four
        // boxes are drawn and two are lit.
        const int64_t steps = static_cast<int64_t>(p.maxs[slot]) - p.mins[slot];
        for (int64_t k = 0; k < steps && k < 10; ++k)
            panel_.FillRect(kBarLeft + 10 * static_cast<int>(k), y + 1, 8, 13, k < value - p.mins[slot] ? on : kWhite);
        break;
    }
    case OptionCheck:
        if (unchecked_)
            panel_.Blt(kBarLeft, y + 1, *unchecked_);
        // The tick is laid over the empty box drawn before it, and fainter when the brush has too
        // few tips.
        if (value == 1 && checked_) {
            TDrawMode mode;
            mode.mode = 6;
            mode.opacity = lacksTips ? 64 : 255;
            panel_.BltEx(mode, kBarLeft, y + 1, *checked_);
        }
        // Returns where the other kinds break, as a check box shows no number.
        return;
    }
    // The offset changes the number shown, never the stored value: 0 with offset 1 reads 1. The
    // sum is made in 64 bits so that it cannot overflow.
    DrawText(panel_, std::to_wstring(static_cast<int64_t>(value) + p.displayOffsets[slot]), 187, y + 3, kWhite);
}

void CMangaBrushControlView::Draw(double zoom)
{
    panel_.Fill(kPanelColour);
    preview_.Fill(kWhite);
    CBrushInfo* brush = Brush();
    if (brush) {
        // The names have to be in the brush before DrawOption reads them below, which is why the
        // brush is not const here.
        WriteOptionCaptions(*brush, GetLanguage());
        DrawPreview(*brush, zoom);
    }
    // Copied after DrawPreview is done; anything drawn into the preview later would be missing
    // from the panel.
    panel_.Blt(0, 0, preview_);
    if (sizeIcon_)
        panel_.Blt(66, 4, *sizeIcon_);
    if (rateIcon_)
        panel_.Blt(66, 24, *rateIcon_);
    if (opacityIcon_)
        panel_.Blt(66, 44, *opacityIcon_);
    sizeBar_.DrawTo(panel_);
    minBar_.DrawTo(panel_);
    alphaBar_.DrawTo(panel_);
    if (brush) {
        for (int i = 0; i < std::min<int>(brush->property.count, CBrushProperty::kSlots); ++i)
            DrawOption(*brush, i);
    }
}

// --- Mouse --------------------------------------------------------------------------------------

void CMangaBrushControlView::MouseDown(int x, int y)
{
    pressed_ = true;
    CBrushInfo* brush = Brush();
    sizeBar_.MouseDown(x, y);
    minBar_.MouseDown(x, y);
    alphaBar_.MouseDown(x, y);
    if (brush) {
        if (sizeBar_.IsDragging())
            brush->SetSize(sizeBar_.GetValue());
        if (minBar_.IsDragging())
            brush->minR = minBar_.GetValue(0);
        if (alphaBar_.IsDragging())
            brush->alpha = alphaBar_.GetValue(0);
        for (int i = 0; i < std::min<int>(brush->property.count, CBrushProperty::kSlots); ++i) {
            // A check box flips on the press itself and starts no drag, so moving on with the
            // button down does not flip it again.
            if (OptionKind(i) == OptionCheck) {
                if (Inside(CheckRect(i), x, y) && DependencyMet(i))
                    brush->property.values[i] = brush->property.values[i] == 1 ? 0 : 1;
            } else if (Inside(OptionRect(i), x, y) && DependencyMet(i)) {
                // The slot is remembered so that the drag goes on when the pointer leaves the row.
                activeSlot_ = i;
                optionDrag_ = true;
            }
        }
    }
    // Applies the press position at once: a click on a slider row at x = 123 sets 40 without any
    // movement.
    MouseMove(x, y);
}

void CMangaBrushControlView::MouseMove(int x, int y)
{
    sizeBar_.MouseMove(x, y);
    minBar_.MouseMove(x, y);
    alphaBar_.MouseMove(x, y);
    // Stored before the brush is checked, so the hover position is right even when no brush is
    // attached.
    hoverX_ = x;
    hoverY_ = y;
    CBrushInfo* brush = Brush();
    if (!brush)
        return;
    if (sizeBar_.IsDragging())
        brush->SetSize(sizeBar_.GetValue());
    if (minBar_.IsDragging())
        brush->minR = minBar_.GetValue(0);
    if (alphaBar_.IsDragging())
        brush->alpha = alphaBar_.GetValue(0);
    if (optionDrag_ && activeSlot_ >= 0 && activeSlot_ < CBrushProperty::kSlots) {
        // Negative left of the bar and unlimited to the right, hence ClampValues after the
        // assignment.
        const int dx = x - kBarLeft;
        CBrushProperty& p = brush->property;
        // A slider takes the pixel distance as its value; a stepper counts one per 10 pixels from
        // its minimum. With minimum 1 and dx = 25, 2.5 + 1 is truncated to 3.
        if (OptionKind(activeSlot_) == OptionSlider)
            p.values[activeSlot_] = dx;
        else
            p.values[activeSlot_] = static_cast<int32_t>(std::trunc(dx * 0.1 + p.mins[activeSlot_]));
        p.ClampValues();
    }
}

void CMangaBrushControlView::MouseUp(int, int)
{
    sizeBar_.MouseUp();
    minBar_.MouseUp();
    alphaBar_.MouseUp();
    // activeSlot_ keeps its old slot, which has no effect once optionDrag_ is false.
    pressed_ = false;
    optionDrag_ = false;
}

} // namespace reru
