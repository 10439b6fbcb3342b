#pragma once

// One entry of a document's layer stack: a raster layer of 1, 8, 32 or 64
// bits per pixel, a vector layer, a text layer or a folder. A layer owns every
// plane, reduced copy, thumbnail and compositing buffer any kind can need, so
// its kind can change in place and it can be copied member by member. The
// engine creates, orders and deletes layers.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaLayerOverlay.h"
#include "document/MangaLayerProp.h"
#include "document/MangaVector.h"
#include "foundation/Progress.h"
#include "image/HalftoneData.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Rect.h"
#include "objects/text/TextBalloon.h"

namespace reru {

class CMangaEngine;

class CMangaLayer {
public:
    // Layer kinds.
    static constexpr int32_t k1bpp = 0;
    static constexpr int32_t k8bpp = 1;
    static constexpr int32_t k32bpp = 2;
    static constexpr int32_t k64bpp = 3;
    static constexpr int32_t kVector = 4;
    static constexpr int32_t kText = 5;
    static constexpr int32_t kFolder = 6;

    // The compositor's per-worker buffers: one entry per worker slot.
    static constexpr int kStrips = 12;

    CMangaLayer();
    CMangaLayer(const CMangaLayer&) = delete;
    CMangaLayer& operator=(const CMangaLayer&) = delete;

    CMangaEngine* GetEngine() const { return engine_; }
    void SetEngine(CMangaEngine* engine) { engine_ = engine; }

    // --- Kind ------------------------------------------------------------------

    int32_t Type() const { return kind_; }
    // Changes no plane; converting the pixels is the kind conversion's work.
    void SetType(int32_t kind) { kind_ = kind; }
    bool Is1bpp() const { return kind_ == k1bpp; }
    bool Is8bpp() const { return kind_ == k8bpp; }
    bool Is32bpp() const { return kind_ == k32bpp; }
    bool Is64bpp() const { return kind_ == k64bpp; }
    bool IsVector() const { return kind_ == kVector; }
    bool IsText() const { return kind_ == kText; }
    bool IsFolder() const { return kind_ == kFolder; }
    bool IsRaster() const { return kind_ == k1bpp || kind_ == k8bpp || kind_ == k32bpp; }
    // The kinds whose pixels are the 32-bit plane.
    bool HasColorTiles() const { return kind_ == k32bpp || kind_ == kText; }

    // --- Settings ---------------------------------------------------------------

    TMangaLayerProp& GetProp() { return prop_; }
    const TMangaLayerProp& GetProp() const { return prop_; }
    void SetProp(const TMangaLayerProp& prop) { prop_ = prop; }

    int32_t GetMode() const { return prop_.mode; }
    void SetMode(int32_t mode) { prop_.mode = mode; }
    bool Visible() const { return prop_.visible; }
    void SetVisible(bool visible) { prop_.visible = visible; }
    uint8_t GetAlpha() const { return prop_.alpha; }
    void SetAlpha(uint8_t alpha) { prop_.alpha = alpha; }
    uint32_t GetColor() const { return prop_.color; }
    void SetColor(uint32_t color) { prop_.color = color; }
    bool IsDraft() const { return prop_.draft; }
    void SetDraft(bool on) { prop_.draft = on; }
    bool Locked() const { return prop_.locked; }
    void SetLocked(bool on) { prop_.locked = on; }
    bool IsClipping() const { return prop_.clipping; }
    void SetClipping(bool on) { prop_.clipping = on; }
    bool ProtectAlpha() const { return prop_.protectAlpha; }
    void SetProtectAlpha(bool on) { prop_.protectAlpha = on; }
    bool IsMasking() const { return prop_.masking; }
    void SetMasking(bool on) { prop_.masking = on; }
    int32_t GetMaskingType() const { return prop_.maskingType; }
    void SetMaskingType(int32_t type) { prop_.maskingType = type; }
    int32_t GetEffect() const { return prop_.effect; }
    void SetEffect(int32_t effect) { prop_.effect = effect; }
    bool HasEdgeEffect() const { return prop_.effect == 1 || prop_.effect == 2; }
    int32_t GetEdgeWidth() const { return prop_.wcEdgePx; }
    // Kept within 1 .. 10.
    void SetEdgeWidth(int32_t pixels);
    int32_t GetEdgeAlpha() const { return prop_.wcEdgeAlpha; }
    void SetEdgeAlpha(int32_t alpha) { prop_.wcEdgeAlpha = alpha; }
    int32_t GetHalftoneType() const { return prop_.halftoneType; }
    int32_t GetHalftoneLine() const { return prop_.halftoneLine; }
    int32_t GetAA() const { return prop_.aa; }
    void SetAA(int32_t aa) { prop_.aa = aa; }
    std::wstring GetName() const { return prop_.name; }
    void SetName(const std::wstring& name) { prop_.name = name; }

