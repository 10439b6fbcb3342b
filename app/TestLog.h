#pragma once
// What the running program reports to an end-to-end test. Only when the environment names a
// log file (TOVRIN_TEST_LOG) does anything happen: lines are appended to that file, and
// message boxes are answered with OK and logged instead of waiting for a user (when
// TOVRIN_TEST_HOLD names a file, each answer waits until that file exists). Questions with Yes
// and No buttons are answered Yes or No when TOVRIN_TEST_ANSWER is "yes" or "no", else OK.
//
// With TOVRIN_TEST_ANSWER=user a user answers: message boxes are shown as usual (their text is
// still logged, and "answer N" with the plat::MsgAnswer once closed), every window is logged as
// it shows ("shown " + its form's name or its class), and every modal window that comes up is
// reported once it stands still on the screen, so that a test driving the real pointer knows
// where to click:
//   modal CLASS X Y W H              the window's frame-less rectangle in screen pixels
//   button TEXT X Y W H              each of its push buttons ("&" taken out of the text)
//
// Whenever something asked for is refused because a command runs, the main window's status line
// is logged as the refusal leaves it ("status " + its text), one line per refusal.

#include <string>

bool TestLogEnabled();
void TestLog(const std::string& line);
// Installs the message-box answer described above when the log is enabled.
void InstallTestLogHooks();
// When the log is enabled, every report the progress window shows is logged once it is on the
// screen, as "progress BAR TEXT": the bar's position and the status line. Called once the window
// exists.
void LogProgressWindowReports();
