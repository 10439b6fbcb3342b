/*
 * Translates between the numbers of the layer model and the words stored in the description's
 * attributes. Blend, antialias and halftone names sit in arrays where the position is the value;
 * layer kinds are paired with their names explicitly. Values outside a table get a fallback chosen
 * by each function, so damaged input never indexes past the end.
 */
#include "fileformats/native/TvrNames.h"

#include <array>

#include "document/MangaEngineCMS.h"
#include "document/MangaLayer.h"

namespace reru {
namespace {

// The position is the stored mode: "normal" is 1, "mul" is 2. Reordering would change the blending
// of files read. The array size must match the names, since spare entries would be null pointers
// that ValueOf compares against.
constexpr std::array<const char*, 20> kBlendModes = {
    "through", "normal", "mul",  "add",   "inverse",   "div",       "overlay",
    "screen",  "light",  "dark", "diff",  "exclusion", "dodge",     "burn",
    "softlight", "hardlight", "hue", "saturation", "color", "luminosity"};
constexpr std::array<const char*, 3> kVectorAA = {"each", "on", "off"};
constexpr std::array<const char*, 4> kHalftones = {"none", "circle", "xline", "yline"};

template <std::size_t N>
const char* NameOf(const std::array<const char*, N>& table, std::int32_t value, std::int32_t fallback) {
  // The fallback is not checked itself and must lie inside the table. Blend mode 20, one past the
  // last, becomes 1 and is written as "normal".
  if (value < 0 || static_cast<std::size_t>(value) >= N) value = fallback;
  return table[static_cast<std::size_t>(value)];
}

template <std::size_t N>
std::int32_t ValueOf(const std::array<const char*, N>& table, const std::string& name,
                     std::int32_t unknown) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == table[i]) return static_cast<std::int32_t>(i);
  }
  return unknown;
}

struct TKindName {
  std::int32_t kind;
  const char* type;
};
constexpr TKindName kKinds[] = {
    {CMangaLayer::k1bpp, "1bpp"},     {CMangaLayer::k8bpp, "8bpp"},   {CMangaLayer::k32bpp, "32bpp"},
    {CMangaLayer::kVector, "vector"}, {CMangaLayer::kText, "text"},   {CMangaLayer::kFolder, "folder"}};

}  // namespace

const char* BlendModeToName(std::int32_t mode) { return NameOf(kBlendModes, mode, 1); }
std::int32_t BlendModeFromName(const std::string& name) { return ValueOf(kBlendModes, name, 1); }

const char* VectorAAToName(std::int32_t mode) { return NameOf(kVectorAA, mode, 0); }
std::int32_t VectorAAFromName(const std::string& name) { return ValueOf(kVectorAA, name, 0); }

const char* HalftoneTypeToName(std::int32_t type) { return NameOf(kHalftones, type, 0); }
// Unlike the writer's fallback to "none", an unknown name gives -1, which lets ReadHalftone keep
// the type the layer already has.
std::int32_t HalftoneTypeFromName(const std::string& name) { return ValueOf(kHalftones, name, -1); }

const char* LayerKindToType(std::int32_t kind) {
  for (const TKindName& k : kKinds) {
    if (k.kind == kind) return k.type;
  }
  return "";
}

std::int32_t LayerKindFromType(const std::string& type) {
  for (const TKindName& k : kKinds) {
    if (type == k.type) return k.kind;
  }
  return -1;
}

// The name is accepted only if its intent maps back to the same name, so whatever intent an
// unknown name is given, the answer is -1.
std::int32_t RenderingIntentFromName(const std::string& name) {
  const std::int32_t intent = CMangaEngineCMS::IntentFromName(name);
  return name == CMangaEngineCMS::IntentName(intent) ? intent : -1;
}

}  // namespace reru
