#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "document/PackBuffer.h"

using namespace reru;

// The bytes written so far survive every growth, from the heap into a
// mapping and from one mapping into a larger one.
TEST(PackBuffer, GrowingKeepsTheBytesAskedFor)
{
    CPackBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(10, 0));
    EXPECT_EQ(buffer.Capacity(), 1024u);
    std::memcpy(buffer.Data(), "undo bytes", 10);
    const size_t steps[] = {5000, size_t(3) << 20, size_t(9) << 20};
    for (const size_t bytes : steps) {
        SCOPED_TRACE(bytes);
        const size_t kept = buffer.Capacity();
        buffer.Data()[kept - 1] = 0x5A; // the last byte held before growing
        ASSERT_TRUE(buffer.Reserve(bytes, kept));
        EXPECT_GE(buffer.Capacity(), bytes);
        EXPECT_EQ(std::memcmp(buffer.Data(), "undo bytes", 10), 0);
        EXPECT_EQ(buffer.Data()[kept - 1], 0x5A);
        buffer.Data()[bytes - 1] = 1; // all of it may be written
    }
    // Asking for less keeps what is held.
    const size_t held = buffer.Capacity();
    ASSERT_TRUE(buffer.Reserve(100, 0));
    EXPECT_EQ(buffer.Capacity(), held);
}

TEST(PackBuffer, ARefusedGrowthLeavesTheBufferAsItWas)
{
    CPackBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(64, 0));
    std::memcpy(buffer.Data(), "kept", 4);
    const uint8_t* before = buffer.Data();
    EXPECT_FALSE(buffer.Reserve(SIZE_MAX - 4096, 64));
    EXPECT_EQ(buffer.Data(), before);
    EXPECT_EQ(buffer.Capacity(), 1024u);
    EXPECT_EQ(std::memcmp(buffer.Data(), "kept", 4), 0);
    buffer.Release();
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Capacity(), 0u);
}
