// The words of a layer row: the first line (name, mask word, overlay count, opacity and halftone
// or, in the compact view, the kind) and the detail view's second line (blend mode or mask word,
// memory).

#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/UiFlags.h"
#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "panels/tools/LayerListView.h"

namespace reru {

namespace {

constexpr int kMsgMask = 30;
constexpr int kMsgStencil = 31;
// The blend mode names are consecutive messages: 20 modes take 102 to 121, directly followed by
// the two mask words.
constexpr int kMsgBlendFirst = 102;
constexpr int kMsgMaskMode = 122;
constexpr int kMsgStencilMode = 123;
constexpr int kBlendModes = 20;

std::wstring Num(long long value) { return std::to_wstring(value); }

bool IsStencil(const CMangaLayer& layer) { return layer.GetMaskingType() == 1; }

// The debug view's facts about the layer in place of its name.
std::wstring DebugName(const CMangaEngine& engine, const CMangaLayer& layer, int index)
{
    // Shows the index, the layer's own id and its parent's id, then the parent and clip base found
    // by the engine, so stored ids can be compared with resolved positions. The marks are put in
    // front in turn, so a layer with both begins with "H* [".
    std::wstring text = L"[" + Num(index) + L"] " + L"id:" + Num(layer.GetId()) + L" pid:" +
                        Num(layer.GetParentId()) + L" fi:" + Num(engine.GetParentIndex(index)) + L" cbi:" +
                        Num(engine.FindClipBase(index));
    if (layer.IsModified())
        text = L"* " + text;
    if (layer.IsHistogramStale())
        text = L"H" + text;
    return text;
}

std::wstring KindSuffix(const CMangaLayer& layer)
{
    // Being a mask comes before the pixel format, so a masking 8-bit layer reads as a mask and its
    // ruling is not shown.
    if (layer.IsMasking())
        return IsStencil(layer) ? L" (Stencil)" : L" (Mask)";
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: return L" (32bpp)";
    case CMangaLayer::k8bpp:
        if (layer.GetHalftoneType() != 0)
            return L" (8bpp/" + Num(layer.GetHalftoneLine()) + L"L)";
        return L" (8bpp)";
    case CMangaLayer::k1bpp: return L" (1bpp)";
    case CMangaLayer::kVector: return L" (Vector)";
    default: return L"";
    }
}

// " [50% 60L]": the opacity when below 100 %, the halftone ruling of an 8-bit layer.
std::wstring DetailSuffix(const CMangaLayer& layer)
{
    // Whole-number division rounds down, so 100 appears just at alpha 255: 254 gives 99% and 128
    // gives 50%.
    const int percent = int(layer.GetAlpha()) * 100 / 255;
    std::wstring a = percent != 100 ? Num(percent) + L"%" : L"";
    std::wstring b;
    if (layer.Is8bpp() && layer.GetHalftoneType() != 0)
        b = (a.empty() ? L"" : L" ") + Num(layer.GetHalftoneLine()) + L"L";
    // With neither part there are no empty brackets. A full-opacity layer with 60 lines gives "
    // [60L]", without the space that would separate the two parts.
    if (a.empty() && b.empty())
        return L"";
    return L" [" + a + b + L"]";
}

} // namespace

// Builds the line from left to right: name or debug facts, mask word, overlay count, then a suffix
// that depends on the view. The compact view has no second line, so its suffix names the kind
// there. An index without a layer gives empty text.
std::wstring CMangaViewLayer::FirstLineText(const CMangaEngine& engine, int index) const
{
    const CMangaLayer* layer = engine.GetLayer(index);
    if (!layer)
        return L"";
    std::wstring text = IsDebugLayer() ? DebugName(engine, *layer, index) : layer->GetName();
    if (layer->IsMasking())
        text += L" [" + GetMessageText(IsStencil(*layer) ? kMsgStencil : kMsgMask) + L"]";
    const CMangaLayerOverlay& overlay = layer->GetOverlay();
    if (overlay.HasItems())
        text += L" @" + Num(overlay.GetItems().Count());
    text += detailView_ ? DetailSuffix(*layer) : KindSuffix(*layer);
    return text;
}

std::wstring CMangaViewLayer::MemoryText(uint64_t kilobytes)
{
    // Up to 9999 the number stays in kB; 10000 becomes 10.0 with the unit MB. The leading space
    // separates it from the word before.
    if (kilobytes > 9999)
        return L" " + RealToWStrPrec(double(kilobytes) * 0.001, 1) + L" MB";
    return L" " + Num(static_cast<long long>(kilobytes)) + L" kB";
}

// Puts the mask word with a short format mark, or the blend mode's name, in front of the memory
// size. Layers that are not raster get no size.
std::wstring CMangaViewLayer::SecondLineText(const CMangaLayer& layer)
{
    std::wstring text;
    if (layer.IsMasking()) {
        text = GetMessageText(IsStencil(layer) ? kMsgStencilMode : kMsgMaskMode);
        switch (layer.Type()) {
        case CMangaLayer::k32bpp:
        case CMangaLayer::kText: text += L"32:"; break;
        case CMangaLayer::k8bpp: text += L"8:"; break;
        case CMangaLayer::k1bpp: text += L"1:"; break;
        case CMangaLayer::kVector: text += L"V:"; break;
        default: break;
        }
    } else if (layer.GetMode() >= 0 && layer.GetMode() < kBlendModes) {
        // The range check keeps a mode of 20 or more from picking up the mask words that follow
        // the blend names; such a layer shows no mode.
        text = GetMessageText(kMsgBlendFirst + layer.GetMode());
    }
    if (layer.IsRaster())
        text += MemoryText(layer.MemoryKB());
    return text;
}

} // namespace reru
