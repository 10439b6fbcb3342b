#pragma once
// Hands the key and wheel input of a control to another control (normally its form), so that
// short-cuts and wheel zoom keep working while an edit box, list or track bar has the focus.
// Typed characters still reach the control itself, so an edit box stays editable.

#include <cstdint>

class TControl;

enum TInputRedirectFlag : std::uint32_t {
  irWheel = 1,
  irKeyDown = 2,
  irKeyUp = 4,
};

class TInputRedirect {
 public:
  TInputRedirect() = default;
  ~TInputRedirect();
  TInputRedirect(const TInputRedirect&) = delete;
  TInputRedirect& operator=(const TInputRedirect&) = delete;

  // Replaces an earlier redirection of this object.
  void Install(TControl* from, TControl* to, std::uint32_t flags);
  void Remove();
  bool Installed() const;

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};
