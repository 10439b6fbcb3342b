#pragma once
// Mask layers in a layered PSD file. A PSD file has no mask layers: each layer (or group) may carry
// one layer mask, by which its transparency is multiplied. The writer folds the mask layers of a
// clip group into the layer mask of the group's base, worked out from what the page shows: the
// base's alpha lowered by every mask's coverage, as the page's composition does. Arrangements a
// layer mask cannot hold are listed before saving, and those layers written as hidden plain layers.

#include <cstdint>
#include <vector>

#include "fileformats/psd/PsdChannels.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;

// A mask layer that the layered file does not keep as a mask layer, and why.
struct TPsdUnkeptMask {
    enum Reason {
        // No clip base below it in its folder: it masks nothing; written as a hidden plain layer.
        kNoBase,
        // Its base is a pass-through folder, which has no picture of its own for it to lower: it
        // masks nothing; written as a hidden plain layer.
        kThroughBase,
        // A folder used as a mask: written as a hidden folder.
        kFolderMask,
        // Hidden in a group whose shown mask layers are written: written as a hidden plain layer.
        kHiddenBesideShown,
        // Written together with the group's other mask layers as the base's one layer mask.
        kJoined,
    };
    int index = -1;
    Reason reason = kNoBase;
};

// The mask layers of one clip group folded into its base's layer mask: the shown ones, or, when
// none is shown, the hidden ones into a switched-off mask.
struct TPsdMaskFold {
    int base = -1;
    std::vector<int> masks;  // layer indices, bottom first
    bool disabled = false;
};

struct TPsdMaskPlan {
    std::vector<TPsdMaskFold> folds;
    std::vector<TPsdUnkeptMask> unkept;  // by layer index
    std::vector<bool> folded;            // per layer index: its record is left out
};

TPsdMaskPlan PsdPlanMasks(const CMangaEngine& engine);

// What the save dialog reports: the plan's unkept mask layers.
std::vector<TPsdUnkeptMask> PsdUnkeptMasks(const CMangaEngine& engine);

// One layer's part in a fold: the alpha channel it is written with, where that lies on the
// canvas, its opacity and, for a mask, its composition mode (30 mask, 31 stencil) and whether it
// is drawn as ink (1- and 8-bit layers, by their values) or as colour pixels.
struct TPsdFoldPart {
    TPsdChannelSource alpha;
    int left = 0;
    int top = 0;
    uint8_t opacity = 255;
    int mode = 30;
    bool ink = false;
};

// A layer mask as written: its rectangle in canvas pixels, the value outside it, its flags and
// its samples (the rectangle's size).
struct TPsdLayerMask {
    static constexpr uint8_t kDisabled = 0x02;
    NRECT rect;
    uint8_t outside = 255;
    uint8_t flags = 0;
    CImageTile8 samples;
};

// The layer mask that makes the base show as the page shows it under its masks. `picture`, for a
// folder base, is the folder's composite on the canvas (its opacity applied); otherwise the base's
// alpha channel and opacity say what the group starts from. Where the base shows, the mask is
// the share of its alpha that the masks leave; elsewhere, what they leave of full cover. False
// when memory runs out.
bool PsdFoldMasks(const TPsdFoldPart& base, const CImageTile32* picture, int canvasWidth, int canvasHeight,
                  const std::vector<TPsdFoldPart>& masks, TPsdLayerMask& out);

} // namespace reru
