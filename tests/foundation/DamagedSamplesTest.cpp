// Every reader's fuzz harness over the damaged samples kept in tests/foundation/corpus: the inputs
// that once broke a reader, and what the fuzzing runs kept as covering new ground.

#include "tests/foundation/FuzzReplay.h"

namespace {

TEST(DamagedSamples, Numbers) { tvtest::ReplayDamagedSamples("Numbers"); }
TEST(DamagedSamples, TextConvert) { tvtest::ReplayDamagedSamples("TextConvert"); }
TEST(DamagedSamples, PathParts) { tvtest::ReplayDamagedSamples("PathParts"); }
TEST(DamagedSamples, KeySequence) { tvtest::ReplayDamagedSamples("KeySequence"); }
TEST(DamagedSamples, BitStream) { tvtest::ReplayDamagedSamples("BitStream"); }
TEST(DamagedSamples, Inflate) { tvtest::ReplayDamagedSamples("Inflate"); }
TEST(DamagedSamples, FileReadSeek) { tvtest::ReplayDamagedSamples("FileReadSeek"); }
TEST(DamagedSamples, MangaStyles) { tvtest::ReplayDamagedSamples("MangaStyles"); }
TEST(DamagedSamples, Mru) { tvtest::ReplayDamagedSamples("Mru"); }
TEST(DamagedSamples, XmlDepth) { tvtest::ReplayDamagedSamples("XmlDepth"); }

}  // namespace
