#pragma once
// TFormShortcutInput: the key capture dialog the shortcut dialog opens for one command. The user
// presses a key with or without Ctrl, Shift and Alt; the dialog names it, tells whether another
// command of the main window's table already holds that binding, and offers OK for a free
// binding or Overwrite, which takes the binding from its holder.

#include <cstdint>

#include "i18n/shortcuts/ShortcutPattern.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormShortcutInput : public TForm {
 public:
  explicit TFormShortcutInput(TComponent* Owner);
  ~TFormShortcutInput() override;

  TLabel* LabelInput;
  TLabel* Label1;  // the captured key with its modifiers
  TLabel* Label2;  // "OK" or the duplicate message
  TLabel* Label3;  // category and name of the command that holds the binding
  TBitBtn* BitBtnOk;
  TBitBtn* BitBtnCancel;
  TButton* ButtonOver;

  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ButtonOverClick(TObject* Sender);

  // The command being edited, set whole by the shortcut dialog before each showing; its binding
  // becomes the captured one.
  CShortcutPattern pattern;
  // Key-downs since the last key-up (or the showing): the first one starts a new press.
  int keyDownCount = 0;
};

extern TFormShortcutInput* FormShortcutInput;
