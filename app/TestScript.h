#pragma once
// A script of user steps for end-to-end tests of the real program. Only under the test log
// (TestLog.h), and only when TOVRIN_TEST_SCRIPT names a file: once the main window has been
// activated for the first time (so the command-line file is open and recovery has been offered),
// its lines run one after another on the event loop:
//   wait MS                 pause before the next line
//   clock MS                the program's millisecond clock jumps MS ahead (time-based rules
//                           such as auto-save's minute need not be waited for)
//   stroke X0 Y0 X1 Y1      a left-button drag over the active document, in canvas pixels,
//                           delivered to its canvas as the desktop delivers mouse input
//   action NAME             runs the main window's action of that name
//   document                logs "document " + the active document's name ("none" without one)
//   pixel X Y               logs "pixel X Y " + the current layer's value there, in hex
// Blank lines and lines starting with "#" are skipped; an unknown line is logged as "script ?"
// and skipped. "script done" is logged after the last line.

void StartTestScript();
