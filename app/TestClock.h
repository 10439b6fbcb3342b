#pragma once
// The program's clock under the end-to-end tests' log (TestLog.h).
//
// The test script's "clock" lines move it ahead (ShiftTestClock). With TOVRIN_TEST_PACE=MS long
// operations are paced by the work they do instead of by the machine's speed: every report an
// operation offers its progress window moves the clock MS ahead, and every look a worker takes at
// the deadline of its piece of work counts as ten milliseconds of the piece's time, so a piece ends
// after ten looks (tiles, bands of rows) rather than after a tenth of a second. The window
// then shows after the same work, and shows the same reports, on a fast machine as on a slow or
// loaded one (real time only adds to the clock). A step of 100 or more lets every report the
// operation makes through to the window.

#include <cstdint>

// Moves the program's clock `ms` ahead, from now on.
void ShiftTestClock(std::uint32_t ms);
// Reads TOVRIN_TEST_PACE; only under the test log. Before the first operation.
void StartTestPacing();
// Paces as TOVRIN_TEST_PACE does, `stepMs` per report; 0 ends the pacing.
void PaceByWork(std::uint32_t stepMs);
