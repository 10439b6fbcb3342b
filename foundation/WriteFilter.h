#pragma once
// A say over the whole-file writes of one thread (WriteFileSafely, SaveXmlDocument): while a
// scope is open, each write first shows its target and bytes to the scope's function, and goes
// ahead only when the function agrees. A write held back counts as done. The settings are saved
// this way while the program runs: every settings file is produced as at exit, and only those
// whose bytes changed reach the disk.

#include <cstddef>
#include <functional>
#include <string>

namespace reru {

using TWriteFilter = std::function<bool(const std::wstring& path, const std::string& bytes)>;

class CWriteFilterScope {
public:
    explicit CWriteFilterScope(TWriteFilter filter);
    ~CWriteFilterScope();
    CWriteFilterScope(const CWriteFilterScope&) = delete;
    CWriteFilterScope& operator=(const CWriteFilterScope&) = delete;

private:
    TWriteFilter previous_;
};

// True when no scope is open on this thread or its function lets the write go ahead.
bool WriteAllowed(const std::wstring& path, const void* data, std::size_t size);
// True when a scope is open on this thread (the XML writer then renders its bytes to ask).
bool WriteFilterActive();

} // namespace reru
