// The blend keys of layer records both ways.

#include <gtest/gtest.h>

#include <string>

#include "document/MangaLayer.h"
#include "fileformats/psd/PsdBlendKeys.h"

namespace {

// Checks the mapping between blend mode numbers and four-character layer keys: modes 0 to 19 are
// written and read back into a layer, and numbers or keys outside the table must fall back.
TEST(PsdBlendKeys, EveryModeWithAKeyReadsBackAsItself)
{
    const char* keys[] = {"pass", "norm", "mul ", "lddg", "norm", "fdiv", "over", "scrn", "lite", "dark",
                          "diff", "smud", "div ", "idiv", "sLit", "hLit", "hue ", "sat ", "colr", "lum "};
    for (int mode = 0; mode < 20; ++mode) {
        EXPECT_EQ(std::string(reru::BlendModeToPsdKey(mode), 4), keys[mode]) << mode;
        // Modes 1 and 4 both write norm, a key that leaves the layer's mode alone.
        if (mode == 1 || mode == 4)
            continue;
        reru::CMangaLayer layer;
        layer.SetMode(1);
        reru::PsdKeyToBlendMode(keys[mode], &layer);
        EXPECT_EQ(layer.GetMode(), mode) << keys[mode];
    }
}

TEST(PsdBlendKeys, UnknownModesWriteNormalAndUnknownKeysKeepTheMode)
{
    for (int mode : {-1, 20, 99})
        EXPECT_EQ(std::string(reru::BlendModeToPsdKey(mode), 4), "norm") << mode;
    for (const char* key : {"norm", "xxxx", "MUL ", "mul\0", "pas "}) {
        reru::CMangaLayer layer;
        // Starts away from mode 1, so a key that reset the layer would show.
        layer.SetMode(7);
        reru::PsdKeyToBlendMode(key, &layer);
        EXPECT_EQ(layer.GetMode(), 7) << key;
    }
}

} // namespace
