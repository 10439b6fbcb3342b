#pragma once
// The brush control panel's whole client area: a size preview, three bars (size, minimum width,
// opacity) and one row per option slot of the brush the current tool draws with (slider, stepper
// or check box). Edits go straight into that brush, the one attached to the tool state's stroke,
// and take effect for the next stroke.

#include <cstdint>
#include <string>

#include "imaging/TrackBars.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"

namespace reru {

class CBrushInfo;
class CMangaControl;

class CMangaBrushControlView {
public:
    static constexpr int kPreviewSide = 64;
    static constexpr int kBarLeft = 83;
    static constexpr int kBarWidth = 120;
    static constexpr int kBarHeight = 15;
    static constexpr int kRowHeight = 16;
    static constexpr int kSliderWidth = 100;
    static constexpr uint32_t kPanelColour = 0xFF808080;

    // Slot kinds: a slider (1 pixel per unit), a check box, a stepper (a box per unit).
    enum TOptionKind { OptionSlider = 0, OptionCheck = 1, OptionStepper = 2 };

    CMangaBrushControlView();

    void Setup(const CImage32* sizeIcon, const CImage32* rateIcon, const CImage32* opacityIcon,
               const CImage32* unchecked, const CImage32* checked, CMangaControl* control);
    void Resize(int width, int height);
    // Draws the panel picture; the zoom is the active document view's, for the size preview.
    void Draw(double zoom);

    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

    // The brush shown: the one attached to the tool state's stroke; null without one.
    CBrushInfo* Brush() const;
    int OptionKind(int slot) const;
    NRECT OptionRect(int slot) const;
    NRECT CheckRect(int slot) const;
    // The slot is usable: it depends on no switch, or its switch is on.
    bool DependencyMet(int slot) const;
    // The slot is greyed because it needs several tips and the brush has at most one.
    bool LacksTips(int slot) const;
    bool IsPressed() const { return pressed_; }
    bool InPreview(int x, int y) const { return x >= 0 && y >= 0 && x < kPreviewSide && y < kPreviewSide; }

    CSingleTrackBar& SizeBar() { return sizeBar_; }
    CMultiTrackBar& MinBar() { return minBar_; }
    CMultiTrackBar& AlphaBar() { return alphaBar_; }
    CImageViewWin32& Panel() { return panel_; }
    CImageViewWin32& Preview() { return preview_; }
    int HoverX() const { return hoverX_; }
    int HoverY() const { return hoverY_; }

    // The option names shown in English (1) and Chinese (2) for the fixed kinds; a script brush
    // keeps its script's names, and Japanese keeps the kinds' own.
    static void WriteOptionCaptions(CBrushInfo& brush, int language);

private:
    void DrawPreview(const CBrushInfo& brush, double zoom);
    void DrawOption(const CBrushInfo& brush, int slot);

    CImageViewWin32 panel_{1, 1};
    CImageViewWin32 preview_{kPreviewSide, kPreviewSide};
    CSingleTrackBar sizeBar_;
    CMultiTrackBar minBar_;
    CMultiTrackBar alphaBar_;
    const CImage32* sizeIcon_ = nullptr;
    const CImage32* rateIcon_ = nullptr;
    const CImage32* opacityIcon_ = nullptr;
    const CImage32* unchecked_ = nullptr;
    const CImage32* checked_ = nullptr;
    CMangaControl* control_ = nullptr;
    bool pressed_ = false;
    int hoverX_ = -1;
    int hoverY_ = -1;
    int activeSlot_ = -1;
    bool optionDrag_ = false;
};

} // namespace reru