    int32_t OffsetX() const { return prop_.ofsx; }
    int32_t OffsetY() const { return prop_.ofsy; }
    void SetOffset(int32_t x, int32_t y)
    {
        prop_.ofsx = x;
        prop_.ofsy = y;
    }
    // The pending move. While the document says Shift was held when the drag
    // began, only the axis with the larger displacement moves (equal ones
    // both do).
    double MoveX() const;
    double MoveY() const;
    void SetMove(double x, double y)
    {
        prop_.moveX = x;
        prop_.moveY = y;
    }
    void AddMove(double dx, double dy)
    {
        prop_.moveX += dx;
        prop_.moveY += dy;
    }

    // --- Identity and tree ------------------------------------------------------

    int32_t GetId() const { return id_; }
    void SetId(int32_t id) { id_ = id; }
    int32_t GetGroup() const { return group_; }
    void SetGroup(int32_t group) { group_ = group; }
    int32_t GetParentId() const { return parentId_; }
    void SetParentId(int32_t id) { parentId_ = id; }
    bool IsFolderOpen() const { return folderOpen_; }
    void SetFolderOpen(bool open) { folderOpen_ = open; }
    // Layers can be clipped to it: a pass-through folder, or any layer that is
    // neither clipped nor a mask.
    bool IsClippingBase() const;
    bool IsClipOrMask() const { return prop_.clipping || prop_.masking; }

    int32_t GetTextOffsetX() const { return tofsx_; }
    int32_t GetTextOffsetY() const { return tofsy_; }
    // Where a text layer's rendered text sits on the canvas.
    void SetTextOffset(int32_t x, int32_t y)
    {
        tofsx_ = x;
        tofsy_ = y;
    }
    int32_t GetVectorSerial() const { return vectorSerial_; }
    void SetVectorSerial(int32_t serial) { vectorSerial_ = serial; }
    int32_t NextVectorSerial() { return ++vectorSerial_; }
    int32_t GetObjectListScroll() const { return objectListScroll_; }
    void SetObjectListScroll(int32_t scroll) { objectListScroll_ = scroll; }

    // --- Planes and derived images -------------------------------------------

