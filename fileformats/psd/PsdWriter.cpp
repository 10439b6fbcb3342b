/*
 * Saves a document as a PSD file, either as one flat image or as layer records followed by a
 * merged picture. SavePsd asks PsdNeedsLayers which form is needed, gathers the resource blocks,
 * writes the header and then hands over to WriteSingle or WriteLayered. The layered path turns the
 * layers into TRecord entries, prepares their pixel sources, folds mask layers into their bases,
 * and only then writes records and channel data. Both paths describe pixels as TPsdChannelSource
 * values, which one encoder turns into rows. Lengths not known in advance are written as zeros and
 * patched once the data is out.
 */
#include "fileformats/psd/PsdWriter.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayerOverlay.h"
#include "document/PSDOption.h"
#include "document/RasterFastThread.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "fileformats/psd/PsdChannels.h"
#include "fileformats/psd/PsdFile.h"
#include "fileformats/psd/PsdLayerMasks.h"
#include "fileformats/psd/PsdOutput.h"
#include "fileformats/psd/PsdResources.h"
#include "foundation/StringMerge.h"
#include "foundation/OneBitRows.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "image/PixelValues.h"
#include "image/TileTexMap.h"

namespace reru {
namespace {

// These values go into the record's "lsct" block as they are; a section of 0 means an ordinary
// layer, which gets no such block.
constexpr int kSectionOpen = 1;
constexpr int kSectionClosed = 2;
constexpr int kSectionDivider = 3;
// A name's length byte holds at most this many ANSI bytes; the Unicode block keeps the whole name.
constexpr size_t kLongestAnsiName = 255;

// The kinds whose tiles WriteSingle can read directly. Folders, vector layers and 64-bit layers
// need the work PrepareRecord does first.
bool IsSingleKind(const CMangaLayer& layer)
{
    return layer.Is1bpp() || layer.Is8bpp() || layer.Is32bpp() || layer.IsText();
}

// The result is always opaque; a luma of 128 already counts as white and 127 as black.
uint32_t BlackOrWhite(uint32_t colour)
{
    return PixelLuma(&colour) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

// Where a record's pixels come from, in the source's own pixels.
struct TRecord {
    CMangaLayer* layer = nullptr;  // null for a section divider
    int section = 0;
    const CImageTile32* tiles32 = nullptr;
    const CImageTile8* tiles8 = nullptr;
    const CImageTile1* tiles1 = nullptr;
    // Holds pixels made for this record (a rasterised vector, a converted 64-bit layer or an
    // overlay composite). tiles32 then points into it, so it must live until the channels are
    // written.
    std::unique_ptr<CImageTile32> own32;
    bool screenAlpha = false;  // an 8-bit layer's halftone dots as transparency
    uint32_t colour = 0;       // 1- and 8-bit layers
    // In the source's own coordinates. A record without pixels keeps this 1 x 1 rectangle, so its
    // channels are still coded from a valid area.
    NRECT content{0, 0, 1, 1};
    int left = 0;
    int top = 0;
    // The layer mask its group's mask layers fold into, written as channel -2.
    std::unique_ptr<TPsdLayerMask> mask;
    // Offsets of the channel length fields within the record buffer, not within the file;
    // WriteLayered adds the buffer's file position when it patches them.
    uint64_t lengthAt[5] = {};
    // Depends on the mask, so the mask must be in place before AppendRecord runs and must stay
    // until the channels are written.
    int Channels() const { return mask ? 5 : 4; }
};

// The layer's overlay items, as the document last rendered them, over its pixels.
void DrawOverlayItems(const CMangaLayer& layer, CImageTile32& composite)
{
    const CMangaLayerOverlay& overlay = layer.GetOverlay();
    if (!overlay.HasItems())
        return;
    TDrawMode mode;
    mode.mode = 39;
    BltTile32To32(composite, mode, 0, 0, overlay.GetImage());
}

// A 64-bit layer's pixels as 32-bit ones (each 16-bit channel's high byte).
bool Convert64(const CImageTile64& source, CImageTile32& out)
{
    if (!out.Resize(source.Width(), source.Height()))
        return false;
    // The line buffer is counted in 8-byte words, rounded up: 20 bytes need 3 words.
    std::vector<uint64_t> line((size_t(source.LineBytes()) + 7) / 8);
    uint32_t* row = out.GetLine();
    // An image of zero width has no line to fill and counts as converted; a missing line at a real
    // width is a failure.
    if (!row)
        return source.Width() == 0;
    for (int y = 0; y < source.Height(); ++y) {
        const uint64_t* in = source.ReadLine(line.data(), 0, y, source.Width());
        if (!in)
            continue;
        for (int x = 0; x < source.Width(); ++x) {
            const uint64_t p = in[x];
            // The four channels keep their order and lose their low bytes: 0xABCD becomes 0xAB.
            row[x] = uint32_t((p >> 8) & 0xFF) | uint32_t((p >> 24) & 0xFF) << 8 | uint32_t((p >> 40) & 0xFF) << 16 |
                     uint32_t((p >> 56) & 0xFF) << 24;
        }
        out.WriteLine(0, y, source.Width());
    }
    return true;
}

// The layer's pixels with its overlay items drawn over them, as one 32-bit image.
bool Composite(const TRecord& r, const CMangaLayer& layer, CImageTile32& out)
{
    // The result has the layer's full size, not just its content area, because overlay items may
    // lie where the layer has no pixels.
    const int w = layer.Width();
    const int h = layer.Height();
    if (!out.Resize(w, h))
        return false;
    uint32_t* row = out.GetLine();
    if (!row)
        return w == 0;
    std::vector<uint8_t> line;
    for (int y = 0; y < h; ++y) {
        // The row buffer is reused for each line, so it is cleared first; otherwise a 1- or 8-bit
        // line that cannot be read would repeat the one above it.
        std::fill(row, row + out.LineBytes() / 4, 0u);
        if (r.tiles32) {
            r.tiles32->ReadLine(row, 0, y, w);
        } else if (r.tiles8 && !r.screenAlpha) {
            // The 8-bit value becomes the alpha of the layer's colour: value 0x80 with colour
            // 0x112233 gives 0x80112233.
            line.resize(size_t(r.tiles8->LineBytes()));
            if (const uint8_t* v = r.tiles8->ReadLine(line.data(), 0, y, w))
                for (int x = 0; x < w; ++x)
                    row[x] = (r.colour & 0xFFFFFF) | uint32_t(v[x]) << 24;
        } else if (r.tiles1) {
            // Reached by 1-bit layers and also by screened 8-bit ones, whose dots are in tiles1. A
            // set bit is the opaque colour, a clear bit is fully transparent.
            line.resize(size_t(r.tiles1->LineBytes()));
            if (const uint8_t* v = r.tiles1->ReadLine(line.data(), 0, y, w))
                for (int x = 0; x < w; ++x)
                    row[x] = GetBit(v, x) ? ((r.colour & 0xFFFFFF) | 0xFF000000u) : 0u;
        }
        out.WriteLine(0, y, w);
    }
    DrawOverlayItems(layer, out);
    return true;
}

// Fills a record from its layer: colour, position, pixel source and content rectangle. A section
// divider has no layer and passes through with the section its caller set. Nothing is written
// here; false means that memory ran out or that an image could not be sized.
bool PrepareRecord(TRecord& r, CMangaEngine& engine, const TPSDSaveOption& option, TProgressFunc progress)
{
    CMangaLayer* layer = r.layer;
    if (!layer)
        return true;
    r.colour = option.forceBlackWhite ? BlackOrWhite(layer->GetColor()) : layer->GetColor();
    r.left = layer->OffsetX();
    r.top = layer->OffsetY();
    NRECT bounds;
    try {
        if (layer->IsVector()) {
            r.own32 = std::make_unique<CImageTile32>();
            // A vector layer has no tiles to borrow, so it is drawn into an image of the canvas
            // size that the record owns.
            if (!r.own32->Resize(engine.GetWidth(), engine.GetHeight()))
                return false;
            layer->RasterizeTo(*r.own32, progress);
            r.tiles32 = r.own32.get();
        } else if (layer->Is64bpp()) {
            r.own32 = std::make_unique<CImageTile32>();
            if (!Convert64(layer->GetTile64(), *r.own32))
                return false;
            r.tiles32 = r.own32.get();
        } else if (layer->IsFolder()) {
            // A folder gets no pixel source at all, so ChannelSource gives constant zeros for its
            // 1 x 1 content.
            r.section = layer->IsFolderOpen() ? kSectionOpen : kSectionClosed;
        } else if (layer->Is8bpp()) {
            r.tiles8 = &layer->GetTile8();
            // The dots replace the 8-bit values only if the 1-bit plane has the same size;
            // otherwise, or when the option ignores halftones, the values themselves are written.
            r.screenAlpha = layer->GetHalftoneType() != 0 && !option.ignoreHalftone &&
                            layer->GetTile1().Width() == r.tiles8->Width() &&
                            layer->GetTile1().Height() == r.tiles8->Height();
            if (r.screenAlpha)
                r.tiles1 = &layer->GetTile1();
        } else if (layer->Is1bpp()) {
            r.tiles1 = &layer->GetTile1();
        } else {
            r.tiles32 = &layer->GetTile32();
            if (layer->IsText()) {
                // A text layer's pixels are placed by a second offset on top of the layer's own,
                // and both go into the record's position.
                r.left += layer->GetTextOffsetX();
                r.top += layer->GetTextOffsetY();
            }
        }
        // The same order of choice as in ChannelSource, so that the rectangle belongs to the tiles
        // that are read later.
        if (r.tiles32)
            bounds = r.tiles32->ContentBounds();
        else if (r.tiles8 && !r.screenAlpha)
            bounds = r.tiles8->ContentBounds();
        else if (r.tiles1)
            bounds = r.tiles1->ContentBounds();
        if (layer->GetOverlay().HasItems() && !layer->IsFolder()) {
            auto composite = std::make_unique<CImageTile32>();
            if (!Composite(r, *layer, *composite))
                return false;
            // Only now may the old own32 go: for a vector or 64-bit layer tiles32 pointed into it
            // while Composite was reading. The 1- and 8-bit pointers are cleared below because the
            // composite already holds their colour and alpha.
            r.own32 = std::move(composite);
            r.tiles32 = r.own32.get();
            r.tiles8 = nullptr;
            r.tiles1 = nullptr;
            // Without the union, overlay items outside the layer's own pixels would be cut off.
            bounds.Union(layer->GetOverlay().GetImage().ContentBounds());
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // An empty layer keeps the 1 x 1 default rather than a rectangle without area.
    if (bounds.width > 0 && bounds.height > 0)
        r.content = bounds;
    return true;
}

// The source of channel c (0 red, 1 green, 2 blue, 3 transparency, 4 the layer mask) of a record.
TPsdChannelSource ChannelSource(const TRecord& r, int c)
{
    TPsdChannelSource s;
    s.rect = r.content;
    if (c == 4 && r.mask) {
        s.kind = TPsdChannelSource::kValues8;
        s.tiles8 = &r.mask->samples;
        // The mask samples start at their own origin; the mask's place on the canvas is written
        // separately, in the record's mask data.
        s.rect = NRECT(0, 0, r.mask->rect.width, r.mask->rect.height);
        return s;
    }
    if (r.tiles32) {
        s.kind = TPsdChannelSource::kBytes32;
        s.tiles32 = r.tiles32;
        // The pixels are stored blue first, so red (c = 0) is byte 2, green byte 1, blue byte 0
        // and alpha byte 3.
        s.byteIndex = c == 3 ? 3 : 2 - c;
    } else if (r.tiles8 || r.tiles1) {
        if (c < 3) {
            s.kind = TPsdChannelSource::kConstant;
            // Colour channels of an ink layer are flat, and the shape is carried by channel 3
            // alone. For colour 0x112233 red is the value shifted by 16, which is 0x11.
            s.value = uint8_t(r.colour >> (8 * (2 - c)));
        } else if (r.tiles8 && !r.screenAlpha) {
            s.kind = TPsdChannelSource::kValues8;
            s.tiles8 = r.tiles8;
        } else {
            s.kind = TPsdChannelSource::kCoverage1;
            s.tiles1 = r.tiles1;
        }
    } else {
        // Folders and dividers end here; zero in the transparency channel as well makes their one
        // pixel invisible.
        s.kind = TPsdChannelSource::kConstant;
        s.value = 0;
    }
    return s;
}

// Appends one layer record: rectangle, channel list, blend settings and the extra data with mask,
// name and section type. The record must already be prepared and its mask folded, since both
// decide the sizes written here. A divider takes its name and settings from the placeholder layer.
bool AppendRecord(CStringMerge& info, TRecord& r, const CMangaLayer& placeholder)
{
    const CMangaLayer& layer = r.layer ? *r.layer : placeholder;
    const int32_t top = r.top + r.content.y;
    const int32_t left = r.left + r.content.x;
    bool ok = AppendBe32(info, uint32_t(top)) && AppendBe32(info, uint32_t(left)) &&
              AppendBe32(info, uint32_t(top + r.content.height)) && AppendBe32(info, uint32_t(left + r.content.width)) &&
              AppendBe16(info, uint16_t(r.Channels()));
    static const int16_t kIds[5] = {0, 1, 2, -1, -2};
    for (int c = 0; c < r.Channels(); ++c) {
        ok = ok && AppendBe16(info, uint16_t(kIds[c]));
        // The length is unknown until the channel is coded, so the place of the zero written next
        // is kept for patching.
        r.lengthAt[c] = info.GetLength();
        ok = ok && AppendBe32(info, 0);
    }
    uint8_t flags = 0x08;
    if (layer.ProtectAlpha())
        flags |= 0x01;
    // A mask layer that still has a record of its own is written as hidden, or its pixels would
    // show up as a picture.
    if (!layer.Visible() || layer.IsMasking())
        flags |= 0x02;
    ok = ok && info.Append("8BIM", 4) && info.Append(BlendModeToPsdKey(&layer), 4) && info.AppendInt8(layer.GetAlpha()) &&
         info.AppendInt8(layer.IsClipping() ? 1 : 0) && info.AppendInt8(flags) && info.AppendInt8(0);

    const std::wstring name = layer.GetName();
    std::string ansi = WideToAnsi(name);
    if (ansi.size() > kLongestAnsiName)
        ansi.resize(kLongestAnsiName);
    // The length byte and the name together are padded to a multiple of 4: a name of 3 bytes takes
    // 4, one of 5 bytes takes 8.
    const uint32_t nameBlock = uint32_t((1 + ansi.size() + 3) / 4 * 4);
    std::u16string units;
    for (wchar_t ch : name) {
        const uint32_t cp = uint32_t(ch);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Where wchar_t is 32 bits wide, a character above 0xFFFF is split into a surrogate
            // pair: 0x1F600 becomes 0xD83D 0xDE00. With a 16-bit wchar_t the units pass through
            // unchanged.
            units.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(char16_t(cp > 0xFFFF ? 0xFFFD : cp));
        }
    }
    // The 16 bytes are signature and key (8), the length (4) and the unit count (4), followed by 2
    // bytes per unit.
    const uint32_t luniBlock = 16 + 2 * uint32_t(units.size());
    // A folder's block carries its blend key as well: other readers take a group's mode from there
    // alone. A divider's key is read by nobody, and its block stays the short one.
    const bool folder = r.section == kSectionOpen || r.section == kSectionClosed;
    // 8 bytes of signature and key, 4 of length and 4 of section type make 16; a folder adds 8 for
    // the blend signature and key.
    const uint32_t lsctBlock = r.section == 0 ? 0 : folder ? 24 : 16;
    // The mask data: rectangle, the value outside it, flags, and two bytes that round it to 20.
    const uint32_t maskBlock = r.mask ? 20 : 0;
    // This total must match the bytes appended below, or a reader loses its place in the records.
    // The 8 covers the two length fields for the mask data and the blending ranges. A plain layer
    // "BG" has 8 + 0 + 4 + 20 + 0 = 32.
    ok = ok && AppendBe32(info, 8 + maskBlock + nameBlock + luniBlock + lsctBlock) && AppendBe32(info, maskBlock);
    if (r.mask) {
        const NRECT& m = r.mask->rect;
        ok = ok && AppendBe32(info, uint32_t(m.y)) && AppendBe32(info, uint32_t(m.x)) &&
             AppendBe32(info, uint32_t(m.y + m.height)) && AppendBe32(info, uint32_t(m.x + m.width)) &&
             info.AppendInt8(r.mask->outside) && info.AppendInt8(r.mask->flags) && AppendBe16(info, 0);
    }
    // The blending ranges are left empty, so only their zero length is written.
    ok = ok && AppendBe32(info, 0);
    ok = ok && info.AppendInt8(uint8_t(ansi.size())) && info.Append(ansi.data(), uint32_t(ansi.size()));
    for (uint32_t i = uint32_t(1 + ansi.size()); ok && i < nameBlock; ++i)
        ok = info.AppendInt8(0);
    ok = ok && info.Append("8BIMluni", 8) && AppendBe32(info, 4 + 2 * uint32_t(units.size())) &&
         AppendBe32(info, uint32_t(units.size()));
    for (char16_t u : units)
        ok = ok && AppendBe16(info, uint16_t(u));
    // The length field leaves out signature, key and itself, which are the 12 bytes taken off: 12
    // for a folder, 4 for a divider.
    if (r.section != 0)
        ok = ok && info.Append("8BIMlsct", 8) && AppendBe32(info, lsctBlock - 12) &&
             AppendBe32(info, uint32_t(r.section));
    if (folder)
        ok = ok && info.Append("8BIM", 4) && info.Append(BlendModeToPsdKey(&layer), 4);
    return ok;
}

// A record's part in its group's layer mask: its alpha channel where it lies on the canvas.
TPsdFoldPart FoldPart(const TRecord& r)
{
    TPsdFoldPart part;
    part.alpha = ChannelSource(r, 3);
    part.left = r.left + r.content.x;
    part.top = r.top + r.content.y;
    part.opacity = r.layer ? r.layer->GetAlpha() : 255;
    // True only while the alpha comes from 1- or 8-bit tiles; a layer composited with its overlay
    // has become a 32-bit source and is no longer ink.
    part.ink = !r.tiles32 && (r.tiles8 || r.tiles1);
    return part;
}

// The fold's mask layers into the layer mask of its base's record.
bool FoldIntoBase(CMangaEngine& engine, const TPsdMaskFold& fold, TRecord& base, const TPSDSaveOption& option,
                  TProgressFunc progress)
{
    // The parts hold plain pointers to tiles that these records may own, so the records have to
    // outlive the PsdFoldMasks call.
    std::vector<TRecord> masks(fold.masks.size());
    std::vector<TPsdFoldPart> parts;
    try {
        for (size_t k = 0; k < masks.size(); ++k) {
            masks[k].layer = engine.GetLayer(fold.masks[k]);
            if (!PrepareRecord(masks[k], engine, option, progress))
                return false;
            parts.push_back(FoldPart(masks[k]));
            parts.back().mode = masks[k].layer->GetMaskingType() == 1 ? 31 : 30;
        }
        std::unique_ptr<CImageTile32> picture;
        // A folder has no pixels of its own, so the group is rendered and passed as the picture.
        // For other bases the pointer stays null and the base's alpha part serves.
        if (base.layer->IsFolder()) {
            picture = std::make_unique<CImageTile32>();
            engine.GetRaster()->RenderLayer(*picture, *base.layer);
        }
        auto mask = std::make_unique<TPsdLayerMask>();
        if (!PsdFoldMasks(FoldPart(base), picture.get(), engine.GetWidth(), engine.GetHeight(), parts, *mask))
            return false;
        if (fold.disabled)
            mask->flags |= TPsdLayerMask::kDisabled;
        // From here on the base has five channels. It is set last, so a failed fold leaves the
        // base without a half-made mask.
        base.mask = std::move(mask);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Writes one coded channel: compression code, then (for PackBits) the row counts and the rows.
// Returns the bytes written after the code.
bool WriteChannel(CPsdOut& out, const TPsdChannelSource& source, bool compress, uint64_t& bytes)
{
    std::vector<uint16_t> counts;
    std::vector<uint8_t> data;
    if (!EncodePsdChannel(source, compress, counts, data))
        return false;
    out.Be16(compress ? 1 : 0);
    std::vector<uint8_t> table(counts.size() * 2);
    for (size_t i = 0; i < counts.size(); ++i)
        StoreBe16(table.data() + 2 * i, counts[i]);
    out.Bytes(table.data(), table.size());
    out.Bytes(data.data(), data.size());
    // The two bytes of the compression code are not included; the caller adds them for the length
    // field.
    bytes = table.size() + data.size();
    return out.Ok();
}

// The image data of a file: compression code, the row counts of every channel (PackBits), then
// the channels' rows one channel after another.
bool WriteImageData(CPsdOut& out, const std::vector<TPsdChannelSource>& channels, bool compress, int height,
                    TProgressFunc progress)
{
    out.Be16(compress ? 1 : 0);
    const uint64_t countsAt = out.Position();
    if (compress) {
        // All row counts come before the first row, yet a channel's counts are known only after
        // coding it. The table is reserved as zeros, 2 bytes per row and channel, and filled in
        // afterwards.
        std::vector<uint8_t> zeros(size_t(height) * 2 * channels.size(), 0);
        out.Bytes(zeros.data(), zeros.size());
    }
    for (size_t c = 0; c < channels.size(); ++c) {
        ProgressCount(progress, int32_t(c), int32_t(channels.size()));
        std::vector<uint16_t> counts;
        std::vector<uint8_t> data;
        if (!EncodePsdChannel(channels[c], compress, counts, data))
            return false;
        out.Bytes(data.data(), data.size());
        if (compress) {
            std::vector<uint8_t> table(counts.size() * 2);
            for (size_t i = 0; i < counts.size(); ++i)
                StoreBe16(table.data() + 2 * i, counts[i]);
            // Channel c's counts start c * height * 2 bytes into the table: with 1000 rows,
            // channel 2 begins at byte 4000.
            out.Patch(countsAt + c * size_t(height) * 2, table.data(), table.size());
        }
    }
    return out.Ok();
}

// Writes the 26-byte file header. The format puts height before width, and the channel count given
// here has to agree with the image data at the end of the file.
void WriteHeader(CPsdOut& out, int channels, int width, int height, int depth, int mode)
{
    static const uint8_t kZero[6] = {};
    out.Bytes("8BPS", 4);
    out.Be16(1);
    out.Bytes(kZero, 6);
    out.Be16(uint16_t(channels));
    out.Be32(uint32_t(height));
    out.Be32(uint32_t(width));
    out.Be16(uint16_t(depth));
    out.Be16(uint16_t(mode));
}

// Writes the layer section and then the merged picture. The steps depend on their order: the
// records are listed, all are prepared, masks are folded into prepared bases, the records are
// serialised, and only then is channel data written and the lengths patched.
bool WriteLayered(CPsdOut& out, CMangaEngine& engine, const TPSDSaveOption& option, TProgressFunc progress)
{
    const int width = engine.GetWidth();
    const int height = engine.GetHeight();
    // The background the file shows under its layers: a filled 1-bit layer "BG" of the background
    // colour as the bottom record, never put into the document itself.
    CMangaLayer background;
    background.SetType(CMangaLayer::k1bpp);
    background.SetName(L"BG");
    // The record that closes a group bears the name other writers give it; GIMP's reader complains
    // of one without.
    CMangaLayer placeholder;
    placeholder.SetName(L"</Layer group>");
    // Mask layers go into the layer masks of what they mask; their own records are left out.
    const TPsdMaskPlan plan = PsdPlanMasks(engine);
    // Maps a layer index to its place in records, which differs from it because of the background,
    // the dividers and the folded layers. -1 marks a layer without a record.
    std::vector<int> recordOf(plan.folded.size(), -1);
    std::vector<TRecord> records;
    try {
        if (!engine.IsTransBG()) {
            background.SetColor(engine.BgColor());
            background.ResizePlanes(width, height);
            background.GetTile1().Fill(1);
            records.emplace_back();
            // The record only borrows this layer, which is why background is declared before
            // records and lives to the end of the function.
            records.back().layer = &background;
        }
        for (int index : PsdRecordOrder(engine)) {
            if (index >= 0 && plan.folded[size_t(index)])
                continue;
            records.emplace_back();
            if (index < 0) {
                records.back().section = kSectionDivider;
            } else {
                records.back().layer = engine.GetLayer(index);
                recordOf[size_t(index)] = int(records.size()) - 1;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The count is stored as a signed 16-bit number whose sign carries a meaning, so 32767 records
    // is the limit.
    if (records.size() > 0x7FFF)
        return false;

    CStringMerge info;
    // A negative count says that the merged picture's fourth channel is its transparency, which
    // readers of the merged picture otherwise take as an extra channel and leave out.
    const int count = engine.IsTransBG() ? -int(records.size()) : int(records.size());
    bool ok = AppendBe16(info, uint16_t(int16_t(count)));
    for (size_t i = 0; ok && i < records.size(); ++i) {
        ProgressCount(progress, int32_t(i), int32_t(records.size()));
        ok = PrepareRecord(records[i], engine, option, progress);
    }
    // Runs after the whole preparation loop, since a fold reads its base's content rectangle and
    // tiles, and before AppendRecord, which writes the mask data and the fifth channel entry.
    for (const TPsdMaskFold& fold : plan.folds)
        ok = ok && FoldIntoBase(engine, fold, records[size_t(recordOf[size_t(fold.base)])], option, progress);
    for (size_t i = 0; ok && i < records.size(); ++i)
        ok = AppendRecord(info, records[i], placeholder);
    if (!ok)
        return false;

    const uint64_t sectionAt = out.Position();
    // Placeholders for the length of the whole section and the length of the layer info within it;
    // both are patched after the channels.
    out.Be32(0);
    out.Be32(0);
    const uint64_t infoAt = out.Position();
    out.Buffer(info);
    for (size_t i = 0; i < records.size(); ++i) {
        TRecord& r = records[i];
        for (int c = 0; c < r.Channels(); ++c) {
            // Progress counts four steps per record, so a fifth channel, the mask, shares the step
            // of the transparency.
            ProgressCount(progress, int32_t(i * 4 + size_t(std::min(c, 3))), int32_t(records.size() * 4));
            uint64_t bytes = 0;
            if (!WriteChannel(out, ChannelSource(r, c), option.compress, bytes))
                return false;
            // The length field is 32 bits wide and includes the 2-byte compression code, hence the
            // test on the sum.
            if (bytes + 2 > 0xFFFFFFFFu)
                return false;
            out.PatchBe32(infoAt + r.lengthAt[c], uint32_t(bytes + 2));
        }
        // The vector pictures, composites and masks are not needed any more.
        r.own32.reset();
        r.mask.reset();
    }
    // Testing the file position is enough to make the layer info even: the 26-byte header, the
    // 4-byte lengths and the evenly padded resource blocks put its start at an even offset.
    if (out.Position() % 2 != 0)
        out.U8(0);
    // The global layer mask info is empty, and this zero is its length.
    out.Be32(0);
    // The section length leaves out its own 4 bytes. The layer info is 8 shorter still, by its own
    // length field and the empty global mask length: 1000 bytes of layer info give a section of
    // 1008.
    const uint64_t section = out.Position() - sectionAt - 4;
    if (section > 0xFFFFFFFFu)
        return false;
    out.PatchBe32(sectionAt, uint32_t(section));
    out.PatchBe32(sectionAt + 4, uint32_t(section - 8));

    // The merged picture, rendered once.
    CImageTile32 merged;
    if (!merged.Resize(width, height))
        return false;
    TRasterInfo raster;
    raster.background = engine.IsTransBG() ? 0u : engine.BgColor();
    // Rendered after the layer loop has released the records' own images and masks, so these do
    // not take up memory at the same time as the merged picture.
    CRasterFastThread::Run(&merged, nullptr, &engine, raster, &ProgressPulse);
    // Readers that take the merged picture as the file's take it as matted on white; the layers'
    // own channels stay straight.
    std::vector<TPsdChannelSource> channels(4);
    for (int c = 0; c < 4; ++c) {
        channels[size_t(c)].kind = c == 3 ? TPsdChannelSource::kBytes32 : TPsdChannelSource::kMatted32;
        channels[size_t(c)].tiles32 = &merged;
        channels[size_t(c)].byteIndex = c == 3 ? 3 : 2 - c;
        channels[size_t(c)].rect = NRECT(0, 0, width, height);
    }
    return WriteImageData(out, channels, option.compress, height, progress);
}

// Writes the only layer's tiles as the file's image. This relies on PsdNeedsLayers having returned
// false: the layer then covers the canvas at offset 0, so the canvas rectangle can be read
// straight from its tiles.
bool WriteSingle(CPsdOut& out, CMangaEngine& engine, const TPSDSaveOption& option, TProgressFunc progress)
{
    const CMangaLayer& layer = *engine.GetLayer(0);
    const int width = engine.GetWidth();
    const int height = engine.GetHeight();
    const NRECT whole(0, 0, width, height);
    // A zero length stands for the whole layer and mask section.
    out.Be32(0);
    std::vector<TPsdChannelSource> channels;
    if (layer.Is8bpp()) {
        channels.resize(1);
        // The tiles hold the amount of ink while a grey file holds brightness, so the values are
        // inverted; a bitmap file takes set bits as black, so 1-bit tiles go out as they are.
        channels[0].kind = TPsdChannelSource::kInverted8;
        channels[0].tiles8 = &layer.GetTile8();
    } else if (layer.Is1bpp()) {
        channels.resize(1);
        channels[0].kind = TPsdChannelSource::kBits1;
        channels[0].tiles1 = &layer.GetTile1();
    } else {
        // Must match the channel count SavePsd puts in the header, which depends on the same
        // option.
        channels.resize(option.noAlpha ? 3 : 4);
        for (size_t c = 0; c < channels.size(); ++c) {
            channels[c].kind = TPsdChannelSource::kBytes32;
            channels[c].tiles32 = &layer.GetTile32();
            channels[c].byteIndex = c == 3 ? 3 : 2 - int(c);
        }
    }
    for (auto& channel : channels)
        channel.rect = whole;
    return WriteImageData(out, channels, option.compress, height, progress);
}

} // namespace

bool PsdNeedsLayers(const CMangaEngine& engine, const TPSDSaveOption* option)
{
    if (engine.GetLayers().Count() != 1)
        return true;
    const CMangaLayer* layer = engine.GetLayer(0);
    // One layer that the page shows as it is: visible, whole, in the normal mode, neither clipped
    // nor a mask (either of which shows nothing alone), where the file has it.
    if (!layer || !IsSingleKind(*layer) || layer->GetOverlay().HasItems() || layer->OffsetX() != 0 ||
        layer->OffsetY() != 0 || layer->Width() != engine.GetWidth() || layer->Height() != engine.GetHeight() ||
        !layer->Visible() || layer->GetAlpha() != 255 || layer->GetMode() > 1 || layer->IsClipping() ||
        layer->IsMasking() || (layer->IsText() && (layer->GetTextOffsetX() != 0 || layer->GetTextOffsetY() != 0)))
        return true;
    // Colour pixels can stand alone only if nothing would show through them: a page colour needs
    // the BG record, and partly transparent pixels need a layer to keep them.
    if (layer->HasColorTiles())
        return !engine.IsTransBG() || layer->GetTile32().HasTransparency();
    // A grey or bitmap file is black ink on opaque white: only a black layer on a white page is
    // that, and an 8-bit layer only where its values are what the page shows of it.
    const bool forceBlackWhite = option && option->forceBlackWhite;
    const uint32_t colour = forceBlackWhite ? BlackOrWhite(layer->GetColor()) : layer->GetColor();
    // A screened layer shows dots on the page, but the grey file would hold its smooth values, so
    // it goes the layered way unless the option drops the halftone.
    const bool screened = layer->Is8bpp() && layer->GetHalftoneType() != 0 && !(option && option->ignoreHalftone);
    // The masks ignore the alpha byte, so only the colour decides whether the page is white and
    // the ink black.
    return engine.IsTransBG() || (engine.BgColor() & 0xFFFFFFu) != 0xFFFFFFu || (colour & 0xFFFFFFu) != 0 || screened;
}

// Walks from the highest index down, where a folder comes before its contents, and reverses the
// list at the end. With 2 a folder, 1 its child and 0 outside it, the walk gives 2, 1, -1, 0, and
// the result is 0, -1, 1, 2.
std::vector<int> PsdRecordOrder(const CMangaEngine& engine)
{
    std::vector<int> order;
    const int count = engine.GetLayers().Count();
    int previousKey = -1;
    int previousDepth = 0;
    bool folder = false;
    for (int i = count - 1; i >= 0; --i) {
        const CMangaLayer* layer = engine.GetLayer(i);
        const int depth = engine.GetDepth(i);
        int key = layer->GetParentId();
        // A changed parent means that one or more groups ended between the layer above and this
        // one.
        if (key != previousKey) {
            const CMangaLayer* above = engine.GetLayer(i + 1);
            // One divider per level climbed, plus one if the layer above is a folder: it is empty,
            // so the depth never rose for it. For an empty folder beside a layer at the same depth
            // that is 0 + 1 = 1.
            const int n = previousDepth - depth + (above && above->IsFolder() ? 1 : 0);
            // The clamp matters because a negative count would turn into a huge size_t.
            order.insert(order.end(), size_t(std::max(n, 0)), -1);
        }
        folder = layer->IsFolder();
        // The next layer is compared with the folder's own id, so a first child counts as being in
        // the same group and adds no divider.
        if (folder)
            key = layer->GetId();
        previousKey = key;
        previousDepth = depth;
        order.push_back(i);
    }
    // A folder at index 0 is empty but still open at this point, so it needs a divider beyond
    // those for the levels around it.
    if (folder)
        ++previousDepth;
    order.insert(order.end(), size_t(std::max(previousDepth, 0)), -1);
    std::reverse(order.begin(), order.end());
    return order;
}

// Saves the document to path and returns false for a null engine or one without layers. A null
// option means the defaults, and a null thumbnail or encoder just leaves that resource out.
bool SavePsd(std::wstring path, CMangaEngine* engine, const TPSDSaveOption* option, const CImage32* thumbnail,
             TPsdThumbnailEncoder encoder, TProgressFunc progress)
{
    if (!engine || engine->GetLayers().Count() == 0)
        return false;
    const TPSDSaveOption defaults;
    const TPSDSaveOption& o = option ? *option : defaults;
    const bool layered = PsdNeedsLayers(*engine, &o);
    const CMangaLayer* single = layered ? nullptr : engine->GetLayer(0);

    CStringMerge resources;
    int target = engine->GetLayers().ActiveIndex();
    if (layered && target >= 0) {
        // The index among the layer records: folded mask layers have none, and stand for their base.
        const TPsdMaskPlan plan = PsdPlanMasks(*engine);
        for (const TPsdMaskFold& fold : plan.folds)
            if (std::find(fold.masks.begin(), fold.masks.end(), target) != fold.masks.end())
                target = fold.base;
        target = int(std::count(plan.folded.begin(), plan.folded.begin() + target, false));
        // The BG record is the bottom one, so the document's layers start one place higher.
        if (!engine->IsTransBG())
            ++target;
    }
    const auto* cms = engine->GetCMS();
    // The resources are built completely before the file is opened, so a failing encoder, for
    // instance, ends the save without touching the path.
    bool ok = WritePsdResolution(resources, engine->GetDpi()) &&
              WritePsdTargetLayer(resources, std::max(target, 0)) &&
              WritePsdThumbnail(resources, thumbnail, encoder) && WritePsdGuides(resources, *engine);
    if (ok && cms && cms->HasProfile(CMangaEngineCMS::kRgb) && !cms->GetRgbProfileData().empty())
        ok = WritePsdIccProfile(resources, cms->GetRgbProfileData().data(), cms->GetRgbProfileData().size());
    if (!ok)
        return false;

    CPsdOut out;
    if (!out.Open(path))
        return false;
    // The defaults describe RGB with 8 bits and four channels, which layered files use too. Mode 1
    // is greyscale and mode 0 is a bitmap with 1 bit per pixel.
    int channels = 4, depth = 8, mode = 3;
    if (single && single->Is8bpp()) {
        channels = 1;
        mode = 1;
    } else if (single && single->Is1bpp()) {
        channels = 1;
        depth = 1;
        mode = 0;
    } else if (single && o.noAlpha) {
        channels = 3;
    }
    WriteHeader(out, channels, engine->GetWidth(), engine->GetHeight(), depth, mode);
    // The colour mode data is empty, as none of the three modes used here needs a palette.
    out.Be32(0);
    out.Be32(resources.GetLength());
    out.Buffer(resources);
    ok = layered ? WriteLayered(out, *engine, o, progress) : WriteSingle(out, *engine, o, progress);
    // A failure in the layer or image code is passed on to the output before Finish, whose result
    // is what the caller receives.
    if (!ok)
        out.Fail();
    return out.Finish();
}

} // namespace reru
