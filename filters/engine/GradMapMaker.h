#pragma once

// A gradient: a named list of colour stops that becomes, for given
// foreground and background colours, a ramp of 65536 colours. The gradient
// map filter, the gradient tool and the gradient previews build their ramps
// here.

#include <cstdint>
#include <string>
#include <vector>

#include "image/GradMap.h"

namespace reru {

class CGradMapMaker32 {
public:
    // One stop. kind: 0 the foreground colour, 1 the background colour, 2 the
    // stop's own `color` (0xAARRGGBB). interp: how the colour runs on to the
    // next stop: 0 flat, 1 linear, 2 cosine, 3 power.
    struct Anchor {
        uint32_t kind = 2;
        double opacity = 1.0;
        uint32_t color = 0xFF000000u;
        uint32_t interp = 1;
        double pos = 0.0;
    };

    std::vector<Anchor> anchors; // ascending positions
    std::wstring name;
    int shape = 0;    // drawn by the gradient tool: 0 linear, 1 circular
    int repeat = 0;   // beyond the line's end: 0 the end colours, 1 repeat, 2 mirror
    int hueShift = 0; // degrees added to the hue of every ramp entry; 0 none

    // Sets the name, shape and repeat and removes every stop; the hue shift stays.
    void Reset(const std::wstring& gradientName, int gradientShape, int gradientRepeat);
    std::wstring GetName() const { return name; }
    void SetShape(int value) { shape = value; }
    int GetShape() const { return shape; }
    int GetRepeat() const { return repeat; }

    int GetAnchorCount() const { return int(anchors.size()); }
    // Null when i is not a stop's index.
    const Anchor* GetAnchor(int i) const;
    Anchor* GetAnchor(int i);
    // Unchecked: the caller guarantees the index.
    Anchor& AnchorAt(int i) { return anchors[size_t(i)]; }
    const Anchor& AnchorAt(int i) const { return anchors[size_t(i)]; }

    void AddAnchor(const Anchor& anchor) { anchors.push_back(anchor); }
    // A foreground (0) or background (1) stop; its `color` is 0xFF000000.
    void AddAnchorKind(uint32_t kind, double opacity, uint32_t interp, double pos);
    void AddAnchorColor(uint32_t color, double opacity, uint32_t interp, double pos);
    // A stop of its own colour halfway between stops i and i + 1: the mean of
    // their resolved colours (per byte, (x + y) >> 1), the mean opacity and
    // position, stop i's interpolation. Nothing unless both stops exist.
    void InsertAnchor(int i, uint32_t foreground, uint32_t background);
    // Nothing when i is not a stop's index.
    void RemoveAnchor(int i);

    // The stop's colour for the given drawing colours, before its opacity.
    static uint32_t ResolveColor(const Anchor& anchor, uint32_t foreground, uint32_t background);

    // Fills all 65536 entries; entry i stands for position i / 65535. Fewer
    // than two stops give the plain black-to-white ramp. Positions and
    // opacities outside 0 .. 1 (or not numbers) are taken at the nearer end
    // (0 for a number that is none). False only when the ramp's table cannot
    // be allocated.
    bool Make(CGradMap<TBpp32>& ramp, uint32_t foreground, uint32_t background) const;
};

} // namespace reru
