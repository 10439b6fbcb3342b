#pragma once
// TFormShortcut: the shortcut settings dialog. It lists the commands of one category with their
// keys and edits the main window's shortcut table in place: Edit captures a key through the key
// capture dialog, Clear unbinds, Initialize restores every default. The main window's command
// keeps a backup of the table around the dialog and applies the table to its actions on OK.
//
// ApplyShortcuts and ApplyActionShortcut, which turn the table into the actions' keys, live here
// too but use nothing of the dialog: they run at start-up before it exists.

#include <string>
#include <vector>

#include "i18n/shortcuts/ShortcutPattern.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/ListView.h"

class CTovrinShortcut;
class TAction;
class TMainForm;

// Gives each of the table's 141 actions of the main window the key of its command (none when
// the command is unbound or its key name is unknown); every other action keeps its key.
void ApplyShortcuts(TMainForm& form, const CTovrinShortcut& table);
// The same for the program's main window and its table.
void ApplyShortcuts();

class TFormShortcut : public TForm {
 public:
  explicit TFormShortcut(TComponent* Owner);
  ~TFormShortcut() override;

  TListBox* ListBoxMenu;
  TListView* ListView;
  TButton* ButtonEdit;
  TButton* ButtonClear;
  TButton* ButtonInit;
  TBitBtn* BitBtnOk;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void ListBoxMenuClick(TObject* Sender);
  void ListViewClick(TObject* Sender);
  void ButtonEditClick(TObject* Sender);
  void ButtonClearClick(TObject* Sender);
  void ButtonInitClick(TObject* Sender);

  // Names every command of the main window's table and its category in the current language.
  void SetCommandNames();
  // The commands of the chosen category, copied from the table in its order; row i of the list
  // is entry i.
  void CategoryCommands(std::vector<CShortcutPattern>& list) const;
  void FillList();
  void UpdateButtons();

  // The action's key from the command's binding in the table: 0 for an unbound command or one
  // whose key name names no key.
  static void ApplyActionShortcut(TAction* action, const CTovrinShortcut& table, const std::wstring& id);
  // The same from the main window's table.
  static void ApplyActionShortcut(TAction* action, const std::wstring& id);
  // "Ctrl+", "Shift+", "Alt+" and the key: the text the list shows for a binding.
  static std::wstring BindingText(const CShortcutPattern& entry);
  static std::wstring CategoryText(int index);
  static std::wstring ToolText(int index);
  static std::wstring MessageText(int index);
};

extern TFormShortcut* FormShortcut;

// The main window's shortcut table that the dialogs edit; null when there is none.
CTovrinShortcut* MainShortcutTable();