    CImageTile64& GetTile64() { return tiles64_; }
    CImageTile32& GetTile32() { return tiles32_; }
    CImageTile8& GetTile8() { return tiles8_; }
    CImageTile1& GetTile1() { return tiles1_; }
    const CImageTile32& GetTile32() const { return tiles32_; }
    const CImageTile8& GetTile8() const { return tiles8_; }
    const CImageTile1& GetTile1() const { return tiles1_; }
    CMangaMipmap32& GetMipmap32() { return mip32_; }
    CMangaMipmap8& GetMipmap8() { return mip8_; }
    CMangaMipmap1& GetMipmap1() { return mip1_; }
    CImage32& GetThumbnail32() { return thumbnail32_; }
    CImage8& GetThumbnail8() { return thumbnail8_; }
    CImage32& GetVectorImage() { return vectorImage_; }
    CMangaVectors& GetVectors() { return vectors_; }
    const CMangaVectors& GetVectors() const { return vectors_; }
    CMangaLayerOverlay& GetOverlay() { return overlay_; }
    CTextBalloon& GetTextBalloon() { return textBalloon_; }
    const CTextBalloon& GetTextBalloon() const { return textBalloon_; }
    CHalftoneData& GetHalftone() { return halftone_; }
    CImageTile32& GetEffectTiles() { return effectTiles_; }
    CMangaMipmap32& GetEffectMipmap() { return effectMip_; }
    CImageTile8& GetEdgeMask() { return edgeMask_; }
    CImageTile8& GetEdgeWork() { return edgeWork_; }
    CImage32& GetSelectionImage() { return selectionImage_; }

    const CImageTile64& GetTile64() const { return tiles64_; }
    const CMangaMipmap32& GetMipmap32() const { return mip32_; }
    const CMangaMipmap8& GetMipmap8() const { return mip8_; }
    const CMangaMipmap1& GetMipmap1() const { return mip1_; }
    const CImage32& GetThumbnail32() const { return thumbnail32_; }
    const CImage8& GetThumbnail8() const { return thumbnail8_; }
    const CImageTile32& GetEffectTiles() const { return effectTiles_; }
    const CImageTile8& GetEdgeMask() const { return edgeMask_; }
    const CHalftoneData& GetHalftone() const { return halftone_; }
    const CMangaLayerOverlay& GetOverlay() const { return overlay_; }

    // Histogram i of red (0), green (1) and blue (2), and the combined one;
    // an index outside 0 .. 2 reads red.
    const std::vector<uint32_t>& GetHistogram(int i) const;
    const std::vector<uint32_t>& GetHistogramAll() const { return histograms_[0]; }

    // Compositing buffers of worker slot i: below 0 means slot 0, above 11
    // has none (null).
    CImage32* StripGroupImage(int i);
    CImage32* StripClipImage(int i);
    NRECT* StripClipRect(int i);
    // Slots outside 0 .. 11 mean slot 0.
    void SetStripReset(bool value, int i);
    bool IsStripReset(int i) const;

    // The layer's size: that of its kind's plane for kinds 0, 1, 2 and 5,
    // otherwise the size member (a folder and a vector layer take the canvas).
    int Width() const;
    int Height() const;
    // Exchanges the size members (a vector layer on a canvas turned by 90
    // degrees).
    void SwapSize();
    bool IsTileAligned() const { return prop_.ofsx % 128 == 0 && prop_.ofsy % 128 == 0; }

    // --- Change state -----------------------------------------------------------

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }
    uint32_t GetChangeTime() const { return changeTime_; }
    bool IsHistogramStale() const { return histogramStale_; }
    // Pixels put in place without an edit (a file read into the layer): the
    // histograms no longer describe them and wait for the next recompute,
    // while the layer stays unmodified and keeps its change time.
    void SetHistogramStale() { histogramStale_ = true; }
    // Marks a change now: modified, change time from the clock, histograms
    // out of date.
    void SetModified();

    // --- Sizing -----------------------------------------------------------------

    // Sets the size members and gives the 1-, 8-, 32- and 64-bit planes,
    // their reduced levels and the edge-effect planes that size, empty.
    void ResizePlanes(int width, int height);
    // ResizePlanes, and the overlay's image to the same size.
    void SetSize(int width, int height);
    void ResizeEffectPlanes();
    // Both thumbnails fitted, aspect kept, into the layer panel's square.
    void ResizeThumbnails();
    void ClearThumbnails();

    // --- Refresh ------------------------------------------------------------------

