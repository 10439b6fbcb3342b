#pragma once

#include <cstdint>
#include <string>

#include "brush/BrushKinds.h"
#include "brush/BrushProperty.h"
#include "brush/PaintColor.h"

namespace reru {

class CStrokeMaterial;
class CStrokeMaterialMulti;

// One brush as the user defines it: kind, name, size, opacity, pressure response, the kind's
// option slots and, for script and image kinds, the file it draws with. Copies share the tip
// set and leave their own carried paint alone.
class CBrushInfo {
public:
    int32_t type = 19;                          // kind (TBrushKind); a new brush is a pen
    CStrokeMaterialMulti* materials = nullptr;  // tips of the image kinds; not owned
    std::wstring name = L"NONAME";
    int32_t group = -1;                         // brush palette group, -1 none
    double size = 10.0;                         // diameter drawn with, pixels
    double savedSize = 10.0;                    // diameter as stored in files
    double alpha = 1.0;                         // opacity 0 .. 1
    double minR = 0.0;                          // width at no pressure, fraction of the size
    bool pressWidth = true;
    bool pressTrans = false;
    double control = 1.0;                       // exponent of the pressure curve
    bool softEdge = false;
    bool iriNuki = false;                       // taper the stroke's ends at pen-up
    int32_t correction = -1;                    // own stabiliser window; -1 the global setting
    int32_t offsetX = 0;                        // copy-stamp source offset
    int32_t offsetY = 0;
    int32_t lineWidth = 1;                      // dot-pen segment width
    TPaintColor paint;                          // carried during a stroke; never copied
    CBrushProperty property;
    double scatterCarry = 0.0;                  // particle remainder carried between dabs
    std::wstring scriptFile;
    bool useBase = false;                       // the script wants the base point
    std::wstring imageFile;

    CBrushInfo();
    CBrushInfo(const CBrushInfo& other);
    CBrushInfo& operator=(const CBrushInfo& other);

    int32_t Type() const { return type; }

    // Each setter leaves a brush of its own kind untouched (options keep their values);
    // otherwise it switches the kind and installs the kind's option slots.
    void SetPen() { ApplyKind(BrushPen); }
    void SetAir() { ApplyKind(BrushAir); }
    void SetWatercolour() { ApplyKind(BrushWatercolour); }
    void SetEraser() { ApplyKind(BrushEraser); }
    void SetEdge() { ApplyKind(BrushEdge); }
    void SetEdge2() { ApplyKind(BrushEdge2); }
    void SetBlur() { ApplyKind(BrushBlur); }
    void SetFinger() { ApplyKind(BrushFinger); }
    void SetMix() { ApplyKind(BrushMix); }
    // The slots come from the script, which the caller queries afterwards.
    void SetScript() { ApplyKind(BrushScript); }
    void SetBitmap() { ApplyKind(BrushBitmap); }
    void SetBitmapWatercolour() { ApplyKind(BrushBitmapWatercolour); }
    void SetScatter() { ApplyKind(BrushScatter); }
    void SetScatterWatercolour() { ApplyKind(BrushScatterWatercolour); }
    void SetPattern() { ApplyKind(BrushPattern); }
    void SetRoller() { ApplyKind(BrushRoller); }
    // The setter of a stored kind (0 .. 15); other values change nothing.
    void SetKind(int kind);

    // Size (live and stored) and pressure response as given, unclamped.
    void SetBasic(double newSize, bool newPressWidth, bool newPressTrans, double newMinR);
    // Live size kept within kMinSize .. kMaxSize.
    void SetSize(double newSize);
    void ClampSizes();
    void SetMinR(double r);

    // Width at a pressure: the size itself without pressure to width, else from minR x size at
    // no pressure to the size at full pressure.
    double WidthAt(double atSize, double pressure) const;
    double CurrentWidth(double pressure) const { return WidthAt(size, pressure); }
    // 0 below no pressure, else pressure ^ control.
    double PressureCurve(double p) const;

    bool AllowsSoftEdge() const;
    bool AllowsIriNuki() const;
    bool IsImageKind() const;
    // Kinds that pick up the canvas colour under the first dab.
    bool IsWatercolourKind() const;
    bool IsEdgeKind() const;
    bool IsBlur() const;
    // Kinds whose radius the walker enlarges for their soft falloff.
    bool UsesSoftScale() const;
    // Kinds that build up as they go, so the stroke is not redrawn whole at pen-up.
    bool IsAccumulating() const;
    bool CanDither() const;
    bool IsOpaque() const;

    // Tip access; none (0 tips) without a tip set.
    int MaterialCount() const;
    CStrokeMaterial* FirstMaterial() const;
    CStrokeMaterial* MaterialAt(int i, double& scale) const;
    CStrokeMaterial* RandomMaterial(double& scale) const;
    CStrokeMaterial* NextMaterial(double& scale) const;

    // The lowest minimum-width ratio the panels offer.
    static constexpr double MinWidthLimit() { return 0.0; }

    static constexpr double kMinSize = 0.1;
    static constexpr double kMaxSize = 2000.0;

private:
    void ApplyKind(int kind);
    void CopyFrom(const CBrushInfo& other);
};

} // namespace reru
