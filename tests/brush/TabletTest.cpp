/*
 * Checks the path from pen input to the readings of CTablet: a message or a Qt tablet event goes
 * in, and open tablets update their pressure, position, altitude and proximity. The first tests
 * build messages with Packet and Proximity and pass them straight to a tablet or post them to the
 * feed; the last ones send Qt events to the application, a control or a window. Whether a feed
 * exists is shared state, so FeedAvailability sets it before a tablet is opened and restores it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWindow>
#include <vector>

#include "brush/Tablet.h"
#include "platform/TabletInput.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "tests/forms/FormsTestApp.h"

namespace {

using Kind = plat::TabletMessage::Kind;

// Altitude is left at the message's own default, which the pressure test reads back as 1.0, a pen
// held upright.
plat::TabletMessage Packet(double x, double y, uint32_t pressure)
{
    plat::TabletMessage m;
    m.kind = Kind::Packet;
    m.x = x;
    m.y = y;
    m.pressure = pressure;
    return m;
}

plat::TabletMessage Proximity(bool entering)
{
    plat::TabletMessage m;
    m.kind = Kind::Proximity;
    m.entering = entering;
    return m;
}

// Pretends a tablet feed is (or is not) installed, headless.
class FeedAvailability {
public:
    // The old setting is read before the body overwrites it, and the destructor puts it back even
    // when a failed ASSERT leaves the test early. Declared ahead of the tablets, it also outlives
    // them, so they close under the same setting.
    explicit FeedAvailability(bool available) : saved_(plat::TabletFeedAvailable())
    {
        plat::SetTabletFeedAvailable(available);
    }
    ~FeedAvailability() { plat::SetTabletFeedAvailable(saved_); }

private:
    bool saved_;
};

TEST(Tablet, StaysClosedWithoutAFeed)
{
    FeedAvailability none(false);
    CTablet tablet;
    EXPECT_FALSE(tablet.Init(0, true));
    EXPECT_FALSE(tablet.IsOpen());
    EXPECT_FALSE(tablet.HandleMessage(Packet(5, 5, 300)));
    EXPECT_FALSE(tablet.HandleMessage(Proximity(true)));
    // Reopening cannot open a tablet without a feed, and its arguments are not taken over: mode 0
    // and high precision still stand below.
    tablet.Reopen(1, false);
    tablet.Flush();
    EXPECT_FALSE(tablet.IsOpen());
    EXPECT_FALSE(tablet.IsInProximity());
    // The maximum rests at 1, not 0, because pressure is a quotient with it as the divisor.
    EXPECT_EQ(tablet.GetMaxPressure(), 1);
    EXPECT_EQ(tablet.GetRawPressure(), 0);
    EXPECT_EQ(tablet.GetPressure(), 0.0);
    EXPECT_EQ(tablet.GetAltitude(), 0.0);
    EXPECT_EQ(tablet.GetX(), 0.0);
    EXPECT_EQ(tablet.GetMode(), 0);
    EXPECT_TRUE(tablet.IsHighPrecision());
}

TEST(Tablet, PressureIsTheRawValueOverTheDeviceMaximum)
{
    FeedAvailability feed(true);
    struct Case {
        int32_t setMax; // 0: as Init read it
        uint32_t raw;
        int32_t wantMax;
        double want;
    };
    // Init reads a maximum of 1024, so raw 512 gives 0.5. A maximum set afterwards replaces it,
    // and nothing limits the result: 4094 / 2047 is 2.0. A negative maximum becomes 1, which turns
    // raw 300 into 300.0.
    const Case cases[] = {
        {0, 512, 1024, 0.5},
        {0, 1024, 1024, 1.0},
        {0, 0, 1024, 0.0},
        {1023, 512, 1023, 512.0 / 1023.0},
        {1023, 1023, 1023, 1.0},
        {2047, 4094, 2047, 2.0}, // not clamped
        {-5, 300, 1, 300.0},     // a nonsense maximum counts as 1
    };
    for (const Case& c : cases) {
        CTablet tablet;
        ASSERT_TRUE(tablet.Init(0, true));
        // Zero marks the rows that keep the maximum from Init, so it is never passed on as a
        // setting.
        if (c.setMax != 0)
            tablet.SetMaxPressure(c.setMax);
        EXPECT_TRUE(tablet.HandleMessage(Packet(100.25, 200.75, c.raw)));
        EXPECT_EQ(tablet.GetMaxPressure(), c.wantMax) << c.raw;
        EXPECT_EQ(tablet.GetRawPressure(), static_cast<int32_t>(c.raw));
        EXPECT_DOUBLE_EQ(tablet.GetPressure(), c.want) << c.setMax << " " << c.raw;
        EXPECT_EQ(tablet.GetX(), 100.25);
        EXPECT_EQ(tablet.GetY(), 200.75);
        EXPECT_EQ(tablet.GetAltitude(), 1.0); // the packet's own, upright
    }

    // Opened without reading the device, the maximum is still 1: raw values pass unchanged.
    CTablet bare;
    // OpenContext opens the tablet without the step in which Init reads the maximum, so 512 / 1
    // comes out as 512.0.
    bare.OpenContext(1, false);
    ASSERT_TRUE(bare.IsOpen());
    bare.HandleMessage(Packet(0, 0, 512));
    EXPECT_EQ(bare.GetPressure(), 512.0);
    EXPECT_EQ(bare.GetMode(), 1);
    EXPECT_FALSE(bare.IsHighPrecision());
}

TEST(Tablet, ProximityComesFromMessagesAndPressure)
{
    FeedAvailability feed(true);
    CTablet tablet;
    ASSERT_TRUE(tablet.Init(0, true));
    EXPECT_FALSE(tablet.IsInProximity());
    EXPECT_TRUE(tablet.HandleMessage(Proximity(true)));
    EXPECT_TRUE(tablet.IsInProximity());
    EXPECT_TRUE(tablet.HandleMessage(Proximity(false)));
    EXPECT_FALSE(tablet.IsInProximity());
    // Hovering without pressure does not count, touching does.
    tablet.HandleMessage(Packet(1, 1, 0));
    EXPECT_FALSE(tablet.IsInProximity());
    tablet.HandleMessage(Packet(1, 1, 1));
    EXPECT_TRUE(tablet.IsInProximity());

    // Reopening forgets the pen and takes the new settings; the tablet stays open.
    tablet.Reopen(1, false);
    EXPECT_TRUE(tablet.IsOpen());
    EXPECT_FALSE(tablet.IsInProximity());
    EXPECT_EQ(tablet.GetMode(), 1);
    EXPECT_FALSE(tablet.IsHighPrecision());
}

TEST(Tablet, OpenTabletsHearTheFeedUntilTheyGo)
{
    FeedAvailability feed(true);
    CTablet stays;
    ASSERT_TRUE(stays.Init(0, true));
    {
        // The inner scope ends this tablet's life while the other stays open. Its destructor has
        // to take it off the feed, or the next message would go to an object that no longer
        // exists.
        CTablet goes;
        ASSERT_TRUE(goes.Init(0, true));
        plat::PostTabletMessage(Packet(3, 4, 256));
        EXPECT_EQ(goes.GetRawPressure(), 256);
        EXPECT_EQ(stays.GetRawPressure(), 256);
        // Reopening must leave the tablet connected, which the new value 128 shows.
        goes.Reopen(0, true);
        plat::PostTabletMessage(Packet(3, 4, 128));
        EXPECT_EQ(goes.GetRawPressure(), 128);
    }
    plat::PostTabletMessage(Packet(7, 8, 1024));
    EXPECT_EQ(stays.GetPressure(), 1.0);
    EXPECT_EQ(stays.GetX(), 7.0);

    // A tablet that was never opened is not connected to the feed, so its reading stays at 0.
    CTablet closed;
    plat::PostTabletMessage(Packet(7, 8, 512));
    EXPECT_EQ(closed.GetRawPressure(), 0);
}

// Tablet events as the desktop would deliver them to the program.
void SendTablet(QObject* to, QEvent::Type type, const QPointingDevice* device, QPointF local, QPointF global,
                double pressure)
{
    const bool moving = type == QEvent::TabletMove;
    // A move is caused by no button, the other events by the left one. The set of buttons held
    // follows the pressure, so a release with pressure 0 reports none.
    QTabletEvent e(type, device, local, global, pressure, 0.0f, 0.0f, 0.0f, 0.0, 0.0f, Qt::NoModifier,
                   moving ? Qt::NoButton : Qt::LeftButton, pressure > 0 ? Qt::LeftButton : Qt::NoButton);
    // sendEvent delivers before it returns, so callers can check the tablet on the next line, and
    // the event can live on the stack.
    QCoreApplication::sendEvent(to, &e);
}

TEST(TabletFeed, OffscreenProximityAndPenEventsReachTheTablet)
{
    FormsApp();
    ASSERT_TRUE(plat::TabletFeedAvailable());
    CTablet tablet;
    ASSERT_TRUE(tablet.Init(0, true));

    // This second listener records each message. The tablet shows just its latest values, so a
    // sample delivered twice would go unnoticed there.
    std::vector<plat::TabletMessage> seen;
    const uint32_t token = plat::AddTabletListener([&](const plat::TabletMessage& m) { seen.push_back(m); });

    TForm form(nullptr);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 100, 100);
    form.Show();
    const QPointingDevice pen("feed pen", 7101, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);

    // Proximity concerns the pen and not a control, so these events go to the application object.
    SendTablet(qApp, QEvent::TabletEnterProximity, &pen, {}, {}, 0.0);
    EXPECT_TRUE(tablet.IsInProximity());
    SendTablet(qApp, QEvent::TabletLeaveProximity, &pen, {}, {}, 0.0);
    EXPECT_FALSE(tablet.IsInProximity());

    // A press on a control: one sample, though the event travels up to the form.
    SendTablet(box->ClientWidget(), QEvent::TabletPress, &pen, QPointF(10, 20), QPointF(410.5, 320.25), 0.5);
    EXPECT_TRUE(tablet.IsInProximity());
    // The event's pressure of 0..1 is scaled to the feed's 1024 steps: 0.5 becomes 512. The
    // position is the global one, fractions included, not the local (10, 20).
    EXPECT_EQ(tablet.GetRawPressure(), 512);
    EXPECT_EQ(tablet.GetPressure(), 0.5);
    EXPECT_EQ(tablet.GetX(), 410.5);
    EXPECT_EQ(tablet.GetY(), 320.25);

    // A move handed to the window goes on to the control under the pen: still one sample.
    QWindow* window = form.Window()->windowHandle();
    ASSERT_NE(window, nullptr);
    SendTablet(window, QEvent::TabletMove, &pen, QPointF(12, 22), QPointF(412, 322), 1.0);
    EXPECT_EQ(tablet.GetPressure(), 1.0);
    EXPECT_EQ(tablet.GetX(), 412.0);
    SendTablet(window, QEvent::TabletRelease, &pen, QPointF(12, 22), QPointF(412, 322), 0.0);
    EXPECT_EQ(tablet.GetRawPressure(), 0);
    // Lifting the tip ends the pressure but not the proximity, which lasts until a leave message.
    EXPECT_TRUE(tablet.IsInProximity());

    plat::RemoveTabletListener(token);
    // Enter, leave, press, move and release make one message each. A higher count would mean that
    // an event was reported again on its way through the window, the control or its parents.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].kind, Kind::Proximity);
    EXPECT_TRUE(seen[0].entering);
    EXPECT_EQ(seen[1].kind, Kind::Proximity);
    EXPECT_FALSE(seen[1].entering);
    for (size_t i = 2; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].kind, Kind::Packet) << i;
    EXPECT_EQ(seen[3].pressure, 1024u);
}

TEST(TabletFeed, TheEraserEndAndTheTiltReachTheTabletAsAltitude)
{
    FormsApp();
    CTablet tablet;
    ASSERT_TRUE(tablet.Init(0, true));
    TForm form(nullptr);
    form.Show();
    QWindow* window = form.Window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto caps = QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                      QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt;
    const QPointingDevice tip("tip", 7201, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              caps, 1, 3);
    const QPointingDevice eraser("eraser", 7202, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser, caps, 1, 3);
    // Altitude falls from 1 upright by the total tilt over 90 degrees, and the eraser turns its
    // sign. Tilts of 30 and 40 combine to 50, giving 1 - 50 / 90 = 40 / 90, and the direction of
    // the tilt does not matter. The size never drops below 1 / 900, since at 0 the sign, and with
    // it the end of the pen in use, would be lost.
    struct Case {
        const QPointingDevice* device;
        float xTilt;
        float yTilt;
        double altitude;
    } cases[] = {
        {&tip, 0, 0, 1.0},          {&tip, 45, 0, 0.5},   {&tip, 30, 40, 40.0 / 90.0},
        {&eraser, 0, 0, -1.0},      {&eraser, 0, -45, -0.5},
        // Laid flat, the eraser still reads below 0 and the tip above.
        {&eraser, 90, 90, -1.0 / 900.0}, {&tip, 90, 0, 1.0 / 900.0},
    };
    double x = 100;
    for (const Case& c : cases) {
        x += 1; // each a new sample
        QTabletEvent e(QEvent::TabletMove, c.device, QPointF(5, 5), QPointF(x, 50), 0.5, c.xTilt, c.yTilt, 0.0f,
                       0.0, 0.0f, Qt::NoModifier, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::sendEvent(window, &e);
        EXPECT_NEAR(tablet.GetAltitude(), c.altitude, 1e-9) << c.xTilt << " " << c.yTilt;
    }
}

} // namespace
