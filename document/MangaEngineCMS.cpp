/*
 * Keeps up to three ICC profiles open through lcms2, together with their bytes and descriptions,
 * and converts pixels between them. Loading a profile changes only its slot; transforms are made
 * from the slots and settings on first use, and one that exists stays in force until
 * RebuildTransforms replaces it. TransformRect takes an image row by row to the monitor, directly
 * or through CMYK as a soft proof. failed_ remembers the pairs that gave no transform, so that
 * they are not tried again for each call.
 */
#include "document/MangaEngineCMS.h"

#include <lcms2.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "image/Image32.h"

namespace reru {

namespace {

struct TIntentEntry {
    const char* name;
    int engineIntent;
};

// Setting i: the document's text and the colour engine's intent.
constexpr TIntentEntry kIntents[] = {
    {"perceptual", INTENT_PERCEPTUAL},
    {"saturation", INTENT_SATURATION},
    {"relative", INTENT_RELATIVE_COLORIMETRIC},
    {"absolute", INTENT_ABSOLUTE_COLORIMETRIC},
};

const TIntentEntry& IntentEntry(int32_t intent)
{
    return intent >= 0 && intent < int32_t(std::size(kIntents)) ? kIntents[intent] : kIntents[0];
}

// The profile pair and pixel formats of each transform.
struct TTransformPlan {
    int from;
    cmsUInt32Number fromFormat;
    int to;
    cmsUInt32Number toFormat;
};

// Plan 2 reads the 16-bit CMYK that plan 1 writes, so the soft proof can pass one buffer from the
// first to the second; these two formats must stay equal.
constexpr TTransformPlan kPlans[CMangaEngineCMS::kSlots] = {
    {CMangaEngineCMS::kRgb, TYPE_RGB_8, CMangaEngineCMS::kMonitor, TYPE_RGB_8},
    {CMangaEngineCMS::kRgb, TYPE_RGB_8, CMangaEngineCMS::kCmyk, TYPE_CMYK_16},
    {CMangaEngineCMS::kCmyk, TYPE_CMYK_16, CMangaEngineCMS::kMonitor, TYPE_RGB_8},
};

// Serves profile slots and transform numbers alike, as there are kSlots of both.
bool IsIndex(int i)
{
    return i >= 0 && i < CMangaEngineCMS::kSlots;
}

// The engine takes sizes as 32 bits; larger buffers are no profile anyway.
cmsHPROFILE OpenProfile(const void* bytes, size_t size)
{
    if (!bytes || size == 0 || size > std::numeric_limits<cmsUInt32Number>::max())
        return nullptr;
    return cmsOpenProfileFromMem(bytes, cmsUInt32Number(size));
}

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The profile's own layout fits in the bytes: the header's size is no more
// than the bytes hold, and every tag of the tag table lies inside it. The
// colour engine reads tags only when asked, so a cut-off file opens; it is
// refused here before anything relies on its tags.
bool LayoutFits(const void* bytes, size_t size)
{
    constexpr size_t kHeader = 128;
    if (!bytes || size < kHeader + 4)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    const uint32_t declared = BigEndian32(p);
    if (declared < kHeader + 4 || declared > size)
        return false;
    const uint32_t count = BigEndian32(p + kHeader);
    // Dividing instead of multiplying keeps a huge count from overflowing 32 bits. A declared size
    // of 156 leaves 24 bytes, so at most 2 tags of 12 bytes pass.
    if (count > (declared - kHeader - 4) / 12)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = p + kHeader + 4 + size_t(i) * 12;
        // Summed in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits and
        // pass the test.
        const uint64_t offset = BigEndian32(entry + 4);
        const uint64_t length = BigEndian32(entry + 8);
        if (offset + length > declared)
            return false;
    }
    return true;
}

std::string Description(cmsHPROFILE profile)
{
    // Zero-filled, so a profile that yields no text gives an empty string; longer descriptions are
    // cut to 255 characters.
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    text[sizeof text - 1] = 0;
    return text;
}

} // namespace

int CMangaEngineCMS::EngineIntent(int32_t intent)
{
    return IntentEntry(intent).engineIntent;
}

const char* CMangaEngineCMS::IntentName(int32_t intent)
{
    return IntentEntry(intent).name;
}

int32_t CMangaEngineCMS::IntentFromName(const std::string& name)
{
    for (int32_t i = 0; i < int32_t(std::size(kIntents)); ++i)
        if (name == kIntents[i].name)
            return i;
    return 0;
}

// The order is free, since an lcms2 transform does not need its profiles once it is made.
CMangaEngineCMS::~CMangaEngineCMS()
{
    for (int slot = 0; slot < kSlots; ++slot)
        UnloadProfile(slot);
    DeleteTransforms();
}

