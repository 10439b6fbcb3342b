#pragma once
// The interface language (0 Japanese, 1 English, 2 Chinese) for the life of a scope; the one
// before comes back at its end.

#include "foundation/MessageTable.h"

namespace tvtest {

class ScopedLanguage {
 public:
  explicit ScopedLanguage(int language) : previous_(reru::GetLanguage()) { reru::SetLanguage(language); }
  ~ScopedLanguage() { reru::SetLanguage(previous_); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  int previous_;
};

}  // namespace tvtest
