/*
 * Collects the answer for a page that needs a document, from one of three tabs. Prepare fills the
 * lists, the paper and the file name; the first activation after showing then clears the
 * selections and goes back to the project's paper. UpdateState is the gate for OK, and the
 * handlers for tabs, names, lists and the check box run it again after each change. ReadThumbnail
 * and PaintPreview turn a selected document into a picture that both paint boxes share. OK checks
 * the state once more, then the paper if the new page's tab is active, and copies the answers so
 * that the caller need not read the controls.
 */
#include "project/PageAddWin.h"

#include <algorithm>

#include "foundation/FileEnum.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "foundation/PathParts.h"
#include "forms/helpers/NumberBoxes.h"
#include "i18n/messages/MessageTables.h"
#include "platform/Cursor.h"
#include "project/DialogNumbers.h"
#include "project/NewWin.h"
#include "project/NewWinFiles.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectLimits.h"

TFormPageAdd* FormPageAdd = nullptr;

namespace {

// The checkerboard behind the thumbnails, with alpha in the top byte; the last value is the side
// of one square in pixels.
constexpr std::uint32_t kCheckerLight = 0xFFFFFFFF;
constexpr std::uint32_t kCheckerDark = 0xFFE0E0E0;
constexpr int kCheckerPeriod = 5;
// Layer kinds of the first layer, by the index of the layer list.
constexpr int kLayerKinds[] = {0, 1, 2, 4};
// Taken by TakeNewPage when the resolution box holds no whole number.
constexpr int kDefaultDpi = 600;
// The refusals share the new-project dialog's rows: both speak of the same paper.
constexpr int kMsgPaperRange = 10;
constexpr int kMsgDpiRange = 11;

// The ".tvp" documents (any letter case) directly inside the folder, by name.
std::vector<std::wstring> DocumentNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  if (folder.empty()) return names;
  reru::CFileEnum files;
  files.AddExtension(L".tvp");
  files.Search(folder, false);
  for (const std::wstring& path : files.m_files) names.push_back(reru::GetFileNamePart(path));
  // The system lists a folder in no fixed order.
  std::sort(names.begin(), names.end());
  // The sort compares character codes, so capitals come before small letters: "B.tvp" stands ahead
  // of "a.tvp".
  return names;
}

// An empty folder stays empty instead of becoming "/", so DocumentNames can still tell that there
// is nothing to search.
std::wstring WithSlash(const std::wstring& folder) {
  return folder.empty() || folder.back() == L'/' ? folder : folder + L"/";
}

}  // namespace

TFormPageAdd::TFormPageAdd(TComponent* Owner) : TPaperSizeDialog(Owner) {
  FormPageAdd = this;
  Name = L"FormPageAdd";
  Position = poScreenCenter;
  // The component pointers have no initial value, so the controls must exist before handlers are
  // attached to them. Building also checks the box and picks the first tab, and at that time no
  // handler is there to run UpdateState on a half-built form.
  BuildControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  PageControl->OnChange = [this](TObject* s) { PageControlChange(s); };
  CheckBoxProject->OnClick = [this](TObject* s) { CheckBoxProjectClick(s); };
  CheckBoxProject->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    CheckBoxProjectMouseUp(s, b, sh, x, y);
  };
  EditFilename->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    EditFilenameKeyUp(s, k, sh);
  };
  ListBox->OnClick = [this](TObject* s) { ListBoxClick(s); };
  ListBoxTemplate->OnClick = [this](TObject* s) { ListBoxTemplateClick(s); };
  ComboBoxType->OnSelect = [this](TObject* s) { ComboBoxTypeSelect(s); };
  for (TEdit* edit : {EditWidth, EditHeight}) edit->SetImeMode(imDisable);
  EditWidth->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    EditWidthKeyUp(s, k, sh);
  };
  EditHeight->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    EditHeightKeyUp(s, k, sh);
  };
  ComboBoxX->OnSelect = [this](TObject* s) { ComboBoxXSelect(s); };
  ComboBoxY->OnSelect = [this](TObject* s) { ComboBoxYSelect(s); };
  // The box is editable, so a resolution can also be typed; GetDpi reads the text afresh at each
  // use.
  ComboBoxDpi->OnSelect = [this](TObject* s) { ComboBoxDpiSelect(s); };
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
}

