/*
 * Checks how pen messages are handed to registered listeners, including changes to the list while
 * a message is being delivered. Listeners are known by the id returned when they were added, and
 * they run in the order of adding. The list and the availability flag outlive a test, so each test
 * removes its listeners and resets the flag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/TabletInput.h"

namespace {

plat::TabletMessage Packet(uint32_t pressure)
{
    plat::TabletMessage m;
    m.pressure = pressure;
    return m;
}

TEST(TabletInput, ListenersHearMessagesInOrderUntilRemoved)
{
    std::vector<int> heard;
    const uint32_t a = plat::AddTabletListener([&](const plat::TabletMessage& m) { heard.push_back(int(m.pressure)); });
    const uint32_t b = plat::AddTabletListener([&](const plat::TabletMessage& m) { heard.push_back(-int(m.pressure)); });
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    plat::PostTabletMessage(Packet(3));
    plat::RemoveTabletListener(a);
    plat::PostTabletMessage(Packet(4));
    plat::RemoveTabletListener(b);
    plat::RemoveTabletListener(b); // a second removal is harmless
    plat::PostTabletMessage(Packet(5));
    EXPECT_EQ(heard, (std::vector<int>{3, -3, -4}));
}

TEST(TabletInput, ListenerRemovedDuringDeliveryHearsNothingMore)
{
    std::vector<int> heard;
    // Declared before the first listener because its lambda captures both by reference and reads
    // them only at delivery, when second has its id. Zero in added means not yet added, so the
    // third listener is registered once.
    uint32_t second = 0;
    uint32_t added = 0;
    const uint32_t first = plat::AddTabletListener([&](const plat::TabletMessage& m) {
        heard.push_back(1);
        plat::RemoveTabletListener(second);
        if (added == 0)
            added = plat::AddTabletListener([&](const plat::TabletMessage&) { heard.push_back(3); });
        (void)m;
    });
    second = plat::AddTabletListener([&](const plat::TabletMessage&) { heard.push_back(2); });
    plat::PostTabletMessage(Packet(1));
    // The first listener removes the second before its turn, and the one it adds waits for the
    // next message, so this delivery records only 1. The next records 1 and then 3.
    EXPECT_EQ(heard, (std::vector<int>{1}));
    plat::PostTabletMessage(Packet(1));
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 3}));
    plat::RemoveTabletListener(first);
    plat::RemoveTabletListener(added);
}

TEST(TabletInput, HeadlessTheFeedIsUnavailable)
{
    EXPECT_FALSE(plat::TabletFeedAvailable());
    plat::SetTabletFeedAvailable(true);
    EXPECT_TRUE(plat::TabletFeedAvailable());
    plat::SetTabletFeedAvailable(false);
}

} // namespace
