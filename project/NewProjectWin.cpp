/*
 * Fills and checks the dialog for a comic project's settings and moves them between its controls
 * and the project model. The constructor builds the controls and wires the events; FormCreate then
 * fills the lists from the message table. A caller runs one of the two Prepare methods before
 * showing the dialog, and StoreToProject once OK has accepted the values. In between, the
 * inherited size object holds the pixel size behind the two size boxes: typing, units, presets and
 * resolution feed it, and the status line reads it.
 */
#include "project/NewProjectWin.h"

#include "foundation/NumberText.h"
#include "project/DialogNumbers.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectLimits.h"
#include "forms/helpers/NumberBoxes.h"

TFormNewProject* FormNewProject = nullptr;

namespace {

// Rows of the dialog's message table.
constexpr int kMsgBindingRows = 0;  // 0 and 1
// The lists are filled with base row plus item index, and the binding, paper type and layer
// indexes go into the project as they are. The order of these table rows therefore decides what a
// stored index means.
constexpr int kMsgPresetRows = 2;   // 2 and 3
constexpr int kMsgLayerRows = 4;    // 4 to 7
constexpr int kMsgPageCountRange = 8;
constexpr int kMsgBeginRange = 9;
constexpr int kMsgPaperRange = 10;
constexpr int kMsgDpiRange = 11;

}  // namespace

TFormNewProject::TFormNewProject(TComponent* Owner) : TPaperSizeDialog(Owner) {
  // The global follows the dialog constructed last; the destructor clears it only while it still
  // points to the dialog being destroyed.
  FormNewProject = this;
  Name = L"FormNewProject";
  Position = poScreenCenter;
  // Has to come before the handler assignments below, which go through the control pointers it
  // sets.
  BuildControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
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
  ComboBoxDpi->OnSelect = [this](TObject* s) { ComboBoxDpiSelect(s); };
  // Picking a list row and typing in the box are separate events, so the resolution needs both
  // handlers.
  ComboBoxDpi->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    ComboBoxDpiKeyUp(s, k, sh);
  };
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
}

TFormNewProject::~TFormNewProject() {
  if (FormNewProject == this) FormNewProject = nullptr;
}

void TFormNewProject::FormCreate(TObject*) {
  // Each list is emptied before it is filled, so a second run would not double its rows. The
  // selections follow at the end, when there are rows to select.
  ComboBoxFeed->Clear();
  for (int i = 0; i < 2; ++i) ComboBoxFeed->AddItem(MessageTextU(kMsgBindingRows + i));
  ComboBoxType->Clear();
  for (int i = 0; i < 2; ++i) ComboBoxType->AddItem(MessageTextU(kMsgPresetRows + i));
  ComboBoxLayer->Clear();
  for (int i = 0; i < 4; ++i) ComboBoxLayer->AddItem(MessageTextU(kMsgLayerRows + i));
  AttachSize();
  ComboBoxType->SetItemIndex(0);
  ComboBoxLayer->SetItemIndex(0);
  ComboBoxFeed->SetItemIndex(0);
  UpdateStatus();
}

// --- Entry points ------------------------------------------------------------------------------

void TFormNewProject::PrepareNewProject(const std::wstring& caption) {
  SetCaption(caption);
  // PrepareProperties leaves these two disabled, so a dialog used again for a new project has to
  // enable them here.
  LabelPageNum->SetEnabled(true);
  ComboBoxPageNum->SetEnabled(true);
  ResetPaper();
}

void TFormNewProject::PrepareProperties(const std::wstring& caption,
                                        const reru::CMangaProjectView& project) {
  SetCaption(caption);
  // The disabled box also tells SettingsProblem to leave out the page count check, so the fixed
  // count of an existing project cannot block OK.
  LabelPageNum->SetEnabled(false);
  ComboBoxPageNum->SetEnabled(false);
  LoadFromProject(project);
  // LoadFromProject does not touch the page count or the first page, so their texts are set here.
  ComboBoxPageNum->SetText(reru::IntToWStr(project.GetPageCount()));
  ComboBoxPageBegin->SetText(reru::IntToWStr(project.GetBegin()));
  ComboBoxFeed->SetItemIndex(project.GetDir());
}

