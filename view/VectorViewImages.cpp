/*
 * Keeps one picture per layer and translates between picture coordinates and the wrapped storage
 * of its image. Get finds or adds a layer's entry, PutPiece writes pixels into it, and CopyOut and
 * PixelAt read them back through the same origin. Adding or removing entries raises the change
 * count; marking them stale does not, and PutPiece leaves that to its caller.
 */
#include "view/VectorViewImages.h"

#include <algorithm>

namespace reru {

bool TVectorViewImage::Covers(double x0, double y0, double x1, double y1, double atScale) const
{
    // The test above zero keeps a new entry, whose scale is 0, out of the divisions below.
    if (scale != atScale || !(scale > 0))
        return false;
    // Sizes are turned into canvas units: rect.x 100 and width 50 at scale 0.5 reach to 200.
    return x0 >= rect.x && y0 >= rect.y && x1 <= rect.x + width / scale && y1 <= rect.y + height / scale;
}

uint32_t TVectorViewImage::PixelAt(int x, int y) const
{
    return image.GetPixel((x + originX) % image.Width(), (y + originY) % image.Height());
}

void TVectorViewImage::CopyOut(CImage32& out, int x, int y, int w, int h) const
{
    const NRECT want(x, y, w, h);
    // With x 10, a piece at px 16 and ix 0 overlaps from 16, so image column 0 lands in column 6
    // of out.
    ForEachPart([&](int px, int py, int ix, int iy, int pw, int ph) {
        NRECT r;
        r.SetIntersection(want, NRECT(px, py, pw, ph));
        if (r.width > 0 && r.height > 0)
            out.Blt(r.x - x, r.y - y, image, ix + r.x - px, iy + r.y - py, r.width, r.height);
    });
}

void TVectorViewImage::PutPiece(int x, int y, const CImage32& piece)
{
    const NRECT want(x, y, piece.Width(), piece.Height());
    ForEachPart([&](int px, int py, int ix, int iy, int pw, int ph) {
        NRECT r;
        r.SetIntersection(want, NRECT(px, py, pw, ph));
        if (r.width > 0 && r.height > 0)
            image.Blt(ix + r.x - px, iy + r.y - py, piece, r.x - x, r.y - y, r.width, r.height);
    });
}

TVectorViewImage* CVectorViewImages::Find(const CMangaLayer* layer)
{
    for (const std::unique_ptr<TVectorViewImage>& entry : entries_)
        if (entry->layer == layer)
            return entry.get();
    return nullptr;
}

const TVectorViewImage* CVectorViewImages::Find(const CMangaLayer* layer) const
{
    for (const std::unique_ptr<TVectorViewImage>& entry : entries_)
        if (entry->layer == layer)
            return entry.get();
    return nullptr;
}

TVectorViewImage& CVectorViewImages::Get(const CMangaLayer* layer)
{
    if (TVectorViewImage* entry = Find(layer))
        return *entry;
    // Each entry has its own allocation, so references handed out earlier survive the vector
    // growing, until their entry is removed.
    entries_.push_back(std::make_unique<TVectorViewImage>());
    entries_.back()->layer = layer;
    ++changes_;
    return *entries_.back();
}

void CVectorViewImages::MarkStale()
{
    for (const std::unique_ptr<TVectorViewImage>& entry : entries_)
        entry->stale = true;
}

void CVectorViewImages::MarkStale(const NRECT& r)
{
    for (const std::unique_ptr<TVectorViewImage>& entry : entries_) {
        NRECT overlap;
        overlap.SetIntersection(entry->bounds, r);
        // Areas that merely touch have no overlap and leave the entry as it was.
        if (overlap.width > 0 && overlap.height > 0)
            entry->stale = true;
    }
}

void CVectorViewImages::Drop(const CMangaLayer* layer)
{
    if (std::erase_if(entries_, [layer](const std::unique_ptr<TVectorViewImage>& e) { return e->layer == layer; }))
        ++changes_;
}

void CVectorViewImages::KeepOnly(const std::vector<const CMangaLayer*>& layers)
{
    if (std::erase_if(entries_, [&layers](const std::unique_ptr<TVectorViewImage>& e) {
            return std::find(layers.begin(), layers.end(), e->layer) == layers.end();
        }))
        ++changes_;
}

} // namespace reru
