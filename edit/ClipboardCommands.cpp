/*
 * Moves pictures between the document and the clipboard: cuts the selected pixels out of a layer,
 * copies the merged canvas, and pastes a picture as a new layer or as an image object. A cut goes
 * through one template for the three pixel depths, which writes the clipboard first, then the undo
 * record, and erases last. The paste functions meet in PasteAsLayer, which makes its checks before
 * it changes the document and reports a refusal as a TPasteRefusal. Cut and merged copy leave
 * their canvas position and document id in CMangaSystem, and PasteAtOrigin reads them back to
 * choose where the picture lands.
 */
#include "edit/ClipboardCommands.h"

#include <algorithm>

#include "document/ImageSizeClamp.h"
#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "document/MangaVectorProp.h"
#include "edit/CommandTarget.h"
#include "edit/CopySelection.h"
#include "edit/EditFrame.h"
#include "edit/SelectedPart.h"
#include "foundation/MessageTable.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "platform/MessageBox.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr uint32_t kCutMask = 0x121;
// The bits add up to 0x9A0.
constexpr uint32_t kPasteMask = 0x100 | 0x20 | 0x800 | 0x80;
// Message texts: the opacity question and the name of a pasted object.
constexpr int kMsgKeepOpacity = 0;
constexpr int kMsgPasteName = 24;

// The three overloads let CutPlane record any plane type with the same call; overload resolution
// picks the undo function of the right depth.
void PushRect(CMangaUndo& undo, const CImageTile32& plane, const NRECT& r, int index)
{
    undo.PushRect32(plane, r, index, "Cut");
}
void PushRect(CMangaUndo& undo, const CImageTile8& plane, const NRECT& r, int index)
{
    undo.PushRect8(plane, r, index, "Cut");
}
void PushRect(CMangaUndo& undo, const CImageTile1& plane, const NRECT& r, int index)
{
    undo.PushRect1(plane, r, index, "Cut");
}

// The selected part of the plane to the clipboard by write(part), then out of
// the plane. False, with nothing recorded or changed, when the clipboard
// refused it.
template <class TTile, class TWrite>
bool CutPlane(TTile& plane, const CImageTile8& mask, const NRECT& b, int ox, int oy, CMangaUndo& undo, int index,
              TWrite write)
{
    TTile copy;
    // Mask and bounds are in canvas coordinates and the plane in its own, so the layer's offset
    // goes along with them.
    if (!CopySelectedPart(plane, ox, oy, mask, b, copy))
        return false;
    // The pixels leave the layer only once they are safe on the clipboard.
    if (!write(copy))
        return false;
    // Recorded before the erase below, while the plane still holds the pixels that an undo has to
    // bring back. The bounds are shifted into the plane: with b.x = 100 and ox = 30 the recorded
    // rectangle starts at column 70.
    PushRect(undo, plane, NRECT(b.x - ox, b.y - oy, b.width, b.height), index);
    ApplyMask(plane, mask, -ox, -oy, false);
    return true;
}

// Call this only after the clipboard was written, or a later paste would place the older picture
// at the wrong spot. The position is in canvas coordinates, not the layer's.
void RememberSource(CMangaEngine& engine, int x, int y)
{
    if (CMangaSystem* system = engine.GetSystem()) {
        system->SetCopyOrigin(x, y);
        system->SetCopySource(engine.GetDocumentId());
    }
}

// A picture the layer can hold at (x, y): not empty, and within the largest
// layer size.
bool Fits(int width, int height, int x, int y)
{
    if (width <= 0 || height <= 0)
        return false;
    // The sum is made in 64 bits, since a large x plus the width could overflow an int. A negative
    // x counts as 0, so the picture's full width must fit even when part of it lies left of the
    // canvas: x = -50 with a width of 100 gives 100, not 50.
    const int64_t right = int64_t(std::max(x, 0)) + width;
    const int64_t bottom = int64_t(std::max(y, 0)) + height;
    return right <= kMaxImageSize && bottom <= kMaxImageSize;
}

// Adds an empty layer and hands back its place in the list through index, which the undo record
// needs. DepthOf yields only 32, 8 or 1, so the default case stands for 1 bit.
CMangaLayer* AddLayerOfDepth(CMangaEngine& engine, int depth, int& index)
{
    switch (depth) {
    case 32:
        return engine.AddLayer32(index, true);
    case 8:
        return engine.AddLayer8(index, true, 0);
    default:
        return engine.AddLayer1(index, true);
    }
}

