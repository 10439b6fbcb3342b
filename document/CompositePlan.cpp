#include "document/CompositePlan.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "document/FolderWalk.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

std::atomic<uint64_t> builds{0};

uint32_t EffectiveColour(uint32_t colour, const TRasterInfo& info)
{
    if (info.monoColor)
        colour = PixelLuma(&colour) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
    if (info.blackColor)
        colour = 0xFF000000u;
    return colour;
}

} // namespace

uint64_t CCompositePlan::Builds() { return builds.load(std::memory_order_relaxed); }

void CCompositePlan::Build(const CMangaEngine& engine, const TRasterInfo& info)
{
    builds.fetch_add(1, std::memory_order_relaxed);
    steps_.clear();
    passes_.clear();
    const CMangaEngine::LayerList& layers = engine.GetLayers();
    const int count = layers.Count();

    // Parent indices once for the whole stack; the first layer with an id
    // is the one that id names.
    std::unordered_map<int32_t, int> indexOfId;
    indexOfId.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        indexOfId.emplace(layers.Get(i)->GetId(), i);
    std::vector<int> parentIndex(size_t(count), -1);
    for (int i = 0; i < count; ++i) {
        const int32_t parent = layers.Get(i)->GetParentId();
        const auto found = parent == -1 ? indexOfId.end() : indexOfId.find(parent);
        parentIndex[size_t(i)] = found == indexOfId.end() ? -1 : found->second;
    }
    const auto parentOf = [&](int i) { return parentIndex[size_t(i)]; };

    // A folder rendered alone stands for the top of the tree: what lies
    // outside it, its ancestors included, takes no part, and its own
    // visibility and draft flag do not hide it. (Merging or rasterising a
    // hidden folder, or one inside a hidden or translucent folder, would
    // otherwise give an empty or doubly faded layer in place of its members.)
    int only = -1;
    if (info.onlyId != -1) {
        const auto found = indexOfId.find(info.onlyId);
        if (found == indexOfId.end() || !layers.Get(found->second)->IsFolder())
            return;
        only = found->second;
    }
    // True while the walk from i up reaches the stop folder (or the top of
    // the tree with stop -1) before a loop; f(ancestor) sees each ancestor
    // below the stop.
    const auto walkUp = [&](int i, int stop, auto f) {
        int p = parentOf(i);
        for (int steps = 0; p >= 0 && steps < count; ++steps) {
            if (p == stop)
                return true;
            f(*layers.Get(p));
            p = parentOf(p);
        }
        return stop == -1;
    };

    std::vector<bool> shown;
    const bool onionSkin = only < 0 && engine.GetAnimation() && engine.GetAnimation()->IsEnabled();
    if (onionSkin)
        shown = engine.GetAnimation()->ShownLayers();

    steps_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        if (only >= 0 && i != only && !walkUp(i, only, [](const CMangaLayer&) {}))
            continue;
        const CMangaLayer& layer = *layers.Get(i);
        TStep step;
        step.index = i;
        step.clipOwner = engine.FindClipBufferOwner(i);
        if (step.clipOwner < 0)
            continue;

        int opacity = layer.GetAlpha();
        bool visible = layer.Visible();
        if (i == only)
            visible = true;
        else
            step.target = FoldToTargetFolder(layers, i, parentOf, only, opacity, visible);
        step.opacity = uint8_t(opacity);
        step.colour = EffectiveColour(layer.GetColor(), info);
        step.opensGroup = i != only && engine.StartsClipGroup(i);

        step.kind = layer.Type();
        const bool screened = step.kind == CMangaLayer::k8bpp && layer.GetHalftoneType() != 0;
        if (screened && !info.noHalftone)
            step.kind = CMangaLayer::k1bpp;

        bool draw = visible;
        bool draft = i != only && layer.IsDraft();
        walkUp(i, only, [&](const CMangaLayer& up) { draft = draft || up.IsDraft(); });
        bool drawDraft = !draft || info.withDraft;
        if (onionSkin && !shown[size_t(i)])
            draw = false;
        if (only >= 0 && info.rasterOnly) {
            draw = draw && (step.kind == CMangaLayer::k1bpp || step.kind == CMangaLayer::k8bpp ||
                            step.kind == CMangaLayer::k32bpp || step.kind == CMangaLayer::kFolder);
            drawDraft = true;
        }
        step.draw = draw && drawDraft;

        if (layer.IsClipping())
            step.route = kClipped;
        if (layer.IsMasking())
            step.route = kMask;
        if (step.opensGroup)
            step.route = kBase;
        switch (step.route) {
        case kNormal:
            step.mode = layer.GetDrawMode();
            break;
        case kClipped:
            step.mode = layer.GetClipDrawMode();
            break;
        case kMask:
            step.mode = layer.GetMaskingType() == 1 ? 31 : 30;
            break;
        case kBase:
            step.mode = 39;
            break;
        }
        step.groupBase = engine.ClipGroupEnd(i);
        if (step.groupBase >= 0)
            step.groupMode = layers.Get(step.groupBase)->GetDrawMode();
        step.screenAverage = screened && info.noHalftone && (step.route == kMask || step.route == kBase);
        steps_.push_back(step);
    }

    // A base is averaged only where a mask reaches its group: without one
    // its values give its dots' average as they are.
    std::vector<bool> masked(size_t(count), false);
    for (const TStep& step : steps_)
        if (step.route == kMask && step.draw)
            masked[size_t(step.clipOwner)] = true;
    for (TStep& step : steps_)
        if (step.route == kBase)
            step.screenAverage = step.screenAverage && masked[size_t(step.index)];
    if (info.noHalftone)
        PlanScreenPasses(engine, masked);
}

