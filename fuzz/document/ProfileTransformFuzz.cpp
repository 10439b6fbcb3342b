// Colour profiles as a user installs them (a monitor, RGB working or CMYK proof profile picked in
// the settings, or one embedded in an opened picture): the input is the profile's bytes, put in
// one slot beside sRGB in the others, with the intent, black point and proof view it picks. Every
// transform the view and the CMYK writer run is then built and run over a small picture: no
// profile may crash the colour engine or write outside the rows it is given, and a refused
// profile leaves its slot empty.

#include <lcms2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaEngineCMS.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "image/Image32.h"
#include "image/Rect.h"

namespace {

const std::vector<std::uint8_t>& Srgb()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        cmsHPROFILE p = cmsCreate_sRGBProfile();
        cmsUInt32Number n = 0;
        if (p && cmsSaveProfileToMem(p, nullptr, &n) && n > 0) {
            out.resize(n);
            cmsSaveProfileToMem(p, out.data(), &n);
        }
        if (p)
            cmsCloseProfile(p);
        return out;
    }();
    return bytes;
}

} // namespace

TV_FUZZ_TARGET(ProfileTransform)
{
    tvfuzz::FuzzInput in(data, size);
    const int slot = in.Byte() % reru::CMangaEngineCMS::kSlots;
    const int intent = in.Byte() % 5;
    const bool blackPoint = in.Flag();
    const bool cmykView = in.Flag();
    const std::string profile = in.Rest();

    reru::CMangaEngineCMS cms;
    cms.SetEnabled(true);
    cms.SetIntent(intent);
    cms.SetBlackPoint(blackPoint);
    cms.SetCmykView(cmykView);
    const std::vector<std::uint8_t>& srgb = Srgb();
    TV_FUZZ_CHECK(cms.SetMonitorProfile(srgb.data(), srgb.size()));
    TV_FUZZ_CHECK(cms.SetRgbProfile(srgb.data(), srgb.size()));
    const bool loaded = cms.LoadProfile(slot, profile.data(), profile.size());
    TV_FUZZ_CHECK(cms.HasProfile(slot) == loaded);

    int kind = 0;
    std::string description;
    reru::CMangaEngineCMS::ProbeProfile(profile.data(), profile.size(), kind, description);

    cms.RebuildTransforms();
    cms.PrepareTransforms();
    // A picture with guard rows above and below the rows handed over.
    constexpr int kW = 23, kH = 9;
    reru::CImage32 image(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 11) << 16 | std::uint32_t(y * 29) << 8 |
                                     std::uint32_t((x + y) * 7));
    const reru::CImage32 before = image;
    cms.TransformRect(image, reru::NRECT(-5, 2, kW + 10, kH - 4));
    TV_FUZZ_CHECK(image.Width() == kW && image.Height() == kH);
    for (int y : {0, 1, kH - 2, kH - 1})
        for (int x = 0; x < kW; ++x)
            TV_FUZZ_CHECK(image.GetPixel(x, y) == before.GetPixel(x, y));
    cms.TransformImage(image);

    constexpr std::size_t kCount = 16;
    std::vector<std::uint8_t> rgb(kCount * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(i * 37);
    std::vector<std::uint16_t> ink(kCount * 4 + 4, 0xABCD);
    cms.TransformToCmyk(rgb.data(), ink.data(), kCount);
    for (std::size_t i = kCount * 4; i < ink.size(); ++i)
        TV_FUZZ_CHECK(ink[i] == 0xABCD);

    // A document copies the engine's settings and profiles when it is duplicated.
    reru::CMangaEngineCMS copy;
    copy.CopyFrom(cms);
    TV_FUZZ_CHECK(copy.HasProfile(slot) == loaded);
    copy.RebuildTransforms();
    copy.TransformImage(image);
}
