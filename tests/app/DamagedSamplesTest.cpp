#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

TEST(DamagedSamples, LockOwner) { tvtest::ReplayDamagedSamples("LockOwner"); }
