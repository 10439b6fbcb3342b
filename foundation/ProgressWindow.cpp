#include "foundation/ProgressWindow.h"

#include <cmath>
#include <limits>

#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "foundation/SystemServices.h"
#include "platform/OperationPump.h"

namespace reru {
namespace {

constexpr std::uint32_t kShowAfterMs = 1000;
constexpr int kElapsedMessage = 101;

int TruncatedInt(double value) {
  if (!(value > -2147483648.0)) return std::numeric_limits<int>::min();
  if (!(value < 2147483647.0)) return std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(value));
}

}  // namespace

void CProgressWindowBase::Pump() {
  const plat::COperationPump pump;
  PumpMessages();
}

void CProgressWindowBase::Reset() {
  startTime_ = GetTickMs();
  cancelled_ = false;
  notice_.clear();
}

std::wstring CProgressWindowBase::Seconds() const {
  SetMessageArg(0, IntToWStr(static_cast<std::int32_t>((GetTickMs() - startTime_) / 1000)));
  return GetMessageText(kElapsedMessage);
}

void CProgressWindowBase::ShowAtStart() {
  SetBarPosition(0);
  const std::wstring seconds = Seconds();
  if (StatusText() != seconds) SetStatusText(seconds);
  ShowWindow();
}

void CProgressWindowBase::CancelClick() {
  cancelled_ = true;
  // Said at once: the operation may take a while to reach its next report, and the click must not
  // seem lost meanwhile.
  if (!notice_.empty() && IsWindowVisible()) DisplayNotice();
}

void CProgressWindowBase::DisplayNotice() {
  const std::wstring text = notice_ + L" (" + Seconds() + L")";
  if (StatusText() != text) SetStatusText(text);
  RefreshWindow();
}

bool CProgressWindowBase::Report(const TProgressInfo& info) {
  if (cancelled_) return false;
  Display(info);
  if (forward_ != nullptr) forward_(info);
  return true;
}

void CProgressWindowBase::Pulse(const TProgressInfo& last) {
  if (!cancelled_) {
    Report(last);
    return;
  }
  // A Cancel is clicked in the window on the screen; a window hidden since has nothing to show.
  if (!IsWindowVisible()) return;
  if (notice_.empty()) {
    Display(last);
    return;
  }
  DisplayNotice();
  Pump();
}

void CProgressWindowBase::Display(const TProgressInfo& info) {
  const std::uint32_t elapsed = GetTickMs() - startTime_;
  const bool appears = !IsWindowVisible() && elapsed > kShowAfterMs && !IsProgressQuiet();

  SetMessageArg(0, IntToWStr(static_cast<std::int32_t>(elapsed / 1000)));
  const std::wstring seconds = GetMessageText(kElapsedMessage);
  // A report that brings no text empties the line: a percentage of 0 or an unknown kind must
  // not leave the text of an earlier report standing.
  std::wstring status;
  switch (info.kind) {
    case 0: {
      const int percent = TruncatedInt(info.percent);
      SetBarPosition(percent);
      if (info.percent != 0.0) {
        status = IntToWStr(percent) + L" % (" + seconds + L")";
      }
      break;
    }
    case 1: {
      const std::int32_t total = info.total == 0 ? 1 : info.total;
      SetBarPosition(TruncatedInt(static_cast<double>(info.current) / total * 100.0));
      status = IntToWStr(info.current) + L"/" + IntToWStr(total) + L" (" + seconds + L")";
      break;
    }
    case 2: {
      const int maximum = BarMaximum();
      SetBarPosition(maximum > 0 ? info.counter % maximum : 0);
      status = seconds;
      break;
    }
    default:
      break;
  }
  // A window that appears now comes with this report's bar and text in its first paint.
  if ((appears || IsWindowVisible()) && StatusText() != status) SetStatusText(status);
  if (appears) ShowWindow();
  if (IsWindowVisible()) {
    RefreshWindow();
    Pump();
  }
}

}  // namespace reru
