/*
 * Freezes one layer into a compact snapshot and later writes it back over a live layer. Capture
 * packs the single plane that the layer's kind uses, with the method given at construction, and
 * sets it beside a copy of the properties and of any overlay items. Check and Restore pick the
 * packer by the kind in the kept record, so record and packer must be stored and dropped together.
 * Restore test-decodes first, then rebuilds properties, size, pixels and overlay in that order.
 */
#include "document/MangaLayerPacked.h"

#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/TileMemory.h"

namespace reru {

namespace {

// A null result means the plane could not be packed; the partly filled packer dies here and never
// reaches a member.
template <class TPacker, class TTile>
std::unique_ptr<TPacker> PackPlane(const TTile& plane, int32_t method)
{
    auto packer = std::make_unique<TPacker>(method);
    const NRECT bounds = plane.TileBounds();
    if (!packer->Pack(plane, bounds))
        return nullptr;
    return packer;
}

// The overlay's pictures: its own image and every item's.
uint64_t OverlayBytes(const CMangaLayerOverlay& overlay)
{
    // Only the full-size pictures count here; the reduced levels of the overlay and its items are
    // left out of the sum.
    uint64_t bytes = TilePixelBytes(overlay.GetImage());
    for (int i = 0; i < overlay.GetItems().Count(); ++i)
        bytes += TilePixelBytes(overlay.GetItems().Get(i)->GetImage());
    return bytes;
}

} // namespace

CMangaLayerPacked::CMangaLayerPacked(int32_t method) : method_(method) {}

CMangaLayerPacked::~CMangaLayerPacked() = default;

void CMangaLayerPacked::Clear()
{
    layer_.reset();
    pixels32_.reset();
    pixels8_.reset();
    pixels1_.reset();
    pixels64_.reset();
    overlay_.reset();
    width_ = height_ = 0;
}

// Gives -1 while nothing is kept, so it can be asked without testing HasLayer first.
int32_t CMangaLayerPacked::GetKind() const { return layer_ ? layer_->Type() : -1; }

bool CMangaLayerPacked::Capture(const CMangaLayer& layer, CMangaEngine* engine)
{
    Clear();
    // The record stays local until the plane is packed, so layer_ is set only by a capture that
    // succeeded.
    auto copy = std::make_unique<CMangaLayer>();
    copy->CopyProperties(layer, engine);
    bool ok = true;
    switch (layer.Type()) {
    case CMangaLayer::k1bpp:
        ok = (pixels1_ = PackPlane<CTilePacker1>(layer.GetTile1(), method_)) != nullptr;
        break;
    case CMangaLayer::k8bpp:
        ok = (pixels8_ = PackPlane<CTilePacker8>(layer.GetTile8(), method_)) != nullptr;
        break;
    case CMangaLayer::k32bpp:
    case CMangaLayer::kText:
        ok = (pixels32_ = PackPlane<CTilePacker32>(layer.GetTile32(), method_)) != nullptr;
        copy->GetTextBalloon() = layer.GetTextBalloon();
        break;
    case CMangaLayer::k64bpp:
        ok = (pixels64_ = PackPlane<CTilePacker64>(layer.GetTile64(), method_)) != nullptr;
        break;
    // Folders and vector layers have no plane to pack; they succeed with their properties and
    // overlay alone.
    default:
        break;
    }
    if (!ok) {
        Clear();
        return false;
    }
    // For a layer without items overlay_ stays null, which Restore takes as the order to empty the
    // live overlay.
    if (layer.GetOverlay().HasItems()) {
        overlay_ = std::make_unique<CMangaLayerOverlay>();
        overlay_->Copy(layer.GetOverlay());
    }
    layer_ = std::move(copy);
    width_ = layer.Width();
    height_ = layer.Height();
    return true;
}

bool CMangaLayerPacked::Check() const
{
    if (!layer_)
        return false;
    switch (layer_->Type()) {
    case CMangaLayer::k1bpp:
        return pixels1_ && pixels1_->Check(width_, height_);
    case CMangaLayer::k8bpp:
        return pixels8_ && pixels8_->Check(width_, height_);
    case CMangaLayer::k32bpp:
    case CMangaLayer::kText:
        return pixels32_ && pixels32_->Check(width_, height_);
    case CMangaLayer::k64bpp:
        return pixels64_ && pixels64_->Check(width_, height_);
    default:
        return true;
    }
}

bool CMangaLayerPacked::Restore(CMangaLayer& layer, CMangaEngine* engine) const
{
    // Checked first, so a stream that does not decode leaves the layer as it is.
    if (!Check())
        return false;
    // The properties bring the kind; SetSize then gives the planes the size Check decoded against,
    // before Unpack fills one of them.
    layer.CopyProperties(*layer_, engine);
    layer.SetSize(width_, height_);
    bool ok = true;
    switch (layer_->Type()) {
    case CMangaLayer::k1bpp:
        ok = pixels1_->Unpack(layer.GetTile1());
        break;
    case CMangaLayer::k8bpp:
        ok = pixels8_->Unpack(layer.GetTile8());
        break;
    case CMangaLayer::k32bpp:
    case CMangaLayer::kText:
        ok = pixels32_->Unpack(layer.GetTile32());
        layer.GetTextBalloon() = layer_->GetTextBalloon();
        break;
    case CMangaLayer::k64bpp:
        ok = pixels64_->Unpack(layer.GetTile64());
        break;
    default:
        break;
    }
    // Comes after unpacking, because the reduced levels and thumbnails are built from the restored
    // pixels.
    layer.Update();
    if (overlay_)
        layer.GetOverlay().Copy(*overlay_);
    else
        layer.GetOverlay().Clear();
    return ok;
}

// Capture clears first and fills one packer at most, so no more than one of the four packer terms
// adds to the sum.
uint64_t CMangaLayerPacked::GetSize() const
{
    uint64_t bytes = 0;
    if (pixels32_)
        bytes += pixels32_->GetSize();
    if (pixels8_)
        bytes += pixels8_->GetSize();
    if (pixels1_)
        bytes += pixels1_->GetSize();
    if (pixels64_)
        bytes += pixels64_->GetSize();
    if (layer_)
        bytes += layer_->MemorySize();
    if (overlay_)
        bytes += OverlayBytes(*overlay_);
    return bytes;
}

} // namespace reru
