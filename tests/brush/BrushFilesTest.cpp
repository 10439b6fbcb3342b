/*
 * Tests brush elements, brush lists, size lists, palette pages and brush packs by writing them,
 * reading them back and feeding the readers hand-made input. The element tests turn one brush into
 * XML text and back in memory, while the folder tests work on files in a temporary folder. Pack
 * tests either export a brush, walk the records and import the result, or assemble the pack
 * themselves to get names and sizes of their own choosing. Script brushes are looked up and
 * written through the process-wide script folder, so those tests create a folder and point the
 * global at it before exporting or importing. A file name already taken leads to suffixes such as
 * _2 and _3, so the files present and the order of imports inside a test decide the expected
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <tinyxml.h>

#include "ScriptFixture.h"
#include "brush/BrushFiles.h"
#include "brush/BrushInfo.h"
#include "brush/ScriptContext.h"
#include "brush/PaletteFiles.h"
#include "brush/ScriptGlobals.h"
#include "brush/ScriptParameters.h"
#include "foundation/ChunkPack.h"
#include "foundation/TextConvert.h"
#include "tests/foundation/ResourceUse.h"
#include "tests/foundation/ZeroStream.h"

namespace {

using namespace reru;
namespace fs = std::filesystem;

std::wstring W(const fs::path& p) { return Utf8ToWide(p.string()); }

// Binary mode keeps the bytes exact, which PackChunks needs to step through record lengths. A file
// that cannot be opened reads as an empty string rather than failing the test here.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. It neither creates missing folders nor reports a failed write, so
// tests create the directories first. The stream closes on return, so the text is complete on disk
// before a loader opens it.
void WriteAll(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Reads one Brush element given as XML text.
bool ReadElement(const std::string& xml, CBrushInfo& brush, bool withGroup, int version)
{
    // The document owns the element that e points to, so it has to stay alive until
    // ReadBrushElement returns. Text without a top-level Brush element gives false, the same
    // answer as a refused element.
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    const TiXmlElement* e = doc.FirstChildElement("Brush");
    return e && ReadBrushElement(*e, brush, withGroup, version);
}

std::string WriteElement(const CBrushInfo& brush, bool withGroup)
{
    TiXmlElement e("Brush");
    WriteBrushElement(e, brush, withGroup);
    TiXmlPrinter printer;
    e.Accept(&printer);
    return printer.Str();
}

// A brush export whose description names the script `stored` and whose pack carries the script.
void WriteScriptBrushPack(const fs::path& path, const std::wstring& stored, const std::string& script)
{
    // The pack is put together by hand so that the stored name can be anything, even a path, with
    // no such script on disk. The chunks follow the order ExportBrush uses: version, property,
    // script, format mark.
    CBrushInfo brush;
    brush.SetScript();
    brush.scriptFile = stored;
    const std::string property = WriteElement(brush, false);
    const auto addInt = [](CPackerEncode& pack, int32_t value, const char* name) {
        // The integer is laid out low byte first whatever the host order: 12345 is 0x3039 and
        // becomes 57, 48, 0, 0.
        const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        pack.AddChunk(bytes, 4, name, kPackMethodStored);
    };
    CPackerEncode pack;
    // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but goes
    // on running with whatever pack is there.
    ASSERT_TRUE(pack.Open(W(path)));
    addInt(pack, 1, "_Version_");
    pack.AddChunk(property.data(), property.size(), "_Property_", kPackMethodStored);
    pack.AddChunk(script.data(), script.size(), "_BrushScript_", kPackMethodStored);
    addInt(pack, 12345, "_BrushFormat_");
    ASSERT_TRUE(pack.Close());
}

// Restores the process-wide script folder after a test moves it.
struct ScriptFolderScope {
    // The member initializer runs before the constructor body, so this holds the old folder and
    // not the new one. The object must be a named local that outlives the calls needing the
    // folder; its destructor then restores the value even when an ASSERT returns early.
    std::wstring saved = ScriptGlobals().scriptFolder;
    explicit ScriptFolderScope(const std::wstring& folder) { ScriptGlobals().scriptFolder = folder; }
    ~ScriptFolderScope() { ScriptGlobals().scriptFolder = saved; }
};

TEST(BrushFiles, ElementAttributesAsWritten)
{
    CBrushInfo pen;
    pen.SetPen();
    pen.name = L"ペン";
    // The R attribute is taken from savedSize and written with six significant digits, so
    // 12.345678 becomes 12.3457 and the remaining digits are lost on a round trip.
    pen.savedSize = 12.345678;
    pen.minR = 0.5;
    pen.alpha = 1;
    pen.group = 3;
    const std::string text = WriteElement(pen, true);
    EXPECT_NE(text.find("type=\"pen\""), std::string::npos);
    EXPECT_NE(text.find("R=\"12.3457\""), std::string::npos);
    EXPECT_NE(text.find("minR=\"0.5\""), std::string::npos);
    EXPECT_NE(text.find("alpha=\"1\""), std::string::npos);
    EXPECT_NE(text.find("group=\"3\""), std::string::npos);
    EXPECT_NE(text.find("iriNuki=\"false\""), std::string::npos);
    // A correction that is not set and a soft edge that is off are left out altogether, unlike
    // iriNuki, which is written even when false. The correction appears as soon as it is given a
    // value, as the 4 below shows.
    EXPECT_EQ(text.find("correction"), std::string::npos);
    EXPECT_EQ(text.find("softEdge"), std::string::npos);
    EXPECT_NE(text.find("\xe3\x83\x9a\xe3\x83\xb3"), std::string::npos); // name in UTF-8
    EXPECT_EQ(WriteElement(pen, false).find("group"), std::string::npos);

    pen.correction = 4;
    EXPECT_NE(WriteElement(pen, true).find("correction=\"4\""), std::string::npos);

    // Kinds that exist only while drawing are stored as pens.
    CBrushInfo stamp;
    stamp.type = BrushCopyStamp;
    EXPECT_NE(WriteElement(stamp, false).find("type=\"pen\""), std::string::npos);

    CBrushInfo scatter;
    scatter.SetScatter();
    scatter.imageFile = L"tip.png";
    const std::string s = WriteElement(scatter, false);
    EXPECT_NE(s.find("file=\"tip.png\""), std::string::npos);
    // A scatter brush writes nine slots, option0 to option8, the same nine that the converted
    // scatter layout fills.
    EXPECT_NE(s.find("option8="), std::string::npos);
    EXPECT_EQ(s.find("option9="), std::string::npos);
}

TEST(BrushFiles, ElementRoundTripKeepsEveryStoredField)
{
    CBrushInfo brush;
    brush.SetEraser();
    brush.name = L"消し";
    brush.group = 2;
    // Only savedSize is set, yet both size and savedSize must come back as 33, because reading R
    // fills the two fields. The fractions used here, 0.25, 1.5 and 0.75, are exact in binary and
    // fit in six digits, so comparing doubles with EXPECT_EQ holds.
    brush.savedSize = 33;
    brush.minR = 0.25;
    brush.control = 1.5;
    brush.alpha = 0.75;
    brush.correction = 7;
    brush.pressWidth = false;
    brush.pressTrans = true;
    brush.softEdge = true;
    brush.iriNuki = true;
    TiXmlDocument doc;
    doc.Parse(WriteElement(brush, true).c_str());
    CBrushInfo back;
    ASSERT_TRUE(ReadBrushElement(*doc.FirstChildElement("Brush"), back, true, 1));
    EXPECT_EQ(back.type, BrushEraser);
    EXPECT_EQ(back.name, L"消し");
    EXPECT_EQ(back.group, 2);
    EXPECT_EQ(back.size, 33);
    EXPECT_EQ(back.savedSize, 33);
    EXPECT_EQ(back.minR, 0.25);
    EXPECT_EQ(back.control, 1.5);
    EXPECT_EQ(back.alpha, 0.75);
    EXPECT_EQ(back.correction, 7);
    EXPECT_FALSE(back.pressWidth);
    EXPECT_TRUE(back.pressTrans);
    EXPECT_TRUE(back.softEdge);
    EXPECT_TRUE(back.iriNuki);
}

TEST(BrushFiles, ReadingFallbacksAndRefusals)
{
    // Each row gives the XML, whether reading succeeds, and the fields afterwards. A negative
    // correction falls back to -1, while one that is no number makes the read fail. An unknown
    // type becomes a pen. A watercolour brush has a soft edge unless the attribute says false, and
    // the word yes does not switch one on for an eraser.
    struct Case {
        const char* xml;
        bool ok;
        int type;
        int correction;
        bool softEdge;
    } cases[] = {
        {"<Brush type=\"erase\" correction=\"-5\"/>", true, BrushEraser, -1, false},
        {"<Brush type=\"wc\"/>", true, BrushWatercolour, -1, true},
        {"<Brush type=\"wc\" softEdge=\"false\"/>", true, BrushWatercolour, -1, false},
        {"<Brush type=\"erase\" softEdge=\"yes\"/>", true, BrushEraser, -1, false},
        {"<Brush type=\"nonsense\"/>", true, BrushPen, -1, false},
        {"<Brush type=\"pen\" correction=\"3\"/>", true, BrushPen, 3, false},
        {"<Brush type=\"pen\" correction=\"x\"/>", false, BrushPen, -1, false},
    };
    for (const Case& c : cases) {
        CBrushInfo brush;
        // The brush starts as a pen, so the row that fails on its correction can still expect pen,
        // -1 and no soft edge.
        brush.SetPen();
        EXPECT_EQ(ReadElement(c.xml, brush, false, 1), c.ok) << c.xml;
        EXPECT_EQ(brush.type, c.type) << c.xml;
        EXPECT_EQ(brush.correction, c.correction) << c.xml;
        EXPECT_EQ(brush.softEdge, c.softEdge) << c.xml;
    }
    // A malformed number stops the reading there; what came before stays.
    CBrushInfo brush;
    // Attributes are taken in a fixed order: name and R come before minR, so they are kept, while
    // alpha comes after the malformed 0.1.2 and keeps its default of 1.0 instead of 0.3.
    EXPECT_FALSE(ReadElement("<Brush type=\"air\" name=\"n\" R=\"20\" minR=\"0.1.2\" alpha=\"0.3\"/>", brush, false, 1));
    EXPECT_EQ(brush.name, L"n");
    EXPECT_EQ(brush.size, 20);
    EXPECT_EQ(brush.alpha, 1.0);
    // The group is read only where asked for; empty means none.
    CBrushInfo grouped;
    EXPECT_TRUE(ReadElement("<Brush type=\"pen\" group=\"\"/>", grouped, true, 1));
    EXPECT_EQ(grouped.group, -1);
    EXPECT_TRUE(ReadElement("<Brush type=\"pen\" group=\"4\"/>", grouped, false, 1));
    EXPECT_EQ(grouped.group, -1);
}

TEST(BrushFiles, OldOptionLayoutsAreConverted)
{
    // Version 0 stored a single flag where the current layout has several slots. In the scatter
    // kinds old slot 3 becomes three slots, so a 1 turns into 0, 50, 100 and later values move up
    // by two. In the bitmap kinds old slot 2 becomes two slots, 1 giving 50, 100 and 0 giving 50,
    // 0, and later values move up by one.
    struct Case {
        const char* type;
        std::vector<int> old;
        std::vector<int> converted;
    } cases[] = {
        {"scatter", {20, 30, 20, 1, 1, 40, 0}, {20, 30, 20, 0, 50, 100, 1, 40, 0}},
        {"scatterwc", {80, 50, 20, 1, 40, 60}, {80, 50, 20, 0, 50, 100, 40, 60}},
        {"bitmap", {100, 1, 1, 1, 30, 0}, {100, 1, 50, 100, 1, 30, 0}},
        {"bitmapwc", {100, 0, 0, 20, 80}, {100, 0, 50, 0, 20, 80}},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<Brush type=\"") + c.type + "\"";
        for (size_t i = 0; i < c.old.size(); ++i)
            xml += " option" + std::to_string(i) + "=\"" + std::to_string(c.old[i]) + "\"";
        xml += "/>";
        CBrushInfo brush;
        ASSERT_TRUE(ReadElement(xml, brush, false, 0)) << c.type;
        for (size_t i = 0; i < c.converted.size(); ++i)
            EXPECT_EQ(brush.property.values[i], c.converted[i]) << c.type << " slot " << i;
        // The current layout is read as it stands.
        CBrushInfo current;
        ASSERT_TRUE(ReadElement(xml, current, false, 1));
        // Slot 3 differs between the old and converted values in every row, for example 1 against
        // 0 for scatter and 20 against 0 for bitmapwc, so this one slot is enough to reveal an
        // unwanted conversion.
        EXPECT_EQ(current.property.values[3], c.old[3]) << c.type;
    }
}

// GoogleTest builds a new fixture object for every TEST_F, so each test has its own TempFolder
// member. P only joins a name to that folder and creates nothing; a name with slashes in it needs
// its directories made first.
class BrushFileFolder : public ::testing::Test {
protected:
    scripttest::TempFolder folder;
    fs::path P(const char* name) const { return folder.Path() / name; }
};

TEST_F(BrushFileFolder, BrushListRoundTripAndVersionZero)
{
    std::vector<CBrushInfo> brushes(2);
    brushes[0].SetPen();
    brushes[0].name = L"A";
    brushes[0].group = 0;
    brushes[1].SetScatter();
    brushes[1].name = L"B";
    // Slot 5 is one of those the version 0 conversion fills in for scatter brushes, so finding 77
    // there after loading proves that the slots were left alone.
    brushes[1].property.values[5] = 77;
    std::vector<CBrushListGroup> groups = {{true, L"一"}, {false, L"two"}};
    ASSERT_TRUE(SaveBrushList(W(P("brush.xml")), brushes, groups, 1));
    const std::string text = ReadAll(P("brush.xml"));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u);
    EXPECT_NE(text.find("<Version ver=\"1\""), std::string::npos);
    EXPECT_NE(text.find("<Active index=\"1\""), std::string::npos);

    std::vector<CBrushInfo> read;
    std::vector<CBrushListGroup> readGroups;
    // A value that is neither the saved index 1 nor the fallback 0, so the load has to assign it
    // for the check to pass.
    int active = -5;
    ASSERT_TRUE(LoadBrushList(W(P("brush.xml")), read, readGroups, active));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].type, BrushScatter);
    EXPECT_EQ(read[1].property.values[5], 77); // no conversion at version 1
    EXPECT_EQ(read[0].group, 0);
    ASSERT_EQ(readGroups.size(), 2u);
    EXPECT_EQ(readGroups[0].name, L"一");
    EXPECT_TRUE(readGroups[0].expand);
    EXPECT_FALSE(readGroups[1].expand);
    EXPECT_EQ(active, 1);

    // This list has neither a Version nor an Active element. The missing version counts as 0, so
    // the options are converted, and the missing active index resets the value from 1 to 0.
    WriteAll(P("old.xml"), "<Root><Brushes><Brush type=\"scatter\" option0=\"20\" option1=\"30\" option2=\"20\" "
                           "option3=\"1\" option4=\"1\" option5=\"40\" option6=\"0\"/></Brushes></Root>");
    ASSERT_TRUE(LoadBrushList(W(P("old.xml")), read, readGroups, active));
    EXPECT_EQ(active, 0);
    const std::vector<int> expected = {20, 30, 20, 0, 50, 100, 1, 40, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(read[0].property.values[i], expected[i]) << i;
    EXPECT_EQ(readGroups.size(), 2u); // no Groups element: the groups stay
}

TEST_F(BrushFileFolder, BrushListFailures)
{
    std::vector<CBrushInfo> brushes(1);
    std::vector<CBrushListGroup> groups;
    int active = 9;
    EXPECT_FALSE(LoadBrushList(W(P("missing.xml")), brushes, groups, active));
    // The active index is reset even when the file cannot be opened, while the brush list passed
    // in keeps its single entry.
    EXPECT_EQ(active, 0);
    EXPECT_EQ(brushes.size(), 1u);
    WriteAll(P("noBrushes.xml"), "<Root><Active index=\"-1\"/></Root>");
    EXPECT_FALSE(LoadBrushList(W(P("noBrushes.xml")), brushes, groups, active));
    // The active index is read although the load fails for want of a Brushes element, so callers
    // can find it changed after a false result.
    EXPECT_EQ(active, -1);
    // Every brush damaged: all kept in the list, but the load fails.
    WriteAll(P("damaged.xml"), "<Root><Brushes><Brush R=\"q\"/><Brush R=\"1,5\"/></Brushes></Root>");
    EXPECT_FALSE(LoadBrushList(W(P("damaged.xml")), brushes, groups, active));
    EXPECT_EQ(brushes.size(), 2u);
    // A target that cannot be written reports failure.
    EXPECT_FALSE(SaveBrushList(W(P("no/such/folder/brush.xml")), brushes, groups, 0));
}

TEST_F(BrushFileFolder, BrushSizesClampAndSkip)
{
    ASSERT_TRUE(SaveBrushSizes(W(P("brush_size.xml")), {1, 2.5, 1000}));
    EXPECT_NE(ReadAll(P("brush_size.xml")).find("value=\"2.5\""), std::string::npos);
    std::vector<double> sizes;
    ASSERT_TRUE(LoadBrushSizes(W(P("brush_size.xml")), sizes));
    EXPECT_EQ(sizes, (std::vector<double>{1, 2.5, 1000}));

    // Sizes are held between 0.1 and 2000, so 0 becomes 0.1 and 5000 becomes 2000. The text abc is
    // dropped, but an empty value counts as zero and is raised to 0.1, which leaves three entries
    // from four elements.
    WriteAll(P("odd.xml"), "<Root><Sizes><Size value=\"0\"/><Size value=\"5000\"/><Size value=\"abc\"/>"
                           "<Size value=\"\"/></Sizes></Root>");
    ASSERT_TRUE(LoadBrushSizes(W(P("odd.xml")), sizes));
    EXPECT_EQ(sizes, (std::vector<double>{0.1, 2000, 0.1}));

    sizes = {7};
    WriteAll(P("none.xml"), "<Root><Sizes><Size value=\"abc\"/></Sizes></Root>");
    // With its only value unreadable the file yields no size at all, and that counts as a failed
    // load just like a missing file.
    EXPECT_FALSE(LoadBrushSizes(W(P("none.xml")), sizes));
    EXPECT_FALSE(LoadBrushSizes(W(P("missing.xml")), sizes));
}

// The chunk names of a pack in file order, with their methods.
std::vector<std::pair<std::string, uint32_t>> PackChunks(const fs::path& p)
{
    std::vector<std::pair<std::string, uint32_t>> out;
    const std::string bytes = ReadAll(p);
    size_t at = 0;
    // The loop stops when fewer bytes than a header remain or a header does not decode. The record
    // length covers header and payload together, so adding it lands on the next header without
    // looking at the payload.
    while (at + kPackHeaderSize <= bytes.size()) {
        TPackerHeader h{};
        if (!DecodePackerHeader(reinterpret_cast<const uint8_t*>(bytes.data() + at), h))
            break;
        out.emplace_back(PackerHeaderName(h), h.method);
        at += h.recordLength;
    }
    return out;
}

TEST_F(BrushFileFolder, ExportedScriptBrushLayoutAndDoubleImport)
{
    fs::create_directories(P("scripts"));
    ScriptFolderScope scope(W(P("scripts")) + L"/");
    WriteAll(P("scripts") / "wave.lua", "function param1() return 'amp', 0, 40, 10 end\nfunction main(x, y, p) end\n");
    CBrushInfo brush;
    brush.SetScript();
    brush.name = L"wave";
    brush.scriptFile = L"wave.lua";
    ReadScriptParameters(brush, true);
    // The value 33 differs from every number the script returns (0, 40 and 10), so seeing it after
    // the import shows that it came from the stored description and was not overwritten when the
    // script was read.
    brush.property.values[0] = 33;
    ASSERT_TRUE(ExportBrush(W(P("wave.tvb")), brush, W(P("images")) + L"/"));

    const auto chunks = PackChunks(P("wave.tvb"));
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].first, "_Version_");
    EXPECT_EQ(chunks[1].first, "_Property_");
    EXPECT_EQ(chunks[2].first, "_BrushScript_");
    EXPECT_EQ(chunks[3].first, "_BrushFormat_");
    for (const auto& c : chunks)
        EXPECT_EQ(c.second, kPackMethodStored) << c.first;
    TPackerHeader h{};
    uint8_t* data = nullptr;
    ASSERT_TRUE(ReadPackedChunk(W(P("wave.tvb")), 0, "_BrushFormat_", h, data));
    // Two low bytes are enough to check the mark: 57 + 48 * 256 = 12345. ReadPackedChunk hands
    // over a buffer that the caller releases with std::free.
    EXPECT_EQ(data[0] | data[1] << 8, 12345);
    std::free(data);
    ASSERT_TRUE(ReadPackedChunk(W(P("wave.tvb")), 0, "_Property_", h, data));
    const std::string property(reinterpret_cast<char*>(data), h.rawSize);
    std::free(data);
    // The description is stored without a closing zero byte, so its length has to come from
    // rawSize. It also carries no group.
    EXPECT_NE(property.back(), '\0');
    EXPECT_EQ(property.find("group"), std::string::npos);

    CBrushInfo first;
    ASSERT_TRUE(ImportBrush(W(P("wave.tvb")), first, L""));
    // The script that was exported still lies in the folder, so wave.lua is taken and the copy
    // becomes wave_2.lua. Identical contents are not reused: the second import writes wave_3.lua.
    EXPECT_EQ(first.scriptFile, L"wave_2.lua");
    EXPECT_EQ(first.property.values[0], 33);
    EXPECT_EQ(first.property.names[0], L"amp");
    CBrushInfo second;
    ASSERT_TRUE(ImportBrush(W(P("wave.tvb")), second, L""));
    EXPECT_EQ(second.scriptFile, L"wave_3.lua");
    EXPECT_EQ(ReadAll(P("scripts") / "wave_3.lua"), ReadAll(P("scripts") / "wave.lua"));
}

TEST_F(BrushFileFolder, ImportTakesSlotsFromTheCarriedScript)
{
    // The pack carries a script whose name is taken in the target folder by
    // a different script: the brush must get the carried one's slots.
    fs::create_directories(P("from"));
    fs::create_directories(P("to"));
    {
        // The inner block ends this scope before the next one begins, so the two folder changes
        // nest properly and the second scope saves the original folder rather than the one used
        // for exporting.
        ScriptFolderScope scope(W(P("from")) + L"/");
        WriteAll(P("from") / "s.lua", "function param1() return 'carried', 0, 10, 5 end\n");
        CBrushInfo brush;
        brush.SetScript();
        brush.scriptFile = L"s.lua";
        ReadScriptParameters(brush, true);
        ASSERT_TRUE(ExportBrush(W(P("s.tvb")), brush, L""));
    }
    ScriptFolderScope scope(W(P("to")) + L"/");
    WriteAll(P("to") / "s.lua", "function param1() return 'other', 0, 99, 1 end\n");
    CBrushInfo imported;
    ASSERT_TRUE(ImportBrush(W(P("s.tvb")), imported, L""));
    EXPECT_EQ(imported.scriptFile, L"s_2.lua");
    // The slots have to be read from the script under its new name s_2.lua. Reading them by the
    // stored name s.lua would give the local script's slot, named other with a maximum of 99.
    EXPECT_EQ(imported.property.names[0], L"carried");
    EXPECT_EQ(imported.property.maxs[0], 10);
}

TEST_F(BrushFileFolder, AScriptKeptByItsFullPathTravelsWithTheBrush)
{
    // A script picked from disk and not copied into the script folder: the brush names it by
    // its whole path, and the export carries it all the same.
    fs::create_directories(P("scripts"));
    fs::create_directories(P("elsewhere"));
    const std::string text = "function param1() return 'width', 1, 9, 4 end\nfunction main(x, y, p) end\n";
    WriteAll(P("elsewhere") / "mine.lua", text);
    ScriptFolderScope scope(W(P("scripts")) + L"/");
    CBrushInfo brush;
    brush.SetScript();
    brush.name = L"mine";
    brush.scriptFile = W(P("elsewhere") / "mine.lua");
    ReadScriptParameters(brush, true);
    ASSERT_TRUE(ExportBrush(W(P("mine.tvb")), brush, L""));
    std::vector<std::string> names;
    for (const auto& c : PackChunks(P("mine.tvb")))
        names.push_back(c.first);
    EXPECT_EQ(names, (std::vector<std::string>{"_Version_", "_Property_", "_BrushScript_", "_BrushFormat_"}));

    CBrushInfo imported;
    ASSERT_TRUE(ImportBrush(W(P("mine.tvb")), imported, L""));
    // Only the last part of the full path is used on import. Nothing called mine.lua lies in the
    // script folder, so the name gets no suffix.
    EXPECT_EQ(imported.scriptFile, L"mine.lua");
    EXPECT_EQ(ReadAll(P("scripts") / "mine.lua"), text);
    EXPECT_EQ(imported.property.names[0], L"width");
}

TEST_F(BrushFileFolder, ImageBrushAndMissingFile)
{
    fs::create_directories(P("tips"));
    WriteAll(P("tips") / "dot.png", "not really a picture");
    CBrushInfo brush;
    brush.SetBitmap();
    brush.imageFile = L"dot.png";
    ASSERT_TRUE(ExportBrush(W(P("dot.tvb")), brush, W(P("tips")) + L"/"));
    // The picture takes the place that the script has in a script brush, third after version and
    // property. Its text content also shows that neither export nor import insists on a decodable
    // image.
    EXPECT_EQ(PackChunks(P("dot.tvb"))[2].first, "_ImageFile_");
    CBrushInfo back;
    ASSERT_TRUE(ImportBrush(W(P("dot.tvb")), back, W(P("tips")) + L"/"));
    EXPECT_EQ(back.type, BrushBitmap);
    EXPECT_EQ(back.imageFile, L"dot_2.png");

    // Without its file the chunk is left out and the export still succeeds.
    brush.imageFile = L"gone.png";
    ASSERT_TRUE(ExportBrush(W(P("gone.tvb")), brush, W(P("tips")) + L"/"));
    const auto chunks = PackChunks(P("gone.tvb"));
    // Only version, property and format mark remain, so a reader must find chunks by name and not
    // by position.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[2].first, "_BrushFormat_");
}

TEST_F(BrushFileFolder, DamagedSamplesFailCleanlyAndWriteNothingOutside)
{
    fs::create_directories(P("s/scripts"));
    fs::create_directories(P("s/tips"));
    ScriptFolderScope scope(W(P("s/scripts")) + L"/");
    int files = 0;
    // Each sample goes through all four loaders whatever its kind. Most results are ignored at
    // first, since returning at all is the point; the checks that follow pick out samples by the
    // start of their names.
    for (const auto& entry : fs::directory_iterator(TV_BRUSH_FILES_CORPUS)) {
        const std::wstring path = W(entry.path());
        const std::string name = entry.path().filename().string();
        std::vector<CBrushInfo> brushes;
        std::vector<CBrushListGroup> groups;
        std::vector<double> sizes{3};
        std::vector<CMangaPalette> palette;
        int active = 0;
        CBrushInfo brush;
        LoadBrushList(path, brushes, groups, active);
        LoadBrushSizes(path, sizes);
        LoadPalettePage(path, palette);
        const bool imported = ImportBrush(path, brush, W(P("s/tips")) + L"/");
        // These three groups must be refused as packs. Other samples may import successfully, so
        // nothing is asked of them here.
        if (name.rfind("tvb_wrong_format", 0) == 0 || name.rfind("tvb_not_a_pack", 0) == 0 ||
            name.rfind("tvb_too_large", 0) == 0) {
            EXPECT_FALSE(imported) << name;
        }
        if (name.rfind("brush_", 0) == 0) {
            EXPECT_FALSE(LoadBrushList(path, brushes, groups, active)) << name;
        }
        if (name.rfind("size_", 0) == 0) {
            // Broken XML fails; the damaged values are skipped, but an empty
            // value still reads as the smallest size.
            const bool loaded = LoadBrushSizes(path, sizes);
            EXPECT_EQ(loaded, name == "size_bad.xml") << name;
            if (loaded) {
                EXPECT_EQ(sizes, std::vector<double>{0.1}) << name;
            }
        }
        ++files;
    }
    // Guards against a sample directory that is empty or nearly so, where the loop would pass
    // without testing much.
    EXPECT_GE(files, 10);
    // The escaping script name was cut to its file-name part inside the folder.
    EXPECT_TRUE(fs::exists(P("s/scripts") / "outside.lua"));
    EXPECT_FALSE(fs::exists(folder.Path() / "outside.lua"));
    EXPECT_FALSE(fs::exists(P("s") / "outside.lua"));
}

// One record of a pack as the bytes would lie in a file: a payload stored as given (method 0)
// or as a zlib stream (method 1) that claims `raw` bytes.
std::string PackRecord(const char* name, uint32_t method, const std::string& payload, uint64_t raw)
{
    // The claimed raw size is separate from the payload length, so a small compressed payload can
    // announce a huge result. The stored size and record length do follow the real payload, which
    // keeps the records after it reachable.
    TPackerHeader header{};
    CPackerEncode::MakeHeader(header, name, method);
    header.storedSize = uint32_t(payload.size());
    header.recordLength = uint32_t(payload.size() + kPackHeaderSize);
    header.rawSize = uint32_t(raw);
    uint8_t bytes[kPackHeaderSize];
    EncodePackerHeader(header, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), kPackHeaderSize) + payload;
}

std::string Int32Bytes(int32_t v)
{
    // The shift binds tighter than the mask, so each entry is one byte, lowest first. For instance
    // 258 gives 2, 1, 0, 0.
    return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// Export files whose chunks claim more than a brush can use, each under a megabyte: the import
// refuses them before inflating anything, within a fraction of a second and of the memory, and
// writes nothing; at the bound a picture is still taken.
TEST_F(BrushFileFolder, ChunksLargerThanABrushCanUseRefuseTheFileBeforeInflating)
{
    fs::create_directories(P("scripts"));
    fs::create_directories(P("tips"));
    ScriptFolderScope scope(W(P("scripts")) + L"/");
    const std::string version = PackRecord("_Version_", kPackMethodStored, Int32Bytes(1), 4);
    const std::string mark = PackRecord("_BrushFormat_", kPackMethodStored, Int32Bytes(kBrushFormatMark), 4);
    CBrushInfo image;
    image.SetBitmap();
    image.imageFile = L"tip.png";
    CBrushInfo script;
    script.SetScript();
    script.scriptFile = L"s.lua";
    const auto property = [](const CBrushInfo& brush) {
        const std::string xml = WriteElement(brush, false);
        return PackRecord("_Property_", kPackMethodStored, xml, xml.size());
    };
    // The claimed size is the true inflated size of the zeros, so the refusals cannot be put down
    // to a header that disagrees with its stream.
    const auto zeros = [](const char* name, uint64_t n) { return PackRecord(name, kPackMethodZlib, tvtest::ZlibZeros(n), n); };
    struct Case {
        const char* what;
        std::string file;
        bool ok;
    };
    // The accepted case must stay last: it writes tip.png, and every refused case checks that the
    // image folder is still empty. The oversized chunk appears as picture, script, description and
    // version mark in turn, so the bound has to hold for each kind. One byte past the picture
    // limit fails, while exactly the limit passes.
    const Case cases[] = {
        {"a picture of 950 MB", version + property(image) + zeros("_ImageFile_", 950'000'000) + mark, false},
        {"a picture just past the bound", version + property(image) + zeros("_ImageFile_", kMaxBrushImageFileBytes + 1) + mark,
         false},
        {"a script past a script's memory", version + property(script) + zeros("_BrushScript_", kScriptByteLimit + 1) + mark,
         false},
        {"a description of 900 MB", version + zeros("_Property_", uint64_t(900) << 20) + mark, false},
        {"a version mark of 900 MB", zeros("_Version_", uint64_t(900) << 20) + property(image) + mark, false},
        {"a picture at the bound", version + property(image) + zeros("_ImageFile_", kMaxBrushImageFileBytes) + mark, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zlib shrinks runs of zeros by roughly a thousand to one, so even 950 MB fits in a file
        // under 1 MiB.
        ASSERT_LT(c.file.size(), size_t(1) << 20);
        WriteAll(P("big.tvb"), c.file);
        CBrushInfo brush;
        brush.name = L"kept";
        // The flag starts as the opposite of the expected answer, so the import has to write it on
        // success as well as on refusal.
        bool tooLarge = c.ok;
        // Measuring begins after the sample has been built and written, so the limits below apply
        // to the import and not to the test's own preparation.
        const tvtest::ResourceMeter meter;
        EXPECT_EQ(ImportBrush(W(P("big.tvb")), brush, W(P("tips")) + L"/", &tooLarge), c.ok);
        if (!c.ok) {
            EXPECT_LT(meter.Seconds(), 2.0);
            EXPECT_LT(meter.PeakGrowth(), 256 * tvtest::kMiB);
            EXPECT_TRUE(tooLarge);
            // A refused import must leave the caller's brush as it was, even where a valid
            // description comes before the oversized chunk.
            EXPECT_EQ(brush.name, L"kept");
            EXPECT_TRUE(fs::is_empty(P("tips")));
            EXPECT_TRUE(fs::is_empty(P("scripts")));
        } else {
            EXPECT_FALSE(tooLarge);
            EXPECT_EQ(fs::file_size(P("tips") / "tip.png"), kMaxBrushImageFileBytes);
        }
    }
    // The samples are what they claim: the stream inflates to exactly its zeros.
    const std::string stream = tvtest::ZlibZeros((uint64_t(3) << 20) + 5);
    // The buffer is one byte longer than the expected 3145733 and filled with ones, so an extra
    // output byte would show up in the length and leftover ones would show up in the count of
    // zeros.
    std::vector<uint8_t> inflated((size_t(3) << 20) + 6, 1);
    uLongf length = uLongf(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &length, reinterpret_cast<const Bytef*>(stream.data()), uLong(stream.size())), Z_OK);
    EXPECT_EQ(length, (uLongf(3) << 20) + 5);
    EXPECT_EQ(std::count(inflated.begin(), inflated.begin() + long(length), 0), long(length));
}

TEST_F(BrushFileFolder, ImportKeepsOnlyTheFileNamePartOfCarriedNames)
{
    // Both kinds of slash separate folders, on any platform. A name that ends in a slash, or
    // consists of two dots, leaves no file part: the import still succeeds, but the brush ends up
    // with an empty script name. The written names all differ, so no suffix comes into play.
    struct Case {
        const wchar_t* stored;
        const wchar_t* written; // empty: nothing written
    } cases[] = {
        {L"../evil.lua", L"evil.lua"},
        {L"/abs/evil2.lua", L"evil2.lua"},
        {L"..\\..\\evil3.lua", L"evil3.lua"},
        {L"..", L""},
        {L"a/b/", L""},
    };
    fs::create_directories(P("dst"));
    for (const Case& c : cases) {
        // A pack from elsewhere that names its script so and carries it.
        WriteScriptBrushPack(P("n.tvb"), c.stored, "function main() end\n");
        ScriptFolderScope scope(W(P("dst")) + L"/");
        CBrushInfo imported;
        ASSERT_TRUE(ImportBrush(W(P("n.tvb")), imported, L""));
        EXPECT_EQ(imported.scriptFile, c.written);
        if (*c.written) {
            EXPECT_TRUE(fs::exists(P("dst") / WideToUtf8(c.written)));
        }
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "evil.lua"));
    EXPECT_FALSE(fs::exists(fs::path("/abs/evil2.lua")));
}

TEST_F(BrushFileFolder, PalettePages)
{
    std::vector<CMangaPalette> page = {{0xFF102030, L"空"}, {0x80FFFFFF, L""}};
    ASSERT_TRUE(SavePalettePage(W(P("A.xml")), page));
    const std::string text = ReadAll(P("A.xml"));
    // The channels are written as decimal numbers: 0x10, 0x20 and 0x30 become 16, 32 and 48. Alpha
    // is not among them, so the second colour goes in with 0x80 and is read back as opaque.
    EXPECT_NE(text.find("<Color r=\"16\" g=\"32\" b=\"48\" name="), std::string::npos);
    std::vector<CMangaPalette> read;
    ASSERT_TRUE(LoadPalettePage(W(P("A.xml")), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].colour, 0xFF102030u);
    EXPECT_EQ(read[0].name, L"空");
    EXPECT_EQ(read[1].colour, 0xFFFFFFFFu); // alpha is not kept

    // A colour with an unreadable channel is dropped whole, while missing channels count as 0.
    // That is why gone disappears and the entry named zero loads as opaque black.
    WriteAll(P("odd.xml"), "<Palette><Color r=\"300\" g=\"1\" b=\"2\"/><Color r=\"1\" g=\"x\" b=\"2\" name=\"gone\"/>"
                           "<Color name=\"zero\"/></Palette>");
    ASSERT_TRUE(LoadPalettePage(W(P("odd.xml")), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].colour, 0xFF2C0102u); // 300 keeps its low eight bits: 44
    EXPECT_EQ(read[0].name, L"");
    EXPECT_EQ(read[1].colour, 0xFF000000u);
    EXPECT_EQ(read[1].name, L"zero");

    WriteAll(P("other.xml"), "<Root><Color r=\"1\"/></Root>");
    // Well-formed XML with another root counts as loaded but leaves the palette untouched, so true
    // does not mean that colours were replaced. The missing and the broken file return false and
    // keep the two entries as well.
    EXPECT_TRUE(LoadPalettePage(W(P("other.xml")), read));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_FALSE(LoadPalettePage(W(P("missing.xml")), read));
    WriteAll(P("broken.xml"), "<Palette><Color r=\"1\"");
    EXPECT_FALSE(LoadPalettePage(W(P("broken.xml")), read));
    EXPECT_EQ(read.size(), 2u);
}

} // namespace

namespace {

TEST_F(BrushFileFolder, ExportCarriesOnlyPicturesOfTheImageFolder)
{
    fs::create_directories(P("tips"));
    // The file really exists where the relative name would lead, so the absent chunk below is due
    // to the name and not to a missing picture. Scripts differ here: one kept by its full path is
    // carried even from outside the script folder.
    WriteAll(P("secret.png"), "outside");
    // A picture name that climbs out of the image folder carries nothing from outside it.
    CBrushInfo image;
    image.SetBitmap();
    image.imageFile = L"../secret.png";
    ASSERT_TRUE(ExportBrush(W(P("img.tvb")), image, W(P("tips")) + L"/"));
    TPackerHeader h{};
    uint8_t* data = nullptr;
    EXPECT_FALSE(ReadPackedChunk(W(P("img.tvb")), 0, "_ImageFile_", h, data));
    // The pointer began as null, and freeing null does nothing, so this line is right whether or
    // not a chunk was found.
    std::free(data);
}

} // namespace