    // Whole-layer refresh of the derived data after the pixels changed: the
    // vector picture (vector layers), the reduced levels of the kind's plane
    // (compacted), the edge effect, the thumbnails and the halftone screen.
    void Update();
    // The same for a rectangle of layer pixels, grown to whole 128-pixel
    // tiles. A text layer's levels follow its pixels only through Update.
    void UpdateRect(int x, int y, int w, int h);
    // The light refresh during a stroke: reduced levels and edge effect of
    // the rectangle only.
    void UpdateMipmapsRect(int x, int y, int w, int h);
    // Empties the derived planes after the pixels were cleared.
    void ClearDerived();
    // After a geometry operation gave the kind's plane its new content and
    // size: size members (a folder takes the canvas), effect planes, the
    // kind's levels, thumbnails, then Update.
    void OnResized(int width, int height);
    // The 32-bit picture the compositor and the view draw at reduced level i
    // (0 full size): the edge-effect levels while an effect is set, else the
    // plane's own; null outside 0 .. 7.
    CImageTile32* GetDisplayLevel(int i);

    // Reduced levels: the kind's plane compacted over the area of each level
    // that a base rectangle covers (null: everything).
    void CompactLevels(const NRECT* rect);
    // The reduced levels of the kind's plane, whole and compacted, as Update
    // builds them, for a layer read without them; nothing else is refreshed.
    void UpdateLevels();

    // Thumbnails: the whole layer, or one area of layer pixels, drawn reduced
    // into the two thumbnails.
    void UpdateThumbnails();
    void UpdateThumbnailsRect(int x, int y, int w, int h);
    // The whole layer drawn reduced into an image of any size: 32-bit kinds
    // into image32, 1- and 8-bit kinds into image8.
    void CopyToImage(CImage32& image32, CImage8& image8);
    // The centre (column x 128 + 64, row x 128 + 64) of the first tile with
    // pixels of the layer's own plane (32, 8 or 1 bit), rows first; (0, 0)
    // when it has none or for other kinds. Sample views start there.
    void FirstTileCentre(int& x, int& y) const;
    // The area (x, y, w, h) of the layer drawn into the images, scaled by
    // image size over plane size; from reduced level 2 when the image is
    // narrower than that level.
    void DrawThumbnails(CImage32& image32, CImage8& image8, int x, int y, int w, int h);

    // Watercolour edge of a 32-bit layer: the edge of the alpha, widened,
    // darkens and saturates a copy of the pixels, which the view draws. With
    // a rectangle only that area is redone. Without an effect the effect
    // planes are emptied.
    void UpdateEdgeEffect(const NRECT* rect = nullptr);

    // Histograms of a 32-bit layer (every visible pixel's red, green and
    // blue) and of an 8-bit layer (every pixel's value), from the first
    // reduced level at most twice 768 x 768.
    void UpdateHistogram();

    // Bytes held by the layer's planes, levels, effect planes, compositing
    // buffers, vector objects and overlay.
    uint64_t MemorySize() const;
    // For the layer panel: the kind's plane plus its levels, each in whole
    // kilobytes, plus the overlay's when it has items.
    uint64_t MemoryKB() const;

    // Refreshes a vector layer's picture and its thumbnail.
    void RenderVectors();

    // --- Halftone screen (8-bit layers) ---------------------------------------------

    // Stores the type (0 none, 1 circle, 2 lines along x, 3 lines along y)
    // and the ruling (raised to 5), and prepares the screen for the
    // document's resolution; resizePlane also gives the 1-bit screen plane
    // the 8-bit plane's size (emptied). Other kinds are left unchanged.
    void SetHalftone(int type, int line, bool resizePlane);
    // SetHalftone with the stored type and ruling, resizing the plane.
    void ApplyHalftone();
    // Renders the whole screen plane afresh from the 8-bit pixels; without
    // `levels` the screen's reduced levels are left empty (a document read
    // only to be flattened at full size never shows them).
    void UpdateHalftone(bool levels = true);
    // Renders the screen over a rectangle (grown to whole tiles), tile jobs
    // on the worker threads, then the screen's reduced levels there.
    void UpdateHalftoneRect(int x, int y, int w, int h, bool levels = true);
    // The screen's reduced levels over the whole plane, as UpdateHalftone
    // makes them.
    void UpdateHalftoneLevels();
    // Pixels after which the screen repeats (2 cells for circle dots, one
    // for lines); 0 without a screen.
    int GetHalftonePeriod() const;

