/*
 * Edits a set of colour management settings live through a dialog whose controls are built in
 * code. The constructor creates the controls, scans the profile folders once and connects the
 * handlers; LoadFromCMS then binds the dialog to one settings object and fills the controls from
 * it. From there a changed control writes straight to that object, has its transforms rebuilt and
 * the canvas redrawn. Until LoadFromCMS has run the handlers do nothing. The settings object is
 * only borrowed, so it must outlive its use here.
 */
#include "panels/brush/ColorManagementWin.h"

#include <cstdint>
#include <vector>

#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/FormParts.h"
#include "forms/Dialogs.h"

TFormColorManagement* FormColorManagement = nullptr;

namespace {

constexpr const wchar_t* kNoProfile = L"-----";

// An empty name stands both for a profile that is not loaded, for which LoadFromCMS passes "", and
// for a loaded one without a name; both show the dashes.
std::wstring Description(const std::string& name) { return name.empty() ? kNoProfile : reru::Utf8ToWide(name); }

// A listed file of a kind (0 RGB, 1 CMYK) into its slot, when it still is such a profile.
void LoadListed(reru::CMangaEngineCMS& cms, const std::wstring& path, int kind) {
  std::vector<std::uint8_t> bytes;
  // The list dates from the dialog's creation, so the file may have gone or changed since. A
  // failed read or probe, or a profile of the other kind, leaves the current profile in place.
  if (!reru::CMangaEngineCMS::ReadProfileFile(path, bytes)) return;
  int found = -1;
  std::string description;
  if (!reru::CMangaEngineCMS::ProbeProfile(bytes.data(), bytes.size(), found, description) || found != kind) return;
  if (kind == 0)
    cms.SetRgbProfile(bytes.data(), bytes.size());
  else
    cms.SetCmykProfile(bytes.data(), bytes.size());
}

// Rows 0 and 1 are fixed texts, the heading and the entry that clears the profile, and the names
// follow from row 2. The select handlers count on this offset. Row 0 ends up selected, so the list
// works as a menu of actions; the profile in use is shown by the label above it.
void FillList(TComboBox* list, int firstMessage, const std::vector<std::string>& names) {
  list->Clear();
  list->AddItem(ColorManagementMessageText(firstMessage));
  list->AddItem(ColorManagementMessageText(12));
  for (const std::string& name : names) list->AddItem(reru::Utf8ToWide(name));
  list->SetItemIndex(0);
}

}  // namespace

