/*
 * Runs the dialog that sets up a new document, either from a size with unit, resolution, first
 * layer and background, or from a template. SetNewFormSettings has to be called before the form is
 * created, because FormCreate takes the saved values and the recent styles from there. Presets,
 * recent styles, typed texts, units and resolution all end up in the size object, whose pixels
 * feed the status line and the result. OK checks the active sheet and sets the modal result;
 * TakeSizeChoice then hands over the values and records the style, and SaveSettings writes the
 * state back for the next run.
 */
#include "project/NewWin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>

#include "document/MangaEngine.h"
#include "foundation/ConfigFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "foundation/TypedNumber.h"
#include "image/Units.h"
#include "project/PaperSizeDialog.h"
#include "forms/helpers/NumberBoxes.h"

TFormNew* FormNew = nullptr;

namespace {

constexpr const char* kSection = "NewWindow";

// A function-local static is built at its first use, so the settings can be set before any form
// exists and do not depend on the order in which globals are initialised.
TNewFormSettings& Settings() {
  static TNewFormSettings settings;
  return settings;
}

// Sizes are kept as centimetre texts, because the boxes show them exactly as written;
// ComboBoxTypeSelect parses them when it needs numbers. A row's position is its index in the
// preset list and also the preset number handed to the caller, so moving a row changes both.
struct TPreset {
  const wchar_t* text;  // fixed text; null for the rows taken from the message table
  const wchar_t* width;
  const wchar_t* height;
};

// Rows 0 to 4 take their names from the dialog's message table (rows 10 to 14).
constexpr TPreset kPresets[TFormNew::kPresetCount] = {
    {nullptr, L"25.8", L"36.4"},
    {nullptr, L"21.0", L"29.8"},
    {nullptr, L"51.6", L"36.4"},
    {nullptr, L"42.0", L"29.8"},
    {nullptr, L"10.0", L"14.8"},
    {L"A0 ( 84.1 x 118.9 cm )", L"84.1", L"118.9"},
    {L"A1 ( 59.4 x 84.1 cm )", L"59.4", L"84.1"},
    {L"A2 ( 42.0 x 59.4 cm )", L"42.0", L"59.4"},
    {L"A3 ( 29.7 x 42.0 cm )", L"29.7", L"42.0"},
    {L"A4 ( 21.0 x 29.7 cm )", L"21.0", L"29.7"},
    {L"A5 ( 14.8 x 21.0 cm )", L"14.8", L"21.0"},
    {L"A6 ( 10.5 x 14.8 cm )", L"10.5", L"14.8"},
    {L"A7 ( 7.4 x 10.5 cm )", L"7.4", L"10.5"},
    {L"A8 ( 5.2 x 7.4 cm )", L"5.2", L"7.4"},
    {L"B0 ( 103.0 x 145.6 cm )", L"103.0", L"145.6"},
    {L"B1 ( 72.8 x 103.0 cm )", L"72.8", L"103.0"},
    {L"B2 ( 51.5 x 72.8 cm )", L"51.5", L"72.8"},
    {L"B3 ( 36.4 x 51.5 cm )", L"36.4", L"51.5"},
    {L"B4 ( 25.7 x 36.4 cm )", L"25.7", L"36.4"},
    {L"B5 ( 18.2 x 25.7 cm )", L"18.2", L"25.7"},
    {L"B6 ( 12.8 x 18.2 cm )", L"12.8", L"18.2"},
    {L"B7 ( 9.1 x 12.8 cm )", L"9.1", L"12.8"},
    {L"B8 ( 6.4 x 9.1 cm )", L"6.4", L"9.1"},
};

// Layer kinds of the first layer, by the index of the layer list.
constexpr int kLayerKinds[] = {0, 1, 2, 4};

// The whole part of a pixel size, kept inside the int range so that an absurd typed size can
// still be shown and refused.
int WholePixels(double pixels) {
  // Infinity and values that are not numbers give 0. The clamp has to come before the cast, since
  // converting a double outside the int range is undefined. 2362.9 gives 2362, and 1e12 gives
  // 2147483647.
  if (!std::isfinite(pixels)) return 0;
  return static_cast<int>(std::clamp(std::trunc(pixels), -2147483648.0, 2147483647.0));
}

// std::to_chars ignores the locale, so the decimal separator is a point everywhere: 21 becomes
// "21.00". A number too long for the buffer gives "0.00".
std::wstring Fixed2(double value) {
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::fixed, 2);
  if (ec != std::errc()) return L"0.00";
  return std::wstring(buffer, ptr);
}

}  // namespace

