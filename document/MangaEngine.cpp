/*
 * Builds documents, keeps the layer stack and its current entry, and answers questions about
 * folders. A new document goes through Reset, which sizes the canvas and its caches before the old
 * layers and masks are dropped, then gets its first layer; a picture is copied or moved into that
 * layer afterwards. SetCurrentLayer closes these paths, because the working copies must follow the
 * pixels. Folders have no child lists, so membership is found by following parent ids. The busy
 * flag and the held document are shared by all engines.
 */
#include "document/MangaEngine.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <string>

#include "document/ImageSizeClamp.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "platform/OperationPump.h"

namespace reru {

namespace {
// Message naming new layers ("Layer").
constexpr int kMsgLayer = 28;

bool g_busy = false;
const CMangaEngine* g_held = nullptr;
} // namespace

namespace {

// Never 0, never given twice while the program runs.
uint64_t NextDocumentId()
{
    static std::atomic<uint64_t> last{0};
    // The increment comes before the return, so the first id is 1, and being atomic it gives two
    // threads different ids.
    return ++last;
}

} // namespace

CMangaEngine::CMangaEngine(CMangaAlign* align, CMangaSystem* system)
    : CMangaCore(align, system), documentId_(NextDocumentId())
{
    // The first four parts are handed this engine, so they are made in the body, when the core and
    // the layer and mask lists already exist.
    animation_ = std::make_unique<CMangaEngineAnimation>(this);
    merged_ = std::make_unique<CMangaEngineMerged>(this);
    raster_ = std::make_unique<CMangaEngineRaster>(this);
    overlay_ = std::make_unique<CMangaEngineOverlay>(this);
    cms_ = std::make_unique<CMangaEngineCMS>();
}

CMangaEngine::~CMangaEngine()
{
    // The parts are released here, in the body, while the layer and mask lists still exist; those
    // lists are members and go only after the body ends.
    ClearMergedCache();
    mergedRows_.clear();
    spareRow_.reset();
    animation_.reset();
    merged_.reset();
    raster_.reset();
    overlay_.reset();
    cms_.reset();
}

// --- Canvas and new documents ------------------------------------------------

void CMangaEngine::SetCanvasSize(int width, int height)
{
    // Clamping changes both values in place, so it must come first: everything below is sized with
    // the clamped numbers.
    ClampImageSize(width, height);
    SetSize(width, height);
    ClearMergedCache();
    mergedTiles_.Resize(width, height);
    merged_->Resize(width, height);
    rowCount_ = height;
    // Emptying the vector before growing it leaves a null pointer for each canvas row, which marks
    // the row as not rendered yet.
    mergedRows_.clear();
    mergedRows_.resize(size_t(height));
    // A failed allocation leaves a null pointer here instead of throwing, so users of the spare
    // row have to allow for null.
    spareRow_.reset(new (std::nothrow) uint32_t[size_t(width)]);
    ResizeDensityToCanvas();
    GetLayerBackup32().Resize(width, height);
    GetLayerBackup8().Resize(width, height);
    GetLayerBackup1().Resize(width, height);
    GetSelectBackup().Resize(width, height);
    // Integer division drops the remainder: a 10 x 10 canvas gives 2 x 2, and a side below 4 gives
    // 0.
    GetReducedImage().Resize(width / 4, height / 4);
}

bool CMangaEngine::Reset(int width, int height)
{
    SetCanvasSize(width, height);
    DeleteAllLayers();
    DeleteAllSelects();
    int index = 0;
    if (CMangaSelect* select = AddSelect(index)) {
        // The clamped canvas size: a mask never differs from its canvas.
        select->GetImage().Resize(GetWidth(), GetHeight());
        select->GetMipmap8().Resize();
        select->FitPreview();
        select->ClearPreview();
    }
    return true;
}

bool CMangaEngine::NewDocument(int width, int height, int kind)
{
    // The kind is tested before Reset, so a refused call leaves the open document as it was.
    if (kind < CMangaLayer::k1bpp || kind > CMangaLayer::kFolder)
        return false;
    Reset(width, height);
    int index = 0;
    if (CMangaLayer* layer = layers_.Add(index)) {
        layer->SetEngine(this);
        layer->SetSize(GetWidth(), GetHeight());
        layer->SetType(kind);
        layer->ResizeThumbnails();
        layer->ClearThumbnails();
        layer->SetName(GetMessageText(kMsgLayer) + std::to_wstring(GetNextId()));
        layer->UpdateHistogram();
    }
    SetCurrentLayer(layers_.ActiveIndex());
    return true;
}

CMangaLayer* CMangaEngine::NewWithFirstLayer(int width, int height, int kind)
{
    NewDocument(width, height, kind);
    return GetCurrentLayer();
}

// Call it once the pixels and the mipmap size are in place. NewDocument has already made the layer
// current, but while it was still empty; selecting it again retakes the working copies with the
// picture in them.
void CMangaEngine::FinishNewFromPicture(CMangaLayer* layer)
{
    layer->ResizeThumbnails();
    layer->Update();
    layer->UpdateHistogram();
    SetCurrentLayer(layers_.ActiveIndex());
}

bool CMangaEngine::NewFromTile32(const CImageTile32& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k32bpp)) {
        // A picture without pixels still gives a document: the canvas is clamped to at least 1 x
        // 1, and the layer just stays empty.
        if (image.Width() > 0 && image.Height() > 0) {
            layer->GetTile32().Copy(image);
            layer->GetMipmap32().Resize();
        }
        FinishNewFromPicture(layer);
    }
    return true;
}

