#pragma once
// Modal message box service. Engine code asks through plat::MessageBox; the desktop layer installs
// the real window at start-up, tests install a scripted answer.

#include <functional>
#include <string>

namespace plat {

enum class MsgIcon { None = 0, Information = 1, Warning = 2, Question = 3 };
enum class MsgButtons { Ok = 0, OkCancel = 1, YesNo = 2, YesNoCancel = 3, RetryCancel = 4 };

// Answers. 0 means the box could not be shown (no desktop, or the window failed).
enum MsgAnswer : int {
  kMsgFailed = 0,
  kMsgOk = 1,
  kMsgCancel = 2,
  kMsgYes = 3,
  kMsgNo = 4,
  kMsgRetry = 5,
};

struct MessageBoxRequest {
  void* owner = nullptr;  // owner window, null for none; the box always stays on top
  std::wstring text;
  std::wstring caption;  // already resolved by the caller: never replaced here
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
};

using MessageBoxImpl = std::function<int(const MessageBoxRequest&)>;

// Shows the box through the installed implementation and returns its answer (0..5). Without one
// (headless) nothing can be shown, so the answer is kMsgFailed.
int MessageBox(const MessageBoxRequest& request);
int MessageBox(const std::wstring& text, const std::wstring& caption, MsgIcon icon,
               MsgButtons buttons, void* owner = nullptr);

// Installs an implementation; an empty function restores the headless default. Returns the
// previous one so that a test can put it back.
MessageBoxImpl InstallMessageBox(MessageBoxImpl impl);

}  // namespace plat
