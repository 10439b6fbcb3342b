/*
 * Passes three sample-set names to the shared damaged-sample replayer, one test each, so failures
 * report separately.
 */
#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

TEST(DamagedSamples, PatternEntry) { tvtest::ReplayDamagedSamples("PatternEntry"); }
TEST(DamagedSamples, PatternSource) { tvtest::ReplayDamagedSamples("PatternSource"); }
TEST(DamagedSamples, PatternCache) { tvtest::ReplayDamagedSamples("PatternCache"); }