bool CMangaEngine::NewFromTile8(const CImageTile8& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k8bpp)) {
        if (image.Width() > 0 && image.Height() > 0) {
            layer->GetTile8().Copy(image);
            layer->GetMipmap8().Resize();
        }
        FinishNewFromPicture(layer);
    }
    return true;
}

bool CMangaEngine::NewFromTile1(const CImageTile1& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k1bpp)) {
        if (image.Width() > 0 && image.Height() > 0) {
            layer->GetTile1().Copy(image);
            layer->GetMipmap1().Resize();
        }
        FinishNewFromPicture(layer);
    }
    return true;
}

namespace {

// Each source tile is deleted right after its copy, so no more than one tile's pixels exist twice
// at a time. Column and row are the same on both sides, so the target needs a tile grid that
// covers the source's.
template <class TTiles>
void MoveTiles(TTiles& to, TTiles& from)
{
    for (int r = 0; r < from.TileCountY(); ++r)
        for (int c = 0; c < from.TileCountX(); ++c) {
            to.CopyTile(c, r, from, c, r);
            from.DeleteTile(c, r);
        }
    from.Resize(0, 0);
}

} // namespace

bool CMangaEngine::NewTakingTiles(CImageTile32& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k32bpp)) {
        if (image.Width() > 0 && image.Height() > 0) {
            MoveTiles(layer->GetTile32(), image);
            layer->GetMipmap32().Resize();
        }
        FinishNewFromPicture(layer);
    }
    return true;
}

bool CMangaEngine::NewTakingTiles(CImageTile8& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k8bpp)) {
        if (image.Width() > 0 && image.Height() > 0) {
            MoveTiles(layer->GetTile8(), image);
            layer->GetMipmap8().Resize();
        }
        FinishNewFromPicture(layer);
    }
    return true;
}

bool CMangaEngine::NewTakingTiles(CImageTile1& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k1bpp)) {
        if (image.Width() > 0 && image.Height() > 0) {
            MoveTiles(layer->GetTile1(), image);
            layer->GetMipmap1().Resize();
        }
        FinishNewFromPicture(layer);
    }
    return true;
}

bool CMangaEngine::NewFromImage32(const CImage32& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k32bpp)) {
        layer->GetTile32().CopyFromImage(image);
        layer->GetMipmap32().Resize();
        FinishNewFromPicture(layer);
    }
    return true;
}

bool CMangaEngine::NewFromImage8(const CImage8& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k8bpp)) {
        layer->GetTile8().CopyFromImage(image);
        layer->GetMipmap8().Resize();
        FinishNewFromPicture(layer);
    }
    return true;
}

bool CMangaEngine::NewFromImage1(const CImage1& image)
{
    if (CMangaLayer* layer = NewWithFirstLayer(image.Width(), image.Height(), CMangaLayer::k1bpp)) {
        layer->GetTile1().CopyFromImage(image);
        layer->GetMipmap1().Resize();
        FinishNewFromPicture(layer);
    }
    return true;
}

// --- Layers and selections ----------------------------------------------------

CMangaLayer* CMangaEngine::GetLayerById(int id) const
{
    // -1 is the parent id of a top-level layer, so it must never match a layer.
    if (id == -1)
        return nullptr;
    for (int i = 0; i < layers_.Count(); ++i)
        if (layers_.Get(i)->GetId() == id)
            return layers_.Get(i);
    return nullptr;
}

int CMangaEngine::GetMaxId() const
{
    // Starting from 0 makes an empty stack answer 0, which gives the first layer number 1 through
    // GetNextId.
    int largest = 0;
    for (int i = 0; i < layers_.Count(); ++i)
        largest = std::max(largest, layers_.Get(i)->GetId());
    return largest;
}

