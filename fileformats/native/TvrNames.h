#pragma once
// The name tables of the document description: blend modes, vector anti-aliasing, halftone
// screens, layer kinds, and the reading of rendering intents. Every conversion is an exact, case-sensitive
// comparison; the "FromName" functions say which value an unknown text gives.

#include <cstdint>
#include <string>

namespace reru {

// 0 "through", 1 "normal", 2 "mul", ... 19 "luminosity"; "normal" for a value outside 0 .. 19.
const char* BlendModeToName(std::int32_t mode);
// 1 (normal) for an unknown text.
std::int32_t BlendModeFromName(const std::string& name);

// 0 "each", 1 "on", 2 "off"; "each" for any other value.
const char* VectorAAToName(std::int32_t mode);
// 0 for an unknown text.
std::int32_t VectorAAFromName(const std::string& name);

// 0 "none", 1 "circle", 2 "xline", 3 "yline"; "none" for any other value.
const char* HalftoneTypeToName(std::int32_t type);
// -1 for an unknown text (the reader then keeps the layer's screen).
std::int32_t HalftoneTypeFromName(const std::string& name);

// The "type" of a layer element: "1bpp", "8bpp", "32bpp", "" (64-bit), "vector", "text",
// "folder"; "" for an unknown kind.
const char* LayerKindToType(std::int32_t kind);
// The kind of a type the reader builds layers for; -1 for any other text (the empty type of a
// 64-bit layer included).
std::int32_t LayerKindFromType(const std::string& type);

// The colour settings' intent names ("perceptual", "saturation", "relative", "absolute"); -1 for
// an unknown text (the reader then keeps the setting).
std::int32_t RenderingIntentFromName(const std::string& name);

}  // namespace reru
