/*
 * Edits the main window's shortcut table one category at a time and turns that table into the
 * shortcuts of the main window's actions. The list is rebuilt from the table after each edit, and
 * a selected row is mapped back to its command by fetching the same category again, so both must
 * use the same order. Edits reach the table at once, but the actions keep their old keys until
 * ApplyShortcuts runs. The dialog itself undoes nothing: its caller learns only whether it was
 * closed with OK.
 */
#include "app/ShortcutWin.h"

#include "app/CommandHooks.h"
#include "app/ShellHooks.h"
#include "app/ShortcutInputWin.h"
#include "app/main.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "i18n/messages/MessageTables.h"
#include "i18n/shortcuts/CommandNames.h"
#include "i18n/shortcuts/ShortcutCommands.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "panels/tools/ToolbarWin.h"
#include "platform/TextToShortCut.h"
#include "forms/ControlBuilder.h"

TFormShortcut* FormShortcut = nullptr;

namespace {

// Arguments and expected answer of the MsgBox call in ButtonInitClick.
constexpr int kIconInformation = 1;
constexpr int kButtonsYesNo = 2;
constexpr int kAnswerYes = 3;
// The command column takes 60 % of the list's width, the key column the rest.
constexpr int kNamePercent = 60;
// Both shares round down, so the columns never add up to more than the list: a width of 333 gives
// 199 and 133.
constexpr int kKeyPercent = 40;

const wchar_t* InLanguage(const wchar_t* japanese, const wchar_t* english, const wchar_t* chinese = nullptr) {
  switch (reru::GetLanguage()) {
    case 0: return japanese;
    case 2: return chinese != nullptr ? chinese : english;
    default: return english;
  }
}

}  // namespace

// Looked up anew on each call and null while no shortcut hook is set, so callers test the result
// before using it. The pointer is borrowed; callers must not delete it.
CTovrinShortcut* MainShortcutTable() {
  IShortcutTable* shortcuts = ShellHooks().shortcuts.get();
  return shortcuts != nullptr ? shortcuts->Table() : nullptr;
}

// Walks the command list rather than the form's actions, so an action without an entry there is
// not touched.
void ApplyShortcuts(TMainForm& form, const CTovrinShortcut& table) {
  for (const reru::ShortcutCommand& command : reru::ShortcutCommands()) {
    TFormShortcut::ApplyActionShortcut(form.FindAction(command.action), table, command.id);
  }
}

// Does nothing unless both the main window and its table exist.
void ApplyShortcuts() {
  if (MainForm == nullptr) return;
  if (const CTovrinShortcut* table = MainShortcutTable()) ApplyShortcuts(*MainForm, *table);
}

void TFormShortcut::ApplyActionShortcut(TAction* action, const std::wstring& id) {
  if (const CTovrinShortcut* table = MainShortcutTable()) ApplyActionShortcut(action, *table, id);
}

// The binding travels as text, which TextToShortCut parses into a key code. The result is set even
// when it is 0, so a command that has been unbound also loses the shortcut its action had before.
// A null action is ignored.
void TFormShortcut::ApplyActionShortcut(TAction* action, const CTovrinShortcut& table, const std::wstring& id) {
  if (action == nullptr) return;
  // An empty text and one whose key part names no key ("Ctrl+", a misspelt name) both give 0.
  action->SetShortCut(TextToShortCut(table.ShortcutText(id)));
}

// --- The dialog --------------------------------------------------------------------------------