// --- Profiles --------------------------------------------------------------------

bool CMangaEngineCMS::LoadProfile(int slot, const void* bytes, size_t size)
{
    if (!IsIndex(slot))
        return false;
    // A new profile may complete a pair that failed before, so earlier failures are forgotten,
    // even when this load then fails.
    failed_.fill(false);
    // Runs before the bytes are read, so they must not be this slot's own data_, which is cleared
    // here.
    UnloadProfile(slot);
    cmsHPROFILE profile = OpenProfile(bytes, size);
    if (!profile)
        return false;
    profiles_[size_t(slot)] = profile;
    names_[size_t(slot)] = Description(profile);
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    data_[size_t(slot)].assign(begin, begin + size);
    return true;
}

bool CMangaEngineCMS::SetSrgbMonitorProfile()
{
    // Made once and kept as bytes, which is what the slot keeps and copies.
    static const std::vector<uint8_t> srgb = [] {
        std::vector<uint8_t> bytes;
        cmsHPROFILE profile = cmsCreate_sRGBProfile();
        if (!profile)
            return bytes;
        cmsUInt32Number size = 0;
        // The first call, without a buffer, only reports the size; the second writes the bytes.
        // When either fails the vector ends up empty and, being static, stays so for the rest of
        // the run.
        if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
            bytes.resize(size);
            if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
                bytes.clear();
        }
        cmsCloseProfile(profile);
        return bytes;
    }();
    return !srgb.empty() && SetMonitorProfile(srgb.data(), srgb.size());
}

void CMangaEngineCMS::UnloadProfile(int slot)
{
    if (!IsIndex(slot))
        return;
    if (profiles_[size_t(slot)])
        cmsCloseProfile(profiles_[size_t(slot)]);
    profiles_[size_t(slot)] = nullptr;
    data_[size_t(slot)].clear();
    names_[size_t(slot)].clear();
}

bool CMangaEngineCMS::HasProfile(int slot) const
{
    return IsIndex(slot) && profiles_[size_t(slot)] != nullptr;
}

void CMangaEngineCMS::CopyFrom(const CMangaEngineCMS& other)
{
    // Copying from itself would hand LoadProfile bytes that it clears first, so only the rebuild
    // is done then.
    if (&other != this) {
        for (int slot : {kMonitor, kRgb, kCmyk}) {
            const std::vector<uint8_t>& bytes = other.data_[size_t(slot)];
            if (other.HasProfile(slot))
                LoadProfile(slot, bytes.data(), bytes.size());
        }
        enabled_ = other.enabled_;
        cmykView_ = other.cmykView_;
        intent_ = other.intent_;
        blackPoint_ = other.blackPoint_;
    }
    RebuildTransforms();
}

// --- Transforms ------------------------------------------------------------------

void CMangaEngineCMS::DeleteTransforms()
{
    for (void*& transform : transforms_) {
        if (transform)
            cmsDeleteTransform(transform);
        transform = nullptr;
    }
}

void CMangaEngineCMS::RebuildTransforms()
{
    // MakeTransform leaves existing transforms alone, so the old ones have to go first for a
    // changed intent, black point or profile to take effect.
    DeleteTransforms();
    failed_.fill(false);
    for (int i = 0; i < kSlots; ++i)
        MakeTransform(i);
}

void CMangaEngineCMS::MakeTransform(int i)
{
    const size_t k = size_t(i);
    if (transforms_[k] || failed_[k])
        return;
    const TTransformPlan& plan = kPlans[k];
    cmsHPROFILE from = profiles_[size_t(plan.from)];
    cmsHPROFILE to = profiles_[size_t(plan.to)];
    // A missing profile is not marked as a failure here; Transform does mark it, and LoadProfile
    // clears the mark again.
    if (!from || !to)
        return;
    const cmsUInt32Number flags = blackPoint_ ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
    transforms_[k] = cmsCreateTransform(from, plan.fromFormat, to, plan.toFormat,
                                        cmsUInt32Number(EngineIntent(intent_)), flags);
    // Profiles that open may still not pair (a grey profile where RGB is
    // expected): that is not tried again until the next rebuild.
    if (!transforms_[k])
        failed_[k] = true;
}

bool CMangaEngineCMS::HasTransform(int i)
{
    if (!IsIndex(i))
        return false;
    MakeTransform(i);
    return transforms_[size_t(i)] != nullptr;
}

