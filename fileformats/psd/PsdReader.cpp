#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/PSDOption.h"
#include "fileformats/pictures/PsdFlat.h"
#include "fileformats/pictures/PsdFormat.h"
#include "fileformats/pictures/PsdZip.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/FileRead.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "image/DisplayProfile.h"
#include "image/ParallelRunner.h"
#include "image/PixelValues.h"
#include "image/SpanKernels32.h"

namespace reru {
namespace {

constexpr uint16_t kResolution = 1005;
constexpr uint16_t kTargetLayer = 1024;
constexpr uint16_t kGuides = 1032;
constexpr uint16_t kIccProfile = 1039;
constexpr int kLongestSide = 30000;
// Layers may reach beyond the canvas, but not absurdly far.
constexpr int32_t kFarthest = 1 << 24;
constexpr uint16_t kRealUserMask = 0xFFFD;
constexpr uint16_t kUserMask = 0xFFFE;
constexpr uint16_t kTransparency = 0xFFFF;
// The mask flag that switches a mask off.
constexpr uint8_t kMaskDisabled = 0x02;
// The blend modes of a pass-through group and of a plain one.
constexpr int32_t kBlendThrough = 0;
constexpr int32_t kBlendNormal = 1;
// The section type of the record that closes a group.
constexpr uint32_t kSectionDivider = 3;
// Developer timing counters of a read: channel bytes read, pixels decoded and put into their
// layers, derived images rebuilt.
constexpr int kBenchDecode = 50;
constexpr int kBenchRefresh = 51;
constexpr int kBenchRead = 52;

// Bytes that are written whole before they are read (coded channel data, decoded planes) are
// not cleared first: clearing would touch every page of a plane once more, on one thread.
template <class T>
struct TUncleared : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = TUncleared<U>;
    };
    TUncleared() = default;
    template <class U>
    TUncleared(const TUncleared<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
using TBytes = std::vector<uint8_t, TUncleared<uint8_t>>;

struct TChannel {
    uint16_t id = 0;
    uint32_t length = 0;
};

// A layer mask as its record describes it: the rectangle its samples cover, the value everywhere
// outside it, and its flags.
struct TMaskFacts {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    uint8_t outside = 0;
    uint8_t flags = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// What a layer record says, kept for the channel pass.
struct TLayerFacts {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<TChannel> channels;
    uint8_t opacity = 255;
    bool clipping = false;
    uint32_t section = 0;
    // The document layer the record makes; -1 for a section divider, which makes none.
    int layer = -1;
    // Kept until the records are all read and checked: only then are layers made.
    uint8_t flags = 0;
    char blendKey[4] = {};
    bool hasSectionKey = false;
    char sectionKey[4] = {};
    bool hasName = false;
    std::wstring name;
    // The mask data's first set, and the second one that files with both a pixel mask and a
    // vector mask carry for the pixel mask.
    bool hasMask = false, hasRealMask = false;
    TMaskFacts mask, realMask;
    // The channel of the layer's pixel mask (0: none), its mask with the rectangle in canvas
    // pixels, and whether it is switched off. The mask becomes a mask layer right above the layer,
    // its samples kept until the document is whole.
    uint16_t maskChannel = 0;
    TMaskFacts applied;
    bool maskOff = false;
    int maskLayer = -1;
    std::vector<uint8_t> maskSamples;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct TTransform {
    cmsHTRANSFORM handle = nullptr;
    ~TTransform()
    {
        if (handle)
            cmsDeleteTransform(handle);
    }
};

// The state of one read.
struct TReader {
    CPsdStream in;
    TPsdHeader header;
    CMangaEngine* engine = nullptr;
    TPSDLoadOption* option = nullptr;
    TProgressFunc progress = nullptr;
    std::wstring path;
    uint8_t palette[768] = {};
    int target = -1;
    std::vector<uint8_t> profile;
    bool hasProfile = false;
    TTransform transform;
    std::vector<TLayerFacts> layers;
    // The progress function answered false: the user cancelled, and the read stops.
    bool cancelled = false;
    // A compression code the reader does not know, met in data it needed; -1 none.
    int32_t unknownCompression = -1;
    // The document layers of the records that make one, in record order (the target layer's
    // index counts these; mask layers made from layer masks lie between them).
    std::vector<int> recordLayers;

    // Whether the read goes on after a report.
    bool GoOn(bool reported)
    {
        if (!reported)
            cancelled = true;
        return reported;
    }
};

bool ReadS32(CPsdStream& in, int32_t& value)
{
    uint32_t v = 0;
    if (!in.ReadU32(v))
        return false;
    value = int32_t(v);
    return true;
}

std::wstring FromUtf16(const std::vector<uint16_t>& units)
{
    std::wstring text;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            u = 0xFFFD;
        }
        if (u == 0)
            break;
        text.push_back(wchar_t(u));
    }
    return text;
}

bool ReadResource(TReader& r, uint16_t id, uint32_t size)
{
    CPsdStream& in = r.in;
    switch (id) {
    case kResolution: {
        if (size < 16)
            return true;
        int32_t horizontal = 0, vertical = 0;
        uint32_t units = 0;
        if (!ReadS32(in, horizontal) || !in.ReadU32(units) || !ReadS32(in, vertical) || !in.ReadU32(units))
            return false;
        const int64_t mean = (int64_t(horizontal) + int64_t(vertical)) / 2;
        r.engine->SetDpi(int(mean >> 16));
        return true;
    }
    case kTargetLayer: {
        uint16_t index = 0;
        if (size != 2)
            return true;
        if (!in.ReadU16(index))
            return false;
        r.target = index;
        return true;
    }
    case kGuides: {
        if (size < 16)
            return true;
        uint32_t version = 0, cycleX = 0, cycleY = 0, count = 0;
        if (!in.ReadU32(version) || !in.ReadU32(cycleX) || !in.ReadU32(cycleY) || !in.ReadU32(count))
            return false;
        if (count > (size - 16) / 5)
            return false;
        auto& guides = r.engine->GetGuides();
        guides.clear();
        for (uint32_t i = 0; i < count; ++i) {
            int32_t location = 0;
            uint8_t direction = 0;
            if (!ReadS32(in, location) || !in.ReadU8(direction))
                return false;
            CMangaGuideData guide;
            guide.dir = direction;
            guide.pos = location * 0.03125;
            guides.push_back(guide);
        }
        return true;
    }
    case kIccProfile:
        try {
            r.profile.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        r.hasProfile = true;
        return in.Read(r.profile.data(), size);
    default:
        return true;
    }
}

// Colour management from the embedded profile: CMYK files get a transform to the display (or to
// sRGB without one), RGB files take the profile as their working profile.
void SetUpColour(TReader& r)
{
    CMangaEngineCMS* cms = r.engine->GetCMS();
    const bool eightBit = r.header.depth == 8;
    if (r.header.mode == kPsdCmyk && eightBit) {
        if (!r.hasProfile) {
            if (r.option)
                r.option->warnings |= TPSDLoadOption::kNoEmbeddedProfile;
            return;
        }
        cmsHPROFILE input = cmsOpenProfileFromMem(r.profile.data(), cmsUInt32Number(r.profile.size()));
        if (!input)
            return;
        std::vector<uint8_t> display;
        const std::wstring displayPath = GetDisplayProfileName();
        CFileRead file;
        if (!displayPath.empty() && file.Read(displayPath) && file.m_size > 0) {
            try {
                display.assign(file.m_buffer, file.m_buffer + file.m_size);
            } catch (const std::bad_alloc&) {
                display.clear();
            }
        }
        cmsHPROFILE output = display.empty() ? nullptr : cmsOpenProfileFromMem(display.data(), cmsUInt32Number(display.size()));
        if (!output) {
            display.clear();
            output = cmsCreate_sRGBProfile();
        }
        if (output) {
            // Without the one-pixel cache the transform may run on several threads at once.
            r.transform.handle =
                cmsCreateTransform(input, TYPE_CMYK_8, output, TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
            cmsCloseProfile(output);
        }
        cmsCloseProfile(input);
        if (display.empty()) {
            if (r.option)
                r.option->warnings |= TPSDLoadOption::kNoDisplayProfile;
            cms->SetCmykProfile(r.profile.data(), r.profile.size());
        } else {
            cms->SetRgbProfile(display.data(), display.size());
            cms->SetCmykProfile(r.profile.data(), r.profile.size());
            cms->SetEnabled(true);
            cms->SetCmykView(true);
        }
        return;
    }
    if (r.header.mode == kPsdRgb && eightBit && r.hasProfile) {
        if (cms->SetRgbProfile(r.profile.data(), r.profile.size()))
            cms->SetEnabled(true);
    }
}

// Whether a rectangle of the file lies within the reach the reader allows any layer.
bool IsSaneRectangle(int64_t top, int64_t left, int64_t bottom, int64_t right)
{
    return top >= -kFarthest && left >= -kFarthest && bottom <= kFarthest && right <= kFarthest && bottom >= top &&
           right >= left && right - left <= kLongestSide && bottom - top <= kLongestSide;
}

// A rectangle without area, as editors write an empty layer (bottom above top, or one side of
// nothing), covers nothing wherever it says it lies: it becomes the empty rectangle at the origin,
// so that an empty layer neither moves nor grows its layer.
void EmptyToOrigin(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right)
{
    if (int64_t(bottom) - top <= 0 || int64_t(right) - left <= 0)
        top = left = bottom = right = 0;
}

bool ReadMaskSet(CPsdStream& in, TMaskFacts& mask, bool rectangleFirst)
{
    const auto rectangle = [&] {
        return ReadS32(in, mask.top) && ReadS32(in, mask.left) && ReadS32(in, mask.bottom) && ReadS32(in, mask.right);
    };
    if (rectangleFirst)
        return rectangle() && in.ReadU8(mask.outside) && in.ReadU8(mask.flags);
    return in.ReadU8(mask.flags) && in.ReadU8(mask.outside) && rectangle();
}

// The mask data of a record (after its length): rectangle, outside value and flags; in the longer
// form of a layer that has a vector mask as well, the pixel mask's own flags, outside value and
// rectangle right after them. Mask parameters (density, feather), which are not used, and
// whatever else follows are skipped.
bool ReadMaskData(CPsdStream& in, uint32_t length, TLayerFacts& facts)
{
    if (length == 0)
        return true;
    // Too short for the rectangle, the outside value and the flags.
    if (length < 18)
        return false;
    const uint64_t end = in.Position() + length;
    if (!ReadMaskSet(in, facts.mask, true))
        return false;
    facts.hasMask = true;
    if (length >= 36) {
        if (!ReadMaskSet(in, facts.realMask, false))
            return false;
        facts.hasRealMask = true;
    }
    return in.SeekTo(end);
}

// Which channel masks the layer and where: a layer that also has a vector mask keeps its pixel mask
// as channel -3, described by the second set, and channel -2 is then left out as vector masks are;
// any other pixel mask is channel -2 with the first set. A switched-off mask becomes a hidden mask
// layer, or nothing when its rectangle is out of reach (it masks nothing, and its rectangle is
// never looked at elsewhere). The rectangle is in canvas pixels whatever the flag "relative to the
// layer" says, and the obsolete invert flag is not followed: that is how the files are drawn
// elsewhere. False for a mask rectangle out of reach.
bool ChooseMask(TLayerFacts& facts)
{
    const auto has = [&](uint16_t id) {
        return std::any_of(facts.channels.begin(), facts.channels.end(),
                           [id](const TChannel& channel) { return channel.id == id; });
    };
    if (facts.hasRealMask && has(kRealUserMask)) {
        facts.maskChannel = kRealUserMask;
        facts.applied = facts.realMask;
    } else if (facts.hasMask && has(kUserMask)) {
        facts.maskChannel = kUserMask;
        facts.applied = facts.mask;
    } else {
        return true;
    }
    TMaskFacts& m = facts.applied;
    EmptyToOrigin(m.top, m.left, m.bottom, m.right);
    const bool sane = IsSaneRectangle(m.top, m.left, m.bottom, m.right);
    if (m.flags & kMaskDisabled) {
        facts.maskOff = true;
        if (!sane) {
            facts.maskChannel = 0;
            facts.applied = TMaskFacts();
        }
        return true;
    }
    return sane;
}

// The section setting (folder, divider) of a record. Editors write groups nested deeper than five
// levels with the nested form "lsdk", which holds the same setting; as other readers do, a record
// carrying both forms takes the later block.
bool IsSectionBlock(const uint8_t* key)
{
    return std::memcmp(key, "lsct", 4) == 0 || std::memcmp(key, "lsdk", 4) == 0;
}

bool ReadLayerRecord(TReader& r, TLayerFacts& facts)
{
    CPsdStream& in = r.in;
    uint16_t channelCount = 0;
    if (!ReadS32(in, facts.top) || !ReadS32(in, facts.left) || !ReadS32(in, facts.bottom) ||
        !ReadS32(in, facts.right) || !in.ReadU16(channelCount))
        return false;
    EmptyToOrigin(facts.top, facts.left, facts.bottom, facts.right);
    if (!IsSaneRectangle(facts.top, facts.left, facts.bottom, facts.right) ||
        uint64_t(channelCount) * 6 > in.Remaining())
        return false;
    facts.channels.resize(channelCount);
    for (TChannel& channel : facts.channels) {
        int16_t id = 0;
        if (!in.ReadU16(reinterpret_cast<uint16_t&>(id)) || !in.ReadU32(channel.length))
            return false;
        channel.id = uint16_t(id);
        if (channel.length < 2 || channel.length > in.Remaining())
            return false;
    }
    uint8_t signature[4], key[4], opacity = 0, clipping = 0, flags = 0, filler = 0;
    uint32_t extra = 0;
    if (!in.Read(signature, 4) || !PsdIsSignature(signature) || !in.Read(key, 4) || !in.ReadU8(opacity) ||
        !in.ReadU8(clipping) || !in.ReadU8(flags) || !in.ReadU8(filler) || !in.ReadU32(extra))
        return false;
    std::memcpy(facts.blendKey, key, 4);
    facts.flags = flags;
    facts.opacity = opacity;
    facts.clipping = clipping == 1;
    if (extra == 0)
        return true;
    if (extra > in.Remaining())
        return false;
    const uint64_t end = in.Position() + extra;
    auto within = [&](uint64_t n) { return n <= end - in.Position(); };
    uint32_t maskLength = 0, rangesLength = 0;
    uint8_t nameLength = 0;
    if (!within(4) || !in.ReadU32(maskLength) || !within(maskLength) || !ReadMaskData(in, maskLength, facts) ||
        !ChooseMask(facts) || !within(4) ||
        !in.ReadU32(rangesLength) || !within(rangesLength) || !in.Skip(rangesLength) || !within(1) ||
        !in.ReadU8(nameLength))
        return false;
    std::string name(nameLength, '\0');
    const uint32_t padded = (1u + nameLength + 3u) / 4u * 4u - 1u;
    if (!within(padded) || !in.Read(name.data(), nameLength) || !in.Skip(padded - nameLength))
        return false;
    facts.name = AnsiToWide(name);
    facts.hasName = true;
    // Tagged blocks fill the rest; one that claims more than is left is damage.
    while (end - in.Position() >= 12) {
        uint8_t blockSignature[4], blockKey[4];
        uint32_t length = 0;
        if (!in.Read(blockSignature, 4) || !in.Read(blockKey, 4) || !in.ReadU32(length) || !within(length))
            return false;
        const uint64_t blockEnd = in.Position() + length;
        if (std::memcmp(blockKey, "luni", 4) == 0 && length >= 4) {
            uint32_t count = 0;
            if (!in.ReadU32(count))
                return false;
            // A count larger than its block names the units the block holds: the name is cut there.
            std::vector<uint16_t> units(std::min(count, (length - 4) / 2));
            for (uint16_t& unit : units)
                if (!in.ReadU16(unit))
                    return false;
            facts.name = FromUtf16(units);
        } else if (IsSectionBlock(blockKey) && length >= 4) {
            if (!in.ReadU32(facts.section))
                return false;
            uint8_t tail[8];
            if (length >= 12 && in.Read(tail, 8)) {
                std::memcpy(facts.sectionKey, tail + 4, 4);
                facts.hasSectionKey = true;
            }
        }
        if (!in.SeekTo(blockEnd))
            return false;
    }
    return in.SeekTo(end);
}

// PackBits rows decoded from memory: each row must make exactly `width` bytes from exactly its
// own byte count.
bool UnpackRow(const uint8_t* in, size_t size, uint8_t* out, size_t width)
{
    size_t i = 0, o = 0;
    while (i < size) {
        const int c = int(int8_t(in[i++]));
        if (c >= 0) {
            const size_t n = size_t(c) + 1;
            if (n > size - i || n > width - o)
                return false;
            std::memcpy(out + o, in + i, n);
            i += n;
            o += n;
        } else if (c != -128) {
            const size_t n = size_t(1 - c);
            if (i >= size || n > width - o)
                return false;
            std::memset(out + o, in[i++], n);
            o += n;
        }
    }
    return o == width;
}

struct TUnpackBand {
    const uint8_t* coded = nullptr;
    const std::vector<uint64_t>* starts = nullptr;  // row offsets into coded, one more than rows
    uint8_t* plane = nullptr;
    int width = 0;
    int first = 0;
    int count = 0;
    bool ok = true;
};

uint32_t UnpackBandProc(TWorkRecord* work)
{
    auto* band = static_cast<TUnpackBand*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const auto& starts = *band->starts;
    for (int y = band->first; y < band->first + band->count && band->ok; ++y)
        band->ok = UnpackRow(band->coded + starts[size_t(y)], size_t(starts[size_t(y) + 1] - starts[size_t(y)]),
                             band->plane + size_t(y) * size_t(band->width), size_t(band->width));
    return 0;
}

// One channel's samples (width x height) from its data (after the compression code).
bool DecodeChannel(const TBytes& data, uint16_t compression, int width, int height, TBytes& plane)
{
    const uint64_t samples = uint64_t(width) * uint64_t(height);
    if (compression == 0) {
        if (samples > data.size())
            return false;
        plane.assign(data.begin(), data.begin() + ptrdiff_t(samples));
        return true;
    }
    if (compression == kPsdZip || compression == kPsdZipPredicted) {
        if (!PsdZipCanHold(data.size(), samples))
            return false;
        plane.resize(size_t(samples));
        if (!PsdInflate(data.data(), data.size(), plane.data(), plane.size()))
            return false;
        if (compression == kPsdZipPredicted)
            PsdUndoPrediction(plane.data(), size_t(width), size_t(height));
        return true;
    }
    if (compression != 1 || uint64_t(height) * 2 > data.size())
        return false;
    std::vector<uint64_t> starts(static_cast<size_t>(height) + 1);
    uint64_t at = uint64_t(height) * 2;
    for (int y = 0; y < height; ++y) {
        starts[size_t(y)] = at;
        at += uint64_t(data[size_t(y) * 2] << 8 | data[size_t(y) * 2 + 1]);
    }
    starts[size_t(height)] = at;
    // A PackBits byte pair codes at most 128 samples.
    if (at > data.size() || samples > uint64_t(data.size()) * 64)
        return false;
    plane.resize(size_t(samples));
    constexpr int kBand = 128;
    std::vector<TUnpackBand> bands(size_t((height + kBand - 1) / kBand));
    std::vector<void*> items;
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i] = TUnpackBand{data.data(), &starts, plane.data(), width, int(i) * kBand,
                               std::min(kBand, height - int(i) * kBand), true};
        items.push_back(&bands[i]);
    }
    // A channel of a large layer takes a good part of a second: the open's progress window hears
    // that it runs between the batches.
    RunParallel(&UnpackBandProc, items, &ProgressPulse);
    for (const TUnpackBand& band : bands)
        if (!band.ok)
            return false;
    return true;
}

// Where a channel goes among a layer's gathered planes: 0 .. 3 colour (red, green, blue or grey;
// cyan, magenta, yellow, black), 4 transparency; -1 for channels that are not used.
int PlaneSlot(uint16_t mode, uint16_t id)
{
    if (id == kTransparency)
        return 4;
    if (mode == kPsdCmyk)
        return id < 4 ? int(id) : -1;
    if (mode == kPsdRgb)
        return id < 3 ? int(id) : -1;
    return id == 0 ? 0 : -1;
}

// CMYK bytes (the file's inverted values: 255 = no ink) to colour, through the transform or the
// plain formula; p holds C, M, Y, K in bytes 3, 1, 0, 2.
void ConvertCmykRow(uint8_t* row, int width, const uint8_t* alpha, cmsHTRANSFORM transform, std::vector<uint8_t>& ink,
                    std::vector<uint8_t>& rgb)
{
    if (transform) {
        ink.resize(size_t(width) * 4);
        rgb.resize(size_t(width) * 3);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + 4 * x;
            ink[size_t(x) * 4 + 0] = uint8_t(255 - p[3]);
            ink[size_t(x) * 4 + 1] = uint8_t(255 - p[1]);
            ink[size_t(x) * 4 + 2] = uint8_t(255 - p[0]);
            ink[size_t(x) * 4 + 3] = uint8_t(255 - p[2]);
        }
        cmsDoTransform(transform, ink.data(), rgb.data(), cmsUInt32Number(width));
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + 4 * x;
            p[2] = rgb[size_t(x) * 3 + 0];
            p[1] = rgb[size_t(x) * 3 + 1];
            p[0] = rgb[size_t(x) * 3 + 2];
            p[3] = alpha ? alpha[x] : 255;
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        uint8_t* p = row + 4 * x;
        const double k = 1.0 - (255.0 - p[2]) / 255.0;
        const auto part = [&](uint8_t v) { return uint8_t(int(255.0 * (1.0 - (255.0 - v) / 255.0) * k)); };
        const uint8_t red = part(p[3]), green = part(p[1]), blue = part(p[0]);
        p[0] = blue;
        p[1] = green;
        p[2] = red;
        p[3] = alpha ? alpha[x] : 255;
    }
}

// Where a layer's mask samples are kept among its gathered planes.
constexpr int kMaskSlot = 5;
constexpr int kSlots = 6;

// A clipped layer's mask over the layer's rectangle: its samples (null when its rectangle is empty)
// with their rectangle counted from the layer's corner, and the value outside it. A mask layer
// above a clipped layer would lower its whole clip group, so such a mask goes into the layer's
// own transparency.
struct TMaskPlane {
    bool on = false;
    const uint8_t* samples = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    uint8_t outside = 0;
};

// Alpha times the mask, rounded to the nearest value as the peers show it.
uint8_t Masked(uint32_t alpha, uint32_t mask)
{
    return uint8_t((alpha * mask + 127) / 255);
}

void MaskRow(const TMaskPlane& mask, int y, uint8_t* row, int width)
{
    const int my = y - mask.top;
    const uint8_t* line =
        mask.samples && my >= 0 && my < mask.height ? mask.samples + size_t(my) * size_t(mask.width) : nullptr;
    for (int x = 0; x < width; ++x) {
        const int mx = x - mask.left;
        const uint32_t m = line && mx >= 0 && mx < mask.width ? line[mx] : mask.outside;
        uint8_t* p = row + 4 * x;
        p[3] = Masked(p[3], m);
    }
}

// The gathered planes of one layer, put into its 32-bit plane band by band of whole tile rows.
struct TCompose {
    const TReader* reader = nullptr;
    const TBytes* planes = nullptr;  // kSlots slots
    const bool* have = nullptr;
    const TMaskPlane* mask = nullptr;
    CImageTile32* pixels = nullptr;
    int left = 0, top = 0, width = 0;
    int first = 0, count = 0;  // rows of the rectangle
};

uint32_t ComposeBandProc(TWorkRecord* work)
{
    auto* job = static_cast<TCompose*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const TReader& r = *job->reader;
    const uint16_t mode = r.header.mode;
    const bool ignoreColor = r.option && r.option->ignoreColor;
    std::vector<uint32_t> line((size_t(job->pixels->LineBytes()) + 3) / 4);
    std::vector<uint8_t> ink, rgb;
    const int w = job->width;
    for (int y = job->first; y < job->first + job->count; ++y) {
        std::fill(line.begin(), line.end(), 0u);
        auto* row = reinterpret_cast<uint8_t*>(line.data() + job->left);
        const size_t at = size_t(y) * size_t(w);
        const auto plane = [&](int slot) { return job->have[slot] ? job->planes[slot].data() + at : nullptr; };
        const uint8_t* alpha = plane(4);
        if (mode == kPsdCmyk) {
            const uint8_t* c = plane(0);
            const uint8_t* m = plane(1);
            const uint8_t* ye = plane(2);
            const uint8_t* k = plane(3);
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + 4 * x;
                p[3] = c ? c[x] : 0;
                p[1] = m ? m[x] : 0;
                p[0] = ye ? ye[x] : 0;
                p[2] = k ? k[x] : 0;
            }
            ConvertCmykRow(row, w, alpha, r.transform.handle, ink, rgb);
        } else if (mode == kPsdRgb) {
            const uint8_t* red = plane(0);
            const uint8_t* green = plane(1);
            const uint8_t* blue = plane(2);
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + 4 * x;
                p[2] = red ? red[x] : 0;
                p[1] = green ? green[x] : 0;
                p[0] = blue ? blue[x] : 0;
                p[3] = alpha ? alpha[x] : 255;
            }
        } else {
            const uint8_t* grey = plane(0);
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + 4 * x;
                const uint8_t v = grey ? grey[x] : 0;
                if (mode == kPsdIndexed) {
                    p[2] = r.palette[v];
                    p[1] = r.palette[256 + v];
                    p[0] = r.palette[512 + v];
                } else {
                    p[0] = p[1] = p[2] = v;
                }
                p[3] = alpha ? alpha[x] : 255;
            }
        }
        if (job->mask->on)
            MaskRow(*job->mask, y, row, w);
        if (ignoreColor)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + 4 * x;
                if (p[3] == 0)
                    continue;
                const int lightness = PixelLuma(p);
                p[3] = uint8_t(p[3] * (255 - lightness) / 255);
                p[0] = p[1] = p[2] = 0;
            }
        job->pixels->WriteLineFrom(line.data(), job->left, job->top + y, w);
    }
    return 0;
}

