#pragma once
// What the running program reports to an end-to-end test. Only when the environment names a
// log file (TOVRIN_TEST_LOG) does anything happen: lines are appended to that file, and
// message boxes are answered with OK and logged instead of waiting for a user (when
// TOVRIN_TEST_HOLD names a file, each answer waits until that file exists). Questions with Yes
// and No buttons are answered Yes or No when TOVRIN_TEST_ANSWER is "yes" or "no", else OK.
//
// With TOVRIN_TEST_ANSWER=user a user answers: message boxes are shown as usual (their text is
// still logged, and "answer N" with the plat::MsgAnswer once closed), every window is logged as
// it shows ("shown " + its form's name or its class) and as it becomes active ("active " + the
// same), and every modal window that comes up is reported once it has the keyboard and a round
// of the program and the window manager (SettleWindows) has left it where it stood, so that a
// test driving the real pointer and keys knows where to click and that what it types goes there:
//   modal CLASS X Y W H              the window's frame-less rectangle in screen pixels
//   button TEXT X Y W H              each of its push buttons ("&" taken out of the text)
//
// Whatever the answers, the text of the box that has the keyboard (an edit, an editable list's or
// a spin box's) is logged each time it changes, typed or set: "edit " + the text. A test that
// types there waits for the text it typed before it goes on.
//
// Whenever something asked for is refused because a command runs, the main window's status line
// is logged as the refusal leaves it ("status " + its text), one line per refusal.
//
// Whatever the answers, the key XF86Launch9 is the tests' mark: the program logs "synced N" (the
// N-th mark) once it has handled the input before it, an operation that input started included
// (unless a test holds it, below), and the window system has carried out what that asked for;
// nothing else sees the key. The program's start logs "mark window N", the number of a window
// that is never shown, which a test sends the key to. TOVRIN_TEST_DOUBLE_CLICK_MS sets the
// longest time between the two clicks of a double click, TOVRIN_TEST_KEY_SEARCH_MS the longest
// between two keys typed into a list to find an item by its name (otherwise the toolkit's short
// gap starts the search again at a key a loaded machine handles late).

#include <string>

class QObject;

bool TestLogEnabled();
void TestLog(const std::string& line);
// One round of the program and the window manager: the program handles what it has queued
// (layouts, moves), the window manager carries out what the program asked of it
// (plat::WaitForWindowManager), and the program handles the answers. A window or a control
// stands still once such a round leaves it where it was. False when the window manager did not
// answer, when called within a round (which covers what the caller asks), or while the tool
// windows still wait for the arrangement the main window's first activation makes.
bool SettleWindows();
// Installs the message-box answer described above when the log is enabled.
void InstallTestLogHooks();
// The tests' mark alone, which InstallTestLogHooks installs; deleting what it returns removes it.
QObject* InstallInputMark();
// When the log is enabled, every report the progress window shows is logged once it is on the
// screen, as "progress BAR TEXT": the bar's position and the status line. While the file that
// TOVRIN_TEST_HOLD_PROGRESS names exists, a report shown with the bar at
// TOVRIN_TEST_HOLD_PROGRESS_AT percent or more (0 unless given) holds the operation, logged as
// "progress held", until the file is gone: the window handles events meanwhile as between two
// reports, so what a test clicks there meets the operation still running, on any machine. Called
// once the window exists.
void LogProgressWindowReports();
// With the log enabled the clipboard logs "clipboard waits image/png" when another program asks
// for a copy's PNG before it is made (the request is answered once it is) and "clipboard answers
// image/png" when the requests held go to be answered; while TOVRIN_TEST_HOLD_CLIPBOARD_PNG names
// a file that does not exist, the PNG of each copy is not begun (installed by InstallTestLogHooks).
