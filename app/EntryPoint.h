#pragma once
// The program's start: one running instance per user. A second start hands its first
// argument to the running instance and ends; the first runs the application.

#include <cstdint>
#include <string>
#include <vector>

// Marks a hand-over message as a path to open.
constexpr std::uint32_t kHandOverTag = 0x48064806;

// The hand-over body for a command-line argument: the path made absolute (the running
// instance has its own working folder), as UTF-16 little-endian without a terminator.
// Empty for an empty argument.
std::vector<std::uint8_t> EncodeHandOverPath(const std::string& argument);

// Why no window can be opened (no display server named in the environment), in the interface
// language, or empty when one may be.
std::string MissingDisplayReason();

// Installs what the windows call on (document factories, object files, the tool windows'
// and dialogs' hooks, the captions of the interface language) and makes the windows: the main
// window, then every other in its fixed order, the last of which finishes start-up. The
// application object and the desktop services must be in place.
void StartProgramWindows();

// Returns the process exit status: 0 when the program ran and closed, or when a second start
// handed its argument over; 1 when the running instance refused it or did not answer, or when
// there is no display.
int TovrinMain(int argc, char** argv);
