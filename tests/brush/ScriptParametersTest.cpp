/*
 * Checks how the answers of a script brush's functions end up in its brush info. Three of the
 * tests wrap a Lua source string, one uses a plain info; fields are preset where a test must tell
 * overwritten from untouched. Each then calls ReadScriptParameters and compares the returned error
 * text or the fields. The boolean argument decides whether the script's defaults replace the
 * stored values and size.
 */
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "brush/ScriptParameters.h"

namespace {

using reru::ReadScriptParameters;

TEST(ScriptParameters, SlotsComeFromTheScriptsParameterFunctions)
{
    scripttest::ScriptBrush s(R"(
        function param1() return 'width', 0, 50, 10 end
        function param2() return 'angle', 100, -20, 30 end
        function param4() return 'gap', 5, 80, 60 end
        function use_base() return true end
        function default_size() return 25, 0.5 end
    )");
    // Both slots start with foreign values, so the first call has to replace them: 99 becomes 10
    // and 7 becomes 30.
    s.info.property.values[0] = 99;
    s.info.property.values[1] = 7;
    EXPECT_EQ(ReadScriptParameters(s.info, true), "");
    const reru::CBrushProperty& p = s.info.property;
    EXPECT_EQ(p.count, 3); // the functions found, not the highest slot
    EXPECT_EQ(p.names[0], L"width");
    EXPECT_EQ(p.mins[0], 0);
    EXPECT_EQ(p.maxs[0], 50);
    EXPECT_EQ(p.values[0], 10);
    // The script gives 100 and -20 as its bounds. They come out in ascending order with the
    // negative one raised to 0, so the range is 0 to 100.
    EXPECT_EQ(p.mins[1], 0);
    EXPECT_EQ(p.maxs[1], 100);
    EXPECT_EQ(p.values[1], 30);
    EXPECT_EQ(p.names[3], L"gap"); // positional: slot 3 whatever slot 2 did
    EXPECT_EQ(p.values[3], 60);
    EXPECT_TRUE(s.info.useBase);
    EXPECT_EQ(s.info.size, 25.0);
    EXPECT_EQ(s.info.savedSize, 25.0);
    EXPECT_EQ(s.info.minR, 0.5);

    // Without defaults the values stay, clamped to the script's bounds; size is not touched.
    s.info.property.values[0] = 99;
    s.info.property.values[1] = 7;
    s.info.size = 3.0;
    EXPECT_EQ(ReadScriptParameters(s.info, false), "");
    EXPECT_EQ(p.values[0], 50);
    EXPECT_EQ(p.values[1], 7);
    EXPECT_EQ(s.info.size, 3.0);
}

TEST(ScriptParameters, ScriptsWithoutAnswersGetTheFallbacks)
{
    scripttest::ScriptBrush s("function main() end");
    // Leftovers from an earlier script, which must be reset even though this one defines none of
    // the functions.
    s.info.useBase = true;
    s.info.property.count = 4;
    EXPECT_EQ(ReadScriptParameters(s.info, true), "");
    EXPECT_EQ(s.info.property.count, 0);
    EXPECT_FALSE(s.info.useBase);
    EXPECT_EQ(s.info.size, 10.0);
    EXPECT_EQ(s.info.minR, 0.0);
}

TEST(ScriptParameters, OtherKindsAreLeftAlone)
{
    reru::CBrushInfo pen;
    pen.property.count = 2;
    pen.size = 33;
    EXPECT_EQ(ReadScriptParameters(pen, true), "");
    EXPECT_EQ(pen.property.count, 2);
    EXPECT_EQ(pen.size, 33.0);
}

TEST(ScriptParameters, ABrokenScriptReportsItsErrorAfterEachQuestion)
{
    scripttest::ScriptBrush s("function param1( return");
    const std::string errors = ReadScriptParameters(s.info, true);
    EXPECT_EQ(s.info.property.count, 0);
    size_t count = 0;
    // Searching on from at + 1 steps past the last hit; from at itself, find would return the same
    // position for ever.
    for (size_t at = errors.find("expected"); at != std::string::npos; at = errors.find("expected", at + 1))
        ++count;
    EXPECT_EQ(count, 10u) << errors;
}

} // namespace
