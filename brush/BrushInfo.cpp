/*
 * Holds one brush's state, switches its kind and answers questions about what that kind can do.
 * Changes of kind run through ApplyKind, which installs the option slots from the kind's spec. The
 * queries then decide by the type number, some of them by ranges, so they rely on the order of the
 * kinds. The tip set is a borrowed pointer, and the accessors at the end pass their calls on to
 * it.
 */
#include "brush/BrushInfo.h"

#include <cmath>
#include <initializer_list>

#include "brush/StrokeMaterial.h"
#include "imaging/ControlDrawing.h"

namespace reru {

CBrushInfo::CBrushInfo()
{
    // type starts outside the kinds so that the pen setter installs the pen.
    SetPen();
}

CBrushInfo::CBrushInfo(const CBrushInfo& other) { CopyFrom(other); }

CBrushInfo& CBrushInfo::operator=(const CBrushInfo& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Copies each member but paint, and shares the tip set by copying its pointer. A member added to
// the class has to be added here too, or copies will lose it.
void CBrushInfo::CopyFrom(const CBrushInfo& other)
{
    type = other.type;
    materials = other.materials;
    name = other.name;
    group = other.group;
    size = other.size;
    savedSize = other.savedSize;
    alpha = other.alpha;
    minR = other.minR;
    pressWidth = other.pressWidth;
    pressTrans = other.pressTrans;
    control = other.control;
    softEdge = other.softEdge;
    iriNuki = other.iriNuki;
    correction = other.correction;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    lineWidth = other.lineWidth;
    property = other.property;
    scatterCarry = other.scatterCarry;
    scriptFile = other.scriptFile;
    useBase = other.useBase;
    imageFile = other.imageFile;
}

void CBrushInfo::ApplyKind(int kind)
{
    if (type == kind)
        return;
    const TBrushKindSpec* spec = FindBrushKind(kind);
    // Checked before type changes, so an unknown kind leaves the brush as it was.
    if (!spec)
        return;
    type = kind;
    property.count = static_cast<int32_t>(spec->slots.size());
    for (size_t i = 0; i < spec->slots.size(); ++i) {
        const TBrushSlotSpec& slot = spec->slots[i];
        const int s = static_cast<int>(i);
        property.SetOption(s, slot.min, slot.max, slot.def);
        property.names[s] = slot.name;
        property.displayOffsets[s] = slot.displayOffset;
        property.dependsOn[s] = slot.dependsOn;
        property.multiTip[s] = slot.multiTip ? 1 : 0;
    }
    // This only ever switches pressTrans on; moving to a kind without the flag leaves it as it is.
    if (spec->setsPressTrans)
        pressTrans = true;
}

void CBrushInfo::SetKind(int kind)
{
    if (FindBrushKind(kind))
        ApplyKind(kind);
}

void CBrushInfo::SetBasic(double newSize, bool newPressWidth, bool newPressTrans, double newMinR)
{
    size = newSize;
    savedSize = newSize;
    pressWidth = newPressWidth;
    pressTrans = newPressTrans;
    minR = newMinR;
}

void CBrushInfo::SetSize(double newSize)
{
    // Clamp changes its argument in place. savedSize is left alone, so files keep the stored
    // diameter.
    Clamp<double>(newSize, kMinSize, kMaxSize);
    size = newSize;
}

void CBrushInfo::ClampSizes()
{
    Clamp<double>(size, kMinSize, kMaxSize);
    Clamp<double>(savedSize, kMinSize, kMaxSize);
}

void CBrushInfo::SetMinR(double r)
{
    Clamp<double>(r, 0.0, 1.0);
    minR = r;
}

double CBrushInfo::WidthAt(double atSize, double pressure) const
{
    if (!pressWidth)
        return atSize;
    // With size 10, minR 0.2 and pressure 0.5 this is 0.8 x 10 x 0.5 + 0.2 x 10 = 6.
    return (1.0 - minR) * atSize * pressure + minR * atSize;
}

double CBrushInfo::PressureCurve(double p) const
{
    // A negative base with a fractional exponent would make pow return NaN. With control 2, a
    // pressure of 0.5 gives 0.25.
    if (p < 0.0)
        return 0.0;
    // The usual straight curve: pow(p, 1) is p exactly, and the walker asks at every step.
    return control == 1.0 ? p : std::pow(p, control);
}

namespace {

bool Among(int32_t kind, std::initializer_list<TBrushKind> kinds)
{
    for (TBrushKind k : kinds)
        if (kind == k)
            return true;
    return false;
}

} // namespace

bool CBrushInfo::AllowsSoftEdge() const { return Among(type, {BrushWatercolour, BrushEraser, BrushPattern}); }

bool CBrushInfo::AllowsIriNuki() const
{
    return Among(type, {BrushPen, BrushAir, BrushWatercolour, BrushEraser, BrushEdge, BrushEdge2, BrushBitmap,
                        BrushBitmapWatercolour});
}

// Takes the image kinds as one unbroken run of numbers, so a new one has to go between these two.
bool CBrushInfo::IsImageKind() const { return type >= BrushBitmap && type <= BrushRoller; }

bool CBrushInfo::IsWatercolourKind() const
{
    return Among(type, {BrushWatercolour, BrushBitmapWatercolour, BrushScatterWatercolour});
}

bool CBrushInfo::IsEdgeKind() const { return Among(type, {BrushEdge, BrushEdge2}); }

bool CBrushInfo::IsBlur() const { return type == BrushBlur; }

bool CBrushInfo::UsesSoftScale() const
{
    // softEdge can remain set from an earlier kind, so it counts only where the present kind
    // allows it.
    return Among(type, {BrushAir, BrushBlur, BrushFinger}) || (softEdge && AllowsSoftEdge());
}

bool CBrushInfo::IsAccumulating() const
{
    return Among(type, {BrushAir, BrushWatercolour}) || (type == BrushEraser && softEdge);
}

bool CBrushInfo::CanDither() const
{
    return !(Among(type, {BrushBlur, BrushFinger}) || (type >= BrushScript && type <= BrushRoller));
}

bool CBrushInfo::IsOpaque() const { return !pressTrans && alpha == 1.0; }

int CBrushInfo::MaterialCount() const { return materials ? materials->Count() : 0; }

CStrokeMaterial* CBrushInfo::FirstMaterial() const { return materials ? materials->First() : nullptr; }

CStrokeMaterial* CBrushInfo::MaterialAt(int i, double& scale) const
{
    // Without a tip set scale keeps the caller's value, so the pointer has to be checked before
    // scale is used.
    return materials ? materials->GetByIndex(i, scale) : nullptr;
}

CStrokeMaterial* CBrushInfo::RandomMaterial(double& scale) const
{
    return materials ? materials->GetRandom(scale) : nullptr;
}

CStrokeMaterial* CBrushInfo::NextMaterial(double& scale) const
{
    return materials ? materials->GetNext(scale) : nullptr;
}

} // namespace reru
