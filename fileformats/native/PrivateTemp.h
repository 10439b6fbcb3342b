#pragma once
// Temporary files of the native formats. They never go under fixed names into a folder that other
// users can write to: each gets a fresh unique name inside a folder only this user can enter,
// "$XDG_RUNTIME_DIR/tovrin++" or "<temporary folder>/tovrin++-<uid>" (or, when someone else holds
// that name, a fresh folder made for this process).

#include <cstdio>
#include <string>

namespace reru {

// The folder, ending with "/", created when missing; empty when none can be had.
std::wstring PrivateTempFolder();
// Creates a new empty file named prefix + six random characters + suffix in that folder, open
// for binary writing, and gives its path. Null (and an empty path) on failure.
std::FILE* CreatePrivateTempFile(const std::string& prefix, const std::string& suffix,
                                 std::wstring& path);

}  // namespace reru