const CCompositePlan::TScreenPasses* CCompositePlan::PassesAt(size_t position) const
{
    const auto found = std::lower_bound(passes_.begin(), passes_.end(), position,
                                        [](const TScreenPasses& p, size_t at) { return size_t(p.first) < at; });
    return found != passes_.end() && size_t(found->first) == position ? &*found : nullptr;
}

void CCompositePlan::PlanScreenPasses(const CMangaEngine& engine, const std::vector<bool>& masked)
{
    const CMangaEngine::LayerList& layers = engine.GetLayers();
    const int n = int(steps_.size());
    std::vector<int> positionOf(size_t(layers.Count()), -1);
    for (int p = 0; p < n; ++p)
        positionOf[size_t(steps_[size_t(p)].index)] = p;
    // Step p is drawn into the group `owner` opens: it is a member of the
    // group, or lies in a folder that is (at any depth).
    const auto inGroup = [&](int p, int32_t owner) {
        for (int hops = 0; p >= 0 && hops <= n; ++hops) {
            const TStep& step = steps_[size_t(p)];
            if (step.clipOwner == owner)
                return true;
            p = step.target >= 0 ? positionOf[size_t(step.target)] : -1;
        }
        return false;
    };

    std::vector<TScreenPasses> candidates;
    for (int b = 0; b < n; ++b) {
        const TStep& base = steps_[size_t(b)];
        if (base.route != kBase || !masked[size_t(base.index)])
            continue;
        TScreenPasses passes;
        passes.first = b;
        while (passes.first > 0 && inGroup(passes.first - 1, base.index))
            --passes.first;
        passes.last = -1;
        for (int p = b; p < n && passes.last < 0; ++p)
            if (steps_[size_t(p)].groupBase >= 0 && steps_[size_t(p)].clipOwner == base.index)
                passes.last = p;
        bool whole = passes.last >= 0;
        for (int p = passes.first; whole && p <= passes.last; ++p) {
            const TStep& step = steps_[size_t(p)];
            whole = inGroup(p, base.index);
            const CMangaLayer& layer = *layers.Get(step.index);
            const bool screened = step.draw && step.kind == CMangaLayer::k8bpp && layer.GetHalftoneType() != 0;
            // The group's own base, clipped layers and masks are drawn as
            // before: a clipped layer keeps the group's alpha, which is all
            // a mask acts on, and a base or mask is drawn as its dots'
            // average. A stencil hides where a layer has no dots, which a
            // pass without them would not show.
            const bool direct = p == b || (step.clipOwner == base.index && step.target == base.target);
            const bool stencil = step.route == kMask && step.mode == 31;
            if (screened && !direct && !stencil)
                passes.tones.push_back(p);
        }
        if (whole && !passes.tones.empty() && passes.tones.size() <= size_t(kMaxPassTones))
            candidates.push_back(std::move(passes));
    }

    // The outermost group takes the screened layers of the groups inside
    // it: each pass fixes their dots, so the inner ones need none of their
    // own.
    std::sort(candidates.begin(), candidates.end(), [](const TScreenPasses& a, const TScreenPasses& b) {
        return a.first != b.first ? a.first < b.first : a.last > b.last;
    });
    int32_t coveredUntil = -1;
    for (TScreenPasses& passes : candidates) {
        if (passes.first <= coveredUntil)
            continue;
        for (size_t i = 0; i < passes.tones.size(); ++i) {
            TStep& tone = steps_[size_t(passes.tones[i])];
            tone.passBit = int8_t(i);
            tone.screenAverage = false;
        }
        coveredUntil = passes.last;
        passes_.push_back(std::move(passes));
    }
}

} // namespace reru