TFormPageAdd::~TFormPageAdd() {
  // The sheets and the check box go one by one from here on; their events must not reach
  // handlers that read controls already gone.
  PageControl->OnChange = nullptr;
  CheckBoxProject->OnClick = nullptr;
  // The paint boxes were given the address of preview, a member of this form, and must let go of
  // it before the member is destroyed.
  PaintBox->SetPicture(nullptr);
  PaintBoxTemplate->SetPicture(nullptr);
  if (FormPageAdd == this) FormPageAdd = nullptr;
}

// --- Showing -------------------------------------------------------------------------------------

void TFormPageAdd::FormCreate(TObject*) {
  AttachSize();
  // The picture takes its size from PaintBox alone; the layout gives PaintBoxTemplate the same
  // size, so it fits both.
  preview.Resize(PaintBox->Width(), PaintBox->Height());
  preview.Fill(0xFFFFFFFF);
  fileThumb.Resize(1, 1);
  templateThumb.Resize(1, 1);
}

// Called before the dialog is shown. The model is kept by pointer for later reloads, so it has to
// stay alive while the dialog is in use; with a null model the paper rows keep what they held. OK
// is not judged here: the first activation does that.
void TFormPageAdd::Prepare(const std::wstring& folder, const reru::CMangaProjectView* model,
                           const std::wstring& fileName) {
  ListFiles(folder);
  projectFolder = WithSlash(folder);
  project = model;
  if (model != nullptr) LoadFromProject(*model);
  EditFilename->SetText(fileName);
  ClearChoice();
}

void TFormPageAdd::FormShow(TObject*) {
  activationPending = true;
  ClearChoice();
}

void TFormPageAdd::FormActivate(TObject*) {
  if (!activationPending) return;
  activationPending = false;
  ListBox->SetItemIndex(-1);
  ListBoxTemplate->SetItemIndex(-1);
  // The flags belong to the selections just cleared. Left true, hasFileThumb would enable OK on
  // the file tab with nothing selected.
  hasFileThumb = false;
  hasTemplateThumb = false;
  CheckBoxProject->SetChecked(true);
  // Called outright, so the controls are right whether or not setting the check box raised a
  // click.
  UpdateState();
  PaintPreview();
}

// The paint boxes keep the picture and copy it on each of their own paints, so a paint of the
// form has nothing to draw; this redraws the picture when asked to.
void TFormPageAdd::FormPaint(TObject*) { PaintPreview(); }

// The tabs differ in what OK needs and in their thumbnail while the picture is shared, so both are
// worked out again on a switch.
void TFormPageAdd::PageControlChange(TObject*) {
  UpdateState();
  PaintPreview();
}

// Checked means the page takes the project's paper: the values shown are reloaded, whichever
// way the box was checked (a click, the space key, the dialog's activation).
void TFormPageAdd::CheckBoxProjectClick(TObject*) {
  if (CheckBoxProject->Checked() && project != nullptr) LoadFromProject(*project);
  UpdateState();
}

// Does the same as the click handler; when both run for one click, the second reload writes the
// same values again.
void TFormPageAdd::CheckBoxProjectMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (CheckBoxProject->Checked() && project != nullptr) LoadFromProject(*project);
  UpdateState();
}

void TFormPageAdd::EditFilenameKeyUp(TObject*, std::uint16_t&, TShiftState) { UpdateState(); }

// --- Lists and thumbnails ------------------------------------------------------------------------

