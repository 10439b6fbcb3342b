#pragma once
// Colours of the desktop's own controls, for the custom-drawn panels that should blend in with
// them. Without a desktop (headless runs, tests) a light grey stands in.

#include <cstdint>
#include <functional>

namespace plat {

// Light grey of a plain desktop's menu bar, 0xRRGGBB.
constexpr std::uint32_t kDefaultMenuBarColor = 0xF0F0F0;

// Background colour of the desktop's menu bars, 0xRRGGBB (no alpha byte).
std::uint32_t MenuBarColor();

using MenuBarColorFn = std::function<std::uint32_t()>;
// An empty function restores the headless default.
void SetMenuBarColorProvider(MenuBarColorFn provider);

}  // namespace plat
