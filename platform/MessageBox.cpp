#include "platform/MessageBox.h"

#include <utility>

#include "platform/OperationPump.h"

namespace plat {
namespace {
MessageBoxImpl& Installed() {
  static MessageBoxImpl impl;
  return impl;
}
}  // namespace

int MessageBox(const MessageBoxRequest& request) {
  const MessageBoxImpl& impl = Installed();
  if (!impl) return kMsgFailed;
  // A box asked for by a click handled inside a long operation would hold it still.
  if (RefusedWhileOperationRuns()) return kMsgFailed;
  const int answer = impl(request);
  return (answer >= kMsgOk && answer <= kMsgRetry) ? answer : kMsgFailed;
}

int MessageBox(const std::wstring& text, const std::wstring& caption, MsgIcon icon,
               MsgButtons buttons, void* owner) {
  return MessageBox(MessageBoxRequest{owner, text, caption, icon, buttons});
}

MessageBoxImpl InstallMessageBox(MessageBoxImpl impl) {
  return std::exchange(Installed(), std::move(impl));
}

}  // namespace plat
