// The new-image dialog's template page (documents of the template folder with their thumbnails)
// and its colour profile choice.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "foundation/FileEnum.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextConvert.h"
#include "platform/Cursor.h"
#include "platform/OpenUrl.h"
#include "platform/ProfileFolders.h"
#include "project/NewWin.h"
#include "project/NewWinFiles.h"

namespace {

// Fills the template list from the template folder, turns a selection into a path and a preview,
// and manages the profiles that go into a new document. List entries are bare file names; paths
// are rebuilt by putting the folder in front. Profile lists come from a replaceable source held
// here for the whole process, or from a scan of the system's folders when none is set. A chosen
// profile is kept only as a path: CheckProfiles tests it when it is picked, and ApplyProfiles
// reads the file again when the document exists.
TNewFormProfileSource& ProfileSource() {
  static TNewFormProfileSource source;
  return source;
}

// Splits at "/" only; a path without one is returned whole, and one that ends in "/" gives an
// empty name.
std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The result includes the dot, and only A to Z are lowered: "Page.v2.TVP" gives ".tvp". A name
// without a dot gives an empty text.
std::wstring LowerExtension(const std::wstring& name) {
  const std::size_t dot = name.find_last_of(L'.');
  if (dot == std::wstring::npos) return {};
  std::wstring ext = name.substr(dot);
  for (wchar_t& c : ext)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return ext;
}

}  // namespace

// --- Templates ---------------------------------------------------------------------------------

void TFormNew::FillTemplateList() {
  const plat::CursorToken previous = plat::SetWaitCursor();
  // Clearing also drops the selection, so the OK button has to be brought up to date after a
  // refill.
  ListBoxTemplate->Clear();
  const std::wstring& folder = NewFormSettings().templateFolder;
  // With no folder set the list simply stays empty, and HasTemplateSelection then reports false.
  if (!folder.empty()) {
    reru::CFileEnum files;
    files.AddExtension(L".tvp");
    files.Search(folder, false);
    // The folder part is cut off here and added again by plain concatenation later, which works
    // because templateFolder ends with "/".
    for (int i = 0; i < files.Count(); ++i) ListBoxTemplate->AddItem(FileNameOf(files.GetFile(i)));
  }
  plat::RestoreCursor(previous);
}

bool TFormNew::HasTemplateSelection() const {
  return ListBoxTemplate->Count() > 0 && ListBoxTemplate->ItemIndex() >= 0;
}

std::wstring TFormNew::GetTemplatePath() const {
  if (!HasTemplateSelection()) return {};
  const std::wstring path =
      NewFormSettings().templateFolder + ListBoxTemplate->Item(ListBoxTemplate->ItemIndex());
  // The disk is asked at every call, so the result can turn empty while the entry is still
  // selected.
  return reru::FileExists(path) ? path : std::wstring();
}

void TFormNew::ListBoxTemplateClick(TObject*) {
  if (!HasTemplateSelection()) return;
  const std::wstring name = ListBoxTemplate->Item(ListBoxTemplate->ItemIndex());
  const std::wstring path = NewFormSettings().templateFolder + name;
  // For a file that has gone, the handler stops before repainting, so the previous picture stays.
  if (!reru::FileExists(path)) return;
  // A damaged document shows an empty preview; the size shown stays the last one read.
  if (LowerExtension(name) == L".tvp")
    ReadTemplatePreview(path, preview.Width(), preview.Height(), templateThumb, templateWidth,
                        templateHeight);
  // Must follow the read above, since it draws the templateThumb that was just filled.
  PaintPreview();
  UpdateOkButton();
  UpdateStatus();
}

void TFormNew::ListBoxTemplateDblClick(TObject*) {
  if (!HasTemplateSelection()) return;
  // The path is stored before the modal result ends the dialog, because the list cannot be relied
  // on afterwards.
  ChooseSelectedTemplate();
  SetModalResult(mrOk);
}

void TFormNew::ChooseSelectedTemplate() {
  // Kept apart from the list: an activation that reaches the dialog after OK rebuilds the list and
  // drops its selection before the main window reads the choice. Whether the file is still there
  // is the open's to say.
  chosenTemplate = NewFormSettings().templateFolder + ListBoxTemplate->Item(ListBoxTemplate->ItemIndex());
}

void TFormNew::ButtonTemplateClick(TObject*) {
  const plat::CursorToken previous = plat::SetWaitCursor();
  plat::OpenUrl(reru::WideToUtf8(NewFormSettings().templateFolder));
  plat::RestoreCursor(previous);
}

void TFormNew::UpdateOkButton() {
  // The size page leaves OK enabled whatever was typed; its texts are tested later, by
  // TakeSizeChoice. The template page needs a selected entry.
  BitBtnOk->SetEnabled(PageControl->ActivePage() == TabSheetSize || HasTemplateSelection());
}

// --- Colour profiles ---------------------------------------------------------------------------