void TFormPageAdd::ListFiles(const std::wstring& folder) {
  // Both lists are emptied before they are filled, so a second Prepare leaves no doubles. The wait
  // cursor covers both searches, and the earlier cursor comes back at the end.
  const plat::CursorToken previous = plat::SetWaitCursor();
  ListBox->Clear();
  for (const std::wstring& name : DocumentNames(WithSlash(folder))) ListBox->AddItem(name);
  ListBoxTemplate->Clear();
  for (const std::wstring& name : DocumentNames(NewFormSettings().templateFolder))
    ListBoxTemplate->AddItem(name);
  plat::RestoreCursor(previous);
}

// A selection whose thumbnail cannot be read (a damaged or vanished document) counts as no
// readable selection: OK must not take a file whose picture was never seen.
void TFormPageAdd::ReadThumbnail(TListBox* list, const std::wstring& folder,
                                 reru::CImage32& thumb, bool& hasThumb) {
  // Without a selection the old thumbnail and its flag stay as they are.
  if (list->Count() <= 0 || list->ItemIndex() < 0) return;
  const std::wstring path = folder + list->Item(list->ItemIndex());
  int width = 0, height = 0;
  // The flag is the caller's own member for this list and is written before UpdateState, which
  // reads it on the file tab.
  hasThumb = reru::FileExists(path) &&
             ReadTemplatePreview(path, preview.Width(), preview.Height(), thumb, width, height);
  UpdateState();
  PaintPreview();
}

void TFormPageAdd::ListBoxClick(TObject*) {
  ReadThumbnail(ListBox, projectFolder, fileThumb, hasFileThumb);
}

void TFormPageAdd::ListBoxTemplateClick(TObject*) {
  ReadThumbnail(ListBoxTemplate, NewFormSettings().templateFolder, templateThumb,
                hasTemplateThumb);
}

void TFormPageAdd::PaintPreview() {
  TTabSheet* page = PageControl->ActivePage();
  // The new page's tab has no paint box.
  if (page != TabSheetFile && page != TabSheetTemplate) return;
  if (preview.Width() <= 0 || preview.Height() <= 0) return;
  const bool filePage = page == TabSheetFile;
  for (int y = 0; y < preview.Height(); ++y) {
    for (int x = 0; x < preview.Width(); ++x) {
      // Odd sums are dark: pixel (7, 3) gives 1 + 0 = 1, dark, and pixel (7, 8) gives 1 + 1 = 2,
      // light.
      const bool dark = ((x / kCheckerPeriod) + (y / kCheckerPeriod)) % 2 != 0;
      preview.SetPixel(x, y, dark ? kCheckerDark : kCheckerLight);
    }
  }
  const reru::CImage32& thumb = filePage ? fileThumb : templateThumb;
  if (filePage ? hasFileThumb : hasTemplateThumb) {
    // Centres the thumbnail: 100 pixels in a picture of 154 start at 77 - 50 = 27. A thumbnail
    // larger than the picture gets a negative start, and the test in the loop cuts off what lies
    // outside.
    const int left = preview.Width() / 2 - thumb.Width() / 2;
    const int top = preview.Height() / 2 - thumb.Height() / 2;
    for (int y = 0; y < thumb.Height(); ++y) {
      for (int x = 0; x < thumb.Width(); ++x) {
        const int px = left + x, py = top + y;
        if (px < 0 || py < 0 || px >= preview.Width() || py >= preview.Height()) continue;
        // Blended by its own alpha: a page's transparent parts show the checkerboard.
        const std::uint32_t p = thumb.GetPixel(x, y);
        // The alpha is passed as the weight and the colour itself made opaque, so that it counts
        // once: 0x80FF0000 goes in as 0xFFFF0000 with weight 128.
        preview.BlendPixel(px, py, p | 0xFF000000u, static_cast<std::uint8_t>(p >> 24));
      }
    }
  }
  (filePage ? PaintBox : PaintBoxTemplate)->Present();
}