// The struct is copied but the config it points to is not, so that object has to stay alive until
// SaveSettings has run.
void SetNewFormSettings(const TNewFormSettings& settings) { Settings() = settings; }
const TNewFormSettings& NewFormSettings() { return Settings(); }

// --- Construction ------------------------------------------------------------------------------

TFormNew::TFormNew(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormNew = this;
  Name = L"FormNew";
  Position = poScreenCenter;
  // The handler assignments below go through the control pointers, so the controls have to exist
  // first.
  BuildControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  PageControl->OnChange = [this](TObject* s) { PageControlChange(s); };
  // The two size boxes expect plain numbers, so the input method is switched off for them.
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
  ComboBoxDpi->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    ComboBoxDpiKeyUp(s, k, sh);
  };
  ComboBoxType->OnSelect = [this](TObject* s) { ComboBoxTypeSelect(s); };
  ComboBoxAlpha->OnChange = [this](TObject* s) { ComboBoxAlphaChange(s); };
  PaintBoxColor->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxColorMouseDown(s, b, sh, x, y);
  };
  ListBoxStyle->OnClick = [this](TObject* s) { ListBoxStyleClick(s); };
  ListBoxStyle->OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    ListBoxStyleKeyDown(s, k, sh);
  };
  ButtonDelete->OnClick = [this](TObject* s) { ButtonDeleteClick(s); };
  ListBoxTemplate->OnClick = [this](TObject* s) { ListBoxTemplateClick(s); };
  ListBoxTemplate->OnDblClick = [this](TObject* s) { ListBoxTemplateDblClick(s); };
  ButtonTemplate->OnClick = [this](TObject* s) { ButtonTemplateClick(s); };
  ComboBoxProfileRGB->OnSelect = [this](TObject* s) { ComboBoxProfileRGBSelect(s); };
  ComboBoxProfileCMYK->OnSelect = [this](TObject* s) { ComboBoxProfileCMYKSelect(s); };
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
}

TFormNew::~TFormNew() {
  // The sheets and lists go one by one from here on; their change events must not reach
  // handlers that read the controls already gone.
  PageControl->OnChange = nullptr;
  ComboBoxAlpha->OnChange = nullptr;
  // Takes the pictures off the paint boxes, so that no box still refers to one when the form's
  // members are destroyed.
  PaintBoxColor->SetPicture(nullptr);
  PaintBoxPreview->SetPicture(nullptr);
  PaintBoxPreview2->SetPicture(nullptr);
  if (FormNew == this) FormNew = nullptr;
}

// --- Creation and showing ----------------------------------------------------------------------

