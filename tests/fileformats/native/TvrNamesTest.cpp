/*
 * Checks the conversion between the texts stored in a file's attributes and the integers used in
 * memory. The first test takes the blend modes through both directions; the second gives the
 * tables values and texts they do not hold and pins the fallback each answers with. Writing and
 * reading have separate fallbacks.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileformats/native/TvrNames.h"

namespace {

using namespace reru;

TEST(TvrNames, BlendModesRoundTripInTheirTableOrder) {
  // A name's index here is its mode number: "screen" at index 7 must be written for 7 and read
  // back as 7.
  const char* const names[] = {"through", "normal",    "mul",   "add",  "inverse",
                               "div",     "overlay",   "screen", "light", "dark",
                               "diff",    "exclusion", "dodge", "burn", "softlight",
                               "hardlight", "hue",     "saturation", "color", "luminosity"};
  for (int mode = 0; mode < 20; ++mode) {
    EXPECT_STREQ(BlendModeToName(mode), names[mode]) << mode;
    EXPECT_EQ(BlendModeFromName(names[mode]), mode) << names[mode];
  }
}

TEST(TvrNames, UnknownValuesAndTextsTakeEachTablesFallback) {
  struct Case {
    const char* what;
    std::string got;
    std::string expected;
  };
  const Case cases[] = {
      {"mode 20 writes normal", BlendModeToName(20), "normal"},
      {"mode -1 writes normal", BlendModeToName(-1), "normal"},
      {"aa 3 writes each", VectorAAToName(3), "each"},
      {"halftone 4 writes none", HalftoneTypeToName(4), "none"},
      {"64-bit kind has no type", LayerKindToType(3), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  struct Read {
    const char* text;
    int (*from)(const std::string&);
    int expected;
  };
  // The function pointer lets one loop cover tables whose answers to unknown text differ: 1
  // (normal) for blend modes, 0 for aa, -1 for halftone type, rendering intent and layer kind.
  const Read reads[] = {
      {"Screen", BlendModeFromName, 1},  // case matters
      {"through", BlendModeFromName, 0},
      {"", BlendModeFromName, 1},
      {"On", VectorAAFromName, 0},
      {"off", VectorAAFromName, 2},
      {"yline", HalftoneTypeFromName, 3},
      {"Circle", HalftoneTypeFromName, -1},
      {"absolute", RenderingIntentFromName, 3},
      {"Relative", RenderingIntentFromName, -1},
      {"text", LayerKindFromType, 5},
      {"folder", LayerKindFromType, 6},
      {"", LayerKindFromType, -1},
      {"64bpp", LayerKindFromType, -1},
  };
  for (const Read& r : reads) EXPECT_EQ(r.from(r.text), r.expected) << '"' << r.text << '"';
}

}  // namespace