TFormShortcut::TFormShortcut(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  // ICommandDialogs::Shortcuts and other code reach the dialog through this pointer.
  FormShortcut = this;
  Name = L"FormShortcut";
  Position = poScreenCenter;
  SetCaption(InLanguage(L"ショートカット設定", L"Shortcut Settings", L"快捷键设置"));
  SetClientSize(585, 272);

  ListBoxMenu = MakeControl<TListBox>(*this, this, L"ListBoxMenu", 8, 8, 129, 256);
  ListView = MakeControl<TListView>(*this, this, L"ListView", 145, 8, 325, 256);
  ListView->AddColumn(InLanguage(L"アクション", L"Action", L"动作"), 325 * kNamePercent / 100);
  ListView->AddColumn(InLanguage(L"ショートカット", L"Shortcut", L"快捷键"), 325 * kKeyPercent / 100);
  ButtonEdit = MakeControl<TButton>(*this, this, L"ButtonEdit", 478, 8, 103, 25);
  ButtonEdit->SetCaption(InLanguage(L"編集", L"Edit"));
  ButtonClear = MakeControl<TButton>(*this, this, L"ButtonClear", 478, 39, 103, 25);
  ButtonClear->SetCaption(InLanguage(L"クリア", L"Clear"));
  ButtonInit = MakeControl<TButton>(*this, this, L"ButtonInit", 478, 70, 103, 25);
  ButtonInit->SetCaption(InLanguage(L"初期化", L"Initialize"));
  BitBtnOk = MakeControl<TBitBtn>(*this, this, L"BitBtnOk", 478, 239, 103, 25);
  BitBtnOk->SetCaption(L"OK");
  // Shortcuts reports success only for this result. There is no Cancel button, so closing the
  // window in another way counts as not accepted.
  BitBtnOk->ModalResult = mrOk;
  BitBtnOk->SetDefault(true);

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  ListBoxMenu->OnClick = [this](TObject* s) { ListBoxMenuClick(s); };
  ListView->OnClick = [this](TObject* s) { ListViewClick(s); };
  ButtonEdit->OnClick = [this](TObject* s) { ButtonEditClick(s); };
  ButtonClear->OnClick = [this](TObject* s) { ButtonClearClick(s); };
  ButtonInit->OnClick = [this](TObject* s) { ButtonInitClick(s); };
}

TFormShortcut::~TFormShortcut() {
  if (FormShortcut == this) FormShortcut = nullptr;
}

// Categories are added in index order because CategoryCommands hands the selected row straight to
// ShortcutCategoryPrefix. The names are put into the table here, before the first FillList copies
// them out. Row 0 is selected so that the first showing already has a category.
void TFormShortcut::FormCreate(TObject*) {
  ListBoxMenu->Clear();
  for (int i = 0; i < reru::kShortcutCategoryCount; ++i) ListBoxMenu->AddItem(CategoryText(i));
  ListBoxMenu->SetItemIndex(0);
  SetCommandNames();
  UpdateButtons();
}

// Refilled at each showing, since the table may have changed while the dialog was closed.
void TFormShortcut::FormShow(TObject*) { FillList(); }

// Fits the columns to the list's actual width, replacing the widths the constructor worked out
// from 325.
void TFormShortcut::FormActivate(TObject*) {
  const int width = ListView->Width();
  ListView->SetColumnWidth(0, width * kNamePercent / 100);
  ListView->SetColumnWidth(1, width * kKeyPercent / 100);
}

void TFormShortcut::ListBoxMenuClick(TObject*) { FillList(); }

void TFormShortcut::ListViewClick(TObject*) { UpdateButtons(); }

// Works on a copy of the selected command and writes it back only after a capture that was
// accepted and has a key.
void TFormShortcut::ButtonEditClick(TObject*) {
  CTovrinShortcut* table = MainShortcutTable();
  TFormShortcutInput* input = FormShortcutInput;
  const int i = ListView->ItemIndex();
  std::vector<CShortcutPattern> commands;
  CategoryCommands(commands);
  // Without a chosen command the capture would edit whichever command was edited last.
  if (table == nullptr || input == nullptr || i < 0 || i >= static_cast<int>(commands.size())) return;
  // The whole entry is handed over, not just its binding, because Overwrite stores pattern in the
  // table directly and needs to know which command it belongs to.
  input->pattern = commands[static_cast<std::size_t>(i)];
  if (input->ShowModal() != mrOk || input->pattern.key.empty()) return;
  commands[static_cast<std::size_t>(i)].CopyBinding(input->pattern);
  table->SetBinding(commands[static_cast<std::size_t>(i)]);
  // The full refill also shows the loss when Overwrite took the binding from another command of
  // this category.
  FillList();
}

