#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "document/LumbraData.h"

// The window's controller reaches the dispatcher only through the document's
// input interface: binding, the drawing test, cancel and the pointer entries
// must be the dispatcher's own.
TEST(DocumentInterface, TheControllerDrivesTheDispatcherThroughTheInterface)
{
    it::EventFixture x(200, 100);
    reru::LumbraData data;
    reru::IMangaInput& input = x.event;
    input.Bind(static_cast<reru::IMangaView*>(&x.view), &x.tool, &data, &x.control);
    EXPECT_EQ(x.event.GetView(), &x.view);
    EXPECT_EQ(x.event.GetData(), &data);
    EXPECT_EQ(x.event.GetUndo(), data.GetUndo());

    EXPECT_FALSE(input.IsDrawing());
    x.brush->SetDrawing(true);
    EXPECT_TRUE(input.IsDrawing());
    input.CancelStroke(&x.window);
    EXPECT_FALSE(input.IsDrawing());

    EXPECT_EQ(input.MouseDown(&x.window, 1, 10, 20, 0.5, 0), 0x11u);
    EXPECT_EQ(input.MouseMove(&x.window, 1, 11, 21, 0.5, 0), 0x22u);
    ASSERT_EQ(x.mouse->calls.size(), 2u);
    EXPECT_EQ(x.mouse->calls[1].x, 11.0);

    // Without document data there is no history.
    input.Bind(static_cast<reru::IMangaView*>(&x.view), &x.tool, nullptr, &x.control);
    EXPECT_EQ(x.event.GetUndo(), nullptr);
}
