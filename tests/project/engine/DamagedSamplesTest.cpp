#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

TEST(DamagedSamples, ProjectFile) { tvtest::ReplayDamagedSamples("ProjectFile"); }
