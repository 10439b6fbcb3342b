#pragma once
// What a failed save says: its message's first paragraph, the file, and why the system refused
// it (a full disk, no permission, a read-only file or disk, a missing folder, or the system's own
// error), in the interface language. Plain C++: no toolkit header, so the texts are tested on their own.

#include <string>

#include "foundation/WriteError.h"

namespace savefailure {

// The reason in the interface language; "" when no file step failed (the writer gave up for
// another reason, such as memory).
std::wstring Reason(const reru::TWriteError& error);

// The file to name: the save's own path, or the pack beside a .tvr description when that was the
// file refused.
std::wstring FileNamed(const std::wstring& path, const reru::TWriteError& error);

// What follows a message's first paragraph: its advice. Kept always, or only when no reason is
// known (the guesses of the Save-As message give way to the reason itself).
enum class TAdvice { kKeep, kOnlyWithoutReason };

// `message`'s first paragraph, a blank line, the file, the reason on the next line, then the rest
// of `message` after a blank line as `advice` says. An empty path or reason leaves its line out.
std::wstring Text(const std::wstring& message, const std::wstring& path, const reru::TWriteError& error,
                  TAdvice advice);

}  // namespace savefailure
