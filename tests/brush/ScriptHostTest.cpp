/*
 * Checks how the renderer opens, queries, tests and runs brush scripts, and how it bounds what
 * they may cost. The queries and TestScript open a script for one question and close it again,
 * while a stroke opens it at its first dab, keeps it for the dabs that follow and ends in
 * FinishScript, which may call the script's last. Later tests install a recording handler and
 * check which brushes are reported for meeting a bound on steps, memory, string length or
 * patterns. Script folder and limit handler are shared state, so the tests that change them put
 * them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BrushCanvas.h"
#include "ScriptFixture.h"
#include "tests/foundation/ResourceUse.h"
#include "tests/foundation/ScopedLanguage.h"
#include "brush/BrushPreview.h"
#include "brush/ScriptGlobals.h"
#include "brush/ScriptParameters.h"
#include "image/Image32.h"

namespace {

using reru::CMangaBrush;
using reru::TBrushDab;
using scripttest::GlobalNumber;
using scripttest::GlobalString;
using scripttest::ScriptBrush;

TEST(ScriptHost, ParameterQueriesSwapAndBoundTheLimitsButNotTheDefault)
{
    struct Case {
        const char* returns;
        int min, max, def;
    };
    // The limits are put in order and held to 0 to 100: 300 and -5 become 0 and 100. The default
    // is passed on as it is, even at 120, outside the limits. Fractions are cut towards zero, 10.9
    // to 10 and -7.9 to -7, unlike the integer arguments of bs_pixel_set, which are rounded.
    const Case cases[] = {
        {"'size', 80, 20, 50", 20, 80, 50},
        {"'size', -5, 300, 50", 0, 100, 50},
        {"'size', 300, -5, 120", 0, 100, 120},
        {"'size', 10.9, 20.9, -7.9", 10, 20, -7},
    };
    for (const Case& c : cases) {
        ScriptBrush s(std::string("function param3() return ") + c.returns + " end");
        CMangaBrush host;
        std::wstring name;
        int32_t min = -1, max = -1, def = -1;
        ASSERT_TRUE(host.GetScriptParam(s.stroke, 2, name, min, max, def)) << c.returns;
        EXPECT_EQ(name, L"size");
        EXPECT_EQ(min, c.min) << c.returns;
        EXPECT_EQ(max, c.max) << c.returns;
        EXPECT_EQ(def, c.def) << c.returns;
        EXPECT_EQ(host.luaState, nullptr); // each query closes what it opened
    }
}

TEST(ScriptHost, ParameterNamesAreUtf8)
{
    // The six bytes are two characters of three bytes each: E5 A4 AA decodes to U+592A and E3 81
    // 95 to U+3055. Taking the name byte by byte would give six characters instead of two.
    ScriptBrush s("function param1() return '\xE5\xA4\xAA\xE3\x81\x95', 0, 100, 5 end");
    CMangaBrush host;
    std::wstring name;
    int32_t min = 0, max = 0, def = 0;
    ASSERT_TRUE(host.GetScriptParam(s.stroke, 0, name, min, max, def));
    EXPECT_EQ(name, L"\u592A\u3055");
}

TEST(ScriptHost, FailedQueriesLeaveTheirOutputsAndTheErrorTextAlone)
{
    const char* scripts[] = {
        "x = 1",                                           // no such function
        "function param1() error('broken') end",           // raises
        "param1 = 5",                                      // not a function
        "function param1() return nil end use_base = 3 default_size = {}",
    };
    for (const char* script : scripts) {
        ScriptBrush s(script);
        CMangaBrush host;
        std::wstring name = L"kept";
        int32_t min = 7, max = 8, def = 9;
        const bool ok = host.GetScriptParam(s.stroke, 0, name, min, max, def);
        // The last script is the one whose param1 can be called and returns. Its nil answer reads
        // as an empty name and zeros, and the query counts as a success. Its use_base and
        // default_size are a number and a table, not functions, so the two queries below must fail
        // for it as for the others.
        if (std::string(script).starts_with("function param1() return nil")) {
            // A function that answers too little still answers: missing values read as 0.
            EXPECT_TRUE(ok);
            EXPECT_EQ(name, L"");
            EXPECT_EQ(min, 0);
            EXPECT_EQ(max, 0);
        } else {
            EXPECT_FALSE(ok) << script;
            EXPECT_EQ(name, L"kept") << script;
            EXPECT_EQ(min, 7) << script;
        }
        EXPECT_EQ(host.errorMessage, "") << script;
        uint8_t flag = 5;
        EXPECT_FALSE(host.GetScriptUseBase(s.stroke, flag)) << script;
        EXPECT_EQ(flag, 5) << script;
        double size = 3.0, ratio = 0.25;
        EXPECT_FALSE(host.GetScriptDefaultSize(s.stroke, size, ratio)) << script;
        EXPECT_EQ(size, 3.0) << script;
        EXPECT_EQ(ratio, 0.25) << script;
    }
    // This script answers param1 properly, so both refusals come from the index: 10 lies one past
    // param10 and -1 lies before param1.
    ScriptBrush s("function param1() return 'a', 1, 2, 3 end");
    CMangaBrush host;
    std::wstring name;
    int32_t v = 0;
    EXPECT_FALSE(host.GetScriptParam(s.stroke, 10, name, v, v, v));
    EXPECT_FALSE(host.GetScriptParam(s.stroke, -1, name, v, v, v));
}

TEST(ScriptHost, DefaultSizeAndUseBaseAnswers)
{
    struct Case {
        const char* returns;
        double size, ratio;
    };
    // The size is held to 0.1 to 2000 and the ratio to 0 to 1, so 5000, 2 reads as 2000 and 1. 0/0
    // is not a number, and comparisons of order with it are false, so a bound written without care
    // could let it through; it has to end at the lower end of each range.
    const Case cases[] = {
        {"5000, 2", 2000.0, 1.0},
        {"0, -1", 0.1, 0.0},
        {"12.5, 0.25", 12.5, 0.25},
        {"0/0, 0/0", 0.1, 0.0},
    };
    for (const Case& c : cases) {
        ScriptBrush s(std::string("function default_size() return ") + c.returns + " end");
        CMangaBrush host;
        double size = -1, ratio = -1;
        ASSERT_TRUE(host.GetScriptDefaultSize(s.stroke, size, ratio)) << c.returns;
        EXPECT_EQ(size, c.size) << c.returns;
        EXPECT_EQ(ratio, c.ratio) << c.returns;
    }
    struct UseCase {
        const char* script;
        bool ok;
        uint8_t flag;
    };
    // A function without a result answers nil, which is false in Lua, so the query succeeds with
    // 0. Where there is no function at all the query fails and the flag keeps its 9.
    const UseCase uses[] = {
        {"function use_base() return true end", true, 1},
        {"function use_base() return false end", true, 0},
        {"function use_base() return 0 end", true, 1}, // Lua truth: 0 is true
        {"function use_base() end", true, 0},
        {"x = 1", false, 9},
    };
    for (const UseCase& u : uses) {
        ScriptBrush s(u.script);
        CMangaBrush host;
        uint8_t flag = 9;
        EXPECT_EQ(host.GetScriptUseBase(s.stroke, flag), u.ok) << u.script;
        EXPECT_EQ(flag, u.flag) << u.script;
    }
}

TEST(ScriptHost, TestScriptRunsMainOnceAndReportsWhatWentWrong)
{
    struct Case {
        const char* script;
        bool ok;
        const char* message; // part of the error text
    };
    // The failures come from three stages: the text does not compile, the chunk fails at the top
    // level, or main fails when it is called. A chunk without main is found out by the call
    // itself, hence the nil value in the text. An error raised with a table instead of a string
    // must still give a text to show.
    const Case cases[] = {
        {"function main(x, y, p) end", true, ""},
        {"function main(x, y, p) return x + y + p end", true, ""},
        {"function main(x, y, p if", false, "expected"},
        {"error('chunk failed')", false, "chunk failed"},
        {"x = 1", false, "attempt to call a nil value"},
        {"function main() error('main failed') end", false, "main failed"},
        {"function main() error({}) end", false, "table"},
        {"function main() local t = nil; return t.x end", false, "attempt to index"},
    };
    for (const Case& c : cases) {
        ScriptBrush s(c.script);
        CMangaBrush host;
        EXPECT_EQ(host.TestScript(s.stroke), c.ok) << c.script;
        EXPECT_NE(host.errorMessage.find(c.message), std::string::npos) << c.script << " -> " << host.errorMessage;
        if (c.ok) {
            EXPECT_EQ(host.errorMessage, "");
        }
        // Passed or failed, the test closes its state again, so a caller that wants to read the
        // script's globals has to open the script anew.
        EXPECT_EQ(host.luaState, nullptr);
        EXPECT_EQ(host.scriptReady, 0);
    }
}

TEST(ScriptHost, MissingAndEmptyFilesAreEmptyScriptsAndNoFileIsNoScript)
{
    ScriptBrush s("");
    CMangaBrush host;
    // The same host opens three times in a row without closing in between, so OpenScript has to
    // replace what was open. A file that cannot be found counts as an empty script: it is ready
    // and gives no error text. An empty file name means there is no script, and scriptReady falls
    // back to 0.
    host.OpenScript(s.stroke);
    EXPECT_EQ(host.scriptReady, 1);
    s.info.scriptFile = (s.folder.Path() / "absent.lua").wstring();
    host.OpenScript(s.stroke);
    EXPECT_EQ(host.scriptReady, 1);
    EXPECT_EQ(host.errorMessage, "");
    s.info.scriptFile.clear();
    host.OpenScript(s.stroke);
    EXPECT_EQ(host.scriptReady, 0);
    host.CloseScript();
}

TEST(ScriptHost, BareNamesAreLookedUpInTheScriptFolderOthersUsedAsTheyStand)
{
    ScriptBrush s("marker = 1");
    s.folder.Write("other.lua", "marker = 2");
    reru::TScriptGlobals& globals = reru::ScriptGlobals();
    const std::wstring saved = globals.scriptFolder;
    // The folder is given with its closing slash. A name without a separator is looked up there,
    // which finds other.lua and its marker 2. A name holding a slash of either kind is used as it
    // stands, so sub/other.lua is not searched for in the folder, and the empty script that runs
    // instead still counts as ready.
    globals.scriptFolder = s.folder.Path().wstring() + L"/";
    struct Case {
        std::wstring name;
        double marker; // -999999: the file was not found, an empty script ran
    };
    const Case cases[] = {
        {L"other.lua", 2},
        {(s.folder.Path() / "script.lua").wstring(), 1},
        {L"sub/other.lua", -999999},
        {L"sub\\other.lua", -999999},
    };
    for (const Case& c : cases) {
        s.info.scriptFile = c.name;
        CMangaBrush host;
        host.OpenScript(s.stroke);
        EXPECT_EQ(host.scriptReady, 1);
        EXPECT_EQ(GlobalNumber(host, "marker"), c.marker);
    }
    globals.scriptFolder = saved;
}

TEST(ScriptHost, ScriptsSeeOnlyTheirLibrariesAndTheScriptFunctions)
{
    ScriptBrush s(R"(
        function kind(v) return type(v) end
        io_t, os_t, package_t, require_t = kind(io), kind(os), kind(package), kind(require)
        math_t, string_t, table_t, debug_t = kind(math), kind(string), kind(table), kind(debug)
        names = { 'bs_param1', 'bs_param2', 'bs_param3', 'bs_param4', 'bs_param5', 'bs_param6',
          'bs_param7', 'bs_param8', 'bs_param9', 'bs_param10', 'bs_setmode', 'bs_preview', 'bs_lang',
          'bs_canvas_width', 'bs_canvas_height', 'bs_canvas_dpi', 'bs_canvas_angle', 'bs_width',
          'bs_width_max', 'bs_width_min', 'bs_opaque', 'bs_opacity', 'bs_distance', 'bs_grand',
          'bs_atan', 'bs_rotate', 'bs_ms', 'bs_count', 'bs_base', 'bs_fore', 'bs_bg', 'bs_forebg',
          'bs_pixel_get', 'bs_pixel_get_alpha', 'bs_pixel_set', 'bs_rect', 'bs_ellipse', 'bs_air',
          'bs_dir', 'bs_normal', 'bs_polygon', 'bs_polygon_move', 'bs_polygon_move_center',
          'bs_polygon_rotate', 'bs_polygon_mul', 'bs_polygon_region', 'bs_polygon_clear',
          'bs_bezier_begin', 'bs_bezier_m', 'bs_bezier_c', 'bs_bezier_v', 'bs_bezier_y',
          'bs_bezier_l', 'bs_bezier_move', 'bs_bezier_move_center', 'bs_bezier_rotate',
          'bs_bezier_mul', 'bs_bezier_region', 'bs_bezier_clear', 'bs_fill' }
        functions = 0
        for _, n in ipairs(names) do if type(_G[n]) == 'function' then functions = functions + 1 end end
        all_bs = 0
        for k, v in pairs(_G) do if string.sub(k, 1, 3) == 'bs_' then all_bs = all_bs + 1 end end
    )");
    CMangaBrush host;
    host.OpenScript(s.stroke);
    ASSERT_EQ(host.scriptReady, 1) << host.errorMessage;
    for (const char* absent : {"io_t", "os_t", "package_t", "require_t"})
        EXPECT_EQ(GlobalString(host, absent), "nil") << absent;
    for (const char* present : {"math_t", "string_t", "table_t", "debug_t"})
        EXPECT_EQ(GlobalString(host, present), "table") << present;
    // The two counts work together: the first says that the listed names are functions, the second
    // that no other global starts with bs_. A new script function therefore has to be added to the
    // list and to both numbers.
    EXPECT_EQ(GlobalNumber(host, "functions"), 60);
    EXPECT_EQ(GlobalNumber(host, "all_bs"), 60);
}

// Scripts that must end in an error text or a failed query, never in a crash, an exception or
// a hang: the last ones would run forever or take all memory if nothing bounded them.
TEST(ScriptHost, FaultyScriptsEndInAnErrorText)
{
    const tvtest::ScopedLanguage english(1); // the words of the bounds, as looked for below
    struct Case {
        const char* name;
        const char* script;
        const char* message;
    };
    // The pcall, xpcall and coroutine cases catch the error that stops them and loop again, so the
    // bound has to hold past the first catch. 2^30 asks for a gigabyte in one call, whereas the
    // growing table gets there in many small steps. The faulty globals table raises as soon as
    // main is looked up, so that lookup too must happen where errors are caught. The last case has
    // no expected text and has to pass.
    const Case cases[] = {
        {"endless chunk", "while true do end", "ran too long"},
        {"endless main", "function main() while true do end end", "ran too long"},
        {"loop around pcall", "function main() while true do pcall(function() while true do end end) end end",
         "ran too long"},
        {"loop around xpcall",
         "function main() while true do xpcall(function() while true do end end, function(e) return e end) end end",
         "ran too long"},
        {"hook removed first", "function main() pcall(debug.sethook) debug.sethook() while true do end end",
         "sethook"},
        {"endless coroutine",
         "function main() local co = coroutine.create(function() while true do end end) "
         "while true do coroutine.resume(co) end end",
         "ran too long"},
        {"huge string", "function main() local s = string.rep('x', 2^30) end", "memory"},
        {"growing table", "function main() local t = {} for i = 1, 1e9 do t[i] = {i} end end", "memory"},
        {"deep recursion", "local function f() return 1 + f() end function main() f() end", "stack overflow"},
        {"faulty globals table",
         "setmetatable(_G, {__index = function(t, k) error('no ' .. k) end})", "no main"},
        {"precompiled chunk", "function main() assert(loadstring(string.dump(function() end))) end",
         "precompiled"},
        {"wrong argument types", "function main() bs_rect('a', {}, nil, print, 1, 2, 3, 4) bs_fill() end", ""},
    };
    for (const Case& c : cases) {
        ScriptBrush s(c.script);
        CMangaBrush host;
        const bool ok = host.TestScript(s.stroke);
        if (c.message[0] == '\0') {
            EXPECT_TRUE(ok) << c.name << ": " << host.errorMessage;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(host.errorMessage.find(c.message), std::string::npos) << c.name << " -> " << host.errorMessage;
    }
}

// The value b tells a plain search from a pattern: '.y*' stands literally at position 2 of
// 'x.y*z', while as a pattern it would already match the x at position 1. The extra parentheses
// there keep the first result of find and drop the second. The search for e starts three
// characters from the end, at position 2, and finds 'ab' from 3 to 4.
TEST(ScriptHost, TheStringLibraryHasNoUnboundedRepetitionOrPatterns)
{
    // What the library still does, on plain text.
    ScriptBrush s("a = string.rep('ab', 3) "
                  "b = string.format('%d', (string.find('x.y*z', '.y*'))) "
                  "c = table.concat({('hello'):find('l')}, ',') "
                  "d = tostring(string.find('abc', 'x')) "
                  "e = table.concat({string.find('aaab', 'ab', -3)}, ',') "
                  "function main() end");
    CMangaBrush host;
    ASSERT_TRUE(host.TestScript(s.stroke)) << host.errorMessage;
    // TestScript closes the state; run the chunk again to read its globals.
    host.OpenScript(s.stroke);
    EXPECT_EQ(GlobalString(host, "a"), "ababab");
    EXPECT_EQ(GlobalString(host, "b"), "2");
    EXPECT_EQ(GlobalString(host, "c"), "3,3");
    EXPECT_EQ(GlobalString(host, "d"), "nil");
    EXPECT_EQ(GlobalString(host, "e"), "3,4");
    host.CloseScript();

    // The first two ask for the same 2,097,152 bytes, once as one character 2^21 times and once as
    // two characters 2^20 times, through the function and through the method. The match over
    // thirty letters a has no b to find, and its five lazy captures would try a huge number of
    // ways to split the text.
    const struct {
        const char* script;
        const char* message;
    } refused[] = {
        {"function main() local s = string.rep('x', 2^21) end", "memory"},
        {"function main() local s = ('xy'):rep(2^20) end", "memory"},
        {"function main() string.match(string.rep('a', 30), '(.-)(.-)(.-)(.-)(.-)b') end", "patterns"},
        {"function main() ('abc'):gsub('b', 'x') end", "patterns"},
        {"function main() for w in string.gmatch('a b', '%a+') do end end", "patterns"},
    };
    for (const auto& c : refused) {
        ScriptBrush r(c.script);
        CMangaBrush brush;
        EXPECT_FALSE(brush.TestScript(r.stroke)) << c.script;
        EXPECT_NE(brush.errorMessage.find(c.message), std::string::npos) << c.script << " -> " << brush.errorMessage;
    }
}

TEST(ScriptHost, AStrokeWhoseScriptRanOutOfTimeRunsNoMoreOfIt)
{
    const tvtest::ScopedLanguage english(1); // the words of the bounds, as looked for below
    brushtest::Canvas32 canvas(64, 64, 0);
    ScriptBrush s("calls = 0 function main() calls = calls + 1 while true do end end");
    CMangaBrush brush;
    brush.SetKind(reru::BrushScript);
    ASSERT_TRUE(brushtest::Bind(brush, canvas));
    reru::TBrushStrokeParam settings;
    s.stroke.GetPoints().assign({brushtest::Point(10, 10), brushtest::Point(40, 10), brushtest::Point(50, 20)});
    TBrushDab dab;
    dab.stroke = &s.stroke;
    dab.settings = &settings;
    uint8_t drawn = 0;
    brush.firstDab = 1;
    brush.DrawScript(dab, 0, 1.0, 0.0, drawn);
    EXPECT_NE(brush.errorMessage.find("ran too long"), std::string::npos);
    brush.firstDab = 0;
    // If main were called again, these dabs would spend the whole step budget anew each time. The
    // count has to stay at 1, so the stop is remembered for the rest of the stroke and not just
    // for the dab that ran into it.
    for (int i = 0; i < 5; ++i)
        brush.DrawScript(dab, 0, 1.0, 0.2 * i, drawn);
    EXPECT_EQ(GlobalNumber(brush, "calls"), 1);
    brush.FinishScript(s.stroke, settings, 50, 20, 0);
}

TEST(ScriptHost, ShortStepsAfterTheFirstDabCallNoMain)
{
    brushtest::Canvas32 canvas(64, 64, 0);
    ScriptBrush s("calls = 0 function main(x, y, p) calls = calls + 1 last_x, last_p = x, p end");
    CMangaBrush brush;
    brush.SetKind(reru::BrushScript);
    ASSERT_TRUE(brushtest::Bind(brush, canvas));
    reru::TBrushStrokeParam settings;
    s.stroke.GetPoints().assign({brushtest::Point(10, 10, 0.5), brushtest::Point(20, 10, 0.5)});
    TBrushDab dab;
    dab.stroke = &s.stroke;
    dab.settings = &settings;
    uint8_t drawn = 0;
    brush.firstDab = 1;
    brush.DrawScript(dab, 0, 0.0, 0.0, drawn); // the first dab runs whatever its step
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(dab.ownRect, 1);
    brush.firstDab = 0;
    struct Case {
        double step;
        double calls;
    };
    // A step below 0.01 is skipped and 0.01 itself counts: 0.005 and 0.0099 leave calls at 1, 0.01
    // makes it 2 and 0.5 makes it 3.
    const Case cases[] = {{0.005, 1}, {0.0099, 1}, {0.01, 2}, {0.5, 3}};
    for (const Case& c : cases) {
        drawn = 0;
        brush.DrawScript(dab, 0, c.step, 0.5, drawn);
        EXPECT_EQ(GlobalNumber(brush, "calls"), c.calls) << c.step;
        EXPECT_EQ(drawn, c.calls > 1 && c.step >= 0.01 ? 1 : 0) << c.step;
    }
    EXPECT_DOUBLE_EQ(GlobalNumber(brush, "last_x"), 15.0);
    EXPECT_DOUBLE_EQ(GlobalNumber(brush, "last_p"), 0.5);
}

TEST(ScriptHost, ADabCountsAsDrawnWhateverMainDoesAndTheFirstDirtiesItsPixel)
{
    const char* mains[] = {"function main() end", "function main() return 5 end", "function main() error('x') end"};
    for (const char* m : mains) {
        brushtest::Canvas32 canvas(64, 64, 0);
        ScriptBrush s(m);
        CMangaBrush brush;
        brush.SetKind(reru::BrushScript);
        ASSERT_TRUE(brushtest::Bind(brush, canvas));
        reru::TBrushStrokeParam settings;
        s.stroke.GetPoints().assign({brushtest::Point(12.7, 30.2), brushtest::Point(40, 30)});
        TBrushDab dab;
        dab.stroke = &s.stroke;
        dab.settings = &settings;
        uint8_t drawn = 0;
        brush.firstDab = 1;
        brush.DrawScript(dab, 0, 1.0, 0.0, drawn);
        EXPECT_EQ(drawn, 1) << m;
        // The point (12.7, 30.2) lies in the pixel (12, 30), so the rectangle is that pixel, one
        // wide and one high. None of the three mains draws, so the rectangle comes from the dab
        // itself, and the main that raises counts as drawn like the others.
        EXPECT_EQ(brush.scriptRect, reru::NRECT(12, 30, 1, 1)) << m;
        EXPECT_EQ(dab.ownDirty, reru::NRECT(12, 30, 1, 1)) << m;
    }
}

TEST(ScriptHost, LastRunsOnlyWhenItIsAFunction)
{
    const char* scripts[] = {
        "function main() end last = 5",
        "function main() end function last(x, y, p) bs_pixel_set(x, y, 0, 0, 0, 255) end",
        "function main() end function last() error('last failed') end",
    };
    for (const char* script : scripts) {
        brushtest::Canvas32 canvas(64, 64, 0);
        ScriptBrush s(script);
        CMangaBrush brush;
        brush.SetKind(reru::BrushScript);
        ASSERT_TRUE(brushtest::Bind(brush, canvas));
        reru::TBrushStrokeParam settings;
        s.stroke.GetPoints().assign({brushtest::Point(10, 10), brushtest::Point(20, 10)});
        // No dab comes before this, so FinishScript has to get the script open by itself. It hands
        // last the position given here, (30, 40), not the stroke's last point (20, 10), and the
        // pixel check below tells the two apart.
        brush.FinishScript(s.stroke, settings, 30, 40, 0.0);
        const bool draws = std::string(script).find("bs_pixel_set") != std::string::npos;
        EXPECT_EQ(canvas.layer.GetPixel(30, 40), draws ? 0xFF000000u : 0u) << script;
        EXPECT_EQ(brush.errorMessage, "") << script; // an error in last keeps the text as it was
    }
}

TEST(ScriptHost, TwoRenderersRunningScriptsDrawEachOnItsOwnLayer)
{
    brushtest::Canvas32 a(64, 64, 0), b(64, 64, 0);
    ScriptBrush s("function main(x, y) bs_rect(x, y, 4, 4, 255, 0, 0, 255) end");
    CMangaBrush first, second;
    first.SetKind(reru::BrushScript);
    second.SetKind(reru::BrushScript);
    ASSERT_TRUE(brushtest::Bind(first, a));
    ASSERT_TRUE(brushtest::Bind(second, b));
    reru::TBrushStrokeParam settings;
    reru::CBrushStroke strokeA, strokeB;
    strokeA.SetBrushInfo(&s.info);
    strokeB.SetBrushInfo(&s.info);
    strokeA.GetPoints().assign({brushtest::Point(10, 10), brushtest::Point(11, 10)});
    strokeB.GetPoints().assign({brushtest::Point(40, 40), brushtest::Point(41, 40)});
    TBrushDab dabA, dabB;
    dabA.stroke = &strokeA;
    dabA.settings = &settings;
    dabB.stroke = &strokeB;
    dabB.settings = &settings;
    uint8_t drawn = 0;
    first.firstDab = 1;
    second.firstDab = 1;
    first.DrawScript(dabA, 0, 1.0, 0.0, drawn);  // opens A's script
    second.DrawScript(dabB, 0, 1.0, 0.0, drawn); // opens B's, A's stays open
    first.firstDab = 0;
    // A's second dab comes after B has opened its script, so it would go wrong if the two
    // renderers shared a state or a target: its rectangle must land at (10, 10) on A's layer.
    first.DrawScript(dabA, 0, 1.0, 0.0, drawn);
    EXPECT_EQ(a.layer.GetPixel(11, 11), 0xFFFF0000u);
    EXPECT_EQ(a.layer.GetPixel(41, 41), 0u);
    EXPECT_EQ(b.layer.GetPixel(41, 41), 0xFFFF0000u);
    EXPECT_EQ(b.layer.GetPixel(11, 11), 0u);
}

// The brushes the limit handler was handed, in order.
std::vector<std::wstring>& LimitReports()
{
    static std::vector<std::wstring> reports;
    return reports;
}

void RecordLimit(const std::wstring& brushName) { LimitReports().push_back(brushName); }

// Installs the recording handler for one test and takes it away again.
struct LimitRecorder {
    LimitRecorder()
    {
        // The list is emptied before the handler is installed, so a test sees just its own
        // reports. The handler is shared by the program and the destructor sets it to null, so two
        // recorders must not overlap: the end of one would silence the other.
        LimitReports().clear();
        reru::SetScriptLimitHandler(RecordLimit);
    }
    ~LimitRecorder() { reru::SetScriptLimitHandler(nullptr); }
};

// A stroke of `dabs` dabs and its end with the script brush on the canvas; the renderer's error
// text at its end.
std::string DrawStrokeOn(ScriptBrush& s, brushtest::Canvas32& canvas, int dabs, double endX)
{
    // Plays a whole stroke through a renderer of its own. With 5 dabs the positions passed are 0,
    // 0.2, 0.4, 0.6 and 0.8, the first with firstDab at 1 so that the script is opened;
    // FinishScript then ends the stroke at (endX, 20). The step of 1.0 is well over the 0.01 below
    // which a dab is skipped. The renderer goes when the function returns, so its error text is
    // handed back as a copy.
    CMangaBrush brush;
    brush.SetKind(reru::BrushScript);
    EXPECT_TRUE(brushtest::Bind(brush, canvas));
    reru::TBrushStrokeParam settings;
    s.stroke.GetPoints().assign({brushtest::Point(10, 10), brushtest::Point(endX - 10, 10), brushtest::Point(endX, 20)});
    TBrushDab dab;
    dab.stroke = &s.stroke;
    dab.settings = &settings;
    uint8_t drawn = 0;
    brush.firstDab = 1;
    brush.DrawScript(dab, 0, 1.0, 0.0, drawn);
    brush.firstDab = 0;
    for (int i = 1; i < dabs; ++i)
        brush.DrawScript(dab, 0, 1.0, double(i) / dabs, drawn);
    brush.FinishScript(s.stroke, settings, int(endX), 20, 0.5);
    return brush.errorMessage;
}

// A stroke of five dabs and its end with the script brush on a small canvas.
void DrawScriptStroke(ScriptBrush& s)
{
    brushtest::Canvas32 canvas(64, 64, 0);
    DrawStrokeOn(s, canvas, 5, 50);
}

TEST(ScriptHost, AParameterQueryPastTheStringBoundIsReportedOnceWithTheBrushName)
{
    LimitRecorder recorder;
    ScriptBrush s("function param1() return string.rep('x', 2^30), 0, 100, 50 end\n"
                  "function param2() return string.rep('y', 2^30), 0, 100, 50 end");
    s.info.name = L"Hostile rep";
    // Both parameter functions ask for 2^30 bytes and are refused, in two rounds of queries with a
    // preview drawn after them. All of this has to lead to one report, so what was reported is
    // remembered from one call to the next.
    reru::ReadScriptParameters(s.info, true);
    // The palette asks again at every selection and draws the preview each time.
    reru::ReadScriptParameters(s.info, false);
    reru::CImage32 preview(120, 40);
    reru::RenderBrushPreview(&s.info, preview, 1, true, 0);
    ASSERT_EQ(LimitReports().size(), 1u);
    EXPECT_EQ(LimitReports()[0], L"Hostile rep");
}

TEST(ScriptHost, AStrokeWhoseScriptUsesPatternsReportsOnceNotPerDab)
{
    LimitRecorder recorder;
    ScriptBrush s("function main(x, y, p) local t = string.gsub('abc', 'b', 'x') return 1 end");
    s.info.name = L"Hostile gsub";
    // A refused pattern raises an error in main, and five dabs give main several chances to do so.
    // One report is expected for the whole stroke, and none for the next one.
    DrawScriptStroke(s);
    EXPECT_EQ(LimitReports(), std::vector<std::wstring>{L"Hostile gsub"});
    // A second stroke with the same script says nothing new.
    DrawScriptStroke(s);
    EXPECT_EQ(LimitReports().size(), 1u);
}

TEST(ScriptHost, MemoryAndStepBoundsAreReportedAndAChangedScriptAgain)
{
    LimitRecorder recorder;
    {
        ScriptBrush s("t = {} function main() for i = 1, 2^26 do t[i] = {i} end end");
        s.info.name = L"Hoarder";
        DrawScriptStroke(s);
    }
    {
        ScriptBrush s("function main() while true do end end");
        s.info.name = L"Spinner";
        DrawScriptStroke(s);
        // The loop does the same but its text differs, so this counts as a changed script and is
        // reported again under the same brush name. The name alone therefore does not decide
        // whether a report is a repeat.
        ScriptBrush changed("function main() while 1 do end end");
        changed.info.name = L"Spinner";
        DrawScriptStroke(changed);
    }
    EXPECT_EQ(LimitReports(), (std::vector<std::wstring>{L"Hoarder", L"Spinner", L"Spinner"}));
}

TEST(ScriptHost, ScriptsWithinTheirBoundsAndPlainErrorsReportNothing)
{
    LimitRecorder recorder;
    // This script uses string.rep within its bound, for 200 bytes, and the broken one below raises
    // an error of its own. Neither meets a bound, and the handler is told of bounds, not of
    // ordinary script errors.
    ScriptBrush fine("function param1() return string.rep('ab', 100), 0, 100, 5 end function main() end");
    fine.info.name = L"Fine";
    reru::ReadScriptParameters(fine.info, true);
    DrawScriptStroke(fine);
    ScriptBrush broken("function main() error('broken') end");
    broken.info.name = L"Broken";
    DrawScriptStroke(broken);
    EXPECT_TRUE(LimitReports().empty());
}

// The palette shows a test that failed with the error text, which names the bound that stopped
// the script; the test itself adds no notice, at the top level or in main. A script that caught
// the error of a bound and passed is reported once, as nothing else would tell of it.
TEST(ScriptHost, ATestStoppedByABoundFailsWithItsTextAndNoNotice)
{
    const tvtest::ScopedLanguage english(1); // the words of the bounds, as looked for below
    const struct {
        const char* script;
        const char* error; // part of the error text
    } stopped[] = {
        {"while true do end", "ran too long"},
        {"t = {} for i = 1, 2^22 do t[i] = {i} end", "not enough memory"},
        {"local s = string.rep('x', 2^30)", "string.rep"},
        {"local t = string.gsub('abc', 'b', 'x')", "patterns"},
        {"function main() while true do end end", "ran too long"},
    };
    for (const auto& c : stopped) {
        LimitRecorder recorder;
        ScriptBrush s(c.script);
        s.info.name = L"Hostile";
        CMangaBrush host;
        EXPECT_FALSE(host.TestScript(s.stroke)) << c.script;
        EXPECT_NE(host.errorMessage.find(c.error), std::string::npos) << c.script << " -> " << host.errorMessage;
        EXPECT_TRUE(LimitReports().empty()) << c.script;
    }
    LimitRecorder recorder;
    ScriptBrush caught("local ok = pcall(string.rep, 'x', 2^30) function main() end");
    caught.info.name = L"Careful";
    CMangaBrush host;
    EXPECT_TRUE(host.TestScript(caught.stroke)) << host.errorMessage;
    EXPECT_EQ(LimitReports(), std::vector<std::wstring>{L"Careful"});
    // A stroke with the same script says nothing new.
    DrawScriptStroke(caught);
    EXPECT_EQ(LimitReports().size(), 1u);
}

// A stroke of twenty dabs across a 1000 x 1000 layer; the renderer's error text at its end.
std::string DrawLongStroke(ScriptBrush& s, brushtest::Canvas32& canvas) { return DrawStrokeOn(s, canvas, 20, 500); }

// The drawing a script asks for is paid from its steps: a dab that asks for minutes of filling
// in a few thousand steps of its own is stopped like a script that loops, the fill that would
// overrun is not drawn at all, and the brush is named once.
TEST(ScriptHost, FillsBeyondTheStepsOfADabAreRefusedAndReported)
{
    const tvtest::ScopedLanguage english(1); // the words of the bounds, as looked for below
    // These loops are cheap in steps of their own and dear in drawing. A rectangle of 1100 x 1100
    // from (-50, -50) covers the whole layer, so 100,000 of them would fill a million pixels each,
    // 10^11 in all. The points jump between x = 0 and x = 1000, so the edges between them cross
    // the full width.
    const struct {
        const char* name;
        const char* script;
    } hostile[] = {
        {"Curves", "function main() bs_bezier_begin(0, 0) for i = 1, 200000 do "
                   "bs_bezier_c(0, 0, 1000, 1000, 0, 1000, 1000, i % 1000) end bs_fill(0, 0, 0, 255) return 1 end"},
        {"Points", "function main() for i = 1, 1000000 do bs_polygon((i % 2) * 1000, i % 1000) end "
                   "bs_fill(0, 0, 0, 255) return 1 end"},
        {"Rects", "function main() for i = 1, 100000 do bs_rect(-50, -50, 1100, 1100, 0, 0, 0, 255) end return 1 end"},
    };
    for (const auto& c : hostile) {
        LimitRecorder recorder;
        ScriptBrush s(c.script);
        s.info.name = std::wstring(c.name, c.name + std::strlen(c.name));
        brushtest::Canvas32 canvas(1000, 1000, 0);
        const std::string error = DrawLongStroke(s, canvas);
        EXPECT_NE(error.find("ran too long"), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(LimitReports(), std::vector<std::wstring>{s.info.name}) << c.name;
        // The rectangles paid for before the bound was reached are drawn; the overrunning fills not.
        if (std::string(c.name) != "Rects") {
            EXPECT_EQ(canvas.layer.GetPixel(500, 500), 0u) << c.name;
        }
    }
}

// Work on curves and figures is paid from the same steps: a curve reaching far outside the layer
// stops flattening where the script could not pay, inside the segment too, and moving, turning
// or measuring a long path or polygon is paid by its points. Each of these scripts used to hold a
// stroke for seconds to minutes (or take a quarter of a gigabyte in one dab) while its own steps
// stayed within the budget; now the stroke ends with the script's warning within the bounds.
TEST(ScriptHost, WorkOnCurvesAndFiguresIsPaidFromTheSteps)
{
    const tvtest::ScopedLanguage english(1); // the words of the bounds, as looked for below
    // The flag named built is a global, so the path is made once and then kept, as figures last
    // until they are filled. A later dab can go straight to the costly part: 1000 turns of 300,000
    // points are 3 x 10^8 point moves from just 1000 calls. The far curve needs no loop, as its
    // control points at 1e30 would cut it into an enormous number of pieces.
    const struct {
        const char* name;
        const char* script;
    } hostile[] = {
        {"Far curve", "function main() bs_bezier_begin(500, 500) bs_bezier_c(1e30, 500, -1e30, 500, 500, 500) "
                      "bs_fill(0, 0, 0, 255) return 1 end"},
        {"Turned path", "function main() if not built then built = true bs_bezier_begin(0, 0) for i = 1, 300000 do "
                        "bs_bezier_l(i % 1000, i % 7) end end for k = 1, 1000 do bs_bezier_rotate(0.001) end return 1 end"},
        {"Measured path", "function main() if not built then built = true bs_bezier_begin(0, 0) for i = 1, 300000 do "
                          "bs_bezier_l(i % 1000, i % 7) end end for k = 1, 1000 do bs_bezier_region() end return 1 end"},
        {"Turned polygon", "function main() if not built then built = true for i = 1, 300000 do bs_polygon(i % 1000, 5) end "
                           "end for k = 1, 4000 do bs_polygon_rotate(0.001) bs_polygon_move(1, 1) end return 1 end"},
    };
    for (const auto& c : hostile) {
        LimitRecorder recorder;
        ScriptBrush s(c.script);
        s.info.name = std::wstring(c.name, c.name + std::strlen(c.name));
        brushtest::Canvas32 canvas(1000, 1000, 0);
        // Started after the layer and the script are made, so their cost is left out. It spans the
        // whole stroke, twenty dabs and its end, and the two seconds and 256 MiB are for all of it
        // together.
        const tvtest::ResourceMeter meter;
        const std::string error = DrawLongStroke(s, canvas);
        EXPECT_LT(meter.Seconds(), 2.0) << c.name;
        EXPECT_LT(meter.PeakGrowth(), 256 * tvtest::kMiB) << c.name;
        EXPECT_NE(error.find("ran too long"), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(LimitReports(), std::vector<std::wstring>{s.info.name}) << c.name;
    }
}

// The words an endless script is stopped with are the program's, shown to the user in the
// interface's language after the script's place; in a test of the script, in a stroke's first
// dab and when the drawing it asks for outruns its steps.
TEST(ScriptHost, AnEndlessScriptIsStoppedInTheInterfacesLanguage)
{
    const struct {
        int language;
        const char* words;
    } languages[] = {
        {0, "スクリプトの実行に時間がかかりすぎたため停止しました"},
        {1, "the script ran too long and was stopped"},
        {2, "脚本运行时间过长，已停止"},
    };
    for (const auto& l : languages) {
        const tvtest::ScopedLanguage language(l.language);
        for (const char* script : {"while true do end", "function main() while true do end end"}) {
            ScriptBrush s(script);
            CMangaBrush host;
            EXPECT_FALSE(host.TestScript(s.stroke)) << script;
            // The text begins with the place in the script where it was stopped, which differs
            // between the scripts, so just its end is compared.
            EXPECT_TRUE(host.errorMessage.ends_with(l.words)) << l.language << ", " << script << ": " << host.errorMessage;
        }
        LimitRecorder recorder;
        ScriptBrush fill("function main() for i = 1, 100000 do bs_rect(-50, -50, 1100, 1100, 0, 0, 0, 255) end "
                         "return 1 end");
        brushtest::Canvas32 canvas(1000, 1000, 0);
        const std::string error = DrawStrokeOn(fill, canvas, 20, 500);
        EXPECT_TRUE(error.ends_with(l.words)) << l.language << ": " << error;
    }
}

TEST(ScriptHost, BrushSizedFillsEveryDabStayWithinTheSteps)
{
    LimitRecorder recorder;
    // The counterpart to the tests above: fifty rounds of three brush-sized fills make 150 fills
    // in a dab, and twenty such dabs must pass without an error. The fill empties the polygon, so
    // its points do not pile up from round to round.
    ScriptBrush s("function main(x, y) for i = 1, 50 do bs_rect(x - 20, y - 20, 40, 40, 0, 0, 0, 255) "
                  "bs_polygon(x, y - 30) bs_polygon(x + 30, y + 30) bs_polygon(x - 30, y + 30) bs_fill(0, 0, 0, 255) "
                  "bs_bezier_begin(x, y) bs_bezier_c(x + 40, y, x + 40, y + 40, x, y + 40) bs_fill(0, 0, 0, 255) end "
                  "return 1 end");
    s.info.name = L"Busy";
    brushtest::Canvas32 canvas(1000, 1000, 0);
    EXPECT_EQ(DrawLongStroke(s, canvas), "");
    EXPECT_TRUE(LimitReports().empty());
    // The first dab is at (10, 10) and its rectangles run from -10 to 30, so this pixel shows that
    // the fills were drawn and not refused in silence.
    EXPECT_NE(canvas.layer.GetPixel(10, 10), 0u);
}

} // namespace

