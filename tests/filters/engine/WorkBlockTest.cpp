#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "filters/engine/WorkBlock.h"
#include "image/ImageBase.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

// The block given back last is kept for the whole process, and the filters tested before in the
// same process leave one: each test holds it aside (a request of one huge page takes any kept
// block), so that the blocks it asks for are fresh or its own given back.
class WorkBlock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(keptAside_.Allocate(uint64_t(2) << 20)); }

private:
    CWorkBlock keptAside_;
};

// Sizes below, at and across the 2 MB page the block is aligned for: every
// byte asked for can be written and read back, and the block starts on a
// 2 MB boundary once it is that large.
TEST_F(WorkBlock, GivesEveryByteAskedForAndAlignsLargeBlocks)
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

TEST_F(WorkBlock, RefusesNothingAndWhatTheImageLimitRefuses)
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

TEST_F(WorkBlock, ReleaseAndReallocate)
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

// A large block given back serves the next request that fits in it, and
// only one holder at a time: a second block wanted while the first is held
// is memory of its own, and one larger than the kept block is mapped
// afresh. Every byte asked for is usable in each case.
TEST_F(WorkBlock, KeptBlockServesOneHolderAtATime)
{
    constexpr uint64_t kMb = uint64_t(1) << 20;
    uint8_t* first = nullptr;
    {
        CWorkBlock block;
        ASSERT_TRUE(block.Allocate(6 * kMb));
        first = static_cast<uint8_t*>(block.Data());
        std::memset(first, 0x5A, size_t(6 * kMb));
    }
    struct TCase {
        uint64_t bytes;
        bool sameMemory; // served by the block given back above
    };
    const TCase cases[] = {{6 * kMb, true}, {3 * kMb, true}, {4 * kMb + 17, true}, {64 * kMb, false}};
    for (const TCase& c : cases) {
        CWorkBlock block, second;
        ASSERT_TRUE(block.Allocate(c.bytes)) << c.bytes;
        ASSERT_TRUE(second.Allocate(c.bytes)) << c.bytes;
        auto* p = static_cast<uint8_t*>(block.Data());
        auto* q = static_cast<uint8_t*>(second.Data());
        EXPECT_EQ(block.Size(), c.bytes);
        EXPECT_EQ(p == first, c.sameMemory) << c.bytes;
        EXPECT_NE(q, first) << "the kept block is held already";
        EXPECT_TRUE(q + c.bytes <= p || p + c.bytes <= q) << "two holders share memory";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (uintptr_t(2) << 20), 0u);
        std::memset(p, 0x11, size_t(c.bytes));
        std::memset(q, 0x22, size_t(c.bytes));
        EXPECT_EQ(p[c.bytes - 1], 0x11);
        EXPECT_EQ(q[0], 0x22);
        // Of two blocks given back the larger stays kept, the first of
        // equal ones.
        block.Release();
        second.Release();
        if (!c.sameMemory)
            first = p;
    }
}

// With the allocation limit lowered a kept block serves nothing: the limit
// refuses what is above it, and what is granted is fresh memory.
TEST_F(WorkBlock, LoweredLimitRefusesAndIgnoresTheKeptBlock)
{
    constexpr uint64_t kMb = uint64_t(1) << 20;
    void* kept = nullptr;
    {
        CWorkBlock block;
        ASSERT_TRUE(block.Allocate(8 * kMb));
        kept = block.Data();
    }
    test::CAllocLimitGuard limit(5 * kMb);
    CWorkBlock block;
    EXPECT_FALSE(block.Allocate(6 * kMb));
    EXPECT_EQ(block.Data(), nullptr);
    ASSERT_TRUE(block.Allocate(4 * kMb));
    EXPECT_NE(block.Data(), kept);
    EXPECT_EQ(static_cast<uint8_t*>(block.Data())[4 * kMb - 1], 0) << "fresh memory reads as 0";
}

} // namespace
} // namespace reru