// Climbs from parent to parent. If layer 0 has parent 5 and folder 5 has parent 7, asking for 7
// first compares 5, then moves up to 7 and answers true. The id is compared before the folder is
// looked up, and a link to a missing folder ends the climb with false.
bool CMangaEngine::IsInside(int i, int folderId) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return false;
    int parent = layer->GetParentId();
    // A chain can be no longer than the stack; a longer one is a loop.
    for (int steps = 0; parent != -1 && steps < layers_.Count(); ++steps) {
        if (parent == folderId)
            return true;
        const CMangaLayer* up = GetLayerById(parent);
        if (!up)
            return false;
        parent = up->GetParentId();
    }
    return false;
}

// The scan runs upward, so the first member found is the lowest. The folder is taken as the top of
// its range: members at 2 and 3 with the folder at 4 give 2 and 4. On false, first and last are
// left untouched.
bool CMangaEngine::GetFolderRange(int i, int& first, int& last) const
{
    const CMangaLayer* folder = GetLayer(i);
    if (!folder || !folder->IsFolder())
        return false;
    for (int j = 0; j < layers_.Count(); ++j) {
        if (j != i && IsInside(j, folder->GetId())) {
            first = j;
            last = i;
            return true;
        }
    }
    return false;
}

CMangaSelect* CMangaEngine::AddSelect(int& index)
{
    CMangaSelect* select = selects_.Add(index);
    if (select)
        select->SetEngine(this);
    return select;
}

void CMangaEngine::SetCurrentLayer(int index)
{
    const int count = layers_.Count();
    // The empty stack is handled apart because std::clamp needs its upper bound not to be below
    // the lower one, and here that would be -1 against 0. With three layers, 7 becomes 2 and -4
    // becomes 0.
    index = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    // Read before the selection moves, or the layer being left would be lost. When the index is
    // already active this is the same layer, so a modified current layer is refreshed as well.
    CMangaLayer* previous = layers_.ActiveItem();
    if (index >= 0)
        layers_.SelectSingle(index);
    TakeLayerBackup();
    TakeSelectBackup();
    ResizeDensityToCanvas();
    if (previous && previous->IsModified()) {
        previous->UpdateHistogram();
        // The whole-layer refresh renders a vector layer's objects first.
        if (previous->IsVector())
            previous->Update();
    }
    if (animation_->IsEnabled() && index >= 0)
        animation_->FollowLayer(index);
}

// An unknown id changes nothing, and with a shared id the lowest layer wins.
void CMangaEngine::SetCurrentLayerById(int id)
{
    for (int i = 0; i < layers_.Count(); ++i) {
        if (layers_.Get(i)->GetId() == id) {
            SetCurrentLayer(i);
            return;
        }
    }
}

// --- Flags ------------------------------------------------------------------------

void CMangaEngine::SetModified()
{
    MarkModified();
    if (CMangaLayer* layer = GetCurrentLayer())
        layer->SetModified();
}

// Only the layers' flags are cleared; the document's own flag is separate and needs ClearModified.
void CMangaEngine::ClearLayerModifiedFlags()
{
    for (int i = 0; i < layers_.Count(); ++i)
        layers_.Get(i)->SetModifiedFlag(false);
}

bool CMangaEngine::IsBusy() { return g_busy; }
void CMangaEngine::SetBusy(bool on) { g_busy = on; }

bool CMangaEngine::RefusedWhileBusy()
{
    if (!g_busy)
        return false;
    plat::RefusedWhileOperationRuns();
    return true;
}
void CMangaEngine::SetHeld(const CMangaEngine* engine) { g_held = engine; }
const CMangaEngine* CMangaEngine::GetHeld() { return g_held; }
// SetBusy does not touch the held pointer, so the flag is tested first: once it is off, no
// document counts as held, whatever the pointer still says.
bool CMangaEngine::IsHeld() const { return g_busy && (g_held == nullptr || g_held == this); }

// --- Structure and caches -----------------------------------------------------------

void CMangaEngine::CopyStructure(const CMangaEngine& other)
{
    const int layerCount = other.layers_.Count();
    const int selectCount = other.selects_.Count();
    // This already stores the other's width and height, but only SetCanvasSize below brings the
    // caches and work images to that size.
    CopySettings(other);
    SetCanvasSize(other.GetWidth(), other.GetHeight());
    DeleteAllLayers();
    for (int i = 0; i < layerCount; ++i) {
        int index = 0;
        if (CMangaLayer* layer = layers_.Add(index))
            layer->SetEngine(this);
    }
    DeleteAllSelects();
    for (int i = 0; i < selectCount; ++i) {
        int index = 0;
        AddSelect(index);
    }
}

void CMangaEngine::ClearMergedCache()
{
    // The rows are freed but their slots stay, so the vector still has one entry per canvas row
    // and can be indexed by y.
    for (auto& row : mergedRows_)
        row.reset();
    mergedTiles_.Clear();
}

} // namespace reru
