#pragma once

// The view's pictures of its vector layers: each visible vector layer drawn
// once at the level scale of the zoom over the canvas rectangle the view can
// show, so that redraws compose it like a raster layer instead of drawing
// every object again. They belong to one view; the navigator and the layer
// thumbnails keep their own pictures of other sizes.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CMangaLayer;

struct TVectorViewImage {
    const CMangaLayer* layer = nullptr;
    // Canvas pixel (rect.x, rect.y) is the picture's pixel (0, 0), held at
    // (originX, originY) of the image: a scroll moves the origin instead of
    // the pixels, so the picture's pixel (x, y) lies at ((x + originX) mod
    // the image's width, (y + originY) mod its height). The picture is
    // width x height pixels, at most the image's size: one that shrinks at
    // the canvas's edge keeps its image, and grows back into it.
    CImage32 image;
    NRECT rect;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The level scale it was drawn at.
    double scale = 0.0;
    // No visible object: the picture is 1 x 1, transparent, and draws nothing.
    bool empty = false;
    // The canvas area its objects covered when it was drawn.
    NRECT bounds;
    // What it was drawn from (VectorLayerSignature with the view's marks);
    // a picture whose layer now gives another is out of date.
    uint64_t signature = 0;
    // Part of the document changed since it was drawn: a whole redraw draws
    // it anew.
    bool stale = false;

    // The picture holds the canvas area x0 .. x1, y0 .. y1 at this scale.
    bool Covers(double x0, double y0, double x1, double y1, double atScale) const;
    // The picture's pixel (x, y) (inside it).
    uint32_t PixelAt(int x, int y) const;
    // part(x, y, imageX, imageY, w, h) for the up to four pieces of the image
    // that together show the picture: its pixels x .. x + w - 1, y .. y + h - 1
    // are the image's from (imageX, imageY).
    template <class TPart>
    void ForEachPart(TPart part) const
    {
        // The picture's columns up to the image's right edge, then those
        // that go on from its left edge; rows the same.
        const int firstW = std::min(width, image.Width() - originX);
        const int firstH = std::min(height, image.Height() - originY);
        const int cx[2] = {firstW, width - firstW}, cy[2] = {firstH, height - firstH};
        for (int j = 0; j < 2; ++j) {
            if (cy[j] <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (cx[i] <= 0)
                    continue;
                part(i == 0 ? 0 : firstW, j == 0 ? 0 : firstH, i == 0 ? originX : 0, j == 0 ? originY : 0, cx[i],
                     cy[j]);
            }
        }
    }
    // Copies the picture's pixels x .. x + w - 1, y .. y + h - 1 (inside
    // it) to (0, 0) of out, which holds them.
    void CopyOut(CImage32& out, int x, int y, int w, int h) const;
    // Puts all of piece into the picture at its pixel (x, y) (the piece
    // lying inside it).
    void PutPiece(int x, int y, const CImage32& piece);
};

class CVectorViewImages {
public:
    TVectorViewImage* Find(const CMangaLayer* layer);
    const TVectorViewImage* Find(const CMangaLayer* layer) const;
    // The layer's entry, made empty-handed when it has none.
    TVectorViewImage& Get(const CMangaLayer* layer);
    void Drop(const CMangaLayer* layer);
    // Keeps only the entries whose layer is in the list.
    void KeepOnly(const std::vector<const CMangaLayer*>& layers);
    void Clear()
    {
        entries_.clear();
        ++changes_;
    }
    // Every picture, or those whose objects reach into r, out of date.
    void MarkStale();
    void MarkStale(const NRECT& r);
    int Count() const { return int(entries_.size()); }
    // Counts every change of what the pictures show: an entry drawn,
    // moved, added or removed (NoteChange by whoever writes an entry's
    // pixels or place). Equal counts: the pictures show what they showed.
    uint64_t Changes() const { return changes_; }
    void NoteChange() { ++changes_; }

private:
    std::vector<std::unique_ptr<TVectorViewImage>> entries_;
    uint64_t changes_ = 0;
};

} // namespace reru