void TFormNew::FormCreate(TObject*) {
  // Ties size to its boxes and unit lists before the calls further down set a size and units
  // through it.
  size.Attach(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
  templateWidth = 1;
  templateHeight = 1;

  ComboBoxLayer->Clear();
  for (int row = 0; row <= 3; ++row) ComboBoxLayer->AddItem(MessageTextU(row));
  // These selections are defaults; the saved indexes below replace them only when they fit the
  // lists, so the lists have to be filled first.
  ComboBoxLayer->SetItemIndex(2);
  ComboBoxAlpha->Clear();
  ComboBoxAlpha->AddItem(MessageTextU(4));
  ComboBoxAlpha->AddItem(MessageTextU(5));
  ComboBoxAlpha->SetItemIndex(0);
  ComboBoxType->Clear();
  for (int i = 0; i < kPresetCount; ++i) {
    ComboBoxType->AddItem(kPresets[i].text != nullptr ? std::wstring(kPresets[i].text)
                                                      : MessageTextU(10 + i));
  }
  // The starting size comes from the settings or the defaults and not from a preset, so none is
  // selected.
  ComboBoxType->SetItemIndex(-1);

  // Opaque white; the colour is packed as alpha, red, green, blue from the high byte down.
  bgColor = 0xFFFFFFFF;
  swatch.Resize(PaintBoxColor->Width(), PaintBoxColor->Height());
  // The starting values have to be in place before the settings are read, because a missing key is
  // not reported to the user and simply leaves its default in use.
  int dpi = 600;
  std::int32_t width = 2000;
  std::int32_t height = 2000;

  std::int32_t unitX = 0;
  std::int32_t unitY = 0;
  if (const reru::CConfigFile* config = Settings().config) {
    config->GetNum(kSection, "Width", width);
    config->GetNum(kSection, "Height", height);
    std::int32_t value = 0;
    if (config->GetNum(kSection, "Dpi", value)) dpi = value;
    // An index the list does not have keeps the default choice.
    if (config->GetNum(kSection, "Layer", value) && value >= 0 && value < ComboBoxLayer->Count())
      ComboBoxLayer->SetItemIndex(value);
    if (config->GetNum(kSection, "Alpha", value) && value >= 0 && value < ComboBoxAlpha->Count())
      ComboBoxAlpha->SetItemIndex(value);
    // Each channel starts from the current colour, so a missing key keeps that channel. Only the
    // low byte of a saved number counts: 300 becomes 44. The alpha is not saved and is set to
    // opaque again.
    std::uint32_t r = (bgColor >> 16) & 0xFF, g = (bgColor >> 8) & 0xFF, b = bgColor & 0xFF;
    if (config->GetNum(kSection, "ColorR", value)) r = static_cast<std::uint32_t>(value) & 0xFF;
    if (config->GetNum(kSection, "ColorG", value)) g = static_cast<std::uint32_t>(value) & 0xFF;
    if (config->GetNum(kSection, "ColorB", value)) b = static_cast<std::uint32_t>(value) & 0xFF;
    bgColor = 0xFF000000u | (r << 16) | (g << 8) | b;
    config->GetStr(kSection, "RGBProfile", rgbProfile);
    config->GetStr(kSection, "CMYKProfile", cmykProfile);
    config->GetNum(kSection, "UnitX", unitX);
    config->GetNum(kSection, "UnitY", unitY);
  }
  ComboBoxDpi->SetText(reru::IntToWStr(dpi));
  // SaveSettings stores width and height in pixels, so they are set as pixels first and the saved
  // units are chosen afterwards. The other way round, a saved 2000 would be taken for 2000
  // centimetres.
  size.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, width, height, dpi);
  // A saved unit outside 0 to 2 falls back to pixels.
  size.SetUnitX(unitX >= 0 && unitX <= 2 ? unitX : 0, dpi);
  size.SetUnitY(unitY >= 0 && unitY <= 2 ? unitY : 0, dpi);

  const std::wstring stylePath = Settings().settingsFolder + L"style.xml";
  // With no settings folder the path would be a bare file name, looked up in the current
  // directory, so the folder is tested as well as the file.
  if (!Settings().settingsFolder.empty() && reru::FileExists(stylePath)) styles.Load(stylePath);

  preview.Resize(PaintBoxPreview->Width(), PaintBoxPreview->Height());
  UpdateStatus();
}

void TFormNew::FormShow(TObject*) {
  // Forgets the template of an earlier showing, so that it cannot pass for a choice made in this
  // one.
  chosenTemplate.clear();
  // The profiles are collected and listed at the first showing only; later showings keep the lists
  // and their selections.
  if (firstShow) {
    firstShow = false;
    profiles = OfferedProfiles();
    ComboBoxProfileRGB->Clear();
    ComboBoxProfileRGB->AddItem(ColorManagementMessageText(10));
    // Two fixed rows come before the profile names, so the name at position 0 of the profile list
    // sits at row 2. The CMYK list below is built the same way.
    ComboBoxProfileRGB->AddItem(MessageTextU(20));
    for (const std::wstring& name : profiles.rgbNames) ComboBoxProfileRGB->AddItem(name);
    ComboBoxProfileRGB->SetItemIndex(0);
    ComboBoxProfileCMYK->Clear();
    ComboBoxProfileCMYK->AddItem(ColorManagementMessageText(11));
    ComboBoxProfileCMYK->AddItem(MessageTextU(20));
    for (const std::wstring& name : profiles.cmykNames) ComboBoxProfileCMYK->AddItem(name);
    ComboBoxProfileCMYK->SetItemIndex(0);
    CheckProfiles();
  }
  UpdateProfileGroups();
  PaintPreview();
}

void TFormNew::FormActivate(TObject*) {
  // The list is rebuilt before the OK button and the status line are refreshed, because on the
  // template sheet the status depends on whether a template is selected.
  FillTemplateList();
  FocusWidth();
  UpdateOkButton();
  UpdateStatus();
  // The rebuilt template list has lost its selection, so the template preview changes too.
  PaintPreview();
}

