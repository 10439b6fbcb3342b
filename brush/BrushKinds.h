#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace reru {

// Brush kinds as files, dialogs and renderers number them. 0 .. 15 are stored in brush files;
// 16 .. 18 exist only while drawing (the stamp tool and the dot pen set them on the working
// copy of a brush).
enum TBrushKind : int32_t {
    BrushPen = 0,
    BrushAir = 1,
    BrushWatercolour = 2,
    BrushEraser = 3,
    BrushEdge = 4,
    BrushEdge2 = 5,
    BrushBlur = 6,
    BrushFinger = 7,
    BrushMix = 8,
    BrushScript = 9,
    BrushBitmap = 10,
    BrushBitmapWatercolour = 11,
    BrushScatter = 12,
    BrushScatterWatercolour = 13,
    BrushPattern = 14,
    BrushRoller = 15,
    BrushCopyStamp = 16,
    BrushDotPen = 17,
    BrushDotEraser = 18,
};

// Stored kinds are 0 .. kStoredBrushKinds - 1.
inline constexpr int kStoredBrushKinds = 16;

// One option slot as a kind installs it.
struct TBrushSlotSpec {
    const wchar_t* name;
    int32_t min;
    int32_t max;
    int32_t def;
    int32_t displayOffset;
    int32_t dependsOn; // -1: always active
    bool multiTip = false; // meaningful only with several tip images
};

// What a kind setter installs: the option slots in order and whether the kind turns pressure
// to opacity on. The XML name is the kind's word in brush files.
struct TBrushKindSpec {
    TBrushKind kind;
    std::string_view xmlType;
    std::span<const TBrushSlotSpec> slots;
    bool setsPressTrans;
};

// The entry of a stored kind; null for any other value.
const TBrushKindSpec* FindBrushKind(int kind);
// The stored kind of an XML name; -1 for an unknown name.
int BrushKindFromXmlType(std::string_view xmlType);

} // namespace reru