// --- Paper ---------------------------------------------------------------------------------------

void TFormNewProject::GetPaperSize(int index, std::wstring& width, std::wstring& height) {
  switch (index) {
    case 0: width = L"25.8"; height = L"36.4"; return;
    case 1: width = L"21.0"; height = L"29.8"; return;
    default: width = L"10.0"; height = L"10.0"; return;
  }
}

void TFormNewProject::ShowPreset(int index) {
  std::wstring width, height;
  GetPaperSize(index, width, height);
  ShowPresetCm(width, height);
  // The status line shows the pixels held in size, so it is refreshed only after the preset has
  // been put in place.
  UpdateStatus();
}

void TFormNewProject::ResetPaper() {
  ShowPreset(0);
  ComboBoxType->SetItemIndex(0);
}

void TFormNewProject::ComboBoxTypeSelect(TObject*) {
  // A selection made while the dialog is hidden leaves the size alone.
  if (!Visible()) return;
  ShowPreset(ComboBoxType->ItemIndex());
}

void TFormNewProject::EditWidthKeyUp(TObject*, std::uint16_t&, TShiftState) {
  SizeEditKeyUp(CUnitSizeEdit::kWidth);
  UpdateStatus();
}

void TFormNewProject::EditHeightKeyUp(TObject*, std::uint16_t&, TShiftState) {
  SizeEditKeyUp(CUnitSizeEdit::kHeight);
  UpdateStatus();
}

void TFormNewProject::ComboBoxXSelect(TObject*) { UnitSelect(CUnitSizeEdit::kWidth); }
void TFormNewProject::ComboBoxYSelect(TObject*) { UnitSelect(CUnitSizeEdit::kHeight); }

void TFormNewProject::ResolutionChanged() {
  int dpi = 0;
  // While the resolution is being retyped its text may be no number; the size, the texts and the
  // preset selection then stay as they are.
  if (!GetDpi(dpi)) return;
  // An axis in cm or inch keeps the text shown; only its pixels follow the resolution.
  const std::wstring widthText = EditWidth->Text();
  // Both texts are read before size.ResolutionChanged, because that call may rewrite the boxes;
  // the lines after it put back the text of an axis not measured in pixels.
  const std::wstring heightText = EditHeight->Text();
  size.ResolutionChanged(dpi);
  if (size.UnitOf(CUnitSizeEdit::kWidth) != CUnitSizeEdit::kPixel) EditWidth->SetText(widthText);
  if (size.UnitOf(CUnitSizeEdit::kHeight) != CUnitSizeEdit::kPixel)
    EditHeight->SetText(heightText);
  UpdateStatus();
  // No preset is selected after a change of resolution, so StoreToProject hands over -1 as the
  // type unless a preset is picked again.
  ComboBoxType->SetItemIndex(-1);
}

void TFormNewProject::ComboBoxDpiSelect(TObject*) { ResolutionChanged(); }
void TFormNewProject::ComboBoxDpiKeyUp(TObject*, std::uint16_t&, TShiftState) {
  ResolutionChanged();
}

// Reads size and not the boxes, so callers bring size up to date first.
void TFormNewProject::UpdateStatus() {
  StatusBar->SetSimpleText(reru::IntToWStr(WholePixels(size.Width())) + L" * " +
                           reru::IntToWStr(WholePixels(size.Height())) + L" pixel");
}

// --- The model -----------------------------------------------------------------------------------

void TFormNewProject::LoadFromProject(const reru::CMangaProjectView& project) {
  ComboBoxFeed->SetItemIndex(project.GetDir());
  CheckBoxNombre->SetChecked(project.GetNombre());
  LoadPaper(project);
  UpdateStatus();
}