// The second argument of PlaneOf serves only to pick the overload: the picture's type decides at
// compile time which plane is used. PlaneOf and DepthOf must agree for each type, because the
// layer is created by DepthOf and then filled through PlaneOf.
CImageTile32& PlaneOf(CMangaLayer& layer, const CImage32&) { return layer.GetTile32(); }
CImageTile8& PlaneOf(CMangaLayer& layer, const CImage8&) { return layer.GetTile8(); }
CImageTile1& PlaneOf(CMangaLayer& layer, const CImage1&) { return layer.GetTile1(); }
CImageTile32& PlaneOf(CMangaLayer& layer, const CImageTile32&) { return layer.GetTile32(); }
CImageTile8& PlaneOf(CMangaLayer& layer, const CImageTile8&) { return layer.GetTile8(); }
CImageTile1& PlaneOf(CMangaLayer& layer, const CImageTile1&) { return layer.GetTile1(); }
int DepthOf(const CImage32&) { return 32; }
int DepthOf(const CImage8&) { return 8; }
int DepthOf(const CImage1&) { return 1; }
int DepthOf(const CImageTile32&) { return 32; }
int DepthOf(const CImageTile8&) { return 8; }
int DepthOf(const CImageTile1&) { return 1; }

// Taken for the flat images, which are only read. A tiled picture that is not const matches the
// overload below better and is emptied by it.
template <class TTile, class TImage>
void PlacePicture(TTile& plane, int x, int y, const TImage& image)
{
    plane.PutImage(x, y, image);
}

// A tiled picture moves into the empty plane of a new layer with its top-left
// pixel at (x, y), tile by tile, each tile of the picture freed once placed so
// that the picture is never held twice. At a whole-tile offset a tile moves as
// it is (a flat one stays a fill value) unless an edge of the picture runs
// through it inside the plane; the rest is copied pixel by pixel, so nothing
// beyond the picture's edge comes along.
template <class TTile>
void PlacePicture(TTile& plane, int x, int y, TTile& picture)
{
    constexpr int kSize = TTile::kTileSize;
    // The sign is tested as well because a negative multiple of the tile size also has remainder
    // 0, and the tile index dx / kSize would then be negative.
    const bool aligned = x >= 0 && y >= 0 && x % kSize == 0 && y % kSize == 0;
    for (int r = 0; r * kSize < picture.Height(); ++r) {
        const int top = r * kSize;
        const int h = std::min(kSize, picture.Height() - top);
        for (int c = 0; c * kSize < picture.Width(); ++c) {
            const int left = c * kSize;
            const int w = std::min(kSize, picture.Width() - left);
            const int dx = x + left, dy = y + top;
            // A tile cut short by the picture's edge may move whole only where that edge is the
            // plane's edge too. If tiles were 128 pixels wide, a 300-pixel-wide picture at x = 0
            // would end in a tile with w = 44: in a plane 300 wide it moves, while in one 1000
            // wide dx + w is 300 and its pixels are copied one by one.
            const bool whole = aligned && (w == kSize || dx + w == plane.Width()) &&
                               (h == kSize || dy + h == plane.Height());
            typename TTile::Pixel fill{};
            const auto* pixels = picture.GetTileOrFill(c, r, fill);
            if (whole) {
                plane.CopyTile(dx / kSize, dy / kSize, picture, c, r);
            } else if (pixels == nullptr) {
                // The plane is new and empty, so a fill of 0 needs no writing.
                if (fill != 0)
                    plane.FillRectValue(dx, dy, w, h, fill);
            } else {
                // Keeps the loops inside the plane: with dx = -30 the first 30 columns of the tile
                // are skipped, and columns past the right or bottom edge are left out.
                const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
                const int x1 = std::min(w, plane.Width() - dx), y1 = std::min(h, plane.Height() - dy);
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i)
                        plane.SetPixel(dx + i, dy + j, picture.GetPixel(left + i, top + j));
            }
            // Freed here and not after the loops, so that the picture shrinks as the plane fills.
            picture.DeleteTile(c, r);
        }
    }
    // The tiles are gone by now, so the size is cleared with them and the caller holds a plainly
    // empty picture.
    picture.Resize(0, 0);
}

