/*
 * Holds a constant table giving each stored brush kind its XML word, its option slots and its
 * pressure-to-opacity flag. The slot lists are put together from shared pieces, so a slot's
 * meaning comes from its position in the list, and a dependency is a position in that same list.
 * One lookup indexes the table by kind number, the other searches it by XML word.
 */
#include "brush/BrushKinds.h"

namespace reru {
namespace {

// Slot groups that several kinds share; a kind that starts a group at another slot shifts the
// dependency (the jitter pair depends on the fore-colour switch just before it).
constexpr TBrushSlotSpec kSpacing(int32_t def) { return {L"描画間隔", 2, 100, def, 0, -1}; }
constexpr TBrushSlotSpec kRotateAlong(int32_t def) { return {L"沿って回転", 0, 1, def, 0, -1}; }
// Stored as 0 .. 100 and shown with the offset added: the default 50 appears as 0, the ends as -50
// and 50.
constexpr TBrushSlotSpec kRotateAngle{L"回転角", 0, 100, 50, -50, -1};
constexpr TBrushSlotSpec kRotateRandom(int32_t def) { return {L"ランダム回転", 0, 100, def, 0, -1}; }
constexpr TBrushSlotSpec kForeColour(int32_t def) { return {L"前景色の適用", 0, 1, def, 0, -1}; }
constexpr TBrushSlotSpec kColourJitter(int32_t def, int32_t foreSlot) { return {L"色ジッター", 0, 100, def, 0, foreSlot}; }
constexpr TBrushSlotSpec kHueJitter(int32_t foreSlot) { return {L"色相ジッター", 0, 100, 0, 0, foreSlot}; }
constexpr TBrushSlotSpec kStrength(int32_t def) { return {L"散布強さ", 1, 100, def, 0, -1}; }
constexpr TBrushSlotSpec kParticleSize(int32_t def) { return {L"粒子サイズ", 5, 100, def, 0, -1}; }
constexpr TBrushSlotSpec kParticleRandom(int32_t def) { return {L"粒子ランダム", 0, 100, def, 0, -1}; }
constexpr TBrushSlotSpec kMixing{L"混ざりやすさ", 0, 100, 70, 0, -1};
constexpr TBrushSlotSpec kLoad{L"色補充", 0, 100, 30, 0, -1};

// The stroke walker finds kLoad by fixed index: 1 here, 5 in the bitmap watercolour list, 7 in the
// scatter one. Moving it means changing LoadColourSlot as well.
constexpr TBrushSlotSpec kWatercolourSlots[] = {kMixing, kLoad};
constexpr TBrushSlotSpec kEdgeSlots[] = {{L"ふち幅 (%)", 5, 80, 25, 0, -1}};
constexpr TBrushSlotSpec kEdge2Slots[] = {{L"ふち幅 (px)", 1, 100, 2, 0, -1}};
constexpr TBrushSlotSpec kBlurSlots[] = {{L"ぼかし量", 0, 100, 40, 0, -1}};
// Counted from 0 the fore-colour switch is slot 4, hence the 4 given to both jitters; a slot
// inserted before it shifts that number.
constexpr TBrushSlotSpec kBitmapSlots[] = {
    kSpacing(50), kRotateAlong(1), kRotateAngle, kRotateRandom(0),
    kForeColour(1), kColourJitter(0, 4), kHueJitter(4)};
constexpr TBrushSlotSpec kBitmapWatercolourSlots[] = {
    kSpacing(25), kRotateAlong(1), kRotateAngle, kRotateRandom(0), kMixing, kLoad};
// Scattered particles do not turn with the stroke unless asked to.
constexpr TBrushSlotSpec kScatterSlots[] = {
    kStrength(20), kParticleSize(30), kParticleRandom(20),
    kRotateAlong(0), kRotateAngle, kRotateRandom(100),
    kForeColour(1), kColourJitter(40, 6), kHueJitter(6)};
constexpr TBrushSlotSpec kScatterWatercolourSlots[] = {
    kStrength(80), kParticleSize(50), kParticleRandom(20),
    kRotateAlong(0), kRotateAngle, kRotateRandom(100), kMixing, kLoad};
constexpr TBrushSlotSpec kPatternSlots[] = {kForeColour(0)};
constexpr TBrushSlotSpec kRollerSlots[] = {
    {L"カラーを適用", 0, 1, 1, 0, -1},
    {L"色相", 0, 100, 0, 0, -1},
    {L"色相ジッター", 0, 100, 0, 0, -1},
    {L"一巡だけ描画", 0, 1, 0, 0, -1},
    // Repeating and shuffling choose among tips: with a single tip they change nothing.
    {L"繰り返し描画", 0, 1, 1, 0, -1, true},
    {L"ランダム描画", 0, 1, 0, 0, -1, true}};

// The order must follow the enum, since FindBrushKind indexes by position without looking at the
// kind field. A forgotten entry still compiles and leaves a value-initialised last one with an
// empty XML word.
constexpr TBrushKindSpec kKinds[kStoredBrushKinds] = {
    {BrushPen, "pen", {}, false},
    {BrushAir, "air", {}, false},
    {BrushWatercolour, "wc", kWatercolourSlots, false},
    {BrushEraser, "erase", {}, false},
    {BrushEdge, "edge", kEdgeSlots, false},
    {BrushEdge2, "edge2", kEdge2Slots, false},
    {BrushBlur, "blur", kBlurSlots, false},
    {BrushFinger, "finger", {}, false},
    {BrushMix, "mix", {}, false},
    {BrushScript, "program", {}, false},
    {BrushBitmap, "bitmap", kBitmapSlots, false},
    {BrushBitmapWatercolour, "bitmapwc", kBitmapWatercolourSlots, true},
    {BrushScatter, "scatter", kScatterSlots, true},
    {BrushScatterWatercolour, "scatterwc", kScatterWatercolourSlots, true},
    {BrushPattern, "pattern", kPatternSlots, false},
    {BrushRoller, "roller", kRollerSlots, false},
};

} // namespace

const TBrushKindSpec* FindBrushKind(int kind)
{
    return kind >= 0 && kind < kStoredBrushKinds ? &kKinds[kind] : nullptr;
}

// The comparison is exact and case-sensitive: "bitmap" gives 10, "Bitmap" gives -1.
int BrushKindFromXmlType(std::string_view xmlType)
{
    for (const TBrushKindSpec& k : kKinds)
        if (k.xmlType == xmlType)
            return k.kind;
    return -1;
}

} // namespace reru
