#pragma once
// A width and a height held in pixels, shown in two edit boxes each with a unit list (pixel,
// cm, inch and, where the dialog offers it, percent of the size last set).

#include <cstdint>
#include <string>

class TEdit;
class TComboBox;

class CUnitSizeEdit {
public:
    enum Unit { kPixel = 0, kCm = 1, kInch = 2, kPercent = 3 };
    enum Axis { kWidth = 0, kHeight = 1 };

    void Attach(TEdit* widthEdit, TComboBox* widthUnit, TEdit* heightEdit, TComboBox* heightUnit);

    void Set(int widthUnit, int heightUnit, double width, double height, int dpi);
    void SetX(int unit, double value, int dpi) { SetAxis(kWidth, unit, value, dpi); }
    void SetY(int unit, double value, int dpi) { SetAxis(kHeight, unit, value, dpi); }
    void SetUnitX(int unit, int dpi) { SetUnit(kWidth, unit, dpi); }
    void SetUnitY(int unit, int dpi) { SetUnit(kHeight, unit, dpi); }
    void SetPixelsX(double pixels, int dpi) { SetPixels(kWidth, pixels, dpi); }
    void SetPixelsY(double pixels, int dpi) { SetPixels(kHeight, pixels, dpi); }
    void Refresh(int dpi);

    // Handlers of the unit lists' selection, the edits' key release and a resolution edit.
    void UnitXChanged(int dpi) { UnitChanged(kWidth, dpi); }
    void UnitYChanged(int dpi) { UnitChanged(kHeight, dpi); }
    void EditXChanged(int dpi) { EditChanged(kWidth, dpi); }
    void EditYChanged(int dpi) { EditChanged(kHeight, dpi); }
    void ResolutionChanged(int dpi);
    // Reads again each box whose text changed since the size was last shown in it or read from
    // it: text can arrive without a key release (a paste with the mouse, a drop, an input
    // method), and OK must take what the box shows. A box left as shown keeps its exact size.
    void TakeChangedEdits(int dpi);

    double ToPixels(double value, int dpi, int unit, int axis) const;
    std::wstring FormatValue(double pixels, int dpi, int unit, int axis) const;

    double Width() const { return size_[kWidth]; }
    double Height() const { return size_[kHeight]; }
    double Base(int axis) const { return base_[axis]; }
    int UnitOf(int axis) const { return unit_[axis]; }

private:
    struct Controls {
        TEdit* edit = nullptr;
        TComboBox* list = nullptr;
    };
    void SetAxis(int axis, int unit, double value, int dpi);
    void SetUnit(int axis, int unit, int dpi);
    void SetPixels(int axis, double pixels, int dpi);
    void UnitChanged(int axis, int dpi);
    void EditChanged(int axis, int dpi);
    // The pixel unit truncated, as the unit lists show it; other units as FormatValue.
    std::wstring UnitText(double pixels, int dpi, int unit, int axis) const;
    bool ParseEdit(int axis, double& value) const;

    Controls controls_[2];
    double base_[2] = {512.0, 512.0};
    int unit_[2] = {0, 0};
    double size_[2] = {512.0, 512.0};
    // The text each box had when its size was last shown or read.
    std::wstring seen_[2];
};

// Reads a number the way the edit boxes take it (foundation/TypedNumber.h, a comma taken as the
// point); false when the whole text is not one.
bool ParseEditNumber(const std::wstring& text, double& value);