bool CMangaEngineCMS::Transform(int i, const void* in, void* out, size_t count)
{
    if (!IsIndex(i) || failed_[size_t(i)])
        return false;
    MakeTransform(i);
    void* transform = transforms_[size_t(i)];
    if (!transform) {
        failed_[size_t(i)] = true;
        return false;
    }
    // The engine counts pixels in 32 bits.
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    // Bytes per pixel, from the format codes: 1 * 3 = 3 for TYPE_RGB_8, 2 * 4 = 8 for
    // TYPE_CMYK_16.
    const size_t inBytes = T_BYTES(kPlans[size_t(i)].fromFormat) * T_CHANNELS(kPlans[size_t(i)].fromFormat);
    const size_t outBytes = T_BYTES(kPlans[size_t(i)].toFormat) * T_CHANNELS(kPlans[size_t(i)].toFormat);
    constexpr size_t kStep = size_t(1) << 30;
    while (count > 0) {
        // 3,000,000,000 pixels go as two runs of 1,073,741,824 and one of 852,516,352.
        const size_t n = std::min(count, kStep);
        cmsDoTransform(transform, src, dst, cmsUInt32Number(n));
        src += n * inBytes;
        dst += n * outBytes;
        count -= n;
    }
    return true;
}

bool CMangaEngineCMS::TransformToCmyk(const void* rgb, void* cmyk, size_t count)
{
    return HasMonitorProfile() && cmykView_ && Transform(1, rgb, cmyk, count);
}

void CMangaEngineCMS::TransformImage(CImage32& image)
{
    TransformRect(image, NRECT(0, 0, image.Width(), image.Height()));
}

void CMangaEngineCMS::TransformRect(CImage32& image, const NRECT& rect)
{
    if (!enabled_ || !HasMonitorProfile())
        return;
    // Settled once for the whole rectangle: when either CMYK transform cannot be had, the picture
    // takes the direct way to the monitor instead of staying unconverted.
    const bool proof = cmykView_ && HasCmykTransforms();
    NRECT r;
    // The rows are reached through PixelAtUnchecked, so the rectangle is first cut to the image.
    r.SetIntersection(rect, NRECT(0, 0, image.Width(), image.Height()));
    if (r.width <= 0 || r.height <= 0)
        return;
    const size_t w = size_t(r.width);
    std::unique_ptr<uint8_t[]> rgbIn(new (std::nothrow) uint8_t[w * 3]);
    std::unique_ptr<uint8_t[]> rgbOut(new (std::nothrow) uint8_t[w * 3]);
    std::unique_ptr<uint16_t[]> cmyk(proof ? new (std::nothrow) uint16_t[w * 4] : nullptr);
    // A null cmyk is a failure only with the proof on. Nothing has been written yet, so the image
    // stays as it was when memory runs short.
    if (!rgbIn || !rgbOut || (proof && !cmyk))
        return;
    for (int y = r.y; y < r.y + r.height; ++y) {
        // B, G, R, A in memory.
        uint8_t* row = reinterpret_cast<uint8_t*>(image.PixelAtUnchecked(r.x, y));
        for (size_t x = 0; x < w; ++x) {
            rgbIn[x * 3 + 0] = row[x * 4 + 2];
            rgbIn[x * 3 + 1] = row[x * 4 + 1];
            rgbIn[x * 3 + 2] = row[x * 4 + 0];
        }
        if (proof) {
            Transform(1, rgbIn.get(), cmyk.get(), w);
            Transform(2, cmyk.get(), rgbOut.get(), w);
        } else {
            Transform(0, rgbIn.get(), rgbOut.get(), w);
        }
        for (size_t x = 0; x < w; ++x) {
            // Back to B, G, R order; byte 3, the alpha, is not written.
            row[x * 4 + 2] = rgbOut[x * 3 + 0];
            row[x * 4 + 1] = rgbOut[x * 3 + 1];
            row[x * 4 + 0] = rgbOut[x * 3 + 2];
        }
    }
}

// --- Probing ---------------------------------------------------------------------

bool CMangaEngineCMS::ProbeProfile(const void* bytes, size_t size, int& kind, std::string& description)
{
    // Also guarantees at least 132 bytes, so the read at offset 16 below stays inside them.
    if (!LayoutFits(bytes, size))
        return false;
    cmsHPROFILE profile = OpenProfile(bytes, size);
    if (!profile)
        return false;
    // Set before the colour space is tested, so a grey profile returns false with its description
    // filled in and kind unchanged.
    description = Description(profile);
    cmsCloseProfile(profile);
    // The colour space is read from the header as a plain number: a profile may name any four
    // bytes there, which the colour engine's enumeration has no value for.
    const uint32_t space = BigEndian32(static_cast<const uint8_t*>(bytes) + 16);
    if (space == uint32_t(cmsSigRgbData)) {
        // The kind is not a slot number: RGB is kind 0 but slot 2.
        kind = 0;
        return true;
    }
    if (space == uint32_t(cmsSigCmykData)) {
        kind = 1;
        return true;
    }
    return false;
}

} // namespace reru
