/*
 * Replays the damaged samples kept under the ObjectRecord name.
 */
#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

TEST(DamagedSamples, ObjectRecord) { tvtest::ReplayDamagedSamples("ObjectRecord"); }