// The paint boxes keep their pictures and copy them on every paint, so a paint of the form
// itself has nothing to draw; this redraws both pictures when asked to.
void TFormNew::FormPaint(TObject*) { PaintPreview(); }

void TFormNew::FormDestroy(TObject*) {}

// The sheets share the status line and the OK button, so both are worked out again for the sheet
// now in front.
void TFormNew::PageControlChange(TObject*) {
  FocusWidth();
  UpdateOkButton();
  UpdateStatus();
  UpdateProfileGroups();
  PaintPreview();
}

// --- Size, units and resolution ----------------------------------------------------------------

bool TFormNew::GetDpi(int& dpi) const { return reru::ReadTypedWhole(ComboBoxDpi->Text(), dpi); }

void TFormNew::GetPresetSize(int index, std::wstring& width, std::wstring& height) {
  // An index of -1, which the list gives when nothing is selected, also ends here and yields 10.0
  // by 10.0.
  if (index < 0 || index >= kPresetCount) {
    width = L"10.0";
    height = L"10.0";
    return;
  }
  width = kPresets[index].width;
  height = kPresets[index].height;
}

void TFormNew::ComboBoxTypeSelect(TObject*) {
  // A selection made while the form is hidden leaves the size alone.
  if (!Visible()) return;
  std::wstring width, height;
  GetPresetSize(ComboBoxType->ItemIndex(), width, height);
  int dpi = 0;
  const bool haveDpi = GetDpi(dpi);
  // Both axes switch to centimetres even without a usable resolution, so that the size edit's
  // units agree with the lists; the pixels follow once the resolution is a number again.
  if (haveDpi) {
    // The numbers start at 10.0, the same size GetPresetSize gives for an unknown index, in case a
    // text should not parse.
    double w = 10.0, h = 10.0;
    ParseEditNumber(width, w);
    ParseEditNumber(height, h);
    size.Set(CUnitSizeEdit::kCm, CUnitSizeEdit::kCm, w, h, dpi);
  } else {
    size.SetUnitX(CUnitSizeEdit::kCm, 0);
    size.SetUnitY(CUnitSizeEdit::kCm, 0);
  }
  // The preset's own texts stay in the edits, as the list shows them.
  EditWidth->SetText(width);
  EditHeight->SetText(height);
  PaintPreview();
  UpdateStatus();
}

void TFormNew::SizeEditKeyUp(int axis) {
  int dpi = 0;
  // A null pointer tells SizeTyped that there is no usable resolution; otherwise it gets the
  // address of the local value, which is valid only during the call.
  SizeTyped(size, axis, GetDpi(dpi) ? &dpi : nullptr);
  // A typed size no longer stands for a preset, so the list selection is dropped and
  // TakeSizeChoice reports -1.
  ComboBoxType->SetItemIndex(-1);
  PaintPreview();
  UpdateStatus();
}

void TFormNew::EditWidthKeyUp(TObject*, std::uint16_t&, TShiftState) {
  SizeEditKeyUp(CUnitSizeEdit::kWidth);
}

void TFormNew::EditHeightKeyUp(TObject*, std::uint16_t&, TShiftState) {
  SizeEditKeyUp(CUnitSizeEdit::kHeight);
}

void TFormNew::UnitSelect(int axis) {
  int dpi = 0;
  // As in SizeEditKeyUp, an unreadable resolution is passed on as a null pointer, so the unit can
  // be changed even while that box is empty.
  UnitChosen(size, axis == CUnitSizeEdit::kWidth ? *ComboBoxX : *ComboBoxY, axis, GetDpi(dpi) ? &dpi : nullptr);
}

void TFormNew::ComboBoxXSelect(TObject*) { UnitSelect(CUnitSizeEdit::kWidth); }
void TFormNew::ComboBoxYSelect(TObject*) { UnitSelect(CUnitSizeEdit::kHeight); }

void TFormNew::ResolutionChanged() {
  int dpi = 0;
  // A resolution that is not readable yet, as in the middle of typing, changes nothing.
  if (!GetDpi(dpi)) return;
  // An axis in cm or inch keeps the text shown; only its pixels follow the resolution.
  const std::wstring widthText = EditWidth->Text();
  // Read before size.ResolutionChanged, which may rewrite the boxes; afterwards there would be
  // nothing left to restore.
  const std::wstring heightText = EditHeight->Text();
  size.ResolutionChanged(dpi);
  if (size.UnitOf(CUnitSizeEdit::kWidth) != CUnitSizeEdit::kPixel) EditWidth->SetText(widthText);
  if (size.UnitOf(CUnitSizeEdit::kHeight) != CUnitSizeEdit::kPixel)
    EditHeight->SetText(heightText);
  UpdateStatus();
  PaintPreview();
  ComboBoxType->SetItemIndex(-1);
}

