/*
 * Keeps a width and a height as exact pixel sizes and treats the edit boxes as rounded views of
 * them. Typed text goes through ParseEditNumber and ToPixels into the size; a size goes through
 * FormatValue or UnitText back into the box. Percentages are measured against a base that only
 * SetAxis moves. Whatever shows or reads a box also notes its text, which is how TakeChangedEdits
 * tells a typed change from a rounded display.
 */
#include "forms/helpers/UnitSizeEdit.h"

#include <algorithm>
#include <cmath>

#include "foundation/NumberText.h"
#include "foundation/TextConvert.h"
#include "foundation/TypedNumber.h"
#include "image/Units.h"
#include "forms/StdCtrls.h"

bool ParseEditNumber(const std::wstring& text, double& value)
{
    // A desktop that writes a decimal comma has its users type one; it is taken as the point
    // (the full-width one of an input method too).
    std::wstring normal = text;
    for (wchar_t& c : normal)
        if (c == L',' || c == L'\uFF0C')
            c = L'.';
    return reru::ReadTypedReal(normal, value);
}

void CUnitSizeEdit::Attach(TEdit* widthEdit, TComboBox* widthUnit, TEdit* heightEdit, TComboBox* heightUnit)
{
    controls_[kWidth] = {widthEdit, widthUnit};
    controls_[kHeight] = {heightEdit, heightUnit};
    // The first entry is the pixel unit, which agrees with the initial value of unit_.
    for (const Controls& c : controls_)
        if (c.list)
            c.list->SetItemIndex(0);
}

void CUnitSizeEdit::Set(int widthUnit, int heightUnit, double width, double height, int dpi)
{
    SetX(widthUnit, width, dpi);
    SetY(heightUnit, height, dpi);
}

void CUnitSizeEdit::SetAxis(int axis, int unit, double value, int dpi)
{
    Controls& c = controls_[axis];
    if (!c.list || !c.edit)
        return;
    unit_[axis] = unit;
    c.list->SetItemIndex(unit);
    // The value is converted with the old base before the new size becomes the base. With a base
    // of 512, setting 50 percent gives 256 pixels, and the box then shows 100 percent of the new
    // base.
    size_[axis] = ToPixels(value, dpi, unit, axis);
    base_[axis] = size_[axis];
    c.edit->SetText(FormatValue(size_[axis], dpi, unit, axis));
    // The text is read back from the control, so the later comparison is between two texts that
    // the control itself gave.
    seen_[axis] = c.edit->Text();
}

void CUnitSizeEdit::SetUnit(int axis, int unit, int dpi)
{
    Controls& c = controls_[axis];
    unit_[axis] = unit;
    if (c.list)
        c.list->SetItemIndex(unit);
    if (c.edit) {
        c.edit->SetText(UnitText(size_[axis], dpi, unit, axis));
        seen_[axis] = c.edit->Text();
    }
}

// The base stays as it is, so a box in percent shows the new size relative to the one last given
// to SetAxis.
void CUnitSizeEdit::SetPixels(int axis, double pixels, int dpi)
{
    size_[axis] = pixels;
    if (TEdit* edit = controls_[axis].edit) {
        edit->SetText(FormatValue(pixels, dpi, unit_[axis], axis));
        seen_[axis] = edit->Text();
    }
}

void CUnitSizeEdit::Refresh(int dpi)
{
    SetPixelsX(size_[kWidth], dpi);
    SetPixelsY(size_[kHeight], dpi);
}

void CUnitSizeEdit::UnitChanged(int axis, int dpi)
{
    Controls& c = controls_[axis];
    if (!c.list || !c.edit)
        return;
    const int selected = c.list->ItemIndex();
    // Choosing the same unit again must not rewrite the box, which would replace the typed text
    // with a rounded one.
    if (selected == unit_[axis])
        return;
    // The new text comes from the exact size and not from the old text, so switching units back
    // and forth adds up no rounding.
    c.edit->SetText(UnitText(size_[axis], dpi, selected, axis));
    seen_[axis] = c.edit->Text();
    unit_[axis] = selected;
}

bool CUnitSizeEdit::ParseEdit(int axis, double& value) const
{
    const TEdit* edit = controls_[axis].edit;
    return edit && ParseEditNumber(edit->Text(), value);
}

void CUnitSizeEdit::EditChanged(int axis, int dpi)
{
    double value = 0;
    // Text that is no number, such as a box emptied while typing, leaves the last size in place.
    if (ParseEdit(axis, value))
        size_[axis] = ToPixels(value, dpi, unit_[axis], axis);
    if (const TEdit* edit = controls_[axis].edit)
        seen_[axis] = edit->Text();
}

void CUnitSizeEdit::TakeChangedEdits(int dpi)
{
    for (int axis = kWidth; axis <= kHeight; ++axis)
        if (const TEdit* edit = controls_[axis].edit; edit && edit->Text() != seen_[axis])
            EditChanged(axis, dpi);
}

void CUnitSizeEdit::ResolutionChanged(int dpi)
{
    for (int axis = kWidth; axis <= kHeight; ++axis) {
        double value = 0;
        // A length in cm or inches stays and its pixel count follows the resolution: 2 inches go
        // from 600 pixels at 300 dpi to 1200 at 600. Sizes in pixels or percent do not depend on
        // the resolution and are kept.
        if ((unit_[axis] == kCm || unit_[axis] == kInch) && ParseEdit(axis, value))
            size_[axis] = ToPixels(value, dpi, unit_[axis], axis);
    }
    Refresh(dpi);
}

double CUnitSizeEdit::ToPixels(double value, int dpi, int unit, int axis) const
{
    switch (unit) {
    case kCm: return reru::CmToPixel(value, dpi);
    case kInch: return reru::InchToPixel(value, dpi);
    case kPercent: return value * 0.01 * base_[axis];
    default: return value;
    }
}

std::wstring CUnitSizeEdit::FormatValue(double pixels, int dpi, int unit, int axis) const
{
    double v = 0;
    switch (unit) {
    // The clamp comes before the cast because converting a double outside the int32 range is
    // undefined.
    case kPixel: return reru::IntToWStr(static_cast<int32_t>(std::clamp(std::round(pixels), -2147483648.0, 2147483647.0)));
    case kCm: v = reru::PixelToCm(pixels, dpi); break;
    case kInch: v = reru::PixelToInch(pixels, dpi); break;
    // A zero base has no percentages; it shows 0 rather than dividing by it.
    case kPercent: v = base_[axis] != 0 ? pixels / base_[axis] * 100 : 0; break;
    default: return std::wstring();
    }
    return reru::RealToWStrPrec(v, 2);
}

std::wstring CUnitSizeEdit::UnitText(double pixels, int dpi, int unit, int axis) const
{
    // A size of 99.7 pixels reads 99 here, where FormatValue would round it to 100.
    if (unit == kPixel)
        return reru::IntToWStr(static_cast<int32_t>(std::clamp(std::trunc(pixels), -2147483648.0, 2147483647.0)));
    return FormatValue(pixels, dpi, unit, axis);
}
