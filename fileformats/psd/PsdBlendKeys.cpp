#include "fileformats/psd/PsdBlendKeys.h"

#include <cstring>
#include <iterator>

#include "document/MangaLayer.h"

namespace reru {
namespace {

// Index = the document's blend mode. Inverse (4) has no key of its own: it is written as normal
// and never read back.
constexpr const char* kKeys[] = {
    "pass", "norm", "mul ", "lddg", nullptr, "fdiv", "over", "scrn", "lite", "dark",
    "diff", "smud", "div ", "idiv", "sLit", "hLit", "hue ", "sat ", "colr", "lum ",
};

} // namespace

void PsdKeyToBlendMode(const char* key, CMangaLayer* layer)
{
    if (!key || !layer || std::memcmp(key, "norm", 4) == 0)
        return;
    for (int mode = 0; mode < int(std::size(kKeys)); ++mode)
        if (kKeys[mode] && std::memcmp(key, kKeys[mode], 4) == 0) {
            layer->SetMode(mode);
            return;
        }
}

const char* BlendModeToPsdKey(int mode)
{
    if (mode < 0 || mode >= int(std::size(kKeys)) || !kKeys[mode])
        return "norm";
    return kKeys[mode];
}

const char* BlendModeToPsdKey(const CMangaLayer* layer)
{
    return BlendModeToPsdKey(layer ? layer->GetMode() : 1);
}

} // namespace reru
