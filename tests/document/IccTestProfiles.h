/*
 * Builds colour profiles as byte vectors and converts pixels between two such profiles. A builder
 * creates a profile handle, gives it a description and passes it to the saving helper, which also
 * closes it. The CMYK builder goes further: it samples two transforms between sRGB and Lab into
 * grid tables, one for each direction. Those transforms must live until both tables are filled.
 */
#pragma once

// ICC profiles made with the colour engine at test time: the built-in sRGB,
// a display with other primaries and gamma, a grey one and a small CMYK
// printer profile whose tables follow the naive ink model.

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace dt {

// Takes over the handle: it is closed here even when saving fails, so callers must not use it
// afterwards. A profile that cannot be saved gives an empty vector.
inline std::vector<uint8_t> SaveProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    // With a null buffer the library only reports the size needed; the second call writes the
    // bytes.
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    cmsCloseProfile(profile);
    return bytes;
}

inline void Describe(cmsHPROFILE profile, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    // Writing the tag stores a copy, so the text object is released here.
    cmsMLUfree(mlu);
}

inline std::vector<uint8_t> SrgbProfile()
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    Describe(p, "Test sRGB");
    return SaveProfile(p);
}

// A display unlike sRGB in every channel, so that a swapped channel shows.
inline std::vector<uint8_t> DisplayProfile()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}};
    cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, 1.8), cmsBuildGamma(nullptr, 2.0), cmsBuildGamma(nullptr, 2.4)};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    // The profile keeps its own copies of the curves.
    for (cmsToneCurve* c : curves)
        cmsFreeToneCurve(c);
    Describe(p, "Test display");
    return SaveProfile(p);
}

inline std::vector<uint8_t> GreyProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE p = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    Describe(p, "Test grey");
    return SaveProfile(p);
}

namespace detail {

// Fills one node of the ink-to-Lab table. Each ink and black darken by multiplication: no cyan
// with half black gives red (1 - 0) x (1 - 0.5) = 0.5. The cargo is the sRGB-to-Lab transform.
// Returning 0 would stop the sampling.
inline int CmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const double k = in[3] / 65535.0;
    double rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = (1.0 - in[i] / 65535.0) * (1.0 - k);
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return 1;
}

// The inverse model, with as much black as possible. RGB (0.5, 0.25, 0) gives k = 0.5, then cyan
// 0, magenta 0.25 / 0.5 = 0.5 and yellow 1.
inline int LabToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    double rgb[3];
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), &lab, rgb, 1);
    // Many Lab nodes lie outside sRGB and come back below 0 or above 1. Unclamped, they would give
    // ink amounts that do not fit 16 bits.
    for (double& v : rgb)
        v = std::clamp(v, 0.0, 1.0);
    const double k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
    // Pure black has k = 1 and would divide by zero, so its colour inks are set to 0.
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(k >= 1.0 ? 0 : (1.0 - rgb[i] - k) / (1.0 - k) * 65535.0 + 0.5);
    out[3] = cmsUInt16Number(k * 65535.0 + 0.5);
    return 1;
}

// Returns a pipeline the caller must free. Inserted stages belong to it and go with it.
inline cmsPipeline* Table(int inputs, int outputs, int grid, cmsSAMPLER16 sampler, cmsHTRANSFORM cargo)
{
    cmsPipeline* pipe = cmsPipelineAlloc(nullptr, cmsUInt32Number(inputs), cmsUInt32Number(outputs));
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(grid), cmsUInt32Number(inputs),
                                            cmsUInt32Number(outputs), nullptr);
    // The sampler runs for each grid node during this call, so the cargo is not needed once the
    // table is returned.
    cmsStageSampleCLut16bit(clut, sampler, cargo, 0);
    // The table form of version 4 wants curves on both sides of the grid.
    cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(inputs), nullptr));
    cmsPipelineInsertStage(pipe, cmsAT_END, clut);
    // A null curve list makes identity curves, so the grid alone decides the result.
    cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(outputs), nullptr));
    return pipe;
}

} // namespace detail

inline std::vector<uint8_t> CmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM fromLab =
        cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);

    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    // The version has to be set before the tables are written, because the library picks their
    // stored form by it.
    cmsSetProfileVersion(p, 4.3);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    // Five points on four ink axes make 625 nodes; the way back has nine points on three axes, 729
    // nodes.
    cmsPipeline* a2b = detail::Table(4, 3, 5, detail::CmykToLab, toLab);
    cmsPipeline* b2a = detail::Table(3, 4, 9, detail::LabToCmyk, fromLab);
    cmsWriteTag(p, cmsSigAToB0Tag, a2b);
    cmsWriteTag(p, cmsSigBToA0Tag, b2a);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    // The tags hold copies of the tables.
    cmsPipelineFree(a2b);
    cmsPipelineFree(b2a);
    Describe(p, "Test CMYK");

    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    return SaveProfile(p);
}

// A direct run of the colour engine, for comparison.
inline std::vector<uint8_t> RunTransform(const std::vector<uint8_t>& from, cmsUInt32Number fromFormat,
                                         const std::vector<uint8_t>& to, cmsUInt32Number toFormat, int intent,
                                         cmsUInt32Number flags, const void* in, size_t count)
{
    cmsHPROFILE a = cmsOpenProfileFromMem(from.data(), cmsUInt32Number(from.size()));
    cmsHPROFILE b = cmsOpenProfileFromMem(to.data(), cmsUInt32Number(to.size()));
    cmsHTRANSFORM t = cmsCreateTransform(a, fromFormat, b, toFormat, cmsUInt32Number(intent), flags);
    std::vector<uint8_t> out(count * T_BYTES(toFormat) * T_CHANNELS(toFormat));
    // If no transform can be made, the result keeps its full size and stays all zero.
    if (t) {
        cmsDoTransform(t, in, out.data(), cmsUInt32Number(count));
        cmsDeleteTransform(t);
    }
    cmsCloseProfile(a);
    cmsCloseProfile(b);
    return out;
}

} // namespace dt
