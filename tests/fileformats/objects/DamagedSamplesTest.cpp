#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

namespace {

// Each damaged sample in corpus/ through the fuzz harness of its folder: no crash, no overrun,
// and what the harness expects of every read (lists within their capacity, pictures within the
// size limit, faces over existing vertices, a refused file leaving the layer alone, and whatever
// was read written again whole).
TEST(DamagedObjectSamples, VectorFiles) { tvtest::ReplayDamagedSamples("VectorFile"); }

TEST(DamagedObjectSamples, ObjectElementsWithAPack) { tvtest::ReplayDamagedSamples("ObjectElements"); }

}  // namespace
