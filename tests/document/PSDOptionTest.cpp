#include "document/PSDOption.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace reru;

namespace {

// The records are read field by field by the PSD writer and reader; their
// defaults and the warning bits are what the callers count on.
TEST(PSDOption, ConstructedRecordsHoldTheDefaults)
{
    const TPSDSaveOption save;
    EXPECT_TRUE(save.compress);
    EXPECT_FALSE(save.forceBlackWhite);
    EXPECT_FALSE(save.ignoreHalftone);
    EXPECT_FALSE(save.noAlpha);
    static_assert(offsetof(TPSDSaveOption, compress) < offsetof(TPSDSaveOption, forceBlackWhite) &&
                  offsetof(TPSDSaveOption, forceBlackWhite) < offsetof(TPSDSaveOption, ignoreHalftone) &&
                  offsetof(TPSDSaveOption, ignoreHalftone) < offsetof(TPSDSaveOption, noAlpha));

    const TPSDLoadOption load;
    EXPECT_FALSE(load.reduceKinds);
    EXPECT_FALSE(load.ignoreColor);
    EXPECT_EQ(load.warnings, 0u);
    EXPECT_EQ(TPSDLoadOption::kNoEmbeddedProfile, 1u);
    EXPECT_EQ(TPSDLoadOption::kNoDisplayProfile, 2u);
    static_assert(offsetof(TPSDLoadOption, reduceKinds) < offsetof(TPSDLoadOption, ignoreColor) &&
                  offsetof(TPSDLoadOption, ignoreColor) < offsetof(TPSDLoadOption, warnings));
}

} // namespace
