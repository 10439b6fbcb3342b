#pragma once
// What the program can open and save, by extension, and the filter texts of its open dialogs
// ("description|patterns" pairs joined by "|").

#include <string>

namespace reru {

// ".jpg", ".jpeg", ".png", ".tif", ".tiff", ".bmp", ".rvl", ".tvp", ".tvr", ".tvps", ".psd".
// Compared exactly: callers pass the lower-cased extension with its dot.
bool IsOpenableExtension(const std::wstring& extension);
// ".jpg", ".jpeg", ".png", ".tif", ".tiff", ".bmp", ".tvp", ".tvr", ".psd".
bool IsSavableExtension(const std::wstring& extension);

// The open dialog's filter: everything the open command reads first (the entry the dialog starts
// on, so projects are among it), then one entry per kind, in the current interface language.
std::wstring BuildOpenFilter();
// The filter of the object window's picture import.
std::wstring BuildImportFilter();

} // namespace reru
