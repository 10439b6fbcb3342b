#pragma once

#include <string>

namespace reru {

class CBrushInfo;

// Fills a script brush's option slots from its script: slot i takes the name and bounds that the
// script's param<i+1> returns (its default too when applyDefaults is set), counting the
// functions found; then the values are clamped, useBase is the script's use_base answer, and with
// applyDefaults the size and minimum ratio come from default_size (10 and 0 without it). Returns
// the script's error texts joined; other kinds are left alone and give an empty text.
std::string ReadScriptParameters(CBrushInfo& info, bool applyDefaults);

} // namespace reru
