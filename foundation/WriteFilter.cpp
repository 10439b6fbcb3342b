/*
 * Holds one filter per thread, swapped in by a scope and put back when it closes. A nested scope
 * therefore hides the outer filter instead of adding to it.
 */
#include "foundation/WriteFilter.h"

#include <utility>

namespace reru {

namespace {

thread_local TWriteFilter t_filter;

} // namespace

CWriteFilterScope::CWriteFilterScope(TWriteFilter filter) : previous_(std::exchange(t_filter, std::move(filter))) {}

CWriteFilterScope::~CWriteFilterScope() { t_filter = std::move(previous_); }

bool WriteAllowed(const std::wstring& path, const void* data, std::size_t size)
{
    if (!t_filter)
        return true;
    // Null data is fine with size 0.
    const std::string bytes = size > 0 ? std::string(static_cast<const char*>(data), size) : std::string();
    return t_filter(path, bytes);
}

bool WriteFilterActive() { return static_cast<bool>(t_filter); }

} // namespace reru