TNewFormProfileSource SetNewFormProfileSource(TNewFormProfileSource source) {
  // The old source is moved out before the new one takes its place, so a caller can hand the
  // returned value back later to restore it.
  TNewFormProfileSource previous = std::move(ProfileSource());
  ProfileSource() = std::move(source);
  return previous;
}

TNewFormProfiles InstalledProfiles() {
  reru::CColorProfiles lists;
  for (const std::filesystem::path& folder : plat::ProfileFolders()) {
    std::error_code error;
    // The overload with an error code does not throw, so a folder that is missing or cannot be
    // examined is passed over.
    if (!std::filesystem::is_directory(folder, error)) continue;
    // Each scan gets the same `lists` object, so the results of the folders end up together. The
    // "/" completes the folder path.
    reru::CMangaEngineCMS::ScanProfileFolder(lists, reru::Utf8ToWide(folder.string()) + L"/", true);
  }
  TNewFormProfiles profiles;
  // Paths are copied and names converted in their original order, because a name and its path are
  // matched by index alone.
  profiles.rgbPaths = lists.rgbPaths;
  profiles.cmykPaths = lists.cmykPaths;
  for (const std::string& name : lists.rgbNames) profiles.rgbNames.push_back(reru::Utf8ToWide(name));
  for (const std::string& name : lists.cmykNames)
    profiles.cmykNames.push_back(reru::Utf8ToWide(name));
  return profiles;
}

TNewFormProfiles OfferedProfiles() {
  // An empty std::function tests false, which selects the default scan.
  return ProfileSource() ? ProfileSource()() : InstalledProfiles();
}

// Goes through both slots, not just the one that changed. A path survives only if its file reads
// as a profile of the slot's own kind: a CMYK file in the RGB slot gives 1 against 0 and is
// cleared.
void TFormNew::CheckProfiles() {
  const struct {
    std::wstring* path;
    TLabel* label;
    int kind;
  } slots[] = {{&rgbProfile, LabelProfileRGB, 0}, {&cmykProfile, LabelProfileCMYK, 1}};
  for (const auto& slot : slots) {
    if (slot.path->empty()) continue;
    int kind = -1;
    std::wstring description;
    if (ReadProfileKind(*slot.path, kind, description) && kind == slot.kind)
      slot.label->SetCaption(description);
    else
      slot.path->clear();
  }
}

void TFormNew::SelectProfile(TComboBox* list, TLabel* label, std::wstring& path,
                             const std::vector<std::wstring>& paths) {
  // The list has two entries before the profiles: 0 changes nothing, as does -1 for no selection,
  // and 1 removes the profile. From 2 on they map to `paths`, so index 4 means paths[2].
  const int index = list->ItemIndex();
  if (index <= 0) return;
  if (index == 1) {
    path.clear();
    label->SetCaption(L"-----");
    return;
  }
  const std::size_t entry = static_cast<std::size_t>(index - 2);
  // Guards against a list that has more entries than there are paths.
  if (entry >= paths.size()) return;
  // Stored first and tested afterwards: CheckProfiles sets the caption, or empties the path again
  // if the file is no good.
  path = paths[entry];
  CheckProfiles();
}

void TFormNew::ComboBoxProfileRGBSelect(TObject*) {
  SelectProfile(ComboBoxProfileRGB, LabelProfileRGB, rgbProfile, profiles.rgbPaths);
}

void TFormNew::ComboBoxProfileCMYKSelect(TObject*) {
  SelectProfile(ComboBoxProfileCMYK, LabelProfileCMYK, cmykProfile, profiles.cmykPaths);
}

void TFormNew::UpdateProfileGroups() {
  const bool sizePage = PageControl->ActivePage() == TabSheetSize;
  // The labels and lists inside the boxes are switched one by one, so their state does not depend
  // on the box passing its own on.
  for (TControl* control : {static_cast<TControl*>(GroupBoxRGB), static_cast<TControl*>(LabelProfileRGB),
                            static_cast<TControl*>(ComboBoxProfileRGB), static_cast<TControl*>(GroupBoxCMYK),
                            static_cast<TControl*>(LabelProfileCMYK), static_cast<TControl*>(ComboBoxProfileCMYK)}) {
    control->SetEnabled(sizePage);
  }
}

bool TFormNew::ApplyProfiles(reru::CMangaEngine& document) const {
  reru::CMangaEngineCMS* cms = document.GetCMS();
  if (cms == nullptr) return false;
  bool set = false;
  std::string bytes;
  // A file that can no longer be read is skipped, and the other profile is still applied.
  if (!rgbProfile.empty() && ReadProfileBytes(rgbProfile, bytes))
    set = cms->SetRgbProfile(bytes.data(), bytes.size()) || set;
  // The setter stands left of ||, so it runs even when the RGB profile was already set; the other
  // way round it would be skipped.
  if (!cmykProfile.empty() && ReadProfileBytes(cmykProfile, bytes))
    set = cms->SetCmykProfile(bytes.data(), bytes.size()) || set;
  // Rebuilt once after both profiles are in, and not at all when neither was accepted.
  if (set) cms->RebuildTransforms();
  return set;
}
