#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

// Strokes of generated script brushes, and of image brushes made from damaged pictures.
TEST(DamagedBrushSamples, ScriptStrokes) { tvtest::ReplayDamagedSamples("ScriptStroke"); }
TEST(DamagedBrushSamples, TipsFromPictures) { tvtest::ReplayDamagedSamples("BrushTip"); }
TEST(DamagedBrushSamples, BrushExportFiles) { tvtest::ReplayDamagedSamples("TvbImport"); }