void TFormNewProject::StoreToProject(bool pageCount, reru::CMangaProjectView& project) const {
  int number = 0;
  // Without pageCount this is true at once and the count text is not read, so the first page below
  // depends on its own text alone.
  const bool countRead = !pageCount || ParseWholeNumber(ComboBoxPageNum->Text(), number);
  if (pageCount && countRead) project.SetPageCount(number);
  // A page count that is no number leaves the first page alone too.
  if (countRead && ParseWholeNumber(ComboBoxPageBegin->Text(), number)) project.SetBegin(number);
  project.SetDir(ComboBoxFeed->ItemIndex());
  project.SetNombre(CheckBoxNombre->Checked());
  // The lambda lets the first unreadable text end the paper part without leaving the method. With
  // width "21.0" and height "abc", the width is stored while the project's height and resolution
  // stay as they were.
  [&] {
    double value = 0;
    if (!ParseEditNumber(EditWidth->Text(), value)) return;
    project.SetWidth(value);
    if (!ParseEditNumber(EditHeight->Text(), value)) return;
    project.SetHeight(value);
    if (!ParseWholeNumber(ComboBoxDpi->Text(), number)) return;
    project.SetDpi(number);
  }();
  // List choices need no parsing, so they are written even when the lambda stopped early.
  project.SetUnitX(ComboBoxX->ItemIndex());
  project.SetUnitY(ComboBoxY->ItemIndex());
  project.SetType(ComboBoxType->ItemIndex());
  project.SetLayerKind(ComboBoxLayer->ItemIndex());
}

// The limits are those a project file keeps when it is read back: a value outside them would be
// written, then refused at the next open together with every setting after it.
std::wstring TFormNewProject::SettingsProblem(TControl*& box) const {
  // The first value out of range decides both the message and the box. On an empty result box is
  // left untouched, so a caller tests the text before using the pointer.
  int number = 0;
  // A text that does not parse falls through to the next check, and a count of 0 is accepted.
  if (ComboBoxPageNum->Enabled() && ParseWholeNumber(ComboBoxPageNum->Text(), number) &&
      (number < 0 || number > reru::kMaxProjectPages)) {
    box = ComboBoxPageNum;
    return MessageTextU(kMsgPageCountRange);
  }
  if (ParseWholeNumber(ComboBoxPageBegin->Text(), number) &&
      (number < reru::kMinProjectBegin || number > reru::kMaxProjectBegin)) {
    box = ComboBoxPageBegin;
    return MessageTextU(kMsgBeginRange);
  }
  int dpi = 0;
  // Without a readable resolution the sizes cannot be turned into pixels, so the check ends here
  // with no problem reported.
  if (!GetDpi(dpi)) return {};
  if (dpi < reru::kMinProjectDpi || dpi > reru::kMaxProjectDpi) {
    box = ComboBoxDpi;
    return MessageTextU(kMsgDpiRange);
  }
  const struct {
    TEdit* edit;
    TComboBox* unit;
    int axis;
  } axes[] = {{EditWidth, ComboBoxX, CUnitSizeEdit::kWidth},
              {EditHeight, ComboBoxY, CUnitSizeEdit::kHeight}};
  for (const auto& a : axes) {
    double value = 0;
    if (!ParseEditNumber(a.edit->Text(), value)) continue;
    // The same paper size gives more pixels at a higher resolution, so a size within the paper
    // limit can still be refused for its pixel count.
    const int pixels = WholePixels(size.ToPixels(value, dpi, a.unit->ItemIndex(), a.axis));
    // Written as a negated range so that a value that is not a number, for which both comparisons
    // are false, is refused too.
    if (!(value > 0 && value <= reru::kMaxProjectPaperSize) || pixels < 1 ||
        pixels > reru::kMaxNewPagePixels) {
      box = a.edit;
      return MessageTextU(kMsgPaperRange);
    }
  }
  return {};
}

void TFormNewProject::BitBtnOkClick(TObject*) {
  // Unreadable texts have to be caught before the ranges are looked at, because SettingsProblem
  // passes over them.
  if (!NumberBoxesHold({{ComboBoxPageNum, LabelPageNum, TNumberKind::kWhole},
                        {ComboBoxPageBegin, LabelPageBegin, TNumberKind::kWhole}}) ||
      !PaperNumbersHold()) {
    return;
  }
  TControl* box = nullptr;
  const std::wstring problem = SettingsProblem(box);
  // Each return with a message in SettingsProblem sets box first, so it can be dereferenced here.
  if (!problem.empty()) {
    RefuseBox(*box, problem);
    return;
  }
  // Only the modal result is set; the project is not written here, since storing is left to the
  // caller.
  SetModalResult(mrOk);
}
