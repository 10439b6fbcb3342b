/*
 * Works out how the document's masking layers become PSD layer masks, of which a layer gets one
 * here. PsdPlanMasks groups the masking layers by the layer they clip to, chooses which of them
 * are folded together and lists those whose effect or separate existence is not kept. PsdFoldMasks
 * then computes the samples of one fold: it draws the masks over the base's alpha with the blend
 * kernels and stores how much of that alpha is left. Samples are read through PsdChannelRow, and
 * rows are handled in canvas coordinates until the result is cut to its rectangle.
 */
#include "fileformats/psd/PsdLayerMasks.h"

#include <algorithm>
#include <map>
#include <new>

#include "document/MangaEngine.h"
#include "image/SpanKernels32.h"

namespace reru {
namespace {

// The blend mode that PsdBlendKeys writes as "pass".
constexpr int kThrough = 0;

// The channel's samples of canvas row y over [left, left + width) into `row` (0 outside the
// channel's rectangle).
void CanvasRow(const TPsdFoldPart& part, int y, int left, int width, std::vector<uint8_t>& row,
               std::vector<uint8_t>& scratch)
{
    std::fill(row.begin(), row.begin() + width, uint8_t(0));
    const NRECT& rect = part.alpha.rect;
    const int ry = y - part.top;
    if (ry < 0 || ry >= rect.height)
        return;
    PsdChannelRow(part.alpha, ry, scratch);
    // With left = 2, width = 10 and a part 4 wide at canvas column 5, x runs from 3 to 6 and reads
    // samples 0 to 3.
    const int from = std::max(0, part.left - left);
    const int to = std::min(width, part.left + rect.width - left);
    for (int x = from; x < to; ++x)
        row[size_t(x)] = scratch[size_t(x + left - part.left)];
}

// Lowers the row's alpha by the mask's coverage, with the kernel the page composes it with.
void ApplyMask(const TPsdFoldPart& mask, const uint8_t* cover, std::vector<uint32_t>& pixels32, uint32_t* row, int width)
{
    TDrawMode m;
    m.mode = mask.mode;
    m.opacity = mask.opacity;
    // An ink mask hands its coverage to the 8-bit kernel as it is. Any other mask is first made
    // into black pixels with the coverage as their alpha; pixels32 is scratch for that, needs
    // width entries and loses what it held.
    if (mask.ink) {
        BltLine8To32(m, cover, 0, row, 0, width);
        return;
    }
    for (int x = 0; x < width; ++x)
        pixels32[size_t(x)] = uint32_t(cover[x]) << 24;
    BltLine32(m, pixels32.data(), 0, row, 0, width);
}

uint8_t Alpha(uint32_t pixel)
{
    return uint8_t(pixel >> 24);
}

} // namespace

TPsdMaskPlan PsdPlanMasks(const CMangaEngine& engine)
{
    TPsdMaskPlan plan;
    const int count = engine.GetLayers().Count();
    plan.folded.assign(size_t(std::max(count, 0)), false);
    // Per base: its shown and its hidden mask layers.
    std::map<int, std::pair<std::vector<int>, std::vector<int>>> groups;
    for (int i = 0; i < count; ++i) {
        const CMangaLayer* layer = engine.GetLayer(i);
        if (!layer || !layer->IsMasking())
            continue;
        if (layer->IsFolder()) {
            plan.unkept.push_back({i, TPsdUnkeptMask::kFolderMask});
            continue;
        }
        // Folder masks are sorted out before this, so only plain masking layers look for a base.
        const int base = engine.FindClipBufferOwner(i);
        const CMangaLayer* baseLayer = engine.GetLayer(base);
        if (!baseLayer) {
            plan.unkept.push_back({i, TPsdUnkeptMask::kNoBase});
            continue;
        }
        if (baseLayer->IsFolder() && baseLayer->GetMode() == kThrough) {
            plan.unkept.push_back({i, TPsdUnkeptMask::kThroughBase});
            continue;
        }
        auto& group = groups[base];
        (layer->Visible() ? group.first : group.second).push_back(i);
    }
    for (auto& [base, group] : groups) {
        TPsdMaskFold fold;
        fold.base = base;
        // Shown masks win over hidden ones. With masks 3 and 5 shown and 4 hidden on one base, 3
        // and 5 are folded, 4 is reported as hidden beside shown and 5 as joined. Only when all of
        // a base's masks are hidden are these folded, and the fold is marked disabled.
        fold.disabled = group.first.empty();
        fold.masks = fold.disabled ? group.second : group.first;
        if (!fold.disabled)
            for (int i : group.second)
                plan.unkept.push_back({i, TPsdUnkeptMask::kHiddenBesideShown});
        for (size_t k = 1; k < fold.masks.size(); ++k)
            plan.unkept.push_back({fold.masks[k], TPsdUnkeptMask::kJoined});
        for (int i : fold.masks)
            plan.folded[size_t(i)] = true;
        plan.folds.push_back(fold);
    }
    // Entries were added partly in layer order and partly base by base; sorting puts them all in
    // layer order. A layer has at most one entry, so ties do not arise.
    std::sort(plan.unkept.begin(), plan.unkept.end(),
              [](const TPsdUnkeptMask& a, const TPsdUnkeptMask& b) { return a.index < b.index; });
    return plan;
}

std::vector<TPsdUnkeptMask> PsdUnkeptMasks(const CMangaEngine& engine)
{
    return PsdPlanMasks(engine).unkept;
}

// Each sample is the base's alpha after the masks divided by its alpha before them, scaled to 255.
// The base comes from the picture when one is given, else from its own alpha channel drawn at its
// opacity. When memory runs out the result is false, and out may then be partly filled.
bool PsdFoldMasks(const TPsdFoldPart& base, const CImageTile32* picture, int canvasWidth, int canvasHeight,
                  const std::vector<TPsdFoldPart>& masks, TPsdLayerMask& out)
{
    // The rows and columns where the base or a mask has samples; beyond them the base shows
    // nothing and every mask has its coverage of an unpainted pixel.
    NRECT region = picture ? NRECT(0, 0, canvasWidth, canvasHeight)
                           : NRECT(base.left, base.top, base.alpha.rect.width, base.alpha.rect.height);
    for (const TPsdFoldPart& mask : masks)
        region.Union(NRECT(mask.left, mask.top, mask.alpha.rect.width, mask.alpha.rect.height));
    // At least one row and column are worked through, so an empty base with empty masks still
    // gives a result.
    const int width = std::max(region.width, 1);
    const int height = std::max(region.height, 1);
    try {
        const size_t n = size_t(width);
        std::vector<uint32_t> shown(n), full(n), pixels32(n);
        std::vector<uint8_t> cover(n), scratch, start(n);
        std::vector<uint8_t> values(size_t(width) * size_t(height));
        std::vector<uint32_t> line;

        // One opaque pixel taken through every mask at coverage 0 gives the mask's value wherever
        // no mask has samples.
        uint32_t outside = 0xFFFFFFFFu;
        const uint8_t none = 0;
        for (const TPsdFoldPart& mask : masks)
            ApplyMask(mask, &none, pixels32, &outside, 1);
        out.outside = Alpha(outside);

        TDrawMode normal;
        normal.mode = 39;
        normal.opacity = base.opacity;
        NRECT changed;
        bool any = false;
        for (int y = 0; y < height; ++y) {
            const int cy = region.y + y;
            std::fill(shown.begin(), shown.end(), 0u);
            if (picture) {
                line.assign((size_t(picture->LineBytes()) + 3) / 4, 0u);
                if (const uint32_t* pixels = picture->ReadLine(line.data(), region.x, cy, width))
                    std::copy(pixels + region.x, pixels + region.x + width, shown.begin());
            } else {
                CanvasRow(base, cy, region.x, width, cover, scratch);
                for (int x = 0; x < width; ++x)
                    pixels32[size_t(x)] = uint32_t(cover[size_t(x)]) << 24 | 0xFFFFFFu;
                BltLine32(normal, pixels32.data(), 0, shown.data(), 0, width);
            }
            // The alpha before masking has to be kept here, since the masks below change shown in
            // place.
            for (int x = 0; x < width; ++x)
                start[size_t(x)] = Alpha(shown[size_t(x)]);
            // An opaque row goes through the same masks, because a ratio cannot be formed where
            // the base has no alpha; its result is used for those pixels.
            std::fill(full.begin(), full.end(), 0xFFFFFFFFu);
            for (const TPsdFoldPart& mask : masks) {
                CanvasRow(mask, cy, region.x, width, cover, scratch);
                ApplyMask(mask, cover.data(), pixels32, shown.data(), width);
                ApplyMask(mask, cover.data(), pixels32, full.data(), width);
            }
            uint8_t* row = values.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x) {
                const uint32_t b = start[size_t(x)];
                const uint32_t a = Alpha(shown[size_t(x)]);
                // Rounded division: an alpha of 128 lowered to 64 gives (255 * 64 + 64) / 128 =
                // 128. The cap at 255 covers a mask that leaves more alpha than there was before.
                row[x] = b > 0 ? uint8_t(std::min<uint32_t>(255, (255 * a + b / 2) / b)) : Alpha(full[size_t(x)]);
                if (row[x] != out.outside) {
                    // The first differing sample starts the rectangle and later ones widen it, so
                    // the rectangle's initial value plays no part.
                    if (!any)
                        changed = NRECT(x, y, 1, 1);
                    else
                        changed.Union(NRECT(x, y, 1, 1));
                    any = true;
                }
            }
        }
        // Over a layer the mask's samples cover all of the layer's pixels: some readers take the
        // value outside the rectangle wrongly (ImageMagick 6 as a dim grey for white), and where
        // the layer has no pixels that value changes nothing.
        if (!picture) {
            // The base's rectangle is moved into the region's coordinates, in which changed is
            // kept.
            const NRECT own(base.left - region.x, base.top - region.y, base.alpha.rect.width, base.alpha.rect.height);
            if (any)
                changed.Union(own);
            else
                changed = own;
            any = true;
        }
        // A mask that is its outside value everywhere still needs a rectangle: one sample.
        if (!any)
            changed = NRECT(0, 0, 1, 1);
        // Back to canvas coordinates, while changed itself stays relative to the region to address
        // values below.
        out.rect = NRECT(region.x + changed.x, region.y + changed.y, changed.width, changed.height);
        if (!out.samples.Resize(changed.width, changed.height))
            return false;
        uint8_t* target = out.samples.GetLine();
        for (int y = 0; y < changed.height && target; ++y) {
            // Rows in values are as wide as the region and not as the cut rectangle, so the step
            // from row to row is width.
            const uint8_t* row = values.data() + size_t(changed.y + y) * size_t(width) + changed.x;
            std::copy(row, row + changed.width, target);
            out.samples.WriteLine(0, y, changed.width);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace reru
