/*
 * Sends hand-made Qt tablet and touch events to a paint box and checks what the handler installed
 * through TPointerInput is told. Of the pointer itself the handler gets a phase and an id; type,
 * pressure and the rest are looked up by that id, through CTabletPC or plat::GetPointerState. The
 * looked-up state is shared by the whole process, so a test that leaves a pointer in it ends with
 * plat::ForgetPointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWidget>
#include <utility>
#include <vector>

#include "forms/helpers/TabletPC.h"
#include "platform/PointerInput.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/PointerEvents.h"
#include "tests/forms/FormsTestApp.h"

namespace {

// What one handler call could read, copied on the spot: the state behind an id is gone once the
// pointer's release has been handled, so it cannot be looked up after the events.
struct Seen {
    TPointerPhase phase;
    uint32_t id;
    plat::PointerType type;
    reru::TPointerPenInfo pen;
    bool penRead;
};

void SendTablet(QWidget* w, QEvent::Type type, const QPointingDevice* dev, QPointF at, double pressure,
                Qt::MouseButtons buttons)
{
    // Qt names the button that changed only on press and release; a move has none. `buttons` holds
    // those still down after the event, which is why a release passes NoButton.
    QTabletEvent e(type, dev, at, w->mapToGlobal(at), pressure, 20.0f, -10.0f, 0.0f, 45.0, 0.0f, Qt::NoModifier,
                   type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
    // sendEvent returns only after the handler has run, so the event may live on the stack.
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(PointerInput, PenMessagesCarryIdsWhoseStateCanBeRead)
{
    FormsApp();
    reru::CTabletPC tablet;
    TForm form(nullptr);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 100, 100);

    std::vector<Seen> seen;
    TPointerInput input;
    input.Install(box, [&](TObject*, TPointerPhase phase, uint32_t id, bool& handled) {
        Seen s{phase, id, plat::PointerType::Unknown, {}, false};
        tablet.GetPointerType(id, s.type);
        s.penRead = tablet.GetPointerPenInfo(id, s.pen);
        seen.push_back(s);
        handled = true;
    });
    // Has to come before the first event, because the handler reads through `tablet`, which
    // answers false until it is loaded.
    ASSERT_TRUE(tablet.Load());
    EXPECT_TRUE(tablet.IsReady());
    form.Show();

    const QPointingDevice pen("test pen", 7001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const QPointingDevice eraser("test eraser", 7002, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    QWidget* w = box->ClientWidget();
    SendTablet(w, QEvent::TabletPress, &pen, QPointF(10, 20), 0.5, Qt::LeftButton);
    SendTablet(w, QEvent::TabletMove, &pen, QPointF(12, 22), 1.0, Qt::LeftButton);
    SendTablet(w, QEvent::TabletRelease, &pen, QPointF(12, 22), 0.0, Qt::NoButton);
    // The eraser is never released, so its state is still there for the touch query below.
    SendTablet(w, QEvent::TabletPress, &eraser, QPointF(30, 40), 0.25, Qt::LeftButton);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, ppDown);
    EXPECT_EQ(seen[1].phase, ppUpdate);
    EXPECT_EQ(seen[2].phase, ppUp);
    EXPECT_EQ(seen[0].id, seen[2].id);
    EXPECT_NE(seen[3].id, seen[0].id);
    for (const Seen& s : seen) {
        // The eraser counts as a pen too; only the `eraser` flag in the pen information tells the
        // two apart.
        EXPECT_EQ(s.type, plat::PointerType::Pen);
        EXPECT_TRUE(s.penRead);
    }
    // Qt's pressure from 0 to 1 is scaled to 1024 steps: 0.5 gives 512 and 1.0 gives 1024.
    EXPECT_EQ(seen[0].pen.pressure, 512u);
    EXPECT_EQ(seen[1].pen.pressure, 1024u);
    EXPECT_TRUE(seen[0].pen.inContact);
    EXPECT_FALSE(seen[2].pen.inContact);
    EXPECT_EQ(seen[0].pen.x, 10.0);
    EXPECT_EQ(seen[0].pen.tiltX, 20);
    EXPECT_EQ(seen[0].pen.rotation, 45);
    EXPECT_FALSE(seen[0].pen.eraser);
    EXPECT_TRUE(seen[3].pen.eraser);

    // A released pointer is no longer in use; touch information is not a pen's.
    plat::PointerType type;
    EXPECT_FALSE(tablet.GetPointerType(seen[0].id, type));
    reru::TPointerTouchInfo touch;
    EXPECT_FALSE(tablet.GetPointerTouchInfo(seen[3].id, touch));

    // Once removed, pens reach the control as before and no message is sent.
    input.Remove();
    SendTablet(w, QEvent::TabletPress, &pen, QPointF(1, 1), 0.5, Qt::LeftButton);
    EXPECT_EQ(seen.size(), 4u);
    plat::ForgetPointer(seen[3].id);
}

TEST(PointerInput, WithoutLoadNothingIsRead)
{
    reru::CTabletPC tablet;
    EXPECT_FALSE(tablet.IsReady());
    plat::PointerState s;
    s.id = 5;
    s.type = plat::PointerType::Touch;
    s.pressure = 300;
    // Puts a touch pointer into the shared state without any Qt event, so that the refusal below
    // can only come from the missing Load.
    plat::SetPointerState(s);
    plat::PointerType type;
    EXPECT_FALSE(tablet.GetPointerType(5, type));
    plat::SetPointerInputAvailable(true);
    ASSERT_TRUE(tablet.Load());
    reru::TPointerTouchInfo touch;
    ASSERT_TRUE(tablet.GetPointerTouchInfo(5, touch));
    EXPECT_EQ(touch.pressure, 300u);
    reru::TPointerPenInfo pen;
    EXPECT_FALSE(tablet.GetPointerPenInfo(5, pen));
    plat::ForgetPointer(5);
    EXPECT_FALSE(tablet.GetPointerTouchInfo(5, touch));

    // The id is the low 16 bits of the value; 0x12345678 above them is dropped.
    EXPECT_EQ(reru::PointerIdFromWParam(0x12345678ABCDull), 0xABCDu);
}

TEST(PointerInput, ATouchContactEndsWithItsLiftOrACancel)
{
    FormsApp();
    TForm form(nullptr);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 100, 100);
    std::vector<std::pair<TPointerPhase, uint32_t>> seen;
    TPointerInput input;
    input.Install(box, [&](TObject*, TPointerPhase phase, uint32_t id, bool& handled) {
        seen.emplace_back(phase, id);
        handled = true;
    });
    form.Show();
    const QPointingDevice screen("test screen", 7003, QInputDevice::DeviceType::TouchScreen,
                                 QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    QWidget* w = box->ClientWidget();
    auto touch = [&](QEvent::Type type, QEventPoint::State state, QPointF at) {
        // The point id stays 4 throughout, so the three events belong to one contact. The cancel
        // carries the state Updated, so its end shows in the event type alone.
        QEventPoint point(4, state, at, w->mapToGlobal(at));
        QTouchEvent e(type, &screen, Qt::NoModifier, {point});
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(touch(QEvent::TouchBegin, QEventPoint::Pressed, QPointF(10, 10)));
    touch(QEvent::TouchUpdate, QEventPoint::Updated, QPointF(20, 10));
    // The desktop took the contact away (a gesture of its own): the finger is up all the same.
    touch(QEvent::TouchCancel, QEventPoint::Updated, QPointF(20, 10));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, ppDown);
    EXPECT_EQ(seen[1].first, ppUpdate);
    EXPECT_EQ(seen[2].first, ppUp);
    EXPECT_EQ(seen[2].second, seen[0].second);
    plat::PointerState state;
    // A cancel also drops the contact's state, just as a lift would; otherwise the finger would
    // stay listed as down.
    EXPECT_FALSE(plat::GetPointerState(seen[0].second, state));
}
