#include <gtest/gtest.h>

#include "tests/app/MainFormFixture.h"
#include "tests/foundation/FuzzReplay.h"

TEST(DamagedSamples, LockOwner) { tvtest::ReplayDamagedSamples("LockOwner"); }

// Files of every kind the program opens, damaged or hostile, through the main window's open path.
TEST(DamagedSamples, OpenPath) {
  App();
  tvtest::ReplayDamagedSamples("OpenPath");
}

// The same files dropped on an open document window, to become its layers or be refused.
TEST(DamagedSamples, DropImport) {
  App();
  tvtest::ReplayDamagedSamples("DropImport");
}