// Shared end of the paste functions. TImage is const for the flat images and not const for the
// tiled ones, which decides whether the picture is copied or moved into a new layer. The checks
// come first and the undo record follows only once the object or layer exists, so a refusal leaves
// neither a change nor an undo step.
template <class TImage>
TPasteRefusal PasteAsLayer(IMangaInput* event, TImage& image, int x, int y, const std::string& name)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return TPasteRefusal::kNoLayer;
    CMangaEngine& engine = *t.engine;
    CMangaLayer* current = engine.GetCurrentLayer();
    if (!current)
        return TPasteRefusal::kNoLayer;
    if (image.Width() <= 0 || image.Height() <= 0)
        return TPasteRefusal::kUnreadable;
    if (!Fits(image.Width(), image.Height(), x, y))
        return TPasteRefusal::kTooLarge;
    CWaitCursorScope wait;
    if (current->IsVector()) {
        const int layerIndex = engine.GetLayers().ActiveIndex();
        CMangaVector* object = engine.InsertVector(current, current->VectorInsertIndex());
        if (!object)
            return TPasteRefusal::kListFull;
        // Read after InsertVector, so that the index belongs to the list with the new object in
        // it.
        const int objectIndex = current->GetVectors().ActiveIndex();
        t.undo->PushVectorAdd(layerIndex, objectIndex, name);
        object->SetImage(TMangaVectorProp::kImage, image);
        object->GetProp().name = GetMessageText(kMsgPasteName);
        object->SetPosition(x, y);
        object->GetProp().dpi = engine.GetDpi();
        object->UpdateThumbnail();
        RefreshVectorLayer(event, current, object);
        return TPasteRefusal::kNone;
    }
    int index = 0;
    CMangaLayer* layer = AddLayerOfDepth(engine, DepthOf(image), index);
    if (!layer)
        return TPasteRefusal::kListFull;
    // Pushed after the layer was added, because index is known only from then on.
    t.undo->PushLayerAdd(index, name);
    // The layer grows only to the right and downwards. A layer 1000 wide that takes a picture 300
    // wide at x = 900 becomes 1200 wide; at x = -50 it stays at 1000.
    const int width = std::max(layer->Width(), x + image.Width());
    const int height = std::max(layer->Height(), y + image.Height());
    if (width != layer->Width() || height != layer->Height())
        layer->SetSize(width, height);
    // Must follow SetSize, since the tiled overload compares the picture's edges with the plane's
    // final size. A tiled picture is empty afterwards, so its width and height have to be read
    // before this call.
    PlacePicture(PlaneOf(*layer, image), x, y, image);
    RefreshLayer(t.view, layer);
    return TPasteRefusal::kNone;
}

template <class TImage>
TPasteRefusal PasteAtOrigin(IMangaInput* event, TImage& image, const std::string& name)
{
    CMangaView* view = event ? event->GetView() : nullptr;
    CMangaEngine* engine = view ? view->GetEngine() : nullptr;
    if (!engine)
        return TPasteRefusal::kNoLayer;
    // Both stay 0 when the engine has no system, which puts the picture at the canvas corner.
    int32_t x = 0, y = 0;
    if (const CMangaSystem* system = engine->GetSystem())
        system->GetCopyOrigin(engine->GetDocumentId(), x, y);
    return PasteAsLayer(event, image, x, y, name);
}

// The return value is 0 whether or not the paste worked; the outcome is told through refusal, and
// PasteClipboard also looks at the undo serial.
template <class TImage>
uint32_t PasteImage(IMangaInput* event, TImage& image, const std::string& name, TPasteRefusal* refusal)
{
    const TPasteRefusal why = PasteAtOrigin(event, image, name);
    if (refusal)
        *refusal = why;
    return 0;
}