void TFormNew::ComboBoxDpiSelect(TObject*) { ResolutionChanged(); }
void TFormNew::ComboBoxDpiKeyUp(TObject*, std::uint16_t&, TShiftState) { ResolutionChanged(); }

void TFormNew::ComboBoxAlphaChange(TObject*) { PaintPreview(); }

void TFormNew::UpdateStatus() {
  std::wstring text;
  // The template sheet shows the selected template's size, or a message when none is selected;
  // otherwise the line shows the whole pixels held in size.
  if (PageControl->ActivePage() == TabSheetTemplate) {
    if (!HasTemplateSelection()) {
      text = MessageTextU(6);
    } else {
      text = reru::IntToWStr(templateWidth) + L" * " + reru::IntToWStr(templateHeight) + L" pixel";
    }
  } else {
    text = reru::IntToWStr(WholePixels(size.Width())) + L" * " +
           reru::IntToWStr(WholePixels(size.Height())) + L" pixel";
  }
  StatusBar->SetSimpleText(text);
}

void TFormNew::FocusWidth() {
  if (PageControl->ActivePage() != TabSheetSize) return;
  // The focus is moved only when the form is visible, but the text is selected either way, so that
  // typing replaces the old width.
  if (Visible()) EditWidth->SetFocus();
  EditWidth->SelectAll();
}

// --- Recent styles -----------------------------------------------------------------------------

std::wstring TFormNew::StyleText(const reru::TMangaStyle& style) {
  // Centimetres and inches get two decimals, while pixels and unknown unit codes are shown as
  // whole pixels. A style of 21 by 29.7 cm at 600 dpi reads "21.00 cm * 29.70 cm (600 dpi)".
  auto side = [](double value, int unit) {
    switch (unit) {
      case CUnitSizeEdit::kCm: return Fixed2(value) + L" cm";
      case CUnitSizeEdit::kInch: return Fixed2(value) + L" inch";
      default: return reru::IntToWStr(WholePixels(value)) + L" pixel";
    }
  };
  return side(style.width, style.widthUnit) + L" * " + side(style.height, style.heightUnit) +
         L" (" + reru::IntToWStr(style.dpi) + L" dpi)";
}

void TFormNew::FillStyleList() {
  ListBoxStyle->Clear();
  // Rows are added in the order of the stored styles, so a row index can be used directly as a
  // style index when a style is picked or deleted.
  for (const reru::TMangaStyle& style : styles.Styles()) ListBoxStyle->AddItem(StyleText(style));
}

void TFormNew::ListBoxStyleClick(TObject*) {
  const int index = ListBoxStyle->ItemIndex();
  if (index < 0 || index >= styles.Count()) return;
  const reru::TMangaStyle style = styles.Styles()[static_cast<std::size_t>(index)];
  ButtonDelete->SetEnabled(true);
  // The resolution box has to change along with the size, because later unit changes and the OK
  // check read the resolution from its text.
  ComboBoxDpi->SetText(reru::IntToWStr(style.dpi));
  // A unit code the lists do not know (a hand-edited style file) is taken as pixels.
  auto unit = [](int u) { return u >= 0 && u <= 2 ? u : 0; };
  size.Set(unit(style.widthUnit), unit(style.heightUnit), style.width, style.height, style.dpi);
  ComboBoxType->SetItemIndex(-1);
  UpdateStatus();
  PaintPreview();
}

void TFormNew::DeleteSelectedStyle() {
  const int index = ListBoxStyle->ItemIndex();
  if (index >= 0) styles.Delete(index);
  // Refilling brings the row indexes back in line with the stored styles. It also drops the
  // selection, so the delete button is disabled until a row is clicked again.
  FillStyleList();
  ButtonDelete->SetEnabled(false);
}

void TFormNew::ListBoxStyleKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  if (Key == 46) DeleteSelectedStyle();
}

void TFormNew::ButtonDeleteClick(TObject*) { DeleteSelectedStyle(); }

