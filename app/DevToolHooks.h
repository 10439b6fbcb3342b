#pragma once
// The developer windows as the shell wires them: the debug log becomes the log every caller
// writes to and learns the active document window's pointers; the benchmark window reaches the
// active document window through a host of the shell.

class TApplication;

// Creates the window (in the form order's place) and installs it over the defaults.
void CreateDebugLogWindow(TApplication& application);
void CreateDevBenchWindow(TApplication& application);
void CreateDevTestWindow(TApplication& application);
