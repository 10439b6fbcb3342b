#pragma once
// Counts the message boxes asked for while it lives. Passing, each goes on to the box installed
// before (a refusal a reader has already explained is then not said twice); silent, none is
// shown and each counts as answered OK (a preview pane says nothing of what it cannot show).

#include "platform/MessageBox.h"

class TMessageCount {
 public:
  enum Mode { kPass, kSilent };
  explicit TMessageCount(Mode mode = kPass);
  ~TMessageCount();
  TMessageCount(const TMessageCount&) = delete;
  TMessageCount& operator=(const TMessageCount&) = delete;
  int Count() const { return count_; }

 private:
  Mode mode_;
  plat::MessageBoxImpl self_;
  plat::MessageBoxImpl previous_;
  int count_ = 0;
};
