/*
 * Converts brushes to XML attributes and back, and stores them in a palette list, a size preset
 * list and a pack for a single brush. WriteBrushElement and ReadBrushElementImpl serve both the
 * list and the pack, so a change to an attribute affects both formats and has to be made on both
 * sides. Loading goes from file bytes through the XML parser to strict number parsing, and older
 * option layouts are converted before values are clamped. Import checks the pack before it touches
 * the brush, then reads the description, and last writes the carried script or picture.
 */
#include "brush/BrushFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <tinyxml.h>

#include "brush/BrushInfo.h"
#include "brush/ScriptContext.h"
#include "brush/ScriptGlobals.h"
#include "brush/ScriptParameters.h"
#include "foundation/ChunkPack.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileRead.h"
#include "foundation/NumberText.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlParse.h"

namespace reru {

namespace {

// A number text in the file's own notation (never the user's locale); a leading '+' is
// allowed, anything after the number is not.
template <typename T>
std::optional<T> ParseNumber(const std::string& text)
{
    // Succeeds only when the conversion uses up the whole text and the value fits T: "12" gives
    // 12, while "12px", an empty text and, for int32_t, "3000000000" give nothing.
    T value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, end, value);
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInt(const std::string& text) { return ParseNumber<int32_t>(text); }
std::optional<double> ParseReal(const std::string& text) { return ParseNumber<double>(text); }

// Empty text reads as 0; anything else must be a number.
bool ReadReal(const std::string& text, double& out)
{
    if (text.empty()) {
        out = 0;
        return true;
    }
    const std::optional<double> v = ParseReal(text);
    if (v)
        out = *v;
    return v.has_value();
}

std::string PrintDocument(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    return printer.Str();
}

TiXmlDocument NewDocument()
{
    TiXmlDocument doc;
    // LinkEndChild hands the node to the document, which deletes it with itself.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    return doc;
}

bool SaveDocument(const std::wstring& path, const TiXmlDocument& doc)
{
    const std::string text = PrintDocument(doc);
    return WriteFileSafely(path, text.data(), text.size());
}

bool LoadDocument(const std::wstring& path, TiXmlDocument& doc)
{
    if (!FileExists(path))
        return false;
    CFileRead file;
    if (!file.Read(path))
        return false;
    const std::string text(reinterpret_cast<const char*>(file.m_buffer), size_t(file.m_size));
    return ParseXmlText(doc, text, TIXML_ENCODING_UTF8) && !doc.Error();
}

// The file-name part of a name taken from a file, or empty when nothing
// usable is left: the name must not lead out of the folder it is joined to.
std::wstring SafeFileName(const std::wstring& name)
{
    // Both separators count on any platform: "a\b/tip.png" becomes "tip.png".
    const size_t cut = name.find_last_of(L"/\\");
    std::wstring part = cut == std::wstring::npos ? name : name.substr(cut + 1);
    // An embedded null is refused because functions taking C strings would stop there and see a
    // shorter name than the one checked.
    if (part == L"." || part == L".." || !IsValidFileName(part) || part.find(L'\0') != std::wstring::npos)
        return std::wstring();
    return part;
}

// Old option layouts: a rotation switch became a rotation range and a
// random-angle percentage, and the particle kinds gained a flag before it.
void ConvertVersion0(CBrushInfo& brush)
{
    int32_t* v = brush.property.values;
    // The old values are copied out first because the new layout is written over the same slots.
    const int32_t o[7] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    switch (brush.type) {
    case BrushBitmap: {
        // Slot 2 held the switch: old {a, b, 1, c, d, e} becomes {a, b, 50, 100, c, d, e}, so a
        // switch that was on gives 100 percent and one that was off gives 0.
        const int32_t n[7] = {o[0], o[1], 50, o[2] * 100, o[3], o[4], o[5]};
        std::copy(n, n + 7, v);
        break;
    }
    case BrushBitmapWatercolour: {
        const int32_t n[6] = {o[0], o[1], 50, o[2] * 100, o[3], o[4]};
        std::copy(n, n + 6, v);
        break;
    }
    case BrushScatter: {
        // The new flag enters as 0 at slot 3, so the switch from old slot 3 turns into slots 4 and
        // 5, and old slot 6 ends in slot 8, the furthest one written.
        const int32_t n[9] = {o[0], o[1], o[2], 0, 50, o[3] * 100, o[4], o[5], o[6]};
        std::copy(n, n + 9, v);
        break;
    }
    case BrushScatterWatercolour: {
        const int32_t n[8] = {o[0], o[1], o[2], 0, 50, o[3] * 100, o[4], o[5]};
        std::copy(n, n + 8, v);
        break;
    }
    default:
        break;
    }
}

bool ReadBrushElementImpl(const TiXmlElement& element, CBrushInfo& brush, bool withGroup, int version,
                          bool queryScript)
{
    const TiXmlElement* e = &element;
    const std::string type = XmlGetAttr(e, "type");
    const std::string file = XmlGetAttr(e, "file");
    const std::string pressWidth = XmlGetAttr(e, "pressWidth");
    const std::string pressTrans = XmlGetAttr(e, "pressTrans");
    const std::string group = XmlGetAttr(e, "group");
    const std::string r = XmlGetAttr(e, "R");
    const std::string minR = XmlGetAttr(e, "minR");
    const std::string control = XmlGetAttr(e, "control");
    const std::string alpha = XmlGetAttr(e, "alpha");
    const std::string correction = XmlGetAttr(e, "correction");
    const std::string softEdge = XmlGetAttr(e, "softEdge");
    const std::string iriNuki = XmlGetAttr(e, "iriNuki");

    brush.name = Utf8ToWide(XmlGetAttr(e, "name"));
    const int kind = BrushKindFromXmlType(type);
    // Switching the kind installs its default slots, so it has to come before the options are
    // read. A negative kind leaves the brush as the kind it was.
    if (kind >= 0)
        brush.SetKind(kind);
    if (kind == BrushScript) {
        brush.scriptFile = Utf8ToWide(file);
        // The script is queried before the option attributes below are read, so the values from
        // the file are stored last.
        if (queryScript)
            ReadScriptParameters(brush, false);
    } else if (brush.IsImageKind()) {
        brush.imageFile = Utf8ToWide(file);
    }
    // Only the exact text "true" switches these on; a missing attribute switches them off,
    // whatever the brush or its kind had set.
    brush.pressWidth = pressWidth == "true";
    brush.pressTrans = pressTrans == "true";
    if (withGroup) {
        if (group.empty()) {
            brush.group = -1;
        } else {
            const std::optional<int32_t> g = ParseInt(group);
            if (!g)
                return false;
            brush.group = *g;
        }
    }
    double real = 0;
    // Attribute() tells a missing attribute from an empty one: missing keeps the current size,
    // while an empty R reads as 0. The same holds for the three numbers that follow.
    if (e->Attribute("R")) {
        if (!ReadReal(r, real))
            return false;
        brush.size = real;
        brush.savedSize = real;
    }
    if (e->Attribute("minR")) {
        if (!ReadReal(minR, real))
            return false;
        brush.minR = real;
    }
    if (e->Attribute("control")) {
        if (!ReadReal(control, real))
            return false;
        brush.control = real;
    }
    if (e->Attribute("alpha")) {
        if (!ReadReal(alpha, real))
            return false;
        brush.alpha = real;
    }
    // The writer leaves this out at -1, so empty means -1, and lower numbers such as -7 are raised
    // to -1.
    if (correction.empty()) {
        brush.correction = -1;
    } else {
        const std::optional<int32_t> c = ParseInt(correction);
        if (!c)
            return false;
        brush.correction = *c < -1 ? -1 : *c;
    }
    if (brush.AllowsSoftEdge()) {
        // Without a clear true or false the kind decides: watercolour gets a soft edge, the other
        // kinds do not.
        if (softEdge == "true" || softEdge == "false")
            brush.softEdge = softEdge == "true";
        else
            brush.softEdge = brush.type == BrushWatercolour;
    }
    if (brush.AllowsIriNuki())
        brush.iriNuki = iriNuki == "true";
    // Every slot is looked up, not just those the kind counts, because an imported script brush
    // has not had its slots queried yet. An empty attribute keeps the slot's present value.
    for (int i = 0; i < CBrushProperty::kSlots; ++i) {
        const std::string name = "option" + std::to_string(i);
        const std::string text = XmlGetAttr(e, name.c_str());
        if (text.empty())
            continue;
        const std::optional<int32_t> value = ParseInt(text);
        if (!value)
            return false;
        brush.property.values[i] = *value;
    }
    // Conversion must follow the reading of all slots and precede clamping, since the limits
    // belong to the new layout: an old switch of 1 has to become 100 before the percentage's
    // bounds are applied.
    if (version == 0)
        ConvertVersion0(brush);
    brush.property.ClampValues();
    return true;
}

} // namespace

void WriteBrushElement(TiXmlElement& element, const CBrushInfo& brush, bool withGroup)
{
    TiXmlElement* e = &element;
    // A type outside 1 to 15, or one without a spec, is stored as "pen".
    const TBrushKindSpec* spec = brush.type >= 1 && brush.type <= 15 ? FindBrushKind(brush.type) : nullptr;
    e->SetAttribute("type", spec ? std::string(spec->xmlType) : std::string("pen"));
    XmlSetAttrW(e, "name", brush.name);
    if (withGroup)
        e->SetAttribute("group", IntToStr(brush.group));
    // The stored size is written, not the live one, so changes made with SetSize stay out of the
    // file. Reading sets both from this value.
    e->SetAttribute("R", RealToStr(brush.savedSize));
    e->SetAttribute("minR", RealToStr(brush.minR));
    e->SetAttribute("control", RealToStr(brush.control));
    e->SetAttribute("alpha", RealToStr(brush.alpha));
    if (brush.correction != -1)
        e->SetAttribute("correction", IntToStr(brush.correction));
    e->SetAttribute("pressWidth", BoolToStr(brush.pressWidth));
    e->SetAttribute("pressTrans", BoolToStr(brush.pressTrans));
    if (brush.type == BrushScript)
        XmlSetAttrW(e, "file", brush.scriptFile);
    else if (brush.type >= BrushBitmap && brush.type <= BrushRoller)
        XmlSetAttrW(e, "file", brush.imageFile);
    // This test and the next have to agree with AllowsSoftEdge and AllowsIriNuki, which decide
    // whether the reader takes the attributes into account.
    if (brush.type == BrushWatercolour || brush.type == BrushEraser || brush.type == BrushPattern)
        e->SetAttribute("softEdge", BoolToStr(brush.softEdge));
    if ((brush.type >= BrushPen && brush.type <= BrushEdge2) || brush.type == BrushBitmap ||
        brush.type == BrushBitmapWatercolour)
        e->SetAttribute("iriNuki", BoolToStr(brush.iriNuki));
    const int count = std::clamp(brush.property.count, 0, CBrushProperty::kSlots);
    for (int i = 0; i < count; ++i)
        e->SetAttribute("option" + std::to_string(i), IntToStr(brush.property.values[i]));
}

bool ReadBrushElement(const TiXmlElement& element, CBrushInfo& brush, bool withGroup, int version)
{
    return ReadBrushElementImpl(element, brush, withGroup, version, true);
}

bool SaveBrushList(const std::wstring& path, const std::vector<CBrushInfo>& brushes,
                   const std::vector<CBrushListGroup>& groups, int activeIndex)
{
    TiXmlDocument doc = NewDocument();
    TiXmlElement* root = new TiXmlElement("Root");
    doc.LinkEndChild(root);
    TiXmlElement* list = new TiXmlElement("Brushes");
    root->LinkEndChild(list);
    for (const CBrushInfo& brush : brushes) {
        TiXmlElement* e = new TiXmlElement("Brush");
        WriteBrushElement(*e, brush, true);
        list->LinkEndChild(e);
    }
    TiXmlElement* groupList = new TiXmlElement("Groups");
    root->LinkEndChild(groupList);
    for (const CBrushListGroup& group : groups) {
        TiXmlElement* e = new TiXmlElement("Group");
        XmlSetAttrW(e, "name", group.name);
        e->SetAttribute("expand", BoolToStr(group.expand));
        groupList->LinkEndChild(e);
    }
    TiXmlElement* active = new TiXmlElement("Active");
    active->SetAttribute("index", IntToStr(activeIndex));
    root->LinkEndChild(active);
    TiXmlElement* version = new TiXmlElement("Version");
    // Without this element the loader would take the options for the older layout and shift them.
    version->SetAttribute("ver", IntToStr(kBrushListVersion));
    root->LinkEndChild(version);
    return SaveDocument(path, doc);
}

bool LoadBrushList(const std::wstring& path, std::vector<CBrushInfo>& brushes, std::vector<CBrushListGroup>& groups,
                   int& activeIndex)
{
    // Reset even when loading fails; the two vectors, by contrast, are left alone until their own
    // section is found.
    activeIndex = 0;
    TiXmlDocument doc;
    if (!LoadDocument(path, doc))
        return false;
    const TiXmlElement* root = doc.FirstChildElement("Root");
    if (!root)
        return false;
    int version = 0;
    // A missing or unreadable version counts as 0, which makes ReadBrushElement convert the old
    // option layouts.
    if (const TiXmlElement* v = root->FirstChildElement("Version"))
        version = ParseInt(XmlGetAttr(v, "ver")).value_or(0);
    bool result = false;
    if (const TiXmlElement* list = root->FirstChildElement("Brushes")) {
        brushes.clear();
        for (const TiXmlElement* e = list->FirstChildElement("Brush"); e; e = e->NextSiblingElement("Brush")) {
            CBrushInfo brush;
            // One readable brush makes the load succeed. A damaged one is still added, with the
            // fields read before the bad number, so later brushes keep their positions in the
            // list.
            if (ReadBrushElement(*e, brush, true, version))
                result = true;
            brushes.push_back(brush);
        }
    }
    if (const TiXmlElement* list = root->FirstChildElement("Groups")) {
        groups.clear();
        for (const TiXmlElement* e = list->FirstChildElement("Group"); e; e = e->NextSiblingElement("Group")) {
            CBrushListGroup group;
            group.expand = XmlGetAttr(e, "expand") == "true";
            group.name = Utf8ToWide(XmlGetAttr(e, "name"));
            groups.push_back(group);
        }
    }
    // No Active element leaves 0, and an unreadable index gives -1. The number is not compared
    // with the count of brushes.
    if (const TiXmlElement* active = root->FirstChildElement("Active"))
        activeIndex = ParseInt(XmlGetAttr(active, "index")).value_or(-1);
    return result;
}

bool SaveBrushSizes(const std::wstring& path, const std::vector<double>& sizes)
{
    TiXmlDocument doc = NewDocument();
    TiXmlElement* root = new TiXmlElement("Root");
    doc.LinkEndChild(root);
    TiXmlElement* list = new TiXmlElement("Sizes");
    root->LinkEndChild(list);
    for (double size : sizes) {
        TiXmlElement* e = new TiXmlElement("Size");
        e->SetAttribute("value", RealToStr(size));
        list->LinkEndChild(e);
    }
    return SaveDocument(path, doc);
}

bool LoadBrushSizes(const std::wstring& path, std::vector<double>& sizes)
{
    TiXmlDocument doc;
    if (!LoadDocument(path, doc))
        return false;
    const TiXmlElement* root = doc.FirstChildElement("Root");
    const TiXmlElement* list = root ? root->FirstChildElement("Sizes") : nullptr;
    if (!list)
        return false;
    sizes.clear();
    for (const TiXmlElement* e = list->FirstChildElement("Size"); e; e = e->NextSiblingElement("Size")) {
        double value = 0;
        // std::from_chars accepts "nan", and std::clamp would pass it through because comparisons
        // with it are false. Other values need no such check: infinity clamps to 2000, and an
        // empty text reads as 0 and becomes 0.1.
        if (!ReadReal(XmlGetAttr(e, "value"), value) || std::isnan(value))
            continue;
        sizes.push_back(std::clamp(value, CBrushInfo::kMinSize, CBrushInfo::kMaxSize));
    }
    return !sizes.empty();
}

namespace {

void AddInt(CPackerEncode& pack, int32_t value, const char* name)
{
    // Lowest byte first, whatever the machine's byte order: 12345 is 0x3039 and is stored as 39 30
    // 00 00. ReadIntChunk puts it together again.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    pack.AddChunk(bytes, 4, name, kPackMethodStored);
}

// What a brush can use of each chunk of an export file. Its description is a few kilobytes of
// XML and its marks four bytes; a script must fit in the memory its Lua state may take; a tip
// picture is at most 2048 x 2048, which as an uncompressed picture is 16 MiB, and a document of
// tips (a layer a tip) stays far below the bound with its tiles compressed. A chunk that claims
// more holds no brush, and the whole file is refused before anything is inflated or written.
struct TBrushChunk {
    const char* name;
    // Largest unpacked size in bytes; a chunk of exactly this size still passes.
    uint64_t maxRaw;
};
constexpr TBrushChunk kBrushChunks[] = {
    {"_Version_", 64},
    {"_BrushFormat_", 64},
    {"_Property_", uint64_t(1) << 20},
    {"_BrushScript_", kScriptByteLimit},
    {"_ImageFile_", kMaxBrushImageFileBytes},
};

uint64_t ChunkBound(const char* name)
{
    // Each chunk the import reads needs a row in the table, since a name without one gets a bound
    // of 0.
    for (const TBrushChunk& chunk : kBrushChunks)
        if (std::strcmp(chunk.name, name) == 0)
            return chunk.maxRaw;
    return 0;
}

// True when some chunk the import reads claims more than a brush can use.
bool CarriesTooMuch(CPackerDecode& pack)
{
    for (const TBrushChunk& chunk : kBrushChunks) {
        TPackerHeader header{};
        if (pack.FindHeader(chunk.name, header) && header.rawSize > chunk.maxRaw)
            return true;
    }
    return false;
}

// The chunk's 32-bit little-endian integer; missing or short chunks give nothing.
std::optional<int32_t> ReadIntChunk(CPackerDecode& pack, const char* name)
{
    TPackerHeader header{};
    uint8_t* data = nullptr;
    if (!pack.ReadChunk(name, header, data, ChunkBound(name)))
        return std::nullopt;
    std::optional<int32_t> value;
    // Longer chunks are accepted and their first four bytes used. The bytes are widened to
    // uint32_t before shifting because a top byte of 128 or more shifted by 24 would not fit a
    // signed int.
    if (data && header.rawSize >= 4)
        value = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    std::free(data);
    return value;
}

// A chunk's bytes, as inflated, in the block ReadChunk made.
struct TChunkBytes {
    std::unique_ptr<uint8_t, decltype(&std::free)> data{nullptr, &std::free};
    size_t size = 0;
};

bool ReadBytesChunk(CPackerDecode& pack, const char* name, TChunkBytes& out)
{
    TPackerHeader header{};
    uint8_t* data = nullptr;
    if (!pack.ReadChunk(name, header, data, ChunkBound(name)))
        return false;
    out.data.reset(data);
    out.size = data ? header.rawSize : 0;
    return true;
}

// Writes the carried file into the folder under a free name and returns that
// name; empty when the name is unusable or the write failed.
std::wstring WriteCarriedFile(const std::wstring& folder, const std::wstring& name, const TChunkBytes& bytes)
{
    // The name comes from the file, so it is cut to its last part before joining. The folder must
    // already end in a separator.
    const std::wstring safe = SafeFileName(name);
    if (safe.empty())
        return std::wstring();
    const std::wstring path = MakeUniqueFileName(folder + safe);
    if (path.empty() || !WriteFileSafely(path, bytes.data.get(), bytes.size))
        return std::wstring();
    // The free name may differ from the requested one, so callers have to store this result in the
    // brush, or it would point to another file.
    return GetFileNamePart(path);
}

// A file that does not begin with a pack header is no export file at all.
bool StartsAsPack(const std::wstring& path)
{
    std::FILE* f = OpenCFile(path, L"rb");
    if (!f)
        return false;
    char magic[4] = {};
    const bool ok = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "PAC ", 4) == 0;
    std::fclose(f);
    return ok;
}

} // namespace

