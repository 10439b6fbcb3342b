#pragma once
// The pen tablet as the main window reads it: position, pressure and proximity of the pen. The
// samples come from the application-wide tablet feed of the platform layer, which the forms
// layer fills from the desktop's tablet events; without that feed (headless) the tablet stays
// closed and every call does nothing.

#include <cstdint>

#include "platform/TabletInput.h"

class CTablet {
public:
    CTablet() = default;
    ~CTablet();
    CTablet(const CTablet&) = delete;
    CTablet& operator=(const CTablet&) = delete;

    // Reads the device's ranges and starts listening; returns IsOpen. Mode (0 the whole desktop,
    // 1 the primary display) and precision are kept as settings: the feed already reports
    // desktop pixels.
    bool Init(int32_t mode, bool highPrecision);
    void OpenContext(int32_t mode, bool highPrecision);
    // Listens again with new settings when open; forgets the pen's proximity in any case.
    void Reopen(int32_t mode, bool highPrecision);
    // Samples are taken as they arrive, so nothing waits to be discarded.
    void Flush() {}
    // One message of the feed; true when it changed the state. Nothing while closed.
    bool HandleMessage(const plat::TabletMessage& message);

    // The pressure maximum as a device reports it; below 1 counts as 1.
    void SetMaxPressure(int32_t max);

    bool IsOpen() const { return isOpen; }
    double GetX() const { return x; }
    double GetY() const { return y; }
    double GetPressure() const { return pressure; }
    double GetAltitude() const { return altitude; }
    bool IsInProximity() const { return inProximity; }
    int32_t GetRawPressure() const { return rawPressure; }
    int32_t GetMaxPressure() const { return maxPressure; }
    int32_t GetMode() const { return mode; }
    bool IsHighPrecision() const { return highPrecision; }

private:
    void Close();

    bool highPrecision = true;
    int32_t mode = 0;
    bool isOpen = false;
    std::uint32_t listener = 0;
    int32_t maxPressure = 1;
    bool inProximity = false;
    double x = 0.0; // desktop pixels
    double y = 0.0;
    double pressure = 0.0;
    double altitude = 0.0; // -1 .. 1, negative for the eraser end; 0 before the first packet
    int32_t rawPressure = 0;
};