TFormColorManagement::TFormColorManagement(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormColorManagement = this;
  const bool ja = reru::GetLanguage() == 0;
  // Picks the caption for the interface language, where 0 is Japanese and any other value gets the
  // English text.
  auto T = [ja](const wchar_t* japanese, const wchar_t* english) { return ja ? japanese : english; };
  SetUpDialog(this, L"FormColorManagement", T(L"カラーマネジメント設定", L"Color Management Settings"), 283, 467);

  CheckBoxColorProfile = AddCheckBox(this, L"CheckBoxColorProfile", 8, 8, 265,
                                     T(L"カラープロファイルを適用して表示", L"Display with Color Profile"), false);
  CheckBoxCMYK = AddCheckBox(this, L"CheckBoxCMYK", 8, 31, 265, T(L"CMYKソフトプルーフ", L"CMYK Soft Proof"), false);
  GroupBoxRGB = AddGroupBox(this, L"GroupBoxRGB", 8, 64, 265, 105, T(L"RGB プロファイル", L"RGB Profile"));
  LabelRGB = AddLabel(GroupBoxRGB, L"LabelRGB", 12, 20, kNoProfile);
  LabelRGB->SetFontBold(true);
  ComboBoxRGB = AddCombo(GroupBoxRGB, L"ComboBoxRGB", 12, 42, 241, {});
  ComboBoxRGB->SetMaxVisibleItems(32);
  ButtonRGB = AddButton(GroupBoxRGB, L"ButtonRGB", 12, 70, 241, 25, T(L"ファイルから読み込む", L"Load from File"));
  GroupBoxCMYK = AddGroupBox(this, L"GroupBoxCMYK", 8, 175, 265, 106, T(L"CMYK プロファイル", L"CMYK Profile"));
  LabelCMYK = AddLabel(GroupBoxCMYK, L"LabelCMYK", 12, 20, kNoProfile);
  LabelCMYK->SetFontBold(true);
  ComboBoxCMYK = AddCombo(GroupBoxCMYK, L"ComboBoxCMYK", 12, 42, 241, {});
  ComboBoxCMYK->SetMaxVisibleItems(32);
  ButtonCMYK = AddButton(GroupBoxCMYK, L"ButtonCMYK", 12, 70, 241, 25, T(L"ファイルから読み込む", L"Load from File"));
  GroupBoxDisplay = AddGroupBox(this, L"GroupBoxDisplay", 8, 287, 267, 50,
                                T(L"ディスプレイ プロファイル", L"Display Profile"));
  LabelDisplay = AddLabel(GroupBoxDisplay, L"LabelDisplay", 12, 22, kNoProfile);
  LabelDisplay->SetFontBold(true);
  LabelIntent = AddLabel(this, L"LabelIntent", 8, 352, T(L"レンダリングインテント", L"Rendering Intent"));
  // Room for "Absolute Colorimetric" up to the group boxes' right edge.
  ComboBoxIntent = AddCombo(this, L"ComboBoxIntent", 124, 349, 151, {});
  CheckBoxBlackPoint = AddCheckBox(this, L"CheckBoxBlackPoint", 8, 384, 265,
                                   T(L"黒点の補正", L"Black Point Compensation"), true);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 142, 413, 128, 25);
  StatusBar1 = new TStatusBar(this);
  StatusBar1->Name = L"StatusBar1";
  StatusBar1->SetParent(this);

  // FormCreate: the intents, then the profiles of the system's folders and of the settings folder.
  for (int i = 0; i < 4; ++i) ComboBoxIntent->AddItem(ColorManagementMessageText(i));
  // Row and intent number are the same thing: messages 0 to 3 are added in order, so LoadFromCMS
  // can use GetIntent() as the row and the handler can store the row as the intent.
  ComboBoxIntent->SetItemIndex(0);
  systemFolder = reru::GetColorDirectory();
  // Packages install their profiles in sub-folders of the system's colour folders (Debian's
  // ghostscript in "ghostscript", colord in "colord"), and users may sort their own folder so too.
  // The settings folder's "icc_profile" holds what the user put there by hand and is read as it is.
  for (const std::wstring& folder : reru::GetColorDirectories()) ScanFolder(folder + L"/", true);
  // SettingsFolder() already ends in "/", so the sub-folder's name is appended directly, unlike
  // the system folders above. An empty result means there is no settings folder to scan.
  const std::wstring settings = BrushWindowHost().SettingsFolder();
  if (!settings.empty()) ScanFolder(settings + L"icc_profile/");
  FillList(ComboBoxRGB, 10, profiles.rgbNames);
  FillList(ComboBoxCMYK, 11, profiles.cmykNames);

  // The handlers are connected after the lists are filled, so the selections made above cannot
  // reach them. Later fills happen in LoadFromCMS under loading_.
  ComboBoxIntent->OnSelect = [this](TObject* s) { ComboBoxIntentSelect(s); };
  ComboBoxRGB->OnSelect = [this](TObject* s) { ComboBoxRGBSelect(s); };
  ComboBoxCMYK->OnSelect = [this](TObject* s) { ComboBoxCMYKSelect(s); };
  ButtonRGB->OnClick = [this](TObject* s) { ButtonRGBClick(s); };
  ButtonCMYK->OnClick = [this](TObject* s) { ButtonCMYKClick(s); };
  CheckBoxBlackPoint->OnClick = [this](TObject* s) { CheckBoxBlackPointClick(s); };
  CheckBoxColorProfile->OnClick = [this](TObject* s) { CheckBoxColorProfileClick(s); };
  CheckBoxCMYK->OnClick = [this](TObject* s) { CheckBoxCMYKClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

TFormColorManagement::~TFormColorManagement() {
  // Only the dialog the global still points to clears it; if a newer one has taken its place, that
  // pointer survives the older one's destruction.
  if (FormColorManagement == this) FormColorManagement = nullptr;
}

void TFormColorManagement::ScanFolder(const std::wstring& folder, bool withSubFolders) {
  reru::CMangaEngineCMS::ScanProfileFolder(profiles, folder, withSubFolders);
}

void TFormColorManagement::LoadFromCMS(reru::CMangaEngineCMS& cms) {
  // Only the address is kept. Calling this again with another object redirects all later changes
  // to that one.
  cms_ = &cms;
  loading_ = true;
  CheckBoxColorProfile->SetChecked(cms.IsEnabled());
  // Displaying through profiles needs the monitor's profile as the target, so without one the box
  // cannot be switched.
  CheckBoxColorProfile->SetEnabled(cms.HasMonitorProfile());
  CheckBoxCMYK->SetChecked(cms.IsCmykView());
  // The soft proof is a step within the managed display: it needs the CMYK transforms and the
  // display through profiles switched on.
  CheckBoxCMYK->SetEnabled(cms.HasCmykTransforms() && cms.IsEnabled());
  ComboBoxIntent->SetItemIndex(cms.GetIntent());
  CheckBoxBlackPoint->SetChecked(cms.GetBlackPoint());
  LabelRGB->SetCaption(Description(cms.HasProfile(reru::CMangaEngineCMS::kRgb) ? cms.GetRgbProfileName() : ""));
  LabelCMYK->SetCaption(Description(cms.HasProfile(reru::CMangaEngineCMS::kCmyk) ? cms.GetCmykProfileName() : ""));
  FillList(ComboBoxRGB, 10, profiles.rgbNames);
  FillList(ComboBoxCMYK, 11, profiles.cmykNames);
  LabelDisplay->SetCaption(
      Description(cms.HasProfile(reru::CMangaEngineCMS::kMonitor) ? cms.GetMonitorProfileName() : ""));
  loading_ = false;
}

void TFormColorManagement::Apply(reru::CMangaEngineCMS& cms) {
  // The transforms come first, because both redraws below convert their pictures with them.
  cms.RebuildTransforms();
  BrushWindowHost().ClearAndRedraw();
  // The colour window may not exist. When it does, its picker and chips go through the host's
  // display conversion and would keep the old look until redrawn.
  if (FormColor != nullptr) FormColor->Redraw();
}

// Warns, each time the dialog is shown, that no monitor profile is loaded. LoadFromCMS has to come
// before showing, since without settings there is nothing to test.
void TFormColorManagement::FormShow(TObject*) {
  if (cms_ != nullptr && !cms_->HasProfile(reru::CMangaEngineCMS::kMonitor))
    reru::MsgBox(this, ColorManagementMessageText(15), 2, 0);
}

void TFormColorManagement::ComboBoxIntentSelect(TObject*) {
  if (cms_ == nullptr || loading_) return;
  reru::CWaitCursorScope wait;
  // A list without a selection reports -1, which is stored as intent 0.
  cms_->SetIntent(ComboBoxIntent->ItemIndex() < 0 ? 0 : ComboBoxIntent->ItemIndex());
  Apply(*cms_);
}

void TFormColorManagement::CheckBoxBlackPointClick(TObject*) {
  if (cms_ == nullptr || loading_) return;
  reru::CWaitCursorScope wait;
  cms_->SetBlackPoint(CheckBoxBlackPoint->Checked());
  Apply(*cms_);
}

void TFormColorManagement::CheckBoxCMYKClick(TObject*) {
  if (cms_ == nullptr || loading_) return;
  reru::CWaitCursorScope wait;
  cms_->SetCmykView(CheckBoxCMYK->Checked());
  Apply(*cms_);
}

void TFormColorManagement::CheckBoxColorProfileClick(TObject*) {
  if (cms_ == nullptr || loading_) return;
  reru::CWaitCursorScope wait;
  cms_->SetEnabled(CheckBoxColorProfile->Checked());
  Apply(*cms_);
  CheckBoxCMYK->SetEnabled(cms_->IsEnabled());
}

void TFormColorManagement::ComboBoxRGBSelect(TObject*) {
  if (cms_ == nullptr || loading_) return;
  const int item = ComboBoxRGB->ItemIndex();
  // Row 0 is the heading and -1 means no selection; neither changes anything.
  if (item <= 0) return;
  reru::CWaitCursorScope wait;
  if (item == 1) {
    cms_->ClearRgbProfile();
    LoadFromCMS(*cms_);
  } else if (item - 2 < static_cast<int>(profiles.rgbPaths.size())) {
    // Row 2 is the first file, so row 4 loads rgbPaths[2]. This holds only while the paths stay in
    // the same order as the names shown in the list.
    LoadListed(*cms_, profiles.rgbPaths[item - 2], 0);
  }
  Apply(*cms_);
  // Reading everything back updates the profile's name, allows or blocks the soft proof box to
  // suit the new transforms and returns the list to its heading, so the same row can be chosen
  // again.
  LoadFromCMS(*cms_);
}

void TFormColorManagement::ComboBoxCMYKSelect(TObject*) {
  if (cms_ == nullptr || loading_) return;
  const int item = ComboBoxCMYK->ItemIndex();
  if (item <= 0) return;
  reru::CWaitCursorScope wait;
  // Same row scheme as the RGB list: 1 clears the profile, 2 and up are files, so row 3 loads
  // cmykPaths[1].
  if (item == 1) {
    cms_->ClearCmykProfile();
  } else if (item - 2 < static_cast<int>(profiles.cmykPaths.size())) {
    LoadListed(*cms_, profiles.cmykPaths[item - 2], 1);
  }
  Apply(*cms_);
  LoadFromCMS(*cms_);
}

// Cancelling the file dialog, an unreadable file or a profile of the wrong kind all return before
// the settings are touched.
void TFormColorManagement::LoadProfileFromFile(int kind) {
  if (cms_ == nullptr) return;
  TOpenDialog dialog(this);
  dialog.Filter = L"ICC Profile (*.icc)|*.icc";
  if (!dialog.Execute()) return;
  std::vector<std::uint8_t> bytes;
  if (!reru::CMangaEngineCMS::ReadProfileFile(dialog.FileName, bytes)) return;
  int found = -1;
  std::string description;
  // Files that are no readable RGB or CMYK profile are ignored without a word.
  if (!reru::CMangaEngineCMS::ProbeProfile(bytes.data(), bytes.size(), found, description)) return;
  // A valid profile of the other kind is reported, with message 13 when RGB was wanted and 14 when
  // CMYK was, so that it cannot land in the wrong slot.
  if (found != kind) {
    reru::MsgBox(this, ColorManagementMessageText(kind == 0 ? 13 : 14), 2, 0);
    return;
  }
  // The wait cursor starts only after the file dialog and the message box, which need the normal
  // one.
  reru::CWaitCursorScope wait;
  if (kind == 0)
    cms_->SetRgbProfile(bytes.data(), bytes.size());
  else
    cms_->SetCmykProfile(bytes.data(), bytes.size());
  cms_->RebuildTransforms();
  BrushWindowHost().ClearAndRedraw();
  LoadFromCMS(*cms_);
}

void TFormColorManagement::ButtonRGBClick(TObject*) { LoadProfileFromFile(0); }
void TFormColorManagement::ButtonCMYKClick(TObject*) { LoadProfileFromFile(1); }