bool ExportBrush(const std::wstring& path, const CBrushInfo& brush, const std::wstring& imageFolder)
{
    CPackerEncode pack;
    if (!pack.Open(path))
        return false;
    AddInt(pack, 1, "_Version_");
    TiXmlDocument doc = NewDocument();
    TiXmlElement* e = new TiXmlElement("Brush");
    // The group is left out, and the import keeps whatever group the target brush has.
    WriteBrushElement(*e, brush, false);
    doc.LinkEndChild(e);
    const std::string text = PrintDocument(doc);
    pack.AddChunk(text.data(), text.size(), "_Property_", kPackMethodStored);
    if (brush.type == BrushScript || brush.IsImageKind()) {
        const bool script = brush.type == BrushScript;
        // A picture always comes from the image folder, whatever folder part its name carries; a
        // script from wherever the brush finds it when it draws.
        const std::wstring file =
            script ? ScriptFilePath(brush.scriptFile) : imageFolder + SafeFileName(brush.imageFile);
        CFileRead read;
        // A file that cannot be read does not stop the export: the pack then holds just the name,
        // which the import keeps without its folder part.
        if (read.Read(file))
            pack.AddChunk(read.m_buffer, size_t(read.m_size), script ? "_BrushScript_" : "_ImageFile_",
                          kPackMethodStored);
    }
    AddInt(pack, kBrushFormatMark, "_BrushFormat_");
    return pack.Close();
}