// Unbinding means storing the command with an empty binding; the entry itself stays in the table
// and in the list. No question is asked first.
void TFormShortcut::ButtonClearClick(TObject*) {
  CTovrinShortcut* table = MainShortcutTable();
  const int i = ListView->ItemIndex();
  if (table == nullptr || i < 0) return;
  std::vector<CShortcutPattern> commands;
  CategoryCommands(commands);
  if (i >= static_cast<int>(commands.size())) return;
  commands[static_cast<std::size_t>(i)].ClearBinding();
  table->SetBinding(commands[static_cast<std::size_t>(i)]);
  FillList();
}

// Any answer but Yes leaves the table as it is.
void TFormShortcut::ButtonInitClick(TObject*) {
  if (reru::MsgBox(this, MessageText(0), kIconInformation, kButtonsYesNo) != kAnswerYes) return;
  // Every category, not only the one shown.
  if (CTovrinShortcut* table = MainShortcutTable()) table->InitDefaultShortcuts();
  FillList();
}

void TFormShortcut::SetCommandNames() {
  if (CTovrinShortcut* table = MainShortcutTable()) reru::SetShortcutNames(*table);
}

// Without a table the list is left as passed in. The callers pass an empty vector, so they see no
// commands and their index checks stop them.
void TFormShortcut::CategoryCommands(std::vector<CShortcutPattern>& list) const {
  const CTovrinShortcut* table = MainShortcutTable();
  if (table == nullptr) return;
  table->CommandsOfCategory(reru::ShortcutCategoryPrefix(ListBoxMenu->ItemIndex()), list);
}

// Adds rows in exactly the order of CategoryCommands; sorting or filtering here would make Edit
// and Clear act on the wrong command. The buttons are updated last because clearing the list can
// drop the selection.
void TFormShortcut::FillList() {
  ListView->Clear();
  std::vector<CShortcutPattern> commands;
  CategoryCommands(commands);
  for (const CShortcutPattern& entry : commands) ListView->AddItem(entry.name, {BindingText(entry)});
  UpdateButtons();
}

// Edit and Clear need a selected row; Initialize works on the whole table and stays enabled.
void TFormShortcut::UpdateButtons() {
  const bool selected = ListView->ItemIndex() >= 0;
  ButtonEdit->SetEnabled(selected);
  ButtonClear->SetEnabled(selected);
}

// The modifier order is fixed: ctrl and shift with the key S give "Ctrl+Shift+S". An entry with no
// flags and no key gives an empty text.
std::wstring TFormShortcut::BindingText(const CShortcutPattern& entry) {
  std::wstring text;
  if (entry.ctrl) text += L"Ctrl+";
  if (entry.shift) text += L"Shift+";
  if (entry.alt) text += L"Alt+";
  return text + entry.key;
}

std::wstring TFormShortcut::CategoryText(int index) { return ShortcutCategoryText(index); }

std::wstring TFormShortcut::ToolText(int index) { return TFormToolbar::MessageText(index); }

std::wstring TFormShortcut::MessageText(int index) { return ShortcutMessageText(index); }

// --- The command's dialog ----------------------------------------------------------------------

bool ICommandDialogs::Shortcuts(CTovrinShortcut& /*table*/) {
  // The dialog edits the main window's table, the one the command backed up.
  TFormShortcut* dialog = FormShortcut;
  // A missing dialog gives the same false as one closed without OK.
  return dialog != nullptr && dialog->ShowModal() == mrOk;
}
