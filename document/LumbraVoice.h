#pragma once

// Chooses the short notices of the developer's voice option: an hourly time
// signal, a greeting when the option is switched on, and now and then a word
// of praise while the user works. It only picks the notice; the main window
// writes it to the debug log as key, " (", number, ")".

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace reru {

class CMangaEngine;

// Local wall-clock time, hour 0 .. 23 and minute 0 .. 59.
struct TLocalTime {
    int hour = 0;
    int minute = 0;
};

// Replaces the local-time source (tests set the time by hand); an empty
// function restores the system's local time. Returns the previous source.
using LocalTimeSource = std::function<TLocalTime()>;
LocalTimeSource InstallLocalTimeSource(LocalTimeSource source);
TLocalTime GetLocalTime();

class LumbraVoice {
public:
    // Notice codes.
    static constexpr int kTimeSignal = 1;
    static constexpr int kLogin = 3;
    static constexpr int kPraise = 8;

    // Kinds of call: 0 the main window's timer, 1 a mouse move, 2 the option
    // being switched on.
    LumbraVoice();

    static LumbraVoice& GetInstance();

    // Kinds 0 and 1: true (skip this call) within 1000 ms of the last call
    // of that kind that went through. Other kinds are never held back.
    bool Throttle(int kind);
    // A notice code, or 0 with number -1 when there is nothing to say.
    int Tick(int kind, CMangaEngine* engine, int& number);
    static std::wstring KeyName(int code);

private:
    std::array<uint32_t, 24> hourTicks_{};
    uint32_t lastThrottle0_ = 0;
    uint32_t lastThrottle1_ = 0;
    uint32_t lastPraise_ = 0;
    uint32_t lastNotice_ = 0;
};

} // namespace reru
