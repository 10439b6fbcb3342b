/*
 * Builds the environment settings dialog page by page and keeps its controls in step with one
 * another. The constructor creates the controls with default values, fills the pick lists from the
 * message table, attaches the handlers and ends with one consistency pass. After that, clicks on
 * the thumbnail and backup check boxes and keys typed into the folder boxes lead to
 * UpdateConsistency, which works out the enabled states, the status text and OK from the controls
 * alone. Code that sets folder names itself raises no key event, so it has to see that
 * UpdateConsistency runs afterwards.
 */
#include "panels/tools/EnvWin.h"

#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/SelectExtendWin.h"
#include "forms/helpers/NumberBoxes.h"

// Points to the dialog built last, or is null once that dialog has been destroyed.
TFormEnv* FormEnv = nullptr;

bool ValidFolderName(const std::wstring& name) {
  // The dots are refused only as whole names; "a.b" passes.
  if (name.empty() || name == L"." || name == L"..") return false;
  // A separator or a colon would turn the name into a path, and the other characters are not
  // allowed in Windows file names. "_thumb_" passes, "a/b" does not.
  return name.find_first_of(L"\\/:*?<>|") == std::wstring::npos;
}

namespace {

// Creates a page owned by the page control. SetPageControl is what makes it a tab there, so the
// tabs appear in the order in which this function is called.
TTabSheet* AddPage(TPageControl* pages, const wchar_t* name, const UnicodeString& caption) {
  auto* page = new TTabSheet(pages);
  page->Name = name;
  page->SetPageControl(pages);
  page->SetCaption(caption);
  return page;
}

}  // namespace

