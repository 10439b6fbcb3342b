/*
 * Shows twelve check boxes for the tool windows and passes their state to and from an array of
 * flags. TabSettings fills the boxes, runs the dialog and copies them back on OK. Flags and boxes
 * are matched by index alone, through CheckBoxes, so its order must agree with that of the
 * caller's array.
 */
#include "app/TabWin.h"

#include "app/MenuHooks.h"
#include "foundation/MessageTable.h"
#include "forms/ControlBuilder.h"

TFormTab* FormTab = nullptr;

namespace {

// A null Chinese text means the English one is shown in language 2, which is the case for most of
// the boxes below.
const wchar_t* InLanguage(const wchar_t* japanese, const wchar_t* english, const wchar_t* chinese = nullptr) {
  switch (reru::GetLanguage()) {
    case 0: return japanese;
    case 2: return chinese != nullptr ? chinese : english;
    default: return english;
  }
}

// The left column holds the longest caption ("オブジェクト/レイヤー情報"); the right one takes what
// the group box leaves.
constexpr int kLeftColumn = 16;
// The left boxes end at 16 + 172 = 188, just short of this column; the right ones end at 192 + 140
// = 332, inside the group box's width of 336.
constexpr int kRightColumn = 192;
constexpr int kFirstRow = 22;
// The sixth row starts at 22 + 5 * 22 = 132 and ends at 149, inside the group box's height of 153.
// A seventh row would need a taller group box and form.
constexpr int kRowStep = 22;
constexpr int kLeftBoxWidth = 172;
constexpr int kRightBoxWidth = 140;
constexpr int kBoxHeight = 17;

}  // namespace

TFormTab::TFormTab(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormTab = this;
  Name = L"FormTab";
  Position = poScreenCenter;
  SetCaption(InLanguage(L"Tabキー設定", L"Hide Window Settings", L"设置隐藏面板"));
  SetClientSize(352, 204);

  GroupBox = MakeControl<TGroupBox>(*this, this, L"GroupBox", 8, 8, 336, 153);
  GroupBox->SetCaption(InLanguage(L"隠すウィンドウ", L"Hide Window", L"隐藏面板"));
  // Made in the order of their settings, which is also the tab order; the project window's box
  // closes the left column, the undo window's the right one.
  auto box = [this](const wchar_t* name, int column, int row, const wchar_t* japanese, const wchar_t* english,
                    const wchar_t* chinese = nullptr) {
    const int width = column == kLeftColumn ? kLeftBoxWidth : kRightBoxWidth;
    // The group box is the parent, so column and row positions count from its corner, not the
    // form's.
    TCheckBox* b = MakeControl<TCheckBox>(*this, GroupBox, name, column, kFirstRow + row * kRowStep, width, kBoxHeight);
    b->SetCaption(InLanguage(japanese, english, chinese));
    return b;
  };
  CheckBoxNavi = box(L"CheckBoxNavi", kLeftColumn, 0, L"ナビゲータ", L"Navigator");
  CheckBoxLayer = box(L"CheckBoxLayer", kLeftColumn, 1, L"レイヤー", L"Layer");
  CheckBoxObject = box(L"CheckBoxObject", kLeftColumn, 2, L"オブジェクト/レイヤー情報", L"Layer Info",
                       L"对象/图层信息");
  CheckBoxBrush = box(L"CheckBoxBrush", kLeftColumn, 3, L"ブラシ", L"Brush/Pattern");
  CheckBoxBrushControl = box(L"CheckBoxBrushControl", kLeftColumn, 4, L"ブラシコントロール", L"Brush Control");
  CheckBoxColor = box(L"CheckBoxColor", kRightColumn, 0, L"カラー", L"Color");
  CheckBoxPalette = box(L"CheckBoxPalette", kRightColumn, 1, L"パレット", L"Palette");
  CheckBoxToolbar = box(L"CheckBoxToolbar", kRightColumn, 2, L"ツール", L"Toolbar");
  CheckBoxControl = box(L"CheckBoxControl", kRightColumn, 3, L"ツールオプション", L"Tool Option");
  CheckBoxAlign = box(L"CheckBoxAlign", kRightColumn, 4, L"スナップ", L"Snap");
  CheckBoxProject = box(L"CheckBoxProject", kLeftColumn, 5, L"プロジェクト", L"Project");
  CheckBoxUndo = box(L"CheckBoxUndo", kRightColumn, 5, L"取り消し・やり直し", L"Undo/Redo");

  BitBtnOk = MakeControl<TBitBtn>(*this, this, L"BitBtnOk", 184, 170, 75, 25);
  BitBtnOk->SetCaption(L"OK");
  // The one result for which TabSettings copies the boxes back.
  BitBtnOk->ModalResult = mrOk;
  BitBtnOk->SetDefault(true);
  BitBtnCancel = MakeControl<TBitBtn>(*this, this, L"BitBtnCancel", 268, 170, 75, 25);
  BitBtnCancel->SetCaption(InLanguage(L"キャンセル", L"Cancel"));
  BitBtnCancel->ModalResult = mrCancel;
  BitBtnCancel->SetCancel(true);

  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormTab::~TFormTab() {
  // Leaves the pointer alone if another instance has replaced this one.
  if (FormTab == this) FormTab = nullptr;
}

// Puts the focus on OK at each activation, wherever it was left before. A disabled button cannot
// take the focus, hence the test.
void TFormTab::FormActivate(TObject*) {
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

// The position in this array is what ties a box to its flag. A new box must be added here at the
// index of its setting, and the array size raised in the header and in TabSettings.
std::array<TCheckBox*, 12> TFormTab::CheckBoxes() const {
  return {CheckBoxNavi,  CheckBoxLayer,   CheckBoxObject,  CheckBoxBrush,   CheckBoxBrushControl, CheckBoxColor,
          CheckBoxPalette, CheckBoxToolbar, CheckBoxControl, CheckBoxAlign, CheckBoxProject,      CheckBoxUndo};
}

// --- The Window menu's dialog ------------------------------------------------------------------

bool IMenuDialogs::TabSettings(std::array<bool, kToolWindowCount>& hides) {
  TFormTab* dialog = FormTab;
  // Without the dialog the flags stay as they are, as after Cancel.
  if (dialog == nullptr) return false;
  const std::array<TCheckBox*, 12> boxes = dialog->CheckBoxes();
  // Setting every box before each showing also wipes out ticks left from a cancelled one. The loop
  // relies on kToolWindowCount being no more than the twelve boxes.
  for (int i = 0; i < kToolWindowCount; ++i) boxes[i]->SetChecked(hides[i]);
  // Returns before hides is written, so a cancelled dialog changes none of the caller's flags.
  if (dialog->ShowModal() != mrOk) return false;
  for (int i = 0; i < kToolWindowCount; ++i) hides[i] = boxes[i]->Checked();
  return true;
}
