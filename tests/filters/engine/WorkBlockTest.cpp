#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "filters/engine/WorkBlock.h"
#include "image/ImageBase.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

// Sizes below, at and across the 2 MB page the block is aligned for: every
// byte asked for can be written and read back, and the block starts on a
// 2 MB boundary once it is that large.
TEST(WorkBlock, GivesEveryByteAskedForAndAlignsLargeBlocks)
{
    const uint64_t sizes[] = {1, 4095, 4096, (uint64_t(2) << 20) - 1, uint64_t(2) << 20, (uint64_t(5) << 20) + 3};
    for (const uint64_t bytes : sizes) {
        CWorkBlock block;
        ASSERT_TRUE(block.Allocate(bytes)) << bytes;
        ASSERT_NE(block.Data(), nullptr) << bytes;
        EXPECT_EQ(block.Size(), bytes);
        auto* p = static_cast<uint8_t*>(block.Data());
        EXPECT_EQ(p[0], 0) << "fresh memory reads as 0";
        EXPECT_EQ(p[bytes - 1], 0);
        std::memset(p, 0xA5, size_t(bytes));
        EXPECT_EQ(p[bytes / 2], 0xA5);
        EXPECT_EQ(p[bytes - 1], 0xA5);
        if (bytes >= (uint64_t(2) << 20)) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (uintptr_t(2) << 20), 0u) << bytes;
        }
    }
}

TEST(WorkBlock, RefusesNothingAndWhatTheImageLimitRefuses)
{
    CWorkBlock block;
    EXPECT_FALSE(block.Allocate(0));
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(block.Size(), 0u);
    {
        test::CAllocLimitGuard limit(1 << 16);
        EXPECT_TRUE(block.Allocate(1 << 16));
        EXPECT_FALSE(block.Allocate((1 << 16) + 1));
        EXPECT_EQ(block.Data(), nullptr) << "a refused request leaves no block";
    }
    EXPECT_FALSE(block.Allocate(kImageMaxBytes + 1));
}

TEST(WorkBlock, ReleaseAndReallocate)
{
    CWorkBlock block;
    ASSERT_TRUE(block.Allocate(3 << 20));
    static_cast<uint8_t*>(block.Data())[7] = 9;
    block.Release();
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(block.Size(), 0u);
    ASSERT_TRUE(block.Allocate(100));
    EXPECT_EQ(block.Size(), 100u);
    block.Release();
    block.Release(); // twice is harmless
}

} // namespace
} // namespace reru