// True only if the top byte of each pixel is 0xFF, so a single 0xFE is enough to fail. An image
// without pixels counts as opaque.
bool IsOpaque(const CImage32& image)
{
    for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* row = image.PixelAtUnchecked(0, y);
        for (int x = 0; x < image.Width(); ++x)
            if ((row[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

void MakeOpaque(CImage32& image)
{
    for (int y = 0; y < image.Height(); ++y) {
        uint32_t* row = image.PixelAtUnchecked(0, y);
        // Sets the alpha byte and leaves the colour bits alone: 0x80123456 becomes 0xFF123456.
        for (int x = 0; x < image.Width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

} // namespace

// Sends the current layer's plane through CutPlane with a writer that suits its depth; the 8- and
// 1-bit writers also pass the layer's colour. An empty selection ends the command before anything
// is touched, and source record, modified flag and refresh follow only after a cut that succeeded.
uint32_t CutSelection(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return 0;
    CMangaEngine& engine = *t.engine;
    CMangaLayer* layer = engine.GetCurrentLayer();
    const CMangaSelect* select = engine.GetSelects().ActiveItem();
    if (!layer || !select)
        return 0;
    CWaitCursorScope wait;
    const CImageTile8& mask = select->GetImage();
    if (!mask.HasContent())
        return 0;
    const NRECT b = mask.ContentBounds();
    const int ox = layer->OffsetX(), oy = layer->OffsetY();
    const int index = engine.GetLayers().ActiveIndex();
    bool cut = false;
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        cut = CutPlane(layer->GetTile32(), mask, b, ox, oy, *t.undo, index,
                       [](const CImageTile32& part) { return ToClipboard(part); });
        break;
    case CMangaLayer::k8bpp:
        cut = CutPlane(layer->GetTile8(), mask, b, ox, oy, *t.undo, index, [&](const CImageTile8& part) {
            // Other programs see the dots the page showed before the cut.
            CImageTile1 dots;
            // CutPlane calls this writer before it erases, so the layer is still whole here. If
            // the dots cannot be copied, screen becomes null and the part goes to the clipboard
            // without them.
            const CImageTile1* screen = ShownScreen(*layer);
            if (screen && !CopySelectedPart(*screen, ox, oy, mask, b, dots))
                screen = nullptr;
            return ToClipboard(part, layer->GetColor(), screen ? &dots : nullptr);
        });
        break;
    case CMangaLayer::k1bpp:
        cut = CutPlane(layer->GetTile1(), mask, b, ox, oy, *t.undo, index,
                       [&](const CImageTile1& part) { return ToClipboard(part, layer->GetColor()); });
        break;
    case CMangaLayer::kVector:
        return 0;
    default:
        // Folders and text keep their pixels; the window still refreshes.
        return kCutMask;
    }
    if (!cut)
        return 0;
    // The record takes the canvas position b.x, b.y, while the refresh below wants the same area
    // in layer coordinates, with the offset taken off.
    RememberSource(engine, b.x, b.y);
    engine.SetModified();
    RefreshLayerRect(t.view, layer, NRECT(b.x - ox, b.y - oy, b.width, b.height));
    return kCutMask;
}

// Flattens the visible result into a temporary plane of canvas size and writes that, or its
// selected part, to the clipboard. The layers are not changed, so no undo step is pushed.
void CopyMerged(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    CMangaEngineRaster* raster = engine.GetRaster();
    if (!raster)
        return;
    CWaitCursorScope wait;
    TRasterInfo info;
    info.background = 0;
    CImageTile32 merged;
    if (!merged.Resize(engine.GetWidth(), engine.GetHeight()))
        return;
    const CMangaSelect* select = engine.GetSelects().ActiveItem();
    const CImageTile8* mask = select && select->GetImage().HasContent() ? &select->GetImage() : nullptr;
    bool written = false;
    int x = 0, y = 0;
    if (mask) {
        const NRECT b = mask->ContentBounds();
        // Only the rows of the selection are composed, as CopySelectedPart reads no further than
        // b: bounds with y = 200 and height 50 need rows 200 to 249. The merged plane lies at the
        // canvas origin, hence the offsets of 0 in that call.
        raster->Flatten32(merged, info, b.y, b.height, nullptr);
        CImageTile32 copy;
        if (!CopySelectedPart(merged, 0, 0, *mask, b, copy))
            return;
        written = ToClipboard(copy);
        x = b.x;
        y = b.y;
    } else {
        raster->Flatten32(merged, info, 0, merged.Height(), nullptr);
        written = ToClipboard(merged);
    }
    if (!written)
        return;
    // Reached only after a successful write. Without a selection x and y are still 0, the corner
    // of the whole canvas.
    RememberSource(engine, x, y);
    if (CMangaSystem* system = engine.GetSystem())
        system->SetCopyResolution(engine.GetDpi());
}

// Reads the clipboard into one of three images, chosen by depth, and passes it to the paste
// function of that depth. Success is judged by whether the undo serial moved, because those
// functions return 0 in any case.
uint32_t PasteClipboard(IMangaInput* event, void* owner, TPasteRefusal* refusal)
{
    TPasteRefusal ignored = TPasteRefusal::kNone;
    // Binds to the caller's variable or to a local one, so the code below can set a reason without
    // testing for null.
    TPasteRefusal& why = refusal ? *refusal : ignored;
    why = TPasteRefusal::kNone;
    CMangaView* view = event ? event->GetView() : nullptr;
    // Asked before the clipboard is read, so a running command costs no decoding. The reason stays
    // kNone in this case.
    if (!view || !view->GetEngine() || CMangaEngine::RefusedWhileBusy())
        return 0;
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int depth = 0;
    if (!PasteClipboardImage(&image32, &image8, &image1, depth)) {
        // An empty clipboard is no refusal; a picture that cannot be read is.
        if (HasClipboardImage())
            why = TPasteRefusal::kUnreadable;
        return 0;
    }
    CMangaEngine& engine = *view->GetEngine();
    const CMangaUndo* undo = event->GetUndo();
    // Taken before the paste and compared at the end; a recorded step changes it.
    const int32_t serial = undo ? undo->GetSerial() : 0;
    switch (depth) {
    case 32:
        // The question comes before the paste, since the answer changes the pixels that go into
        // the layer.
        if (AsksToKeepOpacity(image32)) {
            const int answer = plat::MessageBox(GetMessageText(kMsgKeepOpacity), engine.GetName(),
                                                plat::MsgIcon::Information, plat::MsgButtons::YesNo, owner);
            if (answer != plat::kMsgYes)
                MakeOpaque(image32);
        }
        PasteImage32(event, image32, kPaste32Name, &why);
        break;
    case 8:
        PasteImage8(event, image8, kPaste8Name, &why);
        break;
    case 1:
        PasteImage1(event, image1, kPaste1Name, &why);
        break;
    // The clipboard gave a picture, but none of the three images fits its depth.
    default:
        why = TPasteRefusal::kUnreadable;
        return 0;
    }
    // A picture refused on the way (too large, lists full) recorded nothing.
    return undo && undo->GetSerial() != serial ? kPasteMask : 0;
}

bool AsksToKeepOpacity(const CImage32& image)
{
    // The ownership test stands first and spares the program's own pictures the scan of their
    // pixels. An empty image counts as opaque and raises no question.
    return !IsOwnClipboardImage() && !IsOpaque(image);
}

// The three functions with an explicit position drop the refusal, so a caller cannot tell from the
// 0 whether a layer was added.
uint32_t PasteImage32AsLayer(IMangaInput* event, const CImage32& image, int x, int y, const std::string& name)
{
    PasteAsLayer(event, image, x, y, name);
    return 0;
}
uint32_t PasteImage8AsLayer(IMangaInput* event, const CImage8& image, int x, int y, const std::string& name)
{
    PasteAsLayer(event, image, x, y, name);
    return 0;
}
uint32_t PasteImage1AsLayer(IMangaInput* event, const CImage1& image, int x, int y, const std::string& name)
{
    PasteAsLayer(event, image, x, y, name);
    return 0;
}
// The const picture makes the template choose the PlacePicture that only reads, so the caller's
// image stays intact.
uint32_t PasteImage32(IMangaInput* event, const CImage32& image, const std::string& name, TPasteRefusal* refusal)
{
    return PasteImage(event, image, name, refusal);
}
uint32_t PasteImage8(IMangaInput* event, const CImage8& image, const std::string& name, TPasteRefusal* refusal)
{
    return PasteImage(event, image, name, refusal);
}
uint32_t PasteImage1(IMangaInput* event, const CImage1& image, const std::string& name, TPasteRefusal* refusal)
{
    return PasteImage(event, image, name, refusal);
}
// Not const on purpose: this selects the PlacePicture that moves tiles and empties the picture.
// When the paste is refused, or goes to a vector layer, PlacePicture is not reached and the tiles
// are not moved out.
uint32_t PasteImage32(IMangaInput* event, CImageTile32& image, const std::string& name, TPasteRefusal* refusal)
{
    return PasteImage(event, image, name, refusal);
}
uint32_t PasteImage8(IMangaInput* event, CImageTile8& image, const std::string& name, TPasteRefusal* refusal)
{
    return PasteImage(event, image, name, refusal);
}
uint32_t PasteImage1(IMangaInput* event, CImageTile1& image, const std::string& name, TPasteRefusal* refusal)
{
    return PasteImage(event, image, name, refusal);
}

} // namespace reru