bool ImportBrush(const std::wstring& path, CBrushInfo& brush, const std::wstring& imageFolder, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (!StartsAsPack(path))
        return false;
    CPackerDecode pack;
    if (!pack.Open(path))
        return false;
    if (CarriesTooMuch(pack)) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    TPackerHeader header{};
    // A pack without this chunk is accepted, but one that has it must hold the right number; a
    // chunk shorter than four bytes is refused as well.
    if (pack.FindHeader("_BrushFormat_", header)) {
        const std::optional<int32_t> mark = ReadIntChunk(pack, "_BrushFormat_");
        if (!mark || *mark != kBrushFormatMark)
            return false;
    }
    // A pack without a version is taken as 0, so its old option layouts are converted.
    const int version = ReadIntChunk(pack, "_Version_").value_or(0);
    // A pack without a brush description (another program's pack, a damaged file) is no brush
    // file: the brush stays as it was and nothing is written.
    TChunkBytes property;
    if (!ReadBytesChunk(pack, "_Property_", property))
        return false;
    TiXmlDocument doc;
    ParseXmlText(doc, std::string(reinterpret_cast<const char*>(property.data.get()), property.size),
                 TIXML_ENCODING_UTF8);
    const TiXmlElement* e = doc.FirstChildElement("Brush");
    if (!e)
        return false;
    // The result is not used: after a malformed number the import goes on with the fields read so
    // far. The script is not queried yet, because its file is put in place further down.
    ReadBrushElementImpl(*e, brush, false, version, false);
    TChunkBytes bytes;
    if (brush.type == BrushScript) {
        // The script is written first so that the slots come from the copy the
        // brush will use, not from whatever file of that name was there.
        if (ReadBytesChunk(pack, "_BrushScript_", bytes))
            brush.scriptFile = WriteCarriedFile(ScriptGlobals().scriptFolder, brush.scriptFile, bytes);
        else
            brush.scriptFile = SafeFileName(brush.scriptFile);
        // Slot names and bounds from the script just written; the values read
        // from the file stay, clamped.
        ReadScriptParameters(brush, false);
    } else if (brush.IsImageKind()) {
        // The brush takes the name the picture really got, which is empty if writing failed; the
        // import still returns true then. Without a carried picture, the stored name loses its
        // folder part.
        if (ReadBytesChunk(pack, "_ImageFile_", bytes))
            brush.imageFile = WriteCarriedFile(imageFolder, brush.imageFile, bytes);
        else
            brush.imageFile = SafeFileName(brush.imageFile);
    }
    return true;
}

} // namespace reru
