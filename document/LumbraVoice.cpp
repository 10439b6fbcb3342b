/*
 * Decides from elapsed milliseconds and the local clock whether a notice is due. Throttle and Tick
 * keep separate timestamps, so holding back a call does not delay a notice by itself. In Tick the
 * time signal is tried before praise, and each notice given restarts the quiet period that praise
 * must wait out.
 */
#include "document/LumbraVoice.h"

#include <ctime>
#include <utility>

#include "foundation/SystemServices.h"
#include "image/Random.h"

namespace reru {

namespace {

LocalTimeSource& Source()
{
    static LocalTimeSource source;
    return source;
}

TLocalTime SystemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts))
        return {};
    return {parts.tm_hour, parts.tm_min};
}

} // namespace

LocalTimeSource InstallLocalTimeSource(LocalTimeSource source) { return std::exchange(Source(), std::move(source)); }

TLocalTime GetLocalTime()
{
    const LocalTimeSource& s = Source();
    return s ? s() : SystemLocalTime();
}

// Counting from construction keeps praise quiet for the first 10000 ms.
LumbraVoice::LumbraVoice() : lastNotice_(GetTickMs()) {}

LumbraVoice& LumbraVoice::GetInstance()
{
    static LumbraVoice voice;
    return voice;
}

bool LumbraVoice::Throttle(int kind)
{
    if (kind != 0 && kind != 1)
        return false;
    uint32_t& last = kind == 0 ? lastThrottle0_ : lastThrottle1_;
    const uint32_t now = GetTickMs();
    // Unsigned subtraction survives the counter's wrap: last 4294966796 and now 500 give 1000, so
    // the call goes through.
    if (now - last < 1000)
        return true;
    last = now;
    return false;
}

int LumbraVoice::Tick(int kind, CMangaEngine* /*engine*/, int& number)
{
    number = -1;
    const uint32_t now = GetTickMs();
    if (kind == 2) {
        lastNotice_ = now;
        return kLogin;
    }
    if (kind != 0)
        return 0;
    const TLocalTime local = GetLocalTime();
    // A source that answers out of range must not index past the table.
    if (local.hour >= 0 && local.hour < 24 && local.minute == 0 && now - hourTicks_[local.hour] > 120000) {
        // Silences later timer calls in the same minute: one 30000 ms on fails the 120000 test.
        hourTicks_[local.hour] = now;
        number = local.hour;
        lastNotice_ = now;
        return kTimeSignal;
    }
    if (now - lastNotice_ > 10000 && now - lastPraise_ > 60000) {
        lastPraise_ = now;
        number = rand() % 100;
        lastNotice_ = now;
        return kPraise;
    }
    return 0;
}

std::wstring LumbraVoice::KeyName(int code)
{
    switch (code) {
    case kTimeSignal:
        return L"V_TIMESIGNAL";
    case kLogin:
        return L"V_LOGIN";
    case kPraise:
        return L"V_PRAISE";
    default:
        return {};
    }
}

} // namespace reru
