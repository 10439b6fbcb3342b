#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

// Damaged colour profiles through every transform the view and the CMYK writer build.
TEST(DamagedProfileSamples, Transforms) { tvtest::ReplayDamagedSamples("ProfileTransform"); }