    // --- Kind reduction and content -------------------------------------------------

    // A 32-bit layer of one colour becomes a 1-bit (all opaque) or 8-bit
    // layer of that colour; an 8-bit layer of only 0 and 255 becomes 1-bit.
    // True when the kind changed.
    bool ReduceKind();
    // Some tile of the kind's plane has pixels or a non-zero fill value.
    bool HasContent() const;
    // The move and transform tools have something to act on.
    bool CanTransform() const;
    // An unlocked vector layer with a selected polygon, frame, stroke or line.
    bool HasSelectedShapes() const;
    // The draw mode of the compositor for the layer's blend mode, onto a
    // picture with alpha and onto the clipping base.
    int GetDrawMode() const { return GetDrawMode(prop_.mode); }
    int GetClipDrawMode() const { return GetClipDrawMode(prop_.mode); }
    static int GetDrawMode(int blendMode);
    static int GetClipDrawMode(int blendMode);
    // A text layer's pixels from its text at the document resolution.
    void RenderText();
    // The plane of a 1-, 8- or 32-bit layer drawn into image, sized to the
    // content's bounding box (tight) or the whole plane. False, image
    // untouched, when that is empty or the kind has no plane.
    bool CopyContentToImage(CImage32& image, bool tight) const;

    // --- Vector objects -------------------------------------------------------------

    bool HasVisibleObjects() const;
    // Where new objects go: after the active one, or after the highest
    // selected one when several are selected.
    int VectorInsertIndex() const;
    // Counts the objects ever made on the layer: the next number, for the
    // name of a new object.
    int32_t NextObjectNumber() { return ++objectNumber_; }
    // True, with the type, when all selected objects share one type (true,
    // type untouched, with none selected).
    bool SelectedObjectsType(int32_t& type) const;
    // Selects exactly the listed objects (indices outside the list ignored).
    void SelectObjects(const std::vector<int>& indices);
    // Deletes each listed object from the list with its selection flag.
    void RemoveObjects(const std::vector<CMangaVector*>& objects);
    void DeleteSelectedObjects();

    // --- Geometry (MangaLayerGeometry.cpp, MangaLayerStretch.cpp) -----------------

    // Re-tiles the kind's plane to its content moved by (dx, dy), widened to
    // cover the canvas, with offsets that are multiples of 128 and not
    // positive; an empty plane becomes canvas-sized at (0, 0). A text layer
    // only moves its text; vector layers, 64-bit layers and folders are left.
    void Trim(int dx, int dy);
    // The canvas rectangle becomes this layer's canvas: with discard the
    // plane is cut to it, without it the content outside is kept (Trim).
    void Crop(const NRECT& rect, bool discard);
    // Scales the layer by (sx, sy). With fit the plane becomes the scaled
    // size; without it the plane never shrinks and the scaled content sits
    // at its top-left corner. Smooth scaling runs as tile jobs when
    // multithreading is on, with the same bytes as the one-loop scaling.
    // False, and nothing changed, when the scaled plane cannot be had.
    bool Stretch(double sx, double sy, bool fit, TProgressFunc progress);
    // Turns the layer by the angle (radians) about its centre; quarter and
    // half turns never blend. Vector layers are left.
    void Rotate(double angle, bool smooth, TProgressFunc progress);
    // A vector layer's visible objects rendered into the target, scaled by
    // target size over canvas size, in bands of 256 rows.
    void RasterizeTo(CImageTile32& target, TProgressFunc progress);
    // Bounding rectangle of the content in plane coordinates (a text layer:
    // its text's place on the canvas); empty for other kinds.
    NRECT GetContentRect() const;
    // A 1-, 8- or 32-bit layer drawn alone, as CMangaEngineRaster::RenderLayer draws it, into the
    // target, which takes the size of the layer's content bounds on the canvas (contentBounds) or
    // of the whole canvas. False, the target untouched, for other kinds, a layer without a
    // document and an empty area.
    bool RenderToImage(CImage32& target, bool contentBounds) const;
    // Vector layers: every object, or only the selected ones, scaled (mode
    // other than 0 keeps each object's top-left corner), then Update.
    void ScaleObjects(double sx, double sy, bool selectedOnly, int mode);
    // Each selected object turned by the angle about (cx, cy), its stored
    // rotation growing by the angle.
    void RotateSelectedObjects(double angle, double cx, double cy);
    // Mean centre of the selected polygons, frames, strokes and lines; the
    // count, 0 with (0, 0) for none.
    int SelectedObjectsCentre(double& x, double& y) const;
    // A loaded layer placed into a canvas of w x h: trimmed and refreshed
    // unless it already lies at (0, 0) with exactly that size.
    void FitToCanvas(int w, int h);

