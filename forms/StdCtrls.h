#pragma once
// The standard controls: labels, buttons, check boxes, radio buttons, edits, combo boxes and
// group boxes. Each takes its owner; set Parent to place it on a form or panel.

#include <vector>

#include "forms/ActnList.h"
#include "forms/Control.h"

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  // The label takes the size of its text whenever the text changes.
  bool AutoSize = true;
  // The text's colour and underline (a link's look).
  void SetFontColor(TColor color);
  // The colour last set (clWindowText until then).
  TColor FontColor() const { return fontColor_; }
  void SetFontUnderline(bool underline);
  void SetFontBold(bool bold);

 protected:
  void CaptionChanged() override;

 private:
  TColor fontColor_ = clWindowText;
};

// A push button. A ModalResult other than mrNone ends the modal form it is on.
class TButton : public TControl, public TActionClient {
 public:
  explicit TButton(TComponent* AOwner);
  ~TButton() override;
  TModalResult ModalResult = mrNone;
  // The Enter key presses the default button; Escape presses the cancel button. A form whose
  // buttons mark none as cancel takes the first button whose ModalResult is mrCancel.
  void SetDefault(bool value);
  bool Default() const;
  void SetCancel(bool value) { cancel_ = value; }
  bool Cancel() const { return cancel_; }
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  // Asked first whenever the button is clicked (by the pointer, Enter, Escape or code): a false
  // answer drops the click, its action, OnClick and ModalResult alike. A dialog's OK refuses
  // there what its boxes hold that it cannot take, the dialog staying open.
  std::function<void(TObject* Sender, bool& CanClick)> OnClickQuery;
  void Click() override;
  void ActionChanged(TAction* action) override;
  void ActionGone(TAction* action) override;

 protected:
  void CaptionChanged() override;
  bool SynthesizesClick() const override { return false; }

 private:
  TAction* action_ = nullptr;
  bool cancel_ = false;
};

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  bool Checked() const;
  // Changing the state from code runs OnClick, as a click would.
  void SetChecked(bool checked);

 protected:
  void CaptionChanged() override;
  bool SynthesizesClick() const override { return false; }
};

// Radio buttons with the same parent exclude each other.
class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const;
  void SetChecked(bool checked);

 protected:
  void CaptionChanged() override;
  bool SynthesizesClick() const override { return false; }
};

class TEdit : public TControl {
 public:
  explicit TEdit(TComponent* AOwner);
  UnicodeString Text() const;
  void SetText(const UnicodeString& text);
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  // Selects the whole text, so that typing replaces it.
  void SelectAll();
  // Runs after every change of the text, by the user or from code.
  TNotifyEvent OnChange;

 protected:
  bool SynthesizesClick() const override { return false; }
  void ApplyImeMode() override;
};

class TComboBox : public TControl {
 public:
  explicit TComboBox(TComponent* AOwner);
  void Clear();
  void AddItem(const UnicodeString& item);
  int Count() const;
  UnicodeString Item(int index) const;
  // -1 when nothing is selected.
  int ItemIndex() const;
  // Selecting from code does not run OnChange; the user's choice does.
  void SetItemIndex(int index);
  TNotifyEvent OnChange;
  // Runs on every choice the user makes from the list, also of the item already shown.
  TNotifyEvent OnSelect;
  // An editable combo box takes typed text besides its items; Text is what it shows.
  void SetEditable(bool editable);
  UnicodeString Text() const;
  // Setting the text from code runs neither OnChange nor OnSelect.
  void SetText(const UnicodeString& text);
  // An editable box selects its whole text, so that typing replaces it; the part selected.
  void SelectAll();
  UnicodeString SelectedText() const;
  void SetMaxVisibleItems(int rows);

 protected:
  bool SynthesizesClick() const override { return false; }
  void ApplyImeMode() override;

 private:
  bool settingFromCode_ = false;
};

class TGroupBox : public TControl {
 public:
  explicit TGroupBox(TComponent* AOwner);

 protected:
  void CaptionChanged() override;
};
