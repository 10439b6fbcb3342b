/*
 * Keeps the pen's latest state by listening to the platform's tablet feed. OpenContext registers
 * the listener, HandleMessage turns each message into the fields the getters read, and Close ends
 * the listening.
 */
#include "brush/Tablet.h"

#include "platform/PointerInput.h"

CTablet::~CTablet() { Close(); }

bool CTablet::Init(int32_t newMode, bool newHighPrecision)
{
    if (!plat::TabletFeedAvailable())
        return isOpen;
    maxPressure = static_cast<int32_t>(plat::kMaxPointerPressure);
    OpenContext(newMode, newHighPrecision);
    return isOpen;
}

void CTablet::OpenContext(int32_t newMode, bool newHighPrecision)
{
    mode = newMode;
    highPrecision = newHighPrecision;
    // A second call while listening only stores the settings, so no message is handled twice.
    if (listener != 0 || !plat::TabletFeedAvailable())
        return;
    // The callback holds this, so the listener must be gone before the object is; the destructor
    // sees to that.
    listener = plat::AddTabletListener([this](const plat::TabletMessage& m) { HandleMessage(m); });
    isOpen = true;
}

void CTablet::Reopen(int32_t newMode, bool newHighPrecision)
{
    if (isOpen) {
        Close();
        OpenContext(newMode, newHighPrecision);
    }
    inProximity = false;
}

void CTablet::Close()
{
    if (listener != 0)
        plat::RemoveTabletListener(listener);
    listener = 0;
    isOpen = false;
}

bool CTablet::HandleMessage(const plat::TabletMessage& message)
{
    if (!isOpen)
        return false;
    switch (message.kind) {
    case plat::TabletMessage::Kind::Packet:
        x = message.x;
        y = message.y;
        rawPressure = static_cast<int32_t>(message.pressure);
        // Contact implies nearness, but zero pressure does not end it.
        if (rawPressure > 0)
            inProximity = true;
        pressure = double(rawPressure) / double(maxPressure);
        altitude = message.altitude;
        return true;
    case plat::TabletMessage::Kind::Proximity:
        inProximity = message.entering;
        return true;
    }
    return false;
}

// The lower bound keeps the division in HandleMessage defined.
void CTablet::SetMaxPressure(int32_t max) { maxPressure = max < 1 ? 1 : max; }

