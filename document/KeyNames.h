#pragma once

#include <string>

namespace reru {

// The display name of a virtual-key code, as the canvas shows it in the
// hint that a held key keeps a stroke from starting; empty for codes
// without a name.
std::wstring GetKeyName(int vk);

} // namespace reru
