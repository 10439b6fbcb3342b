/*
 * Translates the application's integer codes into the platform's icon and button enums and shows
 * the box. The fallback caption is one string shared by the whole process.
 */
#include "foundation/MsgBox.h"

#include "platform/MessageBox.h"

namespace reru {
namespace {
// Being local to the function, the string is constructed on first use, so the title can be set
// even during static initialisation.
std::wstring& DefaultCaption() {
  static std::wstring caption;
  return caption;
}

plat::MsgIcon IconOf(int kind) {
  switch (kind) {
    case 1: return plat::MsgIcon::Information;
    case 2: return plat::MsgIcon::Warning;
    case 3: return plat::MsgIcon::Question;
    default: return plat::MsgIcon::None;
  }
}

plat::MsgButtons ButtonsOf(int buttons) {
  switch (buttons) {
    case 1: return plat::MsgButtons::OkCancel;
    case 2: return plat::MsgButtons::YesNo;
    case 3: return plat::MsgButtons::YesNoCancel;
    case 4: return plat::MsgButtons::RetryCancel;
    default: return plat::MsgButtons::Ok;
  }
}
}  // namespace

void SetMsgBoxTitle(const std::wstring& title) { DefaultCaption() = title; }

int MsgBoxCaption(void* owner, const std::wstring& caption, const std::wstring& text, int kind,
                  int buttons) {
  // Both choices are existing strings, so this binds without a copy.
  const std::wstring& shown = caption.empty() ? DefaultCaption() : caption;
  return plat::MessageBox(text, shown, IconOf(kind), ButtonsOf(buttons), owner);
}

int MsgBox(void* owner, const std::wstring& text, int kind, int buttons) {
  return MsgBoxCaption(owner, L"", text, kind, buttons);
}

}  // namespace reru