// --- OK ----------------------------------------------------------------------------------------

void TFormNew::BitBtnOkClick(TObject*) {
  if (PageControl->ActivePage() == TabSheetSize) {
    // A text that is no number, or a size the document cannot have, is refused here, with the
    // dialog kept open for a correction.
    if (!NumberBoxesHold({{EditWidth, LabelWidth, TNumberKind::kSize},
                          {EditHeight, LabelHeight, TNumberKind::kSize},
                          {ComboBoxDpi, LabelReso, TNumberKind::kWhole}})) {
      return;
    }
    // A box can change without a key event, for example by pasting with the mouse. The edits are
    // taken into size here so that the pixels checked next, and handed over later, belong to the
    // texts shown.
    if (int dpi = 0; GetDpi(dpi)) size.TakeChangedEdits(dpi);
    if (!ImageSizeHolds(*EditWidth, WholePixels(size.Width()), *EditHeight, WholePixels(size.Height()))) return;
  } else {
    // With no template selected, OK does nothing and the dialog stays open.
    if (!HasTemplateSelection()) return;
    ChooseSelectedTemplate();
  }
  SetModalResult(mrOk);
}

bool TFormNew::TakeSizeChoice(TNewDocumentChoice& choice) {
  int dpi = 0;
  double width = 0, height = 0;
  // The three texts are read before anything is written, so on false neither choice nor the recent
  // styles have changed.
  if (!GetDpi(dpi) || !ParseEditNumber(EditWidth->Text(), width) ||
      !ParseEditNumber(EditHeight->Text(), height)) {
    return false;
  }
  reru::TMangaStyle style;
  // The recent style keeps the numbers as typed together with their units, whereas the choice
  // below gets whole pixels from size.
  style.width = width;
  style.height = height;
  style.widthUnit = ComboBoxX->ItemIndex();
  style.heightUnit = ComboBoxY->ItemIndex();
  style.dpi = dpi;
  styles.Add(style);

  choice.width = WholePixels(size.Width());
  choice.height = WholePixels(size.Height());
  choice.dpi = dpi;
  const int layer = ComboBoxLayer->ItemIndex();
  // Turns the list row into a layer kind: row 3 gives 4, and a list without a selection gives 2.
  choice.layerKind = layer >= 0 && layer < 4 ? kLayerKinds[layer] : 2;
  // The second row of this list asks for a filled background. The colour is handed over in both
  // cases, so the caller has to look at fill first.
  choice.fill = ComboBoxAlpha->ItemIndex() == 1;
  choice.color = bgColor;
  choice.preset = ComboBoxType->ItemIndex();
  return true;
}

// --- Settings ----------------------------------------------------------------------------------

void TFormNew::SaveSettings() {
  if (reru::CConfigFile* config = Settings().config) {
    config->SetNum(kSection, "UnitX", size.UnitOf(CUnitSizeEdit::kWidth));
    config->SetNum(kSection, "UnitY", size.UnitOf(CUnitSizeEdit::kHeight));
    // Saved in pixels whatever the unit, as FormCreate expects; the fraction is dropped, so 2362.2
    // is stored as 2362.
    config->SetNum(kSection, "Width", WholePixels(size.Width()));
    config->SetNum(kSection, "Height", WholePixels(size.Height()));
    int dpi = 0;
    // An unreadable resolution is not written, which leaves the value saved earlier in place.
    if (GetDpi(dpi)) config->SetNum(kSection, "Dpi", dpi);
    config->SetNum(kSection, "Layer", ComboBoxLayer->ItemIndex());
    config->SetNum(kSection, "Alpha", ComboBoxAlpha->ItemIndex());
    // The colour is split into the three channels that FormCreate puts together again.
    config->SetNum(kSection, "ColorR", static_cast<std::int32_t>((bgColor >> 16) & 0xFF));
    config->SetNum(kSection, "ColorG", static_cast<std::int32_t>((bgColor >> 8) & 0xFF));
    config->SetNum(kSection, "ColorB", static_cast<std::int32_t>(bgColor & 0xFF));
    config->SetStr(kSection, "RGBProfile", rgbProfile);
    config->SetStr(kSection, "CMYKProfile", cmykProfile);
  }
  // The recent styles depend on the settings folder alone, so they are saved even when there is no
  // config.
  if (!Settings().settingsFolder.empty()) styles.Save(Settings().settingsFolder + L"style.xml");
}
