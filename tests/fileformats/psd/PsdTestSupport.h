/*
 * Turns a description of a PSD file into bytes, and turns PSD bytes back into plain values a test
 * can compare. Build lays a Spec out through Writer in file order and can report where fields
 * landed, so a test can damage them. Parse walks the same layout through Reader, whose failure
 * flag sticks and ends up in Parsed::ok, which is to be checked before the fields are used.
 * Channel data stays coded in the parsed result until ChannelPlane or ImagePlanes decodes it with
 * Unpack. Several helpers report through EXPECT, so a failure inside them marks the running test
 * and lets it go on.
 */
#pragma once
// PSD files for the tests: a builder of files byte by byte (big-endian, as the format stores
// them), a small independent parser of the files the writers produce, a PackBits decoder, and a
// fresh folder per test.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "document/MangaEngine.h"
#include "document/RasterFastThread.h"
#include "foundation/TextConvert.h"
#include "image/ImageTile.h"

namespace psdtest {

using Bytes = std::vector<uint8_t>;

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty result, not an
// error.
inline Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An existing file is replaced. The stream closes on return, so the file can be read back straight
// afterwards.
inline void WriteAll(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Owns one new directory for the object's lifetime; files in it are gone once the object is
// destroyed, so whatever reads them must be done by then.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvpsdXXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so after success pattern holds the
        // real name. On failure the path is left empty.
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        // With an error code, remove_all reports a failed removal there and doesn't throw out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path P(const std::string& name) const { return path_ / name; }
    std::wstring W(const std::string& name) const { return reru::Utf8ToWide(P(name).string()); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::unique_ptr<reru::CMangaEngine> NewEngine(int width, int height)
{
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    engine->Reset(width, height);
    return engine;
}

// What the page shows of the document, on transparency.
inline std::unique_ptr<reru::CImageTile32> Shown(reru::CMangaEngine& engine)
{
    auto merged = std::make_unique<reru::CImageTile32>();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't stand
    // in a function that returns one.
    EXPECT_TRUE(merged->Resize(engine.GetWidth(), engine.GetHeight()));
    reru::TRasterInfo raster;
    raster.background = 0;
    reru::CRasterFastThread::Run(merged.get(), nullptr, &engine, raster, nullptr);
    return merged;
}

// A zlib stream of the bytes, as zip-coded image data holds them.
inline Bytes Deflate(const Bytes& in)
{
    // size goes in as the room available and comes back as the length written, hence the resize
    // below. compressBound gives enough room even for data that doesn't shrink.
    uLongf size = compressBound(uLong(in.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, in.data(), uLong(in.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// What a command prints on its standard output.
inline std::string Output(const std::string& command)
{
    // Stays empty when the command can't be started. The exit status is dropped, so callers judge
    // by the text alone.
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        // The buffer has no terminating zero, so the count from fread decides how much is
        // appended; output may contain zero bytes.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// An interpreter that has psd-tools; empty when none has.
inline std::string PsdToolsPython()
{
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        // The probe's output is thrown away; its exit status is zero when the import succeeds. The
        // fixed path is tried before whatever python3 the search path finds.
        const std::string probe = std::string(python) + " -c 'import psd_tools' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    return {};
}

#ifdef TV_PSD_PEERS
// A file of peers/, written by another program.
inline std::wstring PeerFile(const std::string& name)
{
    return reru::Utf8ToWide(std::string(TV_PSD_PEERS) + "/" + name);
}
#endif

// --- Building files ---------------------------------------------------------------------------

struct Writer {
    Bytes b;
    void U8(uint8_t v) { b.push_back(v); }
    // Shifting makes the byte order independent of the machine: 0x1234 is stored as 0x12, 0x34.
    void Be16(uint16_t v)
    {
        U8(uint8_t(v >> 8));
        U8(uint8_t(v));
    }
    void Be32(uint32_t v)
    {
        Be16(uint16_t(v >> 16));
        Be16(uint16_t(v));
    }
    void Str(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    void Raw(const Bytes& d) { b.insert(b.end(), d.begin(), d.end()); }
    size_t Pos() const { return b.size(); }
    // Overwrites four bytes already written, for lengths known only after their content. The size
    // doesn't change, and at + 3 must lie inside the buffer.
    void PatchBe32(size_t at, uint32_t v)
    {
        b[at] = uint8_t(v >> 24);
        b[at + 1] = uint8_t(v >> 16);
        b[at + 2] = uint8_t(v >> 8);
        b[at + 3] = uint8_t(v);
    }
};

// Build writes the data as it stands and doesn't encode it, so bytes for a coded compression must
// already be coded, row counts included.
struct Channel {
    int16_t id = 0;
    uint16_t compression = 0;
    Bytes data;  // after the compression code
};

// By default a record has an empty rectangle, no channels and no tagged blocks. Build doesn't
// check the fields against each other, so a rectangle may disagree with its channel data.
struct Record {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<Channel> channels;
    std::string signature = "8BIM";
    std::string key = "norm";
    uint8_t opacity = 255, clipping = 0, flags = 0;
    std::string name;
    // Decides whether the Unicode name block is written; unicode alone has no effect.
    bool luni = false;
    std::u16string unicode;
    int32_t section = -1;   // a section block when 0 or more
    std::string sectionKey;  // with a key the block is 12 bytes long
    std::string sectionTag = "lsct";  // or "lsdk", the nested form editors write for deep groups
    Bytes mask;              // the mask data after its length
    Bytes blocks;            // further tagged blocks, whole, after the others
    // Writes an extra length of zero and leaves out mask, name and tagged blocks, whatever the
    // other fields hold.
    bool noExtra = false;
};

struct Resource {
    uint16_t id = 0;
    Bytes data;
};

struct Spec {
    std::string signature = "8BPS";
    uint16_t version = 1, channels = 3;
    uint32_t width = 4, height = 2;
    uint16_t depth = 8, mode = 3;
    Bytes colourData;
    std::vector<Resource> resources;
    std::vector<Record> records;
    // 0x7FFF means not set. Other values, zero and negative ones included, are stored as given, so
    // the count may differ from the records that follow.
    int16_t recordCount = 0x7FFF;  // the number of records unless set
    uint16_t mergedCompression = 0;
    std::vector<Bytes> merged;  // whole planes, raw (or coded with their counts ahead)
};

// Offsets of fields in a built file, for damaging it: "r<i>.c<k>.length", "r<i>.signature",
// "r<i>.extra", "r<i>.mask" (the mask data after its length), "r<i>.luni", "r<i>.data<k>" (the
// compression code of channel k), "r<i>.start", "section" (the layer section's length), "count"
// (the record count), "merged".
using Offsets = std::map<std::string, size_t>;

inline Bytes Build(const Spec& s, Offsets* offsets = nullptr)
{
    // Stands in when the caller wants no offsets, so the code below can record them without
    // testing for null.
    Offsets local;
    Offsets& o = offsets ? *offsets : local;
    Writer w;
    w.Str(s.signature);
    w.Be16(s.version);
    w.Raw(Bytes(6, 0));
    w.Be16(s.channels);
    w.Be32(s.height);
    w.Be32(s.width);
    w.Be16(s.depth);
    w.Be16(s.mode);
    w.Be32(uint32_t(s.colourData.size()));
    w.Raw(s.colourData);
    // Collected in a writer of their own because the total length comes before the resources.
    Writer res;
    for (const Resource& r : s.resources) {
        res.Str("8BIM");
        res.Be16(r.id);
        // An empty name: a zero length byte and one byte of padding.
        res.Be16(0);
        res.Be32(uint32_t(r.data.size()));
        res.Raw(r.data);
        // The stored size leaves the padding out: 3 bytes of data are stored with size 3 but take
        // 4.
        if (r.data.size() % 2)
            res.U8(0);
    }
    w.Be32(uint32_t(res.b.size()));
    w.Raw(res.b);
    // Without records the section is just a zero length, and the offsets "section" and "count" are
    // not set.
    if (s.records.empty()) {
        w.Be32(0);
    } else {
        const size_t sectionAt = w.Pos();
        o["section"] = sectionAt;
        // Two placeholders, for the section length and the layer info length inside it; both are
        // patched once the channel data is written.
        w.Be32(0);
        w.Be32(0);
        o["count"] = w.Pos();
        w.Be16(uint16_t(s.recordCount == 0x7FFF ? int16_t(s.records.size()) : s.recordCount));
        for (size_t i = 0; i < s.records.size(); ++i) {
            const Record& r = s.records[i];
            const std::string p = "r" + std::to_string(i) + ".";
            o[p + "start"] = w.Pos();
            w.Be32(uint32_t(r.top));
            w.Be32(uint32_t(r.left));
            w.Be32(uint32_t(r.bottom));
            w.Be32(uint32_t(r.right));
            w.Be16(uint16_t(r.channels.size()));
            for (size_t k = 0; k < r.channels.size(); ++k) {
                w.Be16(uint16_t(r.channels[k].id));
                o[p + "c" + std::to_string(k) + ".length"] = w.Pos();
                // The stored length includes the two-byte compression code: 8 bytes of data give
                // 10.
                w.Be32(uint32_t(r.channels[k].data.size() + 2));
            }
            o[p + "signature"] = w.Pos();
            w.Str(r.signature);
            w.Str(r.key);
            w.U8(r.opacity);
            w.U8(r.clipping);
            w.U8(r.flags);
            w.U8(0);
            o[p + "extra"] = w.Pos();
            // The record ends here, so it gets no "mask" or "luni" offset. Its channel data is
            // still written by the later loop.
            if (r.noExtra) {
                w.Be32(0);
                continue;
            }
            Writer x;
            x.Be32(uint32_t(r.mask.size()));
            // x is copied into w after a four-byte length, hence the 4. If w stands at 300 and x
            // at 4, the mask data lands at 308.
            o[p + "mask"] = w.Pos() + 4 + x.Pos();
            x.Raw(r.mask);
            x.Be32(0);
            x.U8(uint8_t(r.name.size()));
            x.Str(r.name);
            // The 8 leaves out the two length fields. With mask data of a multiple of four bytes,
            // the length byte and name are padded to a multiple of four: a one-letter name takes 2
            // bytes and gets 2 zeros.
            while ((x.Pos() - 8) % 4)
                x.U8(0);
            if (r.luni) {
                x.Str("8BIMluni");
                // Four bytes for the count and two for each UTF-16 unit: a name of 3 units gives
                // 10.
                x.Be32(uint32_t(4 + 2 * r.unicode.size()));
                o[p + "luni"] = w.Pos() + 4 + x.Pos();
                x.Be32(uint32_t(r.unicode.size()));
                for (char16_t u : r.unicode)
                    x.Be16(uint16_t(u));
            }
            if (r.section >= 0) {
                x.Str("8BIM" + r.sectionTag);
                // The type alone takes 4 bytes; with a key come a signature and the key, 4 + 4 +
                // 4. The key must therefore have four characters, as in "mul ".
                x.Be32(r.sectionKey.empty() ? 4 : 12);
                x.Be32(uint32_t(r.section));
                if (!r.sectionKey.empty()) {
                    x.Str("8BIM");
                    x.Str(r.sectionKey);
                }
            }
            x.Raw(r.blocks);
            w.Be32(uint32_t(x.b.size()));
            w.Raw(x.b);
        }
        // The channel data follows after the last record, in the order of records and their
        // channels, so it needs a second loop.
        for (size_t i = 0; i < s.records.size(); ++i)
            for (size_t k = 0; k < s.records[i].channels.size(); ++k) {
                o["r" + std::to_string(i) + ".data" + std::to_string(k)] = w.Pos();
                w.Be16(s.records[i].channels[k].compression);
                w.Raw(s.records[i].channels[k].data);
            }
        if (w.Pos() % 2)
            w.U8(0);
        w.Be32(0);
        // Neither length counts itself. The inner one also leaves out the outer length and the
        // zero length written just above, 12 bytes in all: from 100 to 200 the section length is
        // 96 and the info length 88.
        w.PatchBe32(sectionAt, uint32_t(w.Pos() - sectionAt - 4));
        w.PatchBe32(sectionAt + 4, uint32_t(w.Pos() - sectionAt - 12));
    }
    o["merged"] = w.Pos();
    w.Be16(s.mergedCompression);
    for (const Bytes& plane : s.merged)
        w.Raw(plane);
    return w.b;
}

// Both values are written unscaled, so the caller passes them in the form the file stores, each
// followed by the same two codes.
inline Bytes Fixed1005(int32_t horizontal, int32_t vertical)
{
    Writer w;
    w.Be32(uint32_t(horizontal));
    w.Be16(1);
    w.Be16(2);
    w.Be32(uint32_t(vertical));
    w.Be16(1);
    w.Be16(2);
    return w.b;
}

// --- Reading what the writers wrote -------------------------------------------------------------

struct Reader {
    // A reference, so the bytes must outlive the reader.
    const Bytes& b;
    size_t at = 0;
    bool ok = true;
    // Once a read runs past the end, ok stays false and later reads give zeros or empty results
    // without moving on. Callers can read a whole structure and check ok once.
    bool Need(size_t n)
    {
        if (at + n > b.size())
            ok = false;
        return ok;
    }
    uint8_t U8() { return Need(1) ? b[at++] : 0; }
    uint16_t Be16()
    {
        // Read in its own statement because the order in which the two sides of | are evaluated
        // isn't fixed; Be32 does the same with its halves.
        const uint16_t hi = U8();
        return uint16_t((hi << 8) | U8());
    }
    uint32_t Be32()
    {
        const uint32_t hi = Be16();
        return (hi << 16) | Be16();
    }
    std::string Str(size_t n)
    {
        if (!Need(n))
            return {};
        std::string s(b.begin() + ptrdiff_t(at), b.begin() + ptrdiff_t(at + n));
        at += n;
        return s;
    }
    Bytes Take(size_t n)
    {
        if (!Need(n))
            return {};
        Bytes d(b.begin() + ptrdiff_t(at), b.begin() + ptrdiff_t(at + n));
        at += n;
        return d;
    }
};

struct ParsedRecord {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    // Channel id and stored length, which includes the compression code. data and compression are
    // filled later, in the same order, so one index fits all three.
    std::vector<std::pair<int16_t, uint32_t>> channels;
    std::vector<Bytes> data;  // per channel, after the compression code
    std::vector<uint16_t> compression;
    std::string key;
    uint8_t opacity = 0, clipping = 0, flags = 0;
    uint32_t extra = 0;
    Bytes maskData;   // after its length
    Bytes nameBlock;  // length byte, name and padding
    std::u16string unicode;
    // Stays -1 without a section block; when a record has several, the last one read wins.
    int32_t section = -1;
    std::string sectionTag;  // "lsct" or "lsdk"
    Bytes sectionBlock;      // the section block's data
};

struct Parsed {
    bool ok = false;
    std::string signature;
    uint16_t version = 0, channels = 0, depth = 0, mode = 0;
    uint32_t width = 0, height = 0;
    std::vector<std::pair<uint16_t, Bytes>> resources;  // in file order
    uint32_t sectionLength = 0, infoLength = 0;
    // As stored: negative when the merged picture's fourth channel is its transparency.
    int16_t layerCount = 0;
    std::vector<ParsedRecord> records;
    uint16_t compression = 0;
    // Position of the compression code, as ImagePlanes expects it.
    size_t imageAt = 0;

    // Gives the first resource with the id, or null. The pointer goes into this object's list and
    // holds as long as that list isn't changed.
    const Bytes* Resource(uint16_t id) const
    {
        for (const auto& r : resources)
            if (r.first == id)
                return &r.second;
        return nullptr;
    }
};

// A wrong block signature returns early with ok still false, keeping what was read so far. The
// file signature and version are stored unchecked, for the test to compare.
inline Parsed Parse(const Bytes& bytes)
{
    Parsed p;
    Reader r{bytes};
    p.signature = r.Str(4);
    p.version = r.Be16();
    r.Take(6);
    p.channels = r.Be16();
    p.height = r.Be32();
    p.width = r.Be32();
    p.depth = r.Be16();
    p.mode = r.Be16();
    r.Take(r.Be32());
    const uint32_t resourceLength = r.Be32();
    const size_t resourceEnd = r.at + resourceLength;
    while (r.ok && r.at < resourceEnd) {
        if (r.Str(4) != "8BIM")
            return p;
        const uint16_t id = r.Be16();
        const uint8_t n = r.U8();
        // The length byte and name together take an even number of bytes: an empty name has 1 byte
        // of padding, a name of 3 has none.
        r.Take(n + ((1 + n) % 2));
        const uint32_t size = r.Be32();
        p.resources.emplace_back(id, r.Take(size));
        if (size % 2)
            r.U8();
    }
    p.sectionLength = r.Be32();
    const size_t sectionEnd = r.at + p.sectionLength;
    if (p.sectionLength != 0) {
        p.infoLength = r.Be32();
        p.layerCount = int16_t(r.Be16());
        // The sign carries a separate meaning, so the magnitude gives the number of records.
        const int count = std::abs(p.layerCount);
        for (int i = 0; i < count && r.ok; ++i) {
            ParsedRecord rec;
            rec.top = int32_t(r.Be32());
            rec.left = int32_t(r.Be32());
            rec.bottom = int32_t(r.Be32());
            rec.right = int32_t(r.Be32());
            const uint16_t channels = r.Be16();
            for (uint16_t k = 0; k < channels; ++k) {
                const int16_t id = int16_t(r.Be16());
                rec.channels.emplace_back(id, r.Be32());
            }
            if (r.Str(4) != "8BIM")
                return p;
            rec.key = r.Str(4);
            rec.opacity = r.U8();
            rec.clipping = r.U8();
            rec.flags = r.U8();
            r.U8();
            rec.extra = r.Be32();
            const size_t end = r.at + rec.extra;
            rec.maskData = r.Take(r.Be32());
            r.Take(r.Be32());
            const uint8_t n = r.U8();
            // Steps back over the length byte so that the block includes it. Length byte and name
            // are rounded up to four: a name of 5 takes 8 bytes, a name of 3 takes 4.
            r.at -= 1;
            rec.nameBlock = r.Take((1 + n + 3) / 4 * 4);
            // A tagged block needs 12 bytes for signature, key and length; a shorter rest is
            // skipped by the jump to end.
            while (r.ok && r.at + 12 <= end) {
                r.Str(4);
                const std::string key = r.Str(4);
                const uint32_t length = r.Be32();
                const size_t blockEnd = r.at + length;
                if (key == "luni") {
                    const uint32_t m = r.Be32();
                    for (uint32_t k = 0; k < m; ++k)
                        rec.unicode.push_back(char16_t(r.Be16()));
                } else if (key == "lsct" || key == "lsdk") {
                    rec.sectionTag = key;
                    const size_t at = r.at;
                    rec.section = int32_t(r.Be32());
                    // Goes back to the start of the block, so sectionBlock holds the type as well
                    // as whatever follows it.
                    r.at = at;
                    rec.sectionBlock = r.Take(length);
                }
                // Moves on by the stored length, not by what was read, which also skips blocks
                // with other keys.
                r.at = blockEnd;
            }
            r.at = end;
            p.records.push_back(rec);
        }
        for (ParsedRecord& rec : p.records)
            for (const auto& channel : rec.channels) {
                rec.compression.push_back(r.Be16());
                // The stored length counts the compression code just read, so two bytes less
                // remain: 10 stored means 8 of data.
                rec.data.push_back(r.Take(channel.second - 2));
            }
        // Passes over padding and anything else after the channel data, so the merged image is
        // found from the section length alone.
        r.at = sectionEnd;
    }
    p.imageAt = r.at;
    p.compression = r.Be16();
    p.ok = r.ok;
    return p;
}

// PackBits rows back to bytes; false when the stream does not make exactly n bytes.
inline bool Unpack(const uint8_t* in, size_t size, size_t n, Bytes& out)
{
    out.clear();
    size_t i = 0;
    while (i < size && out.size() < n) {
        // Read as signed: 0 to 127 copies that many bytes plus one, -1 to -127 repeats the next
        // byte 1 - c times, and -128 is skipped. 0xFE is -2, so three copies.
        const int c = int8_t(in[i++]);
        if (c >= 0) {
            if (i + size_t(c) + 1 > size)
                return false;
            out.insert(out.end(), in + i, in + i + c + 1);
            i += size_t(c) + 1;
        } else if (c != -128) {
            if (i >= size)
                return false;
            out.insert(out.end(), size_t(1 - c), in[i++]);
        }
    }
    // A last run that goes beyond n fails here, as do input bytes left over after the row is full.
    return out.size() == n && i == size;
}

// The planes of an image data section (compression code at `at`): `channels` planes of
// rowBytes x rows each.
inline std::vector<Bytes> ImagePlanes(const Bytes& file, size_t at, int channels, int rowBytes, int rows)
{
    Reader r{file, at};
    const uint16_t compression = r.Be16();
    std::vector<Bytes> planes(static_cast<size_t>(channels));
    if (compression == 0) {
        for (auto& plane : planes)
            plane = r.Take(size_t(rowBytes) * size_t(rows));
        return planes;
    }
    // The row counts of all planes stand together before the first coded row, so they are read in
    // full first.
    std::vector<uint16_t> counts(size_t(channels) * size_t(rows));
    for (auto& c : counts)
        c = r.Be16();
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < rows; ++y) {
            // Counts are ordered by plane, then row: with 24 rows, row 2 of plane 1 has index 26.
            const uint16_t n = counts[size_t(c) * size_t(rows) + size_t(y)];
            Bytes row;
            const Bytes coded = r.Take(n);
            EXPECT_TRUE(Unpack(coded.data(), coded.size(), size_t(rowBytes), row)) << "channel " << c << " row " << y;
            planes[size_t(c)].insert(planes[size_t(c)].end(), row.begin(), row.end());
        }
    return planes;
}

// The rows of a channel of w x h samples (its data after the compression code).
inline Bytes ChannelPlane(const ParsedRecord& rec, size_t k, int w, int h)
{
    const Bytes& d = rec.data[k];
    // Raw data is returned as stored, without a check against w and h; other codes are read as
    // PackBits with one count for each row.
    if (rec.compression[k] == 0)
        return d;
    Reader r{d};
    std::vector<uint16_t> counts(static_cast<size_t>(h));
    for (auto& c : counts)
        c = r.Be16();
    Bytes plane;
    for (int y = 0; y < h; ++y) {
        Bytes row;
        const Bytes coded = r.Take(counts[size_t(y)]);
        EXPECT_TRUE(Unpack(coded.data(), coded.size(), size_t(w), row));
        plane.insert(plane.end(), row.begin(), row.end());
    }
    return plane;
}

// The rows of one layer channel (its data after the compression code).
inline Bytes ChannelPlane(const ParsedRecord& rec, size_t k)
{
    return ChannelPlane(rec, k, rec.right - rec.left, rec.bottom - rec.top);
}

// The rectangle of a record's mask data (top, left, bottom, right).
inline std::vector<int32_t> MaskRectangle(const ParsedRecord& rec)
{
    Reader r{rec.maskData};
    std::vector<int32_t> rect;
    for (int i = 0; i < 4; ++i)
        rect.push_back(int32_t(r.Be32()));
    return rect;
}

} // namespace psdtest