    // --- Copies -------------------------------------------------------------------

    // The source's settings, identity, tree fields and size, vector objects,
    // text and thumbnails, bound to the engine; no pixels.
    void CopyProperties(const CMangaLayer& source, CMangaEngine* engine);
    // CopyProperties and the pixels of the kind with their reduced levels,
    // and the overlay items.
    void CopyFrom(const CMangaLayer& source, CMangaEngine* engine);

private:
    // The plane size the kind's thumbnails are fitted to.
    void PlaneSize(int& width, int& height) const;
    // The reduced levels of the kind's plane over a base rectangle.
    void UpdateLevelsRect(const NRECT& rect);
    // The part of the screen plane a rectangle reaches, grown to whole
    // tiles; false without a screen or when it reaches none.
    bool ScreenRect(int x, int y, int w, int h, NRECT& rect) const;
    bool ReduceKind32();
    bool ReduceKind8();
    // Common end of both reductions.
    void FinishReduction();

    CMangaEngine* engine_ = nullptr;
    int32_t kind_ = k32bpp;
    TMangaLayerProp prop_;
    int32_t id_ = 0;
    int32_t group_ = -1;
    int32_t parentId_ = -1;
    bool folderOpen_ = true;
    std::array<bool, kStrips> stripReset_{};
    CImage32 thumbnail32_;
    CImage8 thumbnail8_;
    CImage32 vectorImage_;
    CImageTile64 tiles64_;
    CImageTile32 tiles32_;
    CImageTile8 tiles8_;
    CImageTile1 tiles1_;
    CMangaVectors vectors_;
    int32_t objectNumber_ = 0;
    CMangaLayerOverlay overlay_;
    CTextBalloon textBalloon_;
    int32_t tofsx_ = 0;
    int32_t tofsy_ = 0;
    int32_t vectorSerial_ = 0;
    CHalftoneData halftone_;
    int32_t width_ = 1;
    int32_t height_ = 1;
    std::array<std::vector<uint32_t>, 4> histograms_;
    bool modified_ = false;
    uint32_t changeTime_ = 0;
    bool histogramStale_ = false;
    CMangaMipmap64 mip64_;
    CMangaMipmap32 mip32_;
    CMangaMipmap8 mip8_;
    CMangaMipmap1 mip1_;
    CImageTile8 edgeMask_;
    CImageTile8 edgeWork_;
    CImageTile32 effectTiles_;
    CMangaMipmap32 effectMip_;
    CImage32 selectionImage_;
    std::array<CImage32, kStrips> stripGroupImage_;
    std::array<CImage32, kStrips> stripClipImage_;
    std::array<NRECT, kStrips> stripClipRect_;
    int32_t objectListScroll_ = 0;
};

} // namespace reru