// The texts and check marks given here are only starting values, which the caller replaces with
// the stored settings. The handlers are attached after all controls exist, because
// UpdateConsistency reads controls that are created at different points below.
TFormEnv::TFormEnv(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormEnv = this;
  const bool ja = reru::GetLanguage() == 0;
  // Picks one of two texts by the language found when the dialog is built; a later language change
  // does not reach a dialog that already exists.
  auto T = [ja](const wchar_t* japanese, const wchar_t* english) { return ja ? japanese : english; };
  SetUpDialog(this, L"FormEnv", T(L"環境設定", L"Environment Settings"), 420, 400);

  PageControl = new TPageControl(this);
  PageControl->Name = L"PageControl";
  PageControl->SetParent(this);
  PageControl->SetBounds(8, 8, 404, 320);
  TabSheetSave = AddPage(PageControl, L"TabSheetSave", T(L"保存", L"Save"));
  TabSheetGroup = AddPage(PageControl, L"TabSheetGroup", T(L"グループ名", L"Group Name"));
  TabSheetLayer = AddPage(PageControl, L"TabSheetLayer", T(L"レイヤー", L"Layer"));
  TabSheetOther = AddPage(PageControl, L"TabSheetOther", T(L"その他", L"Other"));
  TabSheetOther2 = AddPage(PageControl, L"TabSheetOther2", T(L"その他2", L"Other 2"));

  // Save
  GroupBoxThumb = AddGroupBox(TabSheetSave, L"GroupBoxThumb", 8, 8, 380, 105, T(L"サムネイル", L"Thumbnail"));
  CheckBoxThumb = AddCheckBox(GroupBoxThumb, L"CheckBoxThumb", 12, 20, 360,
                              T(L"サムネイルを自動保存", L"Save Thumbnail Auto"), false);
  // Ticked from the start although thumbnails themselves are off, so the folder option is ready as
  // soon as the user turns thumbnails on.
  CheckBoxThumbFolder = AddCheckBox(GroupBoxThumb, L"CheckBoxThumbFolder", 28, 42, 160,
                                    T(L"フォルダを作成", L"Create Folder"), true);
  LabelFolder = AddLabel(GroupBoxThumb, L"LabelFolder", 190, 44, T(L"フォルダ名", L"Folder Name"));
  // The folder boxes leave their labels room for "Folder Name" and the like.
  EditFolderThumb = AddEdit(GroupBoxThumb, L"EditFolderThumb", 268, 40, 104, L"_thumb_");
  LabelLong = AddLabel(GroupBoxThumb, L"LabelLong", 28, 73, T(L"最大幅/高さ", L"Max Width/Height"));
  // The sizes listed are suggestions: the box also takes typed text, which is why it is among
  // those checked for numbers at OK.
  ComboBoxLong = AddCombo(GroupBoxThumb, L"ComboBoxLong", 160, 70, 80, {L"1024", L"512", L"256", L"128"}, true);
  ComboBoxLong->SetText(L"256");
  GroupBoxBackup = AddGroupBox(TabSheetSave, L"GroupBoxBackup", 8, 118, 380, 52, T(L"バックアップ", L"Backup"));
  CheckBoxBackup = AddCheckBox(GroupBoxBackup, L"CheckBoxBackup", 12, 22, 172,
                               T(L"保存時にバックアップを作成", L"Create Backup File at Save"), false);
  LabelFolderBackup = AddLabel(GroupBoxBackup, L"LabelFolderBackup", 190, 24, T(L"フォルダ名", L"Folder Name"));
  EditFolderBackup = AddEdit(GroupBoxBackup, L"EditFolderBackup", 268, 20, 104, L"_backup_");
  GroupBoxText = AddGroupBox(TabSheetSave, L"GroupBoxText", 8, 175, 380, 48, T(L"テキスト", L"Text"));
  CheckBoxText = AddCheckBox(GroupBoxText, L"CheckBoxText", 12, 20, 360, T(L"テキストを自動保存", L"Save Text Auto"),
                             false);
  GroupBoxAutoSave = AddGroupBox(TabSheetSave, L"GroupBoxAutoSave", 8, 228, 380, 48, T(L"自動保存", L"Auto Save"));
  CheckBoxAutoSave = AddCheckBox(GroupBoxAutoSave, L"CheckBoxAutoSave", 12, 20, 360,
                                 T(L"自動保存機能を有効にする", L"Enable Auto Save Function"), false);

  // Group Name
  LabelPalette = AddLabel(TabSheetGroup, L"LabelPalette", 12, 8, T(L"パレット", L"Palette"));
  GroupBoxPalette = AddGroupBox(TabSheetGroup, L"GroupBoxPalette", 8, 24, 380, 200, L"");
  static constexpr const wchar_t* kPaletteEdits[] = {L"EditPalette__", L"EditPaletteA", L"EditPaletteB",
                                                     L"EditPaletteC",  L"EditPaletteD", L"EditPaletteE"};
  static constexpr const wchar_t* kPaletteNames[] = {L"--", L"A", L"B", L"C", L"D", L"E"};
  // Six rows, 28 pixels apart: the edit boxes start at 24 and the last one is at 24 + 28 * 5 =
  // 164, inside the group box's height of 200. Each label sits 3 pixels lower, to line up with the
  // text in its box. The bounds must match the size of EditPalette.
  for (int i = 0; i < 6; ++i) {
    AddLabel(GroupBoxPalette, L"", 16, 27 + 28 * i, std::to_wstring(i + 1));
    EditPalette[i] = AddEdit(GroupBoxPalette, kPaletteEdits[i], 40, 24 + 28 * i, 200, kPaletteNames[i]);
  }
  ButtonLabelInit = AddButton(TabSheetGroup, L"ButtonLabelInit", 8, 232, 100, 25, T(L"初期化", L"Initialize"));

  // Layer
  GroupBoxLayer = AddGroupBox(TabSheetLayer, L"GroupBoxLayer", 8, 8, 380, 270,
                              T(L"レイヤー名の候補", L"Layer Name Suggestion"));
  // Fourteen boxes in two columns of seven: i / 7 picks the column and i % 7 the row. For i = 9
  // that is column 1, row 2, so left is 12 + 184 = 196 and top is 24 + 68 = 92, and the control is
  // named EditLayer10.
  for (int i = 0; i < 14; ++i) {
    const std::wstring name = L"EditLayer" + std::to_wstring(i + 1);
    EditLayer[i] = AddEdit(GroupBoxLayer, name.c_str(), 12 + 184 * (i / 7), 24 + 34 * (i % 7), 176, L"");
    EditLayer[i]->Name = name;
  }

  // Other
  LabelFrame = AddLabel(TabSheetOther, L"LabelFrame", 12, 8,
                        T(L"枠線オブジェクトの間隔 (分割ツール)", L"Interval of Frame Rect Object (Divide Tool)"));
  GroupBoxFrame = AddGroupBox(TabSheetOther, L"GroupBoxFrame", 8, 24, 380, 56, L"");
  // Each box leaves its label room for the English texts ("Left/Right", "Up/Down").
  LabelLeftRight = AddLabel(GroupBoxFrame, L"LabelLeftRight", 12, 27, T(L"左右", L"Left/Right"));
  EditFrameMarginX = AddEdit(GroupBoxFrame, L"EditFrameMarginX", 74, 24, 41, L"2");
  // The starting position repeats the number in the edit box, so the two have to be changed
  // together. The range is 0 to 100.
  UpDownFrameMarginX = AddUpDown(GroupBoxFrame, L"UpDownFrameMarginX", EditFrameMarginX, 0, 100, 2);
  LabelUpDown = AddLabel(GroupBoxFrame, L"LabelUpDown", 142, 27, T(L"上下", L"Up/Down"));
  EditFrameMarginY = AddEdit(GroupBoxFrame, L"EditFrameMarginY", 204, 24, 41, L"6");
  UpDownFrameMarginY = AddUpDown(GroupBoxFrame, L"UpDownFrameMarginY", EditFrameMarginY, 0, 100, 6);
  LabelUnit = AddLabel(GroupBoxFrame, L"LabelUnit", 272, 27, T(L"単位", L"Unit"));
  // The order counts: index 0 is mm, selected at the end of the constructor, and index 1 is pixel.
  ComboBoxFrameMarginUnit = AddCombo(GroupBoxFrame, L"ComboBoxFrameMarginUnit", 304, 24, 68, {L"mm", L"pixel"});
  CheckBoxSkipGrid = AddCheckBox(TabSheetOther, L"CheckBoxSkipGrid", 16, 90, 370,
                                 T(L"ブラシスナップ中はグリッドを隠す", L"Hide Grid while using  Brush Snap"), false);
  CheckBoxNavi = AddCheckBox(TabSheetOther, L"CheckBoxNavi", 16, 114, 370,
                             T(L"高品質ナビゲーター (高負荷)", L"High quality navigator (High load)"), false);
  CheckBoxFullPath = AddCheckBox(TabSheetOther, L"CheckBoxFullPath", 16, 138, 370,
                                 T(L"フルパスを表示 (キャンバスウィンドウ)", L"Display Full Path (Canvas Window)"), false);
  CheckBoxLock = AddCheckBox(TabSheetOther, L"CheckBoxLock", 16, 162, 370,
                             T(L"ファイルロックを有効にする", L"Enable file lock system"), false);
  LabelLockUser = AddLabel(TabSheetOther, L"LabelLockUser", 32, 189, T(L"ロックユーザー名", L"Lock user name"));
  EditLockUser = AddEdit(TabSheetOther, L"EditLockUser", 160, 186, 160, L"");
  CheckBoxFontCaution = AddCheckBox(TabSheetOther, L"CheckBoxFontCaution", 16, 216, 370,
                                    T(L"未インストールのフォントを警告する", L"Warn about fonts that are not installed"),
                                    false);

  // Other 2
  LabelTail = AddLabel(TabSheetOther2, L"LabelTail", 16, 19, T(L"テールスイッチ", L"Tail Switch"));
  // The lists hold whole sentences (the tail switch's longest is Japanese).
  ComboBoxTail = AddCombo(TabSheetOther2, L"ComboBoxTail", 160, 16, 226, {});
  LabelRotDeg = AddLabel(TabSheetOther2, L"LabelRotDeg", 16, 51, T(L"回転角度 (表示)", L"Rotation Angle (View)"));
  ComboBoxRotDeg = AddCombo(TabSheetOther2, L"ComboBoxRotDeg", 160, 48, 80, {L"90", L"45", L"30", L"15"});
  LabelDeg = AddLabel(TabSheetOther2, L"LabelDeg", 246, 51, T(L"度", L"deg"));
  LabelDragZoom = AddLabel(TabSheetOther2, L"LabelDragZoom", 16, 83, T(L"ドラッグズーム", L"Drag Zoom"));
  ComboBoxDragType = AddCombo(TabSheetOther2, L"ComboBoxDragType", 160, 80, 226, {});
  ComboBoxDragDir = AddCombo(TabSheetOther2, L"ComboBoxDragDir", 160, 108, 226, {});
  CheckBoxRightSpoit = AddCheckBox(TabSheetOther2, L"CheckBoxRightSpoit", 16, 144, 360,
                                   T(L"右ボタンでスポイト", L"Right Button Eyedropper"), false);

  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 112, 216, 340, 97, 25);
  // These are the boxes into which the user types numbers; the other edit boxes hold names. The
  // margins are of the clamped kind because their up-downs have a range, while the thumbnail size
  // has none here.
  RefuseNonNumbersAtOk(*BitBtnOk, {{ComboBoxLong, LabelLong, TNumberKind::kWhole},
                                   {EditFrameMarginX, LabelLeftRight, TNumberKind::kClampedWhole},
                                   {EditFrameMarginY, LabelUpDown, TNumberKind::kClampedWhole}});
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  // FormCreate: the lists of the message table, each at its first entry.
  for (int m : {3, 4}) ComboBoxTail->AddItem(EnvMessageText(m));
  // Messages 0 to 2 are status bar texts and the list entries follow in pairs, so an item's index
  // is its message number less the first of its pair: message 6 is item 1 of the drag type list.
  for (int m : {5, 6}) ComboBoxDragType->AddItem(EnvMessageText(m));
  for (int m : {7, 8}) ComboBoxDragDir->AddItem(EnvMessageText(m));
  for (TComboBox* c : {ComboBoxTail, ComboBoxDragType, ComboBoxDragDir, ComboBoxFrameMarginUnit}) c->SetItemIndex(0);

  // Only the controls on which others depend get a handler. The text and auto save check boxes,
  // for example, enable nothing else.
  CheckBoxThumb->OnClick = [this](TObject* s) { CheckBoxThumbClick(s); };
  CheckBoxThumbFolder->OnClick = [this](TObject* s) { CheckBoxThumbFolderClick(s); };
  CheckBoxBackup->OnClick = [this](TObject* s) { CheckBoxBackupClick(s); };
  EditFolderThumb->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditFolderKeyUp(s, k, sh); };
  EditFolderBackup->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditFolderKeyUp(s, k, sh); };
  ButtonLabelInit->OnClick = [this](TObject* s) { ButtonLabelInitClick(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  // Brings the enabled states into line with the starting values: with thumbnails and backup both
  // unticked, the size box and both folder name boxes begin disabled.
  UpdateConsistency();
}

TFormEnv::~TFormEnv() {
  // Leaves the global pointer alone when a newer dialog has already replaced this one.
  if (FormEnv == this) FormEnv = nullptr;
}

// Recomputes everything from the present state of the controls, so it can be called at any time
// and in any order of clicks once the constructor has created them.
void TFormEnv::UpdateConsistency() {
  const bool thumb = CheckBoxThumb->Checked();
  const bool folder = CheckBoxThumbFolder->Checked();
  CheckBoxThumbFolder->SetEnabled(thumb);
  ComboBoxLong->SetEnabled(thumb);
  // The thumbnail folder name can be edited only when thumbnails are on and are to go into a
  // folder.
  EditFolderThumb->SetEnabled(thumb && folder);

  // Gathers the verdicts on the folder names; OK is set once at the end, so that neither check can
  // undo the other's.
  bool ok = true;
  if (folder) {
    ok = ValidFolderName(EditFolderThumb->Text());
    StatusBar->SetSimpleText(ok ? L"" : EnvMessageText(0));
  } else {
    StatusBar->SetSimpleText(L"");
  }
  if (CheckBoxBackup->Checked()) {
    EditFolderBackup->SetEnabled(true);
    // Tested only while nothing has been refused yet. Without this condition a good backup name
    // would hide a bad thumbnail folder: an empty thumbnail name with "_backup_" must still leave
    // OK disabled.
    if (ok) ok = ValidFolderName(EditFolderBackup->Text());
  } else {
    EditFolderBackup->SetEnabled(false);
  }
  BitBtnOk->SetEnabled(ok);
}

// X is the margin of the Left/Right box and Y that of the Up/Down box. Neither is converted: the
// number is in the unit chosen in ComboBoxFrameMarginUnit, which the caller has to read as well.
int TFormEnv::FrameMarginX() const { return UpDownPosition(*UpDownFrameMarginX, *EditFrameMarginX); }
int TFormEnv::FrameMarginY() const { return UpDownPosition(*UpDownFrameMarginY, *EditFrameMarginY); }

void TFormEnv::FormActivate(TObject*) {
  // A disabled button cannot take the focus, and OK is disabled while a folder name is refused.
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormEnv::CheckBoxThumbClick(TObject*) { UpdateConsistency(); }

void TFormEnv::CheckBoxThumbFolderClick(TObject*) {
  UpdateConsistency();
  // Has to come after UpdateConsistency, which writes the status bar itself and would wipe this
  // text. Message 1 belongs to the ticked box, message 2 to the unticked one.
  StatusBar->SetSimpleText(EnvMessageText(CheckBoxThumbFolder->Checked() ? 1 : 2));
}

void TFormEnv::CheckBoxBackupClick(TObject*) { UpdateConsistency(); }

// Key up comes after the edit box has taken in the key, so the check sees the new text and OK
// follows each keystroke.
void TFormEnv::EditFolderKeyUp(TObject*, std::uint16_t&, TShiftState) { UpdateConsistency(); }

// Puts the starting names back into the six edit boxes and changes nothing else. The list repeats
// kPaletteNames of the constructor, so a change to one is needed in the other too.
void TFormEnv::ButtonLabelInitClick(TObject*) {
  static constexpr const wchar_t* kNames[] = {L"--", L"A", L"B", L"C", L"D", L"E"};
  for (int i = 0; i < 6; ++i) EditPalette[i]->SetText(kNames[i]);
}
