/*
 * Checks the built-in brush scripts against a hand-written table, then checks how they are written
 * out as script files and brush rows. The first test runs each table row under three languages:
 * the script text is fetched by resource name, run once through the host, then read for its
 * parameters, and the results are compared with the row. The second test writes the default
 * brushes into a temporary folder and inspects both the files and the returned list. Both change
 * the shared ScriptGlobals() and must put the old values back, or later tests would see them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "BrushCanvas.h"
#include "ScriptFixture.h"
#include "brush/BuiltinScripts.h"
#include "brush/MangaBrush.h"
#include "brush/ScriptGlobals.h"
#include "brush/ScriptParameters.h"
#include "foundation/TextConvert.h"

namespace {

using namespace reru;
namespace fs = std::filesystem;

// One script parameter: its caption in Japanese and in English, then the range and default that
// hold for both languages.
struct Param {
    const wchar_t* ja;
    const wchar_t* en;
    int min, max, def;
};

// What one script must report. The order of params counts, because the test compares them with the
// script's own by index.
struct Expected {
    const char* resource;
    std::vector<Param> params;
    double size;  // 0: no default_size (10 and 0 are used)
    double ratio;
    bool useBase;
    int mode;
};

const wchar_t* kPressure[2] = {L"筆圧透明度", L"Opacity/Pressure"};

// Built once, on the first call, and shared by the three language passes.
const std::vector<Expected>& Table()
{
    static const std::vector<Expected> table = {
        {"TVR_BS_BICHU", {{L"ランダム", L"Random", 0, 100, 5}}, 50, 1.0, false, 1},
        {"TVR_BS_FLUFFY", {{kPressure[0], kPressure[1], 0, 1, 0}}, 20, 0.2, false, 1},
        {"TVR_BS_KAKEAMI", {}, 50, 0.8, false, 1},
        {"TVR_BS_MARKER", {{L"角度", L"Angle", 0, 100, 0}, {kPressure[0], kPressure[1], 0, 1, 0}}, 0, 0, false, 1},
        {"TVR_BS_OSAGE", {{L"色ランダム", L"Color Random", 0, 100, 40}}, 20, 0.5, false, 0},
        {"TVR_BS_POLKADOT", {{L"間隔", L"Interval", 10, 100, 36}, {L"ライン数", L"Num", 2, 100, 8}}, 0, 0, false, 0},
        {"TVR_BS_SEAWEED",
         {{L"密度", L"Density", 1, 100, 30}, {L"色ランダム", L"Color Random", 0, 100, 40}, {L"カーブ", L"Curve", 5, 100, 20}},
         50, 0.5, false, 0},
        {"TVR_BS_SYMMROT", {{L"数", L"Number of Lines", 2, 32, 5}, {kPressure[0], kPressure[1], 0, 1, 0}}, 0, 0, true, 1},
        {"TVR_BS_SYMMROT2", {{L"数", L"Number of Lines", 2, 32, 5}, {kPressure[0], kPressure[1], 0, 1, 0}}, 0, 0, true, 1},
        {"TVR_BS_SYMMX", {{kPressure[0], kPressure[1], 0, 1, 0}}, 0, 0, true, 1},
        {"TVR_BS_THORN",
         {{L"密度", L"Density", 5, 100, 20}, {L"色ランダム", L"Color Random", 0, 100, 40}, {kPressure[0], kPressure[1], 0, 1, 1}},
         50, 0.5, false, 0},
    };
    return table;
}

// Switches the script language for one scope. The destructor restores it even when a failed ASSERT
// returns from the test early.
struct LanguageScope {
    // Initialised before the constructor body runs, so it holds the old language and not the new
    // code.
    std::string saved = ScriptGlobals().language;
    explicit LanguageScope(const std::string& code) { ScriptGlobals().language = code; }
    ~LanguageScope() { ScriptGlobals().language = saved; }
};

TEST(BuiltinScripts, EveryScriptRunsAndAnswersItsQueries)
{
    // Equals the number of table rows, so a script added without a row fails here.
    ASSERT_EQ(BuiltinScripts().size(), 11u);
    for (const std::string language : {"ja", "en", "zh"}) {
        LanguageScope scope(language);
        for (const Expected& e : Table()) {
            const std::string_view text = BuiltinScriptText(e.resource);
            ASSERT_FALSE(text.empty()) << e.resource;
            scripttest::ScriptBrush s{std::string(text)};
            CMangaBrush host;
            EXPECT_TRUE(host.TestScript(s.stroke)) << e.resource << ": " << host.errorMessage;
            EXPECT_EQ(host.scriptDrawMode, e.mode) << e.resource;

            // An empty string means no error. This call comes before the checks below because they
            // read what it leaves in s.info.
            EXPECT_EQ(ReadScriptParameters(s.info, true), "") << e.resource;
            const CBrushProperty& p = s.info.property;
            // Must stop the test on a mismatch, since the loop indexes the script's parameters by
            // the table's count.
            ASSERT_EQ(p.count, int(e.params.size())) << e.resource;
            for (size_t i = 0; i < e.params.size(); ++i) {
                // Japanese captions only for "ja"; every other language reads English.
                EXPECT_EQ(p.names[i], language == "ja" ? e.params[i].ja : e.params[i].en) << e.resource << i;
                EXPECT_EQ(p.mins[i], e.params[i].min) << e.resource << i;
                EXPECT_EQ(p.maxs[i], e.params[i].max) << e.resource << i;
                EXPECT_EQ(p.values[i], e.params[i].def) << e.resource << i;
            }
            // A row with size 0, such as TVR_BS_MARKER, expects size 10 here and ratio 0 on the
            // next line.
            EXPECT_EQ(s.info.size, e.size ? e.size : 10.0) << e.resource;
            EXPECT_EQ(s.info.minR, e.size ? e.ratio : 0.0) << e.resource;
            EXPECT_EQ(s.info.useBase, e.useBase) << e.resource;
        }
    }
}

// Of the eleven scripts ten are written; the one for seaweed.bs is left out.
TEST(BuiltinScripts, DefaultBrushesWriteTenScriptsOverwriting)
{
    scripttest::TempFolder folder;
    const std::wstring saved = ScriptGlobals().scriptFolder;
    ScriptGlobals().scriptFolder = Utf8ToWide(folder.Path().string()) + L"/";
    // Five bytes of old content that the first write has to replace; the file size check below
    // would notice if they stayed.
    folder.Write("bichu.bs", "stale");
    std::vector<CBrushInfo> brushes;
    const auto name = [](int row) { return L"row" + std::to_wstring(row); };
    EXPECT_EQ(WriteBuiltinScriptBrushes(name, brushes), 10);
    // The second call overwrites the same ten files but appends to the list, hence 10 files and 20
    // brushes below.
    EXPECT_EQ(WriteBuiltinScriptBrushes(name, brushes), 10);
    // Restored by hand, so it has to come before the first ASSERT, which could leave the test
    // early.
    ScriptGlobals().scriptFolder = saved;

    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 10);
    EXPECT_FALSE(fs::exists(folder.Path() / "seaweed.bs"));
    EXPECT_EQ(fs::file_size(folder.Path() / "bichu.bs"), BuiltinScriptText("TVR_BS_BICHU").size());

    ASSERT_EQ(brushes.size(), 20u);
    const CBrushInfo& bichu = brushes[0];
    EXPECT_EQ(bichu.type, BrushScript);
    EXPECT_EQ(bichu.scriptFile, L"bichu.bs");
    EXPECT_EQ(bichu.name, L"row30");
    EXPECT_EQ(bichu.size, 50.0);
    EXPECT_EQ(bichu.minR, 1.0);
    EXPECT_TRUE(bichu.pressWidth);
    EXPECT_FALSE(bichu.pressTrans);
    EXPECT_EQ(bichu.alpha, 1.0);
    const CBrushInfo& marker = brushes[3];
    EXPECT_EQ(marker.scriptFile, L"marker.bs");
    EXPECT_EQ(marker.size, 10.0); // no default_size
    // The row numbers don't simply follow the index: row30 at index 0 would give row39 at index 9.
    EXPECT_EQ(brushes[9].name, L"row40");
    EXPECT_EQ(brushes[9].scriptFile, L"thorn.bs");
}

} // namespace