std::wstring TFormPageAdd::TemplatePath() const {
  if (ListBoxTemplate->Count() <= 0 || ListBoxTemplate->ItemIndex() < 0) return {};
  // The two parts are joined as they stand, so the templateFolder setting has to end with "/".
  return NewFormSettings().templateFolder + ListBoxTemplate->Item(ListBoxTemplate->ItemIndex());
}

std::wstring TFormPageAdd::SelectedFileName() const {
  if (ListBox->Count() <= 0 || ListBox->ItemIndex() < 0) return {};
  return ListBox->Item(ListBox->ItemIndex());
}

// --- State and OK --------------------------------------------------------------------------------

void TFormPageAdd::SetPageSettingsEnabled(bool enabled) {
  for (TControl* c : {static_cast<TControl*>(GroupBoxPage), static_cast<TControl*>(EditWidth),
                      static_cast<TControl*>(EditHeight), static_cast<TControl*>(ComboBoxX),
                      static_cast<TControl*>(ComboBoxY), static_cast<TControl*>(ComboBoxType),
                      static_cast<TControl*>(ComboBoxDpi), static_cast<TControl*>(ComboBoxLayer),
                      static_cast<TControl*>(LabelWidth), static_cast<TControl*>(LabelHeight),
                      static_cast<TControl*>(LabelType), static_cast<TControl*>(LabelReso),
                      static_cast<TControl*>(LabelDpi), static_cast<TControl*>(LabelLayer)}) {
    c->SetEnabled(enabled);
  }
}

std::wstring TFormPageAdd::NewFileName() const { return EditFilename->Text() + L".tvp"; }

// Judges OK by the active tab and gives the reason in the status bar. The file tab needs only a
// thumbnail that was read. The other two need a valid name that no document in the project's
// folder has yet, and the template tab a selection as well.
void TFormPageAdd::UpdateState() {
  SetPageSettingsEnabled(!CheckBoxProject->Checked());
  const bool filePage = PageControl->ActivePage() == TabSheetFile;
  // A document from the folder keeps its own name, so the name row is off on the file tab.
  for (TControl* c : {static_cast<TControl*>(LabelFilename), static_cast<TControl*>(EditFilename),
                      static_cast<TControl*>(LabelExt)}) {
    c->SetEnabled(!filePage);
  }
  if (filePage) {
    StatusBar->SetSimpleText(kFileHint);
    BitBtnOk->SetEnabled(hasFileThumb);
    return;
  }
  const std::wstring name = EditFilename->Text();
  bool ok = false;
  if (!reru::IsValidFileName(name)) {
    StatusBar->SetSimpleText(kNameInvalid);
  } else if (reru::FileExists(projectFolder + name + L".tvp")) {
    StatusBar->SetSimpleText(kNameTaken);
  } else {
    StatusBar->SetSimpleText(L"");
    ok = true;
  }
  // A copy of a template needs the template.
  if (PageControl->ActivePage() == TabSheetTemplate)
    ok = ok && ListBoxTemplate->Count() > 0 && ListBoxTemplate->ItemIndex() >= 0;
  BitBtnOk->SetEnabled(ok);
}

std::wstring TFormPageAdd::PaperProblem(TControl*& box) const {
  int dpi = 0;
  // A resolution that is no whole number passes here; PaperNumbersHold, which OK runs first, deals
  // with that case.
  if (GetDpi(dpi) && (dpi < reru::kMinProjectDpi || dpi > reru::kMaxProjectDpi)) {
    box = ComboBoxDpi;
    return NewProjectMessageText(kMsgDpiRange);
  }
  const auto fits = [](int pixels) { return pixels >= 1 && pixels <= reru::kMaxNewPagePixels; };
  // The limits are in pixels whatever unit the box shows: 25.8 cm at 600 dpi counts as about 6094.
  // Only the first problem is reported, width before height.
  if (!fits(WholePixels(size.Width()))) {
    box = EditWidth;
    return NewProjectMessageText(kMsgPaperRange);
  }
  if (!fits(WholePixels(size.Height()))) {
    box = EditHeight;
    return NewProjectMessageText(kMsgPaperRange);
  }
  return {};
}

