#pragma once
// A script of user steps for end-to-end tests of the real program. Only under the test log
// (TestLog.h), and only when TOVRIN_TEST_SCRIPT names a file: once the main window has been
// activated for the first time (so the command-line file is open and recovery has been offered),
// its lines run one after another on the event loop:
//   wait MS                 pause before the next line
//   clock MS                the program's millisecond clock jumps MS ahead (time-based rules
//                           such as auto-save's minute need not be waited for; TestClock.h)
//   stroke X0 Y0 X1 Y1      a left-button drag over the active document, in canvas pixels,
//                           delivered to its canvas as the desktop delivers mouse input
//   action NAME             runs the main window's action of that name
//   zoom Z                  zooms the active document window to Z (1 is 100 %) about its centre
//   foreground              logs "foreground RRGGBB": the foreground colour, in hex
//   document                logs "document " + the active document's name ("none" without one)
//   pixel X Y               logs "pixel X Y " + the current layer's value there, in hex
//   layers                  logs "layers N": how many layers the active document has
//   size                    logs "size W H": the active document's width and height in pixels
//   frame                   logs "frame X Y W H": the main window on the screen with the window
//                           manager's frame (its title bar and buttons) around it
//   documents               logs "documents N": how many document windows are open
//   closebox                logs "closebox X Y W H": the close button in the title bar of the
//                           active document window, on the screen ("hidden" when it has none)
//   point X Y               logs "point X Y GX GY": where canvas pixel X Y of the active
//                           document is on the screen, once a round of the program and the
//                           window manager (SettleWindows in TestLog.h) leaves it there
//   handles                 logs "handles N GX GY ...": the N points a pending transform of the
//                           active document is pulled by (the free transform's corners and edge
//                           midpoints, the perspective's corners, the mesh's points row by row)
//                           on the screen; "handles 0" when none is pending
//   where FORM.NAME         logs "where FORM.NAME X Y W H": the screen rectangle of a form's
//                           control or menu item (in its menu bar or open drop-down), once it is
//                           shown and a round of the program and the window manager leaves it
//                           where it was (a control of a modal window, once that window has the
//                           keyboard too); "hidden" when it is not so after 60 s, "?" for no
//                           such name
//   text FORM.NAME          logs "text FORM.NAME WORDS": the items of a form's list (" | "
//                           between them) or the caption of its label, check box or button;
//                           "?" for no such control
//   checked FORM.NAME       logs "checked FORM.NAME yes" or "... no": whether a form's check box
//                           is ticked; "?" for no such check box
//   until PATH              waits until the file exists (a test's real input has been given);
//                           "until PATH timed out" after 300 s
// Blank lines and lines starting with "#" are skipped; an unknown line is logged as "script ?"
// and skipped. "script done" is logged after the last line.

void StartTestScript();
