#pragma once

// What the compositor does with each layer, worked out once per render from
// the layer stack and the options: which buffer collects the layer's
// clipping group, which folder collects the layer, its effective opacity,
// colour and draw mode, whether it is drawn at all, and where clipping
// groups open and close. None of it depends on the strip, so the strips of
// one render (on any thread) share one plan and only read it.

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
    };

    // Clipping and masking flags of an onlyId folder must be cleared by the
    // caller for the duration of the build.
    void Build(const CMangaEngine& engine, const TRasterInfo& info);

    // Bottom first: the layers the render visits. Layers without any clip
    // base below them in their folder are left out.
    const std::vector<TStep>& Steps() const { return steps_; }

    // Plans built in this process so far, on any thread. A build walks the
    // whole stack, which on a page of many layers costs a small redraw as
    // much as its pixels: the view's redraws are held to one each by it.
    static uint64_t Builds();

private:
    std::vector<TStep> steps_;
};

} // namespace reru