void TFormPageAdd::BitBtnOkClick(TObject*) {
  // The folder may have changed since the last check.
  UpdateState();
  // The fresh check may have switched OK off, for example because a document of that name has
  // appeared in the meantime.
  if (!BitBtnOk->Enabled()) return;
  if (PageControl->ActivePage() == TabSheetNew) {
    // Has to run before PaperProblem: it also brings size up to date with the boxes, and the range
    // check reads size. The other tabs skip both, as their documents bring their own paper.
    if (!PaperNumbersHold()) return;
    TControl* box = nullptr;
    const std::wstring problem = PaperProblem(box);
    if (!problem.empty()) {
      RefuseBox(*box, problem);
      return;
    }
  }
  KeepChoice();
  SetModalResult(mrOk);
}

void TFormPageAdd::ClearChoice() {
  chosenNewPage = {};
  chosenTemplate.clear();
  chosenFile.clear();
}

// Each page's answer is kept; the caller reads the one of the page that is active.
void TFormPageAdd::KeepChoice() {
  chosenNewPage = TakeNewPage();
  chosenTemplate = TemplatePath();
  chosenFile = SelectedFileName();
}

TPageAddChoice TFormPageAdd::TakeNewPage() const {
  TPageAddChoice choice;
  choice.width = WholePixels(size.Width());
  choice.height = WholePixels(size.Height());
  if (!GetDpi(choice.dpi)) choice.dpi = kDefaultDpi;
  const int layer = ComboBoxLayer->ItemIndex();
  // The list index is not the kind itself: index 3, Vector, becomes 4. No selection, -1, becomes
  // 0.
  choice.layerKind = layer >= 0 && layer < 4 ? kLayerKinds[layer] : 0;
  // This is -1 once a size was typed or a new resolution picked, since both clear the preset list.
  choice.preset = ComboBoxType->ItemIndex();
  return choice;
}

// --- Paper ---------------------------------------------------------------------------------------

void TFormPageAdd::LoadFromProject(const reru::CMangaProjectView& model) { LoadPaper(model); }

void TFormPageAdd::ComboBoxTypeSelect(TObject*) {
  // While the dialog is hidden, a selection must not replace the sizes loaded from the project.
  if (!Visible()) return;
  std::wstring width, height;
  TFormNew::GetPresetSize(ComboBoxType->ItemIndex(), width, height);
  ShowPresetCm(width, height);
}

void TFormPageAdd::EditWidthKeyUp(TObject*, std::uint16_t&, TShiftState) {
  SizeEditKeyUp(CUnitSizeEdit::kWidth);
}

void TFormPageAdd::EditHeightKeyUp(TObject*, std::uint16_t&, TShiftState) {
  SizeEditKeyUp(CUnitSizeEdit::kHeight);
}

void TFormPageAdd::ComboBoxXSelect(TObject*) { UnitSelect(CUnitSizeEdit::kWidth); }
void TFormPageAdd::ComboBoxYSelect(TObject*) { UnitSelect(CUnitSizeEdit::kHeight); }

// Here a new resolution keeps the pixels: the page stays the size it was, and its centimetres
// or inches change.
void TFormPageAdd::ResolutionChanged() {
  int dpi = 0;
  // With an unreadable resolution the sizes and the preset stay as they are.
  if (!GetDpi(dpi)) return;
  size.Refresh(dpi);
  TidySizeTexts();
  // Presets are sizes in centimetres, and with the pixels kept the centimetres change: 600 pixels
  // are 2.54 cm at 600 dpi but 5.08 cm at 300. The old preset no longer fits.
  ComboBoxType->SetItemIndex(-1);
}

void TFormPageAdd::ComboBoxDpiSelect(TObject*) { ResolutionChanged(); }
