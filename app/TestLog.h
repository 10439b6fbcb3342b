#pragma once
// What the running program reports to an end-to-end test. Only when the environment names a
// log file (TOVRIN_TEST_LOG) does anything happen: lines are appended to that file, and
// message boxes are answered with OK and logged instead of waiting for a user (when
// TOVRIN_TEST_HOLD names a file, each answer waits until that file exists). Questions with Yes
// and No buttons are answered Yes or No when TOVRIN_TEST_ANSWER is "yes" or "no", else OK.

#include <string>

bool TestLogEnabled();
void TestLog(const std::string& line);
// Installs the message-box answer described above when the log is enabled.
void InstallTestLogHooks();
