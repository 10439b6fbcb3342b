/*
 * Keeps one shared byte image, filled row by row from a seeded generator, so equal seeds repeat
 * the pattern. Readers get a reference to that same image, which each rebuild overwrites.
 */
#include "image/NoiseScreen.h"

#include "foundation/SystemServices.h"
#include "image/Random.h"

namespace reru {

namespace {

CImage8& Screen()
{
    static CImage8 screen;
    return screen;
}

} // namespace

void BuildNoiseScreen()
{
    BuildNoiseScreen(GetTickMs());
}

void BuildNoiseScreen(uint32_t seed)
{
    CImage8& s = Screen();
    srand(seed);
    if (!s.Resize(kNoiseScreenSize, kNoiseScreenSize))
        return;
    uint8_t* p = s.Pixels();
    for (int i = 0; i < kNoiseScreenSize * kNoiseScreenSize; ++i)
        p[i] = uint8_t(rand() & 0xFF);
}

const CImage8& NoiseScreen()
{
    return Screen();
}

} // namespace reru
