#include "app/MessageCount.h"

TMessageCount::TMessageCount(Mode mode) : mode_(mode) {
  self_ = [this](const plat::MessageBoxRequest& r) {
    ++count_;
    if (mode_ == kSilent) return static_cast<int>(plat::kMsgOk);
    if (previous_) return previous_(r);
    // Nothing was installed: the headless default answers, then counting goes on.
    plat::InstallMessageBox({});
    const int answer = plat::MessageBox(r);
    plat::InstallMessageBox(self_);
    return answer;
  };
  previous_ = plat::InstallMessageBox(self_);
}

TMessageCount::~TMessageCount() { plat::InstallMessageBox(previous_); }