bool ReadChannels(TReader& r)
{
    CPsdStream& in = r.in;
    size_t total = 0;
    for (const TLayerFacts& facts : r.layers)
        total += facts.channels.size();
    size_t done = 0;
    const int canvasW = r.engine->GetWidth();
    const int canvasH = r.engine->GetHeight();
    // The coded bytes and the decoded planes are kept from layer to layer: a page's layers are
    // mostly of one size, and memory had afresh costs its first touch again for every layer.
    // Every sample of a plane is written before it is used, so what an earlier layer left in it
    // is never read.
    TBytes planes[kSlots];
    TBytes data;
    for (size_t h = 0; h < r.layers.size(); ++h) {
        TLayerFacts& facts = r.layers[h];
        if (facts.layer < 0) {
            for (const TChannel& channel : facts.channels)
                if (!r.GoOn(ProgressCount(r.progress, int32_t(done++), int32_t(total))) || !in.Skip(channel.length))
                    return false;
            continue;
        }
        CMangaLayer* layer = r.engine->GetLayer(facts.layer);
        if (!layer)
            return false;
        const int width = facts.Width();
        const int height = facts.Height();
        // Negative positions become the layer's offset; a layer reaching past the canvas gets a
        // larger plane.
        int left = facts.left, top = facts.top, offsetX = 0, offsetY = 0;
        if (top < 0) {
            offsetY = top;
            top = 0;
        }
        if (left < 0) {
            offsetX = left;
            left = 0;
        }
        layer->SetOffset(offsetX, offsetY);
        if (layer->Width() < left + width || layer->Height() < top + height || offsetX != 0 || offsetY != 0)
            layer->ResizePlanes(std::max(layer->Width(), left + width), std::max(layer->Height(), top + height));
        CImageTile32& pixels = layer->GetTile32();
        if (pixels.Width() < left + width || pixels.Height() < top + height)
            return false;
        bool have[kSlots] = {};
        const TMaskFacts& mask = facts.applied;
        for (const TChannel& channel : facts.channels) {
            if (!r.GoOn(ProgressCount(r.progress, int32_t(done++), int32_t(total))))
                return false;
            uint16_t compression = 0;
            // A channel that is not used is passed over whatever its compression.
            if (!in.ReadU16(compression) || channel.length - 2 > in.Remaining())
                return false;
            const uint32_t length = channel.length - 2;
            const bool isMask = facts.maskChannel != 0 && channel.id == facts.maskChannel;
            const int slot = isMask ? kMaskSlot : PlaneSlot(r.header.mode, channel.id);
            const int planeW = isMask ? mask.Width() : width;
            const int planeH = isMask ? mask.Height() : height;
            // The mask is kept whatever the layer holds: where the layer shows nothing, it is the
            // mask layer's own.
            if (isMask ? planeW == 0 || planeH == 0 : slot < 0 || width == 0 || height == 0) {
                if (!in.Skip(length))
                    return false;
                continue;
            }
            try {
                {
                    const CMangaBenchScope timed(kBenchRead);
                    data.resize(length);
                    if (!in.Read(data.data(), length))
                        return false;
                }
                const CMangaBenchScope timed(kBenchDecode);
                if (!DecodeChannel(data, compression, planeW, planeH, planes[slot]))
                    return false;
            } catch (const std::bad_alloc&) {
                return false;
            }
            have[slot] = true;
        }
        if (have[kMaskSlot] && facts.maskLayer >= 0) {
            try {
                facts.maskSamples.assign(planes[kMaskSlot].begin(),
                                         planes[kMaskSlot].begin() + ptrdiff_t(size_t(mask.Width()) * size_t(mask.Height())));
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        CMangaBench::GetInstance().Start(kBenchDecode);
        if (width > 0 && height > 0) {
            // Bands of whole tile rows of the layer's plane, so that no two share a tile.
            TMaskPlane maskPlane;
            if (facts.maskChannel != 0 && facts.maskLayer < 0 && !facts.maskOff) {
                maskPlane.on = true;
                maskPlane.samples = have[kMaskSlot] ? planes[kMaskSlot].data() : nullptr;
                maskPlane.left = mask.left - facts.left;
                maskPlane.top = mask.top - facts.top;
                maskPlane.width = mask.Width();
                maskPlane.height = mask.Height();
                maskPlane.outside = mask.outside;
            }
            std::vector<TCompose> jobs;
            for (int y = 0; y < height;) {
                const int next = std::min(height, ((top + y) / 128 + 1) * 128 - top);
                jobs.push_back(TCompose{&r, planes, have, &maskPlane, &pixels, left, top, width, y, next - y});
                y = next;
            }
            std::vector<void*> items;
            for (TCompose& job : jobs)
                items.push_back(&job);
            RunParallel(&ComposeBandProc, items, &ProgressPulse);
        }
        pixels.Compact();
        layer->SetAlpha(facts.opacity);
        layer->SetClipping(facts.clipping);
        layer->FitToCanvas(canvasW, canvasH);
        const bool reduced = r.option && r.option->reduceKinds && layer->ReduceKind();
        CMangaBench::GetInstance().Stop(kBenchDecode);
        if (!reduced) {
            const CMangaBenchScope timed(kBenchRefresh);
            layer->Update();
            layer->UpdateHistogram();
        }
    }
    return true;
}

// What a record says about its layer, once the layer is made.
void ApplyRecord(const TLayerFacts& facts, CMangaLayer& layer)
{
    PsdKeyToBlendMode(facts.blendKey, &layer);
    layer.SetProtectAlpha((facts.flags & 0x01) != 0);
    layer.SetVisible((facts.flags & 0x02) == 0);
    if (facts.hasName)
        layer.SetName(facts.name);
    if (facts.hasSectionKey)
        PsdKeyToBlendMode(facts.sectionKey, &layer);
}

// Whether the channel data the records announce lies within the layer information, and every
// channel that will be decoded has a known compression and at least the bytes its size needs.
// The stream is left where the channel data starts.
bool ChannelsArePresent(TReader& r, uint64_t infoEnd)
{
    CPsdStream& in = r.in;
    const uint64_t start = in.Position();
    if (start > infoEnd)
        return false;
    uint64_t total = 0;
    for (const TLayerFacts& facts : r.layers)
        for (const TChannel& channel : facts.channels)
            total += channel.length;
    if (total > infoEnd - start)
        return false;
    uint64_t at = start;
    for (const TLayerFacts& facts : r.layers) {
        const uint64_t layerSamples = uint64_t(facts.Width()) * uint64_t(facts.Height());
        const uint64_t maskSamples =
            facts.maskChannel != 0 ? uint64_t(facts.applied.Width()) * uint64_t(facts.applied.Height()) : 0;
        for (const TChannel& channel : facts.channels) {
            const uint64_t next = at + channel.length;
            const bool isMask = facts.maskChannel != 0 && channel.id == facts.maskChannel;
            const uint64_t samples = isMask ? maskSamples : layerSamples;
            const uint64_t rows = uint64_t(isMask ? facts.applied.Height() : facts.Height());
            const bool used = facts.section != kSectionDivider && samples > 0 &&
                              (isMask || (PlaneSlot(r.header.mode, channel.id) >= 0 && layerSamples > 0));
            if (used) {
                uint16_t compression = 0;
                if (!in.SeekTo(at) || !in.ReadU16(compression))
                    return false;
                const uint64_t data = channel.length - 2;
                // Raw samples must all be there; PackBits needs its row counts, and one byte pair
                // codes at most 128 samples; zip packs at most about a thousand to one.
                if (compression > kPsdZipPredicted) {
                    r.unknownCompression = compression;
                    return false;
                }
                if ((compression == kPsdRaw && data < samples) ||
                    (compression == kPsdPackBits && (data < rows * 2 || samples > data * 64)) ||
                    (compression >= kPsdZip && !PsdZipCanHold(data, samples)))
                    return false;
            }
            at = next;
        }
    }
    return in.SeekTo(start);
}

bool ReadLayerSection(TReader& r, bool& recordsRead)
{
    CPsdStream& in = r.in;
    uint32_t sectionLength = 0;
    if (!in.ReadU32(sectionLength) || sectionLength > in.Remaining())
        return false;
    const uint64_t sectionEnd = in.Position() + sectionLength;
    if (sectionLength == 0)
        return true;
    uint32_t infoLength = 0;
    if (!in.ReadU32(infoLength) || infoLength > sectionEnd - in.Position())
        return false;
    if (infoLength != 0) {
        uint16_t raw = 0;
        if (!in.ReadU16(raw))
            return false;
        const int count = std::abs(int(int16_t(raw)));
        const uint64_t infoEnd = in.Position() - 2 + infoLength;
        // Every record takes at least 34 bytes; a count the section cannot hold is damage.
        if (uint64_t(count) * 34 > infoEnd - in.Position())
            return false;
        try {
            r.layers.resize(size_t(count));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int j = 0; j < count; ++j) {
            if (!r.GoOn(ProgressCount(r.progress, j, count)))
                return false;
            recordsRead = true;
            if (!ReadLayerRecord(r, r.layers[size_t(j)]))
                return false;
        }
        // Only a section whose channel data is all there makes layers: each layer takes a
        // canvas-sized plane, which a damaged file must not make by the hundred.
        if (!ChannelsArePresent(r, infoEnd))
            return false;
        // Dividers make no layer: a document may hold as many layers as its groups leave room for.
        // Mask layers take the room the records leave; a mask beyond it goes into its layer's
        // transparency, as a clipped layer's does.
        int made = 0;
        int maskRoom = CMangaEngine::kMaxLayers;
        for (const TLayerFacts& facts : r.layers)
            maskRoom -= facts.section == kSectionDivider ? 0 : 1;
        for (TLayerFacts& facts : r.layers) {
            if (facts.section == kSectionDivider)
                continue;
            int index = 0;
            CMangaLayer* layer = r.engine->AddLayer32(index, false);
            if (!layer || index != made)
                return false;
            facts.layer = made++;
            ApplyRecord(facts, *layer);
            r.recordLayers.push_back(facts.layer);
            if (facts.maskChannel != 0 && !facts.clipping && maskRoom > 0) {
                --maskRoom;
                CMangaLayer* mask = r.engine->AddLayer8(index, false, 1);
                if (!mask || index != made)
                    return false;
                facts.maskLayer = made++;
                mask->SetVisible(!facts.maskOff);
            }
        }
        if (!ReadChannels(r))
            return false;
    }
    return in.SeekTo(sectionEnd);
}

// The flattened CMYK image into a 32-bit layer.
bool ReadFlattenedCmyk(TReader& r, CMangaLayer& layer)
{
    CPsdStream& in = r.in;
    uint16_t compression = 0;
    const int width = int(r.header.width);
    const int height = int(r.header.height);
    if (!in.ReadU16(compression) || r.header.channels < 4)
        return false;
    if (compression > kPsdZipPredicted) {
        r.unknownCompression = compression;
        return false;
    }
    if (compression == kPsdPackBits && !in.Skip(uint64_t(r.header.channels) * uint64_t(height) * 2))
        return false;
    const uint64_t plane = uint64_t(width) * uint64_t(height);
    if (compression >= kPsdZip ? !PsdZipCanHold(in.Remaining(), plane * 4)
                               : plane * 4 > (compression == kPsdRaw ? in.Remaining() : in.Remaining() * 64))
        return false;
    std::vector<uint8_t> planes[4];
    try {
        for (auto& p : planes)
            p.resize(size_t(plane));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (compression >= kPsdZip) {
        // One stream over the four planes' rows.
        CPsdZipRows rows(in, compression == kPsdZipPredicted);
        for (auto& p : planes)
            for (int y = 0; y < height; ++y)
                if (!rows.Next(p.data() + size_t(y) * size_t(width), size_t(width)))
                    return false;
    } else {
        for (auto& p : planes) {
            TPackBitsState state;
            const bool ok = compression == kPsdRaw ? in.Read(p.data(), plane) : PsdDecodePlane(in, state, p.data(), p.size());
            if (!ok || !state.Idle())
                return false;
        }
    }
    CImageTile32& pixels = layer.GetTile32();
    std::vector<uint32_t> line((size_t(pixels.LineBytes()) + 3) / 4);
    std::vector<uint8_t> ink, rgb;
    for (int y = 0; y < height; ++y) {
        if (!r.GoOn(ProgressStep(r.progress, y, height)))
            return false;
        auto* row = reinterpret_cast<uint8_t*>(line.data());
        const size_t at = size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            row[4 * x + 3] = planes[0][at + size_t(x)];
            row[4 * x + 1] = planes[1][at + size_t(x)];
            row[4 * x + 0] = planes[2][at + size_t(x)];
            row[4 * x + 2] = planes[3][at + size_t(x)];
        }
        ConvertCmykRow(row, width, nullptr, r.transform.handle, ink, rgb);
        pixels.WriteLineFrom(line.data(), 0, y, width);
    }
    return true;
}

// A file without layer records: its flattened image into the current layer.
bool ReadFlattened(TReader& r)
{
    CMangaLayer* layer = r.engine->GetCurrentLayer();
    if (!layer)
        return false;
    // The flattened image follows the layer section: a code no reader here knows is named.
    const uint64_t at = r.in.Position();
    uint16_t compression = 0;
    if (!r.in.ReadU16(compression) || !r.in.SeekTo(at))
        return false;
    if (compression > kPsdZipPredicted) {
        r.unknownCompression = compression;
        return false;
    }
    if (layer->Is8bpp()) {
        CImage8 ink;
        return LoadPsdPlanes(r.path, &ink, nullptr) && layer->GetTile8().CopyFromImage(ink);
    }
    if (layer->Is1bpp()) {
        CImage1 ink;
        return LoadPsdPlanes(r.path, nullptr, &ink) && layer->GetTile1().CopyFromImage(ink);
    }
    if (r.header.mode == kPsdCmyk)
        return ReadFlattenedCmyk(r, *layer);
    CImage32 picture;
    return LoadPsdImage(r.path, picture) && layer->GetTile32().CopyFromImage(picture);
}

// Folder records become folders, members get their folder's id; dividers made no layer.
void BuildFolders(TReader& r)
{
    CMangaEngine& engine = *r.engine;
    const int count = int(r.layers.size());
    const auto layerOf = [&](int i) {
        const int index = r.layers[size_t(i)].layer;
        return index >= 0 ? engine.GetLayer(index) : nullptr;
    };
    for (int i = 0; i < count; ++i) {
        const uint32_t type = r.layers[size_t(i)].section;
        CMangaLayer* layer = layerOf(i);
        if (layer && (type == 1 || type == 2)) {
            layer->SetType(CMangaLayer::kFolder);
            layer->SetSize(engine.GetWidth(), engine.GetHeight());
            layer->SetFolderOpen(type == 1);
        }
    }
    int d = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t type = r.layers[size_t(i)].section;
        if (type == 1 || type == 2)
            --d;
        if (type == kSectionDivider) {
            ++d;
            continue;
        }
        if (d == 0)
            continue;
        int e = d;
        for (int k = i + 1; k < count; ++k) {
            const uint32_t above = r.layers[size_t(k)].section;
            if (above == 1 || above == 2)
                --e;
            else if (above == kSectionDivider)
                ++e;
            if (e == d - 1) {
                CMangaLayer* member = layerOf(i);
                const CMangaLayer* folder = layerOf(k);
                if (member && folder)
                    member->SetParentId(folder->GetId());
                break;
            }
        }
    }
}

// Each layer mask as a mask layer right above its layer (or group), in the same folder. The page
// lowers the layer's alpha, as its clip group holds it, by the mask layer's value: where the layer
// shows, the value takes away what the mask leaves out (alpha x mask / 255, rounded, is what
// remains); elsewhere it is the mask's complement, as a mask painted for that layer would be.
bool MakeMaskLayers(TReader& r)
{
    CMangaEngine& engine = *r.engine;
    const int width = engine.GetWidth();
    const int height = engine.GetHeight();
    try {
        CImageTile32 picture;
        std::vector<uint32_t> line;
        std::vector<uint32_t> shown(static_cast<size_t>(width));
        for (const TLayerFacts& facts : r.layers) {
            if (facts.maskLayer < 0)
                continue;
            CMangaLayer* base = engine.GetLayer(facts.layer);
            CMangaLayer* mask = engine.GetLayer(facts.maskLayer);
            if (!base || !mask)
                return false;
            mask->SetParentId(base->GetParentId());
            // A pass-through group has no picture of its own for a mask layer to lower.
            if (base->IsFolder() && base->GetMode() == kBlendThrough)
                base->SetMode(kBlendNormal);
            engine.GetRaster()->RenderLayer(picture, *base);
            TDrawMode normal;
            normal.mode = 39;
            normal.opacity = base->GetAlpha();
            const TMaskFacts& m = facts.applied;
            const uint8_t* samples = facts.maskSamples.empty() ? nullptr : facts.maskSamples.data();
            CImageTile8& values = mask->GetTile8();
            if (values.Width() != width || values.Height() != height)
                return false;
            uint8_t* out = values.GetLine();
            line.assign((size_t(picture.LineBytes()) + 3) / 4, 0u);
            for (int y = 0; y < height && out; ++y) {
                std::fill(shown.begin(), shown.end(), 0u);
                if (const uint32_t* pixels = picture.ReadLine(line.data(), 0, y, width)) {
                    if (base->IsFolder())
                        std::copy(pixels, pixels + width, shown.begin());
                    else
                        BltLine32(normal, pixels, 0, shown.data(), 0, width);
                }
                const int my = y - m.top;
                const uint8_t* row =
                    samples && my >= 0 && my < m.Height() ? samples + size_t(my) * size_t(m.Width()) : nullptr;
                for (int x = 0; x < width; ++x) {
                    const int mx = x - m.left;
                    const uint32_t v = row && mx >= 0 && mx < m.Width() ? row[mx] : m.outside;
                    const uint32_t b = shown[size_t(x)] >> 24;
                    out[x] = uint8_t(b > 0 ? b - Masked(b, v) : 255 - v);
                }
                values.WriteLine(0, y, width);
            }
            values.Compact();
            mask->Update();
            mask->UpdateHistogram();
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool AddBaseLayer(CMangaEngine& engine, int depth)
{
    int index = 0;
    CMangaLayer* layer = depth == 1   ? engine.AddLayer1(index, false)
                         : depth == 8 ? engine.AddLayer8(index, false, 0)
                                      : engine.AddLayer32(index, false);
    return layer != nullptr;
}

// The whole read into the reader's engine; false at the first damage or when the user cancels.
bool ReadPsd(TReader& r)
{
    CMangaEngine* engine = r.engine;
    if (!r.in.Open(r.path) || !PsdReadHeader(r.in, r.header))
        return false;
    const TPsdHeader& h = r.header;
    if (h.mode > kPsdCmyk) {
        if (h.width >= 1 && h.width <= uint32_t(kLongestSide) && h.height >= 1 && h.height <= uint32_t(kLongestSide))
            engine->NewDocument(int(h.width), int(h.height), CMangaLayer::k32bpp);
        return false;
    }
    if (!PsdIsReadableLayout(h)) {
        // A sound header of deeper samples than 8 bits is a file of another depth, not a
        // damaged one: the refusal names it.
        if (PsdHasFileSignature(h) && h.version == 1 && (h.depth == 16 || h.depth == 32) && r.option)
            r.option->unreadableDepth = h.depth;
        return false;
    }
    const int baseDepth = PsdBaseDepth(h);
    if (!engine->Reset(int(h.width), int(h.height)))
        return false;
    if (!PsdReadColorModeData(r.in, h.mode == kPsdIndexed ? r.palette : nullptr))
        return false;
    const bool resourcesOk =
        PsdWalkResources(r.in, [&r](uint16_t id, uint32_t size) { return ReadResource(r, id, size); });
    if (!resourcesOk)
        return false;
    SetUpColour(r);
    bool recordsRead = false;
    if (!ReadLayerSection(r, recordsRead))
        return false;
    if (engine->GetLayers().Count() == 0 && !AddBaseLayer(*engine, recordsRead ? 32 : baseDepth))
        return false;
    if (!recordsRead) {
        if (!ReadFlattened(r))
            return false;
        engine->GetCurrentLayer()->Update();
    } else {
        BuildFolders(r);
        if (!MakeMaskLayers(r))
            return false;
        if (engine->GetLayers().Count() == 0 && !AddBaseLayer(*engine, 32))
            return false;
    }
    const int count = engine->GetLayers().Count();
    int current = r.target >= 0 && r.target < count ? r.target : count - 1;
    if (recordsRead && r.target >= 0 && r.target < int(r.recordLayers.size()))
        current = r.recordLayers[size_t(r.target)];
    engine->SetCurrentLayer(std::max(current, 0));
    return true;
}

} // namespace

bool LoadPsd(std::wstring path, CMangaEngine* engine, TPSDLoadOption* option, TProgressFunc progress)
{
    if (!engine)
        return false;
    // The loading counters hold this read's times alone.
    CMangaBench::GetInstance().ResetLoad();
    auto reader = std::make_unique<TReader>();
    TReader& r = *reader;
    r.engine = engine;
    r.option = option;
    r.progress = progress;
    r.path = std::move(path);
    const bool read = ReadPsd(r);
    if (!read && option)
        option->unknownCompression = r.unknownCompression;
    // A cancelled read leaves no layer of the file behind, however far it went.
    if (!read && r.cancelled)
        engine->GetLayers().Clear();
    return read;
}

} // namespace reru
