#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptFixture.h"
#include "brush/ScriptParameters.h"

namespace {

// Every sample goes through the parameter query and the script test as the brush palette runs
// them: each ends in answers or error texts, with the brush's values in their ranges.
TEST(ScriptCorpus, DamagedScriptsEndInAnswersOrErrors)
{
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TV_SCRIPT_CORPUS)) {
        SCOPED_TRACE(entry.path().string());
        ++samples;
        reru::CBrushInfo info;
        info.SetScript();
        info.scriptFile = entry.path().wstring();
        reru::ReadScriptParameters(info, true);
        EXPECT_LE(info.property.count, 10);
        EXPECT_GE(info.size, 0.1);
        EXPECT_LE(info.size, 2000.0);
        EXPECT_GE(info.minR, 0.0);
        EXPECT_LE(info.minR, 1.0);
        for (int i = 0; i < info.property.count; ++i) {
            EXPECT_GE(info.property.mins[i], 0);
            EXPECT_LE(info.property.maxs[i], 100);
        }
        reru::CBrushStroke stroke;
        stroke.SetBrushInfo(&info);
        reru::CMangaBrush host;
        if (!host.TestScript(stroke)) {
            EXPECT_FALSE(host.errorMessage.empty());
        }
    }
    EXPECT_GE(samples, 8);
}

} // namespace
