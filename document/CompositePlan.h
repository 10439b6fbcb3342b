#pragma once

// What the compositor does with each layer, worked out once per render from
// the layer stack and the options: which buffer collects the layer's
// clipping group, which folder collects the layer, its effective opacity,
// colour and draw mode, whether it is drawn at all, and where clipping
// groups open and close. None of it depends on the strip, so the strips of
// one render (on any thread) share one plan and only read it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reru {

class CMangaEngine;
struct TRasterInfo;

class CCompositePlan {
public:
    // How a layer's pixels reach their destination.
    enum ERoute : int8_t {
        kNormal = 0, // its blend mode onto the target
        kClipped,    // its clip mode into the group buffer
        kMask,       // lowering the group buffer's alpha
        kBase,       // as normal into its own, freshly opened group buffer
    };

    struct TStep {
        int32_t index = 0;
        // The layer whose clip image is the group buffer.
        int32_t clipOwner = -1;
        // The folder whose buffer collects the layer; -1 the strip itself.
        int32_t target = -1;
        // The group ends with this layer and is composited in this base's
        // blend mode; -1 when it does not end here.
        int32_t groupBase = -1;
        // The base's draw mode onto a picture with alpha.
        int32_t groupMode = 39;
        // The kind the layer is drawn as (a screened 8-bit layer as 1-bit).
        int32_t kind = 0;
        int32_t mode = 0;
        uint32_t colour = 0;
        uint8_t opacity = 255;
        ERoute route = kNormal;
        bool opensGroup = false;
        bool draw = false;
        // A screened 8-bit layer drawn from its values as the average of
        // its dots (document/ScreenAverage.h): the base of a group with a
        // drawn mask, or a mask; elsewhere its values average its dots as
        // they are.
        bool screenAverage = false;
        // The bit of a screened 8-bit layer in the passes of the group
        // that holds it (TScreenPasses), -1 for none.
        int8_t passBit = -1;
    };

    // A masked clipping group whose masks act on screened 8-bit layers
    // inside its folders: drawn from their values, a mask would lower each
    // value as a whole, where it lowers each dot. The group's steps first ..
    // last are drawn once for each way those layers' dots may fall (bit i
    // of a pass set: a dot wherever layer tones[i] has a value; clear: no
    // dot of it) and the pictures mixed by the values, as the dots mix.
    struct TScreenPasses {
        int32_t first = 0;
        int32_t last = 0;
        // Positions in Steps(), bit i for tones[i].
        std::vector<int32_t> tones;
    };
    // A group with more screened layers than this (2^n passes) draws them
    // from their values.
    static constexpr int kMaxPassTones = 3;

    // Clipping and masking flags of an onlyId folder must be cleared by the
    // caller for the duration of the build.
    void Build(const CMangaEngine& engine, const TRasterInfo& info);

    // Bottom first: the layers the render visits. Layers without any clip
    // base below them in their folder are left out.
    const std::vector<TStep>& Steps() const { return steps_; }

    // Groups drawn in passes, by their first step; none overlaps another.
    const std::vector<TScreenPasses>& ScreenPasses() const { return passes_; }
    // The passes whose group starts at step position `position`, or null.
    const TScreenPasses* PassesAt(size_t position) const;

    // Plans built in this process so far, on any thread. A build walks the
    // whole stack, which on a page of many layers costs a small redraw as
    // much as its pixels: the view's redraws are held to one each by it.
    static uint64_t Builds();

private:
    void PlanScreenPasses(const CMangaEngine& engine, const std::vector<bool>& masked);

    std::vector<TStep> steps_;
    std::vector<TScreenPasses> passes_;
};

} // namespace reru
