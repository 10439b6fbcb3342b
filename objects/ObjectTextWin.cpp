// The text dialog: its controls, timer, previews, recent-font pop-up, settings, and the loads and
// stores between its controls and a text object or a text layer.

#include "objects/ObjectTextWin.h"

#include <QCursor>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "foundation/TypedNumber.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ColorDialog.h"
#include "i18n/captions/CaptionTable.h"
#include "i18n/messages/MessageTables.h"
#include "objects/DialogNumbers.h"
#include "objects/Object3DNumbers.h"
#include "objects/ObjectWin.h"
#include "objects/text/FontList.h"
#include "objects/text/TextBalloon.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/ControlBuilder.h"
#include "forms/MenuItems.h"
#include "forms/helpers/NumberBoxes.h"

TFormObjectText* FormObjectText = nullptr;

namespace {

constexpr const char* kSection = "ObjectTextWindow";
constexpr int kClientWidth = 472;
constexpr int kClientHeight = 372;
constexpr int kTopPanelHeight = 176;
constexpr int kEdgePanelHeight = 32;
constexpr int kRotMin = -180, kRotMax = 180;
constexpr int kEdgeMin = 1, kEdgeMax = 64;
constexpr double kSizeStep = 0.5;
constexpr double kMinSize = 0.5;
constexpr wchar_t kDesignCaption[] = L"テキストオブジェクト";
constexpr wchar_t kSizeWarning[] = L"最大文字サイズ(512px) を越えています";

// Two arrows that report their direction and stay in the middle, for boxes whose number the
// handler reads itself.
TUpDown* AddArrows(TComponent& owner, TControl* parent, const wchar_t* name, int x, int y,
                   std::function<void(bool)> click) {
  auto* arrows = MakeControl<TUpDown>(owner, parent, name, x, y, 16, 21);
  arrows->Min = -1;
  arrows->Max = 1;
  arrows->SetPosition(0);
  // The direction has to be read before the reset. Resting at 0 leaves one step free on either
  // side: an up click gives 1, a down click -1, and without the reset a second click the same way
  // would have nowhere to go.
  arrows->OnChangePosition = [arrows, click = std::move(click)](TObject*) {
    const bool up = arrows->Position() > 0;
    arrows->SetPosition(0);
    click(up);
  };
  return arrows;
}

// A whole number in a range; false for other text. A number outside the range is brought inside
// it, as the box's arrows would show it.
bool ReadBoxInt(const TEdit* edit, int minimum, int maximum, int& value) {
  // On false, value keeps what the caller had in it. With the rotation range, "200" is accepted
  // and gives 180.
  int v = 0;
  if (!reru::ReadTypedWholeSaturated(edit->Text(), v)) return false;
  value = std::clamp(v, minimum, maximum);
  return true;
}

bool ReadSizeText(const std::wstring& text, double& value) {
  double v = 0;
  // Zero and negative sizes are refused along with text that is no number, and value then stays as
  // it was.
  if (!reru::ReadFiniteReal(text, v) || v <= 0) return false;
  value = v;
  return true;
}

// 0xAARRGGBB and the window system's 0x00BBGGRR.
TColor ToSystemColor(std::uint32_t argb) {
  // Swaps red and blue and drops the alpha: 0xFF112233 becomes 0x00332211.
  return TColor(((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
}
std::uint32_t FromSystemColor(TColor bgr) {
  const auto c = std::uint32_t(bgr);
  // The system colour carries no alpha, so the result is made opaque: 0x80112233 sent through both
  // conversions comes back as 0xFF112233.
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Fixed notation with one decimal ("10.5", "11.0").
std::wstring OneDecimal(double value) {
  // Working in whole tenths rounds once, halves away from zero: 10.25 gives 103 tenths and "10.3".
  // For -0.5 the whole part is 0 and would lose the sign, so the minus is put in front by hand.
  const long long tenths = std::llround(value * 10);
  const long long whole = tenths / 10, rest = tenths % 10;
  return std::wstring(tenths < 0 && whole == 0 ? L"-" : L"") + std::to_wstring(whole) + L"." +
         std::to_wstring(rest < 0 ? -rest : rest);
}

const reru::CFontList* Fonts() { return ToolWindowHost().FontList(); }

int FontCharSet(const std::wstring& face) {
  const reru::CFontList* fonts = Fonts();
  return fonts != nullptr ? fonts->GetCharSet(face) : 0;
}

bool FontListed(const std::wstring& face, int& index) {
  // Set first, so that the caller finds -1 when the host has no font list.
  index = -1;
  const reru::CFontList* fonts = Fonts();
  return fonts != nullptr && fonts->FindFont(face, index);
}

}  // namespace

TFormObjectText::TFormObjectText(TComponent* Owner)
    : TForm(Owner, fsNormal, bsSizeable), textSwatch(40, 20), edgeSwatch(40, 20) {
  FormObjectText = this;
  SetUpDialog(this, L"FormObjectText", kDesignCaption, kClientWidth, kClientHeight);
  // The controls come before the handlers and the first Layout and DrawSwatches, all of which use
  // them without creating anything. The swatches are 40 by 20, the size of the paint boxes that
  // show them.
  BuildControls();
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnHide = [this](TObject*) { Timer->SetEnabled(false); };
  OnPaint = [this](TObject*) { DrawSwatches(); };
  OnCreate = [this](TObject*) { ReadSettings(); };
  Layout();
  DrawSwatches();
}

TFormObjectText::~TFormObjectText() {
  // The swatches are members and are destroyed before the base class part of the form, so the
  // paint boxes let go of them here first.
  if (PaintBoxColor != nullptr) PaintBoxColor->SetPicture(nullptr);
  if (PaintBoxEdge != nullptr) PaintBoxEdge->SetPicture(nullptr);
  // A form made later may have taken over the global pointer, which must then stay.
  if (FormObjectText == this) FormObjectText = nullptr;
}

// Changes reach the preview by two routes. The style boxes, alignment, unit and colours ask for it
// at once; the font, the text and the number boxes go through MarkChanged and wait until the timer
// sees a pause, so that typing does not render the text at every key.
void TFormObjectText::BuildControls() {
  PanelTop = MakeControl<TPanel>(*this, this, L"PanelTop", 0, 0, kClientWidth, kTopPanelHeight);
  PanelTop->SetBevel(false);
  TControl* top = PanelTop;

  LabelFont = AddLabel(top, L"LabelFont", 8, 12, L"フォント名");
  ComboBoxFont = AddCombo(top, L"ComboBoxFont", 72, 8, 248, {});
  ComboBoxFont->SetMaxVisibleItems(25);
  ComboBoxFont->OnChange = [this](TObject* s) { ComboBoxFontChange(s); };
  UpDownFont = AddArrows(*this, top, L"UpDownFont", 320, 8, [this](bool up) { UpDownFontClick(up); });
  SpeedButton = MakeControl<TSpeedButton>(*this, top, L"SpeedButton", 340, 8, 28, 21);
  SpeedButton->SetCaption(L">>");
  SpeedButton->OnClick = [this](TObject* s) { SpeedButtonClick(s); };
  PopupMenuRecent = new TPopupMenu(this);
  PopupMenuRecent->Name = L"PopupMenuRecent";
  // The items are made once as placeholders; SpeedButtonClick gives them their captions each time
  // the menu opens. The slot number is captured by value, so each item keeps its own.
  for (int i = 0; i < kRecentFontCount; ++i) {
    const std::wstring name = L"RecentFontItem" + std::to_wstring(i);
    recentItems[std::size_t(i)] =
        AddMenuItem(this, PopupMenuRecent->Items(), name, L"-", [this, i] { SelectRecentFont(i); });
  }

  LabelSize = AddLabel(top, L"LabelSize", 8, 40, L"サイズ");
  ComboBoxSize = AddCombo(top, L"ComboBoxSize", 72, 36, 60,
                          {L"3", L"6", L"8", L"9", L"10", L"11", L"12", L"14", L"18", L"24", L"30", L"36", L"48",
                           L"60", L"72", L"100"},
                          true);
  // Set before the handlers are attached, because CheckSize reads the unit box, the status bar and
  // the memo, which do not exist yet at this point.
  ComboBoxSize->SetText(L"10");
  ComboBoxSize->SetImeMode(imDisable);
  ComboBoxSize->OnSelect = [this](TObject* s) { ComboBoxSizeSelect(s); };
  ComboBoxSize->OnChange = [this](TObject*) {
    CheckSize();
    MarkChanged();
  };
  ComboBoxSize->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { MarkChanged(); };
  UpDownSize = AddArrows(*this, top, L"UpDownSize", 132, 36, [this](bool up) { UpDownSizeClick(up); });
  LabelUnit = AddLabel(top, L"LabelUnit", 160, 40, L"単位");
  ComboBoxUnit = AddCombo(top, L"ComboBoxUnit", 200, 36, 72, {L"pt", L"pixel"});
  ComboBoxUnit->OnChange = [this](TObject* s) { ComboBoxUnitChange(s); };

  const TNotifyEvent immediate = [this](TObject* s) { ImmediateChange(s); };
  CheckBoxBold = AddCheckBox(top, L"CheckBoxBold", 8, 66, 72, L"太字", false);
  CheckBoxItalic = AddCheckBox(top, L"CheckBoxItalic", 82, 66, 84, L"イタリック", false);
  CheckBoxUnder = AddCheckBox(top, L"CheckBoxUnder", 168, 66, 96, L"下線", false);
  CheckBoxStrike = AddCheckBox(top, L"CheckBoxStrike", 266, 66, 100, L"打ち消し", false);
  CheckBoxColumn = AddCheckBox(top, L"CheckBoxColumn", 8, 90, 72, L"縦書き", false);
  CheckBoxAA = AddCheckBox(top, L"CheckBoxAA", 82, 90, 112, L"Anti-aliasing", false);
  CheckBoxEdge = AddCheckBox(top, L"CheckBoxEdge", 196, 90, 84, L"ふち取り", false);
  CheckBoxPreview = AddCheckBox(top, L"CheckBoxPreview", 282, 90, 90, L"プレビュー", true);
  for (TCheckBox* box : {CheckBoxBold, CheckBoxItalic, CheckBoxUnder, CheckBoxStrike, CheckBoxColumn, CheckBoxAA,
                         CheckBoxEdge})
    box->OnClick = immediate;
  // Kept out of the loop above because switching the preview off must not ask for one.
  CheckBoxPreview->OnClick = [this](TObject* s) { CheckBoxPreviewClick(s); };

  // In line with the alignment label, clear of the colour box ("文字颜色").
  LabelColor = AddLabel(top, L"LabelColor", 282, 40, L"文字色");
  PaintBoxColor = AddPaintBox(top, L"PaintBoxColor", 330, 36, 40, 20, &textSwatch);
  PaintBoxColor->OnClick = [this](TObject* s) { PaintBoxColorClick(s); };

  LabelCharMargin = AddLabel(top, L"LabelCharMargin", 8, 120, L"字間");
  ComboBoxCharMargin =
      AddCombo(top, L"ComboBoxCharMargin", 66, 116, 52, {L"0", L"1", L"2", L"3", L"4", L"5"}, true);
  ComboBoxCharMargin->SetText(L"0");
  UpDownCM = AddArrows(*this, top, L"UpDownCM", 118, 116, [this](bool up) { UpDownCMClick(up); });
  LabelLineMargin = AddLabel(top, L"LabelLineMargin", 144, 120, L"行間");
  ComboBoxLineMargin = AddCombo(top, L"ComboBoxLineMargin", 202, 116, 52,
                                {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"}, true);
  ComboBoxLineMargin->SetText(L"0");
  UpDownLM = AddArrows(*this, top, L"UpDownLM", 254, 116, [this](bool up) { UpDownLMClick(up); });
  for (TComboBox* combo : {ComboBoxCharMargin, ComboBoxLineMargin}) {
    combo->OnSelect = [this](TObject*) { MarkChanged(); };
    combo->OnChange = [this](TObject*) { MarkChanged(); };
    combo->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { MarkChanged(); };
  }
  LabelAlign = AddLabel(top, L"LabelAlign", 282, 120, L"文字揃え");
  ComboBoxAlign = AddCombo(top, L"ComboBoxAlign", 330, 116, 96, {});
  // The item order matters: the item's index is stored in the balloon as the alignment value.
  for (int i = 0; i < 3; ++i) ComboBoxAlign->AddItem(AlignItemText(i));
  ComboBoxAlign->SetItemIndex(0);
  ComboBoxAlign->OnChange = immediate;

  LabelRot = AddLabel(top, L"LabelRot", 8, 150, L"回転");
  EditRot = AddEdit(top, L"EditRot", 66, 146, 44, L"0");
  UpDownRot = AddUpDown(top, L"UpDownRot", EditRot, kRotMin, kRotMax, 0);
  UpDownRot->OnChangePosition = [this](TObject*) { MarkChanged(); };
  EditRot->OnChange = [this](TObject*) { MarkChanged(); };
  // The number itself is marked as changed by OnChange; a key stroke merely postpones the waiting
  // preview.
  EditRot->OnKeyUp = [this](TObject* s, std::uint16_t&, TShiftState) { KeyStroke(s); };
  LabelDeg = AddLabel(top, L"LabelDeg", 130, 150, L"度");

  AddDialogButtons(top, BitBtnOk, BitBtnCancel, 388, 388, 8, 76, 25);
  BitBtnCancel->SetTop(38);
  // OK checks the number boxes before it closes.
  BitBtnOk->ModalResult = mrNone;
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };

  PanelEdge = MakeControl<TPanel>(*this, this, L"PanelEdge", 0, kTopPanelHeight, kClientWidth, kEdgePanelHeight);
  PanelEdge->SetBevel(false);
  LabelEdgeColor = AddLabel(PanelEdge, L"LabelEdgeColor", 8, 9, L"ふち色");
  PaintBoxEdge = AddPaintBox(PanelEdge, L"PaintBoxEdge", 96, 5, 40, 20, &edgeSwatch);
  PaintBoxEdge->OnClick = [this](TObject* s) { PaintBoxEdgeClick(s); };
  LabelEdgeWidth = AddLabel(PanelEdge, L"LabelEdgeWidth", 152, 9, L"ふち幅");
  EditEdge = AddEdit(PanelEdge, L"EditEdge", 236, 5, 40, L"1");
  UpDownEdge = AddUpDown(PanelEdge, L"UpDownEdge", EditEdge, kEdgeMin, kEdgeMax, 1);
  UpDownEdge->OnChangePosition = [this](TObject*) { MarkChanged(); };
  EditEdge->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { MarkChanged(); };
  LabelEdgePixel = AddLabel(PanelEdge, L"LabelEdgePixel", 300, 9, L"pixel");
  // Hidden until the outline is ticked; FormShow and the timer bring the panel in line with the
  // check box.
  PanelEdge->SetVisible(false);

  Memo = MakeControl<TMemo>(*this, this, L"Memo", 4, kTopPanelHeight, kClientWidth - 8, 150);
  Memo->OnChange = [this](TObject*) { MarkChanged(); };
  // Text changes are marked by OnChange. Key strokes just push a waiting preview back, so moving
  // the caret through the text starts none by itself.
  Memo->OnKeyDown = [this](TObject* s, std::uint16_t&, TShiftState) { KeyStroke(s); };
  Memo->OnKeyUp = [this](TObject* s, std::uint16_t&, TShiftState) { KeyStroke(s); };

  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  StatusBar->SetAlign(alBottom);

  Timer = new TTimer(this);
  Timer->Name = L"Timer";
  // Run switches it on for as long as the dialog is open.
  Timer->SetEnabled(false);
  Timer->SetInterval(kTimerMs);
  Timer->SetOnTimer([this](TObject* s) { TimerTimer(s); });
}

// Gives the memo the room between the panels and the status bar. It starts at 176, or at 208 while
// the outline panel is shown, so this must run whenever that panel appears or goes. The lower
// limit of 1 keeps the size positive in a very small window.
void TFormObjectText::Layout() {
  if (Memo == nullptr) return;
  const int top = kTopPanelHeight + (PanelEdge->Visible() ? kEdgePanelHeight : 0);
  const int bottom = ClientHeight() - (StatusBar != nullptr ? StatusBar->Height() : 0) - 4;
  Memo->SetBounds(4, top, std::max(1, ClientWidth() - 8), std::max(1, bottom - top));
}

void TFormObjectText::FormResize(TObject*) { Layout(); }

std::wstring TFormObjectText::AlignItemText(int index) const { return ObjectTextMessageText(index); }

// --- Font list and recent fonts ---------------------------------------------------------------------

void TFormObjectText::FillFontList() {
  const reru::CFontList* fonts = Fonts();
  // The list is filled once. Without a font list the flag stays set, so a later call tries again.
  if (!fontsPending || fonts == nullptr) return;
  // The flag keeps the filling from counting as a change by the user. Its former value is put back
  // rather than false, so that a load already under way is not ended early.
  const bool wasLoading = loading;
  loading = true;
  ComboBoxFont->Clear();
  for (int i = 0; i < fonts->Count(); ++i) ComboBoxFont->AddItem(fonts->GetName(i));
  // The index may come from saved settings and from a longer list than the present one, hence the
  // range check.
  if (lastFontIndex >= 0 && lastFontIndex < ComboBoxFont->Count()) ComboBoxFont->SetItemIndex(lastFontIndex);
  loading = wasLoading;
  fontsPending = false;
}

void TFormObjectText::UpdateColumnFromFont() {
  const std::wstring face = ComboBoxFont->Text();
  // A face name beginning with @ is the vertical variant of a font. Choosing "@Name" ticks
  // vertical writing and choosing "Name" unticks it, whatever was set by hand before.
  CheckBoxColumn->SetChecked(!face.empty() && face.front() == L'@');
}

// The common end of every way to pick a font: the box, its arrows and the recent menu. The column
// box is settled first, so the delayed preview sees the font and its direction together.
void TFormObjectText::FontChanged() {
  UpdateColumnFromFont();
  CheckSize();
  MarkChanged();
  // With no item chosen the index is -1; the last valid one is kept for the settings.
  if (ComboBoxFont->ItemIndex() >= 0) lastFontIndex = ComboBoxFont->ItemIndex();
}

void TFormObjectText::ComboBoxFontChange(TObject*) { FontChanged(); }

void TFormObjectText::UpDownFontClick(bool up) {
  const int count = ComboBoxFont->Count();
  if (count == 0) return;
  const int index = ComboBoxFont->ItemIndex();
  // Up means towards the top of the list, and both ends hold. With nothing chosen, index -1,
  // either arrow lands on the first font.
  const int next = up ? std::max(0, index - 1) : std::min(count - 1, index + 1);
  ComboBoxFont->SetItemIndex(next);
  FontChanged();
}

void TFormObjectText::SelectRecentFont(int slot) {
  if (slot < 0 || slot >= kRecentFontCount) return;
  const std::wstring face = RecentFonts().Slots()[std::size_t(slot)];
  int index = -1;
  // A recent face may no longer be installed, and then the click does nothing. The index from the
  // font list fits the box because FillFontList adds the names in that same order; the count check
  // covers a box not filled yet.
  if (face.empty() || !FontListed(face, index) || index >= ComboBoxFont->Count()) return;
  ComboBoxFont->SetItemIndex(index);
  FontChanged();
}

bool TFormObjectText::HasRecentFonts() const { return reru::AnyRecentFace(RecentFonts().Slots()); }

void TFormObjectText::SpeedButtonClick(TObject*) {
  const TRecentFontSlots faces = RecentFonts().Slots();
  const std::wstring current = ComboBoxFont->Text();
  for (int i = 0; i < kRecentFontCount; ++i) {
    TMenuItem* item = recentItems[std::size_t(i)];
    const std::wstring& face = faces[std::size_t(i)];
    // Empty slots are hidden, and the face in use is shown but disabled, as choosing it would
    // change nothing.
    item->SetCaption(face.empty() ? L"-" : face);
    item->SetVisible(!face.empty());
    item->SetEnabled(face != current);
  }
  const QPoint at = QCursor::pos();
  PopupMenuRecent->Popup(at.x(), at.y());
}

// --- Size and spacing ---------------------------------------------------------------------------------

void TFormObjectText::CheckSize() {
  // Text that is no number counts as 10 here, so a half-typed size raises no warning. Refusing
  // such text is left to BadNumberField.
  double size = 10;
  if (!reru::ReadFiniteReal(ComboBoxSize->Text(), size)) size = 10;
  double pixels = size;
  if (ComboBoxUnit->ItemIndex() != kUnitPixel) {
    reru::CMangaEngine* document = ToolWindowHost().Document();
    const int dpi = document != nullptr ? document->GetDpi() : kNoDocumentDpi;
    // A point is 1/72 inch: at 600 dpi, 60 pt is 500 pixels and 72 pt is 600. Without a document a
    // fixed resolution stands in.
    pixels = size / 72.0 * dpi;
  }
  // This is a warning and nothing more: the size is still accepted. The empty text clears an
  // earlier warning once the size fits again.
  StatusBar->SetSimpleText(pixels > kMaxPixelSize ? kSizeWarning : L"");
  std::wstring face = ComboBoxFont->Text();
  // The memo writes across; the vertical face's horizontal sister shows the same glyphs.
  if (!face.empty() && face.front() == L'@') face.erase(0, 1);
  // The memo takes the face but stays at size 10, whatever size the text has in the document.
  if (!face.empty()) Memo->SetFont(face, 10);
}

void TFormObjectText::ComboBoxSizeSelect(TObject*) {
  CheckSize();
  MarkChanged();
}

void TFormObjectText::UpDownSizeClick(bool up) {
  double size = 0;
  // There is nothing to step from when the text is no number, so it is left for the user to
  // correct.
  if (!reru::ReadFiniteReal(ComboBoxSize->Text(), size)) return;
  // Stops at the smallest size: 0.7 stepped down would be 0.2 and becomes 0.5. The result is then
  // rounded to one decimal, so 10.25 stepped up shows 10.8.
  size = std::max(kMinSize, size + (up ? kSizeStep : -kSizeStep));
  ComboBoxSize->SetText(OneDecimal(size));
  CheckSize();
  MarkChanged();
}

void TFormObjectText::StepSpacing(TComboBox* combo, bool up) {
  double value = 0;
  if (!reru::ReadFiniteReal(combo->Text(), value)) return;
  // Spacing has no lower limit, unlike the size: 0 stepped down gives -0.5, which draws characters
  // or lines closer together. Two decimals are kept, so a typed 0.25 goes up to 0.75 unrounded.
  combo->SetText(reru::NumberWithDecimals(value + (up ? kSizeStep : -kSizeStep), 2));
  CheckSize();
  MarkChanged();
}

void TFormObjectText::UpDownCMClick(bool up) { StepSpacing(ComboBoxCharMargin, up); }

void TFormObjectText::UpDownLMClick(bool up) { StepSpacing(ComboBoxLineMargin, up); }

void TFormObjectText::ComboBoxUnitChange(TObject*) {
  // The number is not converted: 10 pt becomes 10 pixels. The text therefore changes size, and the
  // size warning has to be worked out anew.
  CheckSize();
  if (!loading && Visible()) Preview();
}

// --- Changes and previews ---------------------------------------------------------------------------

void TFormObjectText::MarkChanged() {
  // Values put into the controls by a load are not changes by the user.
  if (loading) return;
  changePending = true;
  // Every further change restarts the wait, so a run of quick changes ends in one preview.
  changeTime = reru::GetTickMs();
}

// Leaves changePending alone: a key stroke delays a preview that is already waiting but never
// causes one.
void TFormObjectText::KeyStroke(TObject*) { changeTime = reru::GetTickMs(); }

void TFormObjectText::ImmediateChange(TObject*) {
  // The opener sets controls before the dialog is shown, and those settings must not reach the
  // document as previews.
  if (loading || !Visible()) return;
  Preview();
}

void TFormObjectText::CheckBoxPreviewClick(TObject*) {
  // Ticking shows the present settings at once. Unticking leaves the last preview standing in the
  // document.
  if (CheckBoxPreview->Checked()) ImmediateChange(CheckBoxPreview);
}

void TFormObjectText::PaintBoxColorClick(TObject*) {
  TColor colour = ToSystemColor(textColor);
  // On Cancel the colour stays as it is, including an alpha that the colour dialog could not have
  // kept.
  if (!reru::ChooseColorDialog(this, reru::kCcRgbInit | reru::kCcFullOpen, colour)) return;
  textColor = FromSystemColor(colour);
  DrawSwatches();
  ImmediateChange(PaintBoxColor);
}

void TFormObjectText::PaintBoxEdgeClick(TObject*) {
  TColor colour = ToSystemColor(edgeColor);
  if (!reru::ChooseColorDialog(this, reru::kCcRgbInit | reru::kCcFullOpen, colour)) return;
  edgeColor = FromSystemColor(colour);
  DrawSwatches();
  ImmediateChange(PaintBoxEdge);
}

void TFormObjectText::DrawSwatches() {
  textSwatch.Fill(textColor);
  edgeSwatch.Fill(edgeColor);
  PaintBoxColor->Present();
  PaintBoxEdge->Present();
}

bool TFormObjectText::CanAccept() const {
  // With the memo hidden there is no text to judge, so it cannot hold up OK or a preview.
  if (!Memo->Visible()) return true;
  for (const std::wstring& line : Memo->Lines()) {
    // One line with something in it is enough, and a space counts; a memo of nothing but empty
    // lines is refused.
    if (!line.empty()) return true;
  }
  return false;
}

// Returns the first box whose content cannot be used, or null. The preview, both stores and OK all
// rely on this one test, so a new number box has to be added here as well as to ReadValues.
TControl* TFormObjectText::BadNumberField() const {
  double value = 0;
  int whole = 0;
  if (!ReadSizeText(ComboBoxSize->Text(), value)) return ComboBoxSize;
  if (!reru::ReadFiniteReal(ComboBoxCharMargin->Text(), value)) return ComboBoxCharMargin;
  if (!reru::ReadFiniteReal(ComboBoxLineMargin->Text(), value)) return ComboBoxLineMargin;
  if (!ReadBoxInt(EditRot, kRotMin, kRotMax, whole)) return EditRot;
  // The width is read only while the outline is on.
  if (CheckBoxEdge->Checked() && !ReadBoxInt(EditEdge, kEdgeMin, kEdgeMax, whole)) return EditEdge;
  return nullptr;
}

void TFormObjectText::Preview() {
  // A half-typed number or an empty memo just skips the preview; the document keeps showing the
  // last good one.
  if (loading || !CheckBoxPreview->Checked() || !CanAccept() || BadNumberField() != nullptr) return;
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr) return;
  // EditLayer names its layer through previewLayer; at -1 the current layer is meant.
  reru::CMangaLayer* layer = previewLayer >= 0 ? document->GetLayer(previewLayer) : document->GetCurrentLayer();
  if (layer == nullptr) return;
  if (layer->IsVector()) {
    reru::CMangaVectors& list = layer->GetVectors();
    reru::CMangaVector* object = previewObject != nullptr ? previewObject : list.ActiveItem();
    // The pointer is looked for in the layer's list before it is used, since the object may no
    // longer be there. The test below must keep this order: GetType is reached for a listed object
    // alone.
    bool listed = false;
    for (int i = 0; i < list.Count() && !listed; ++i) listed = list.Get(i) == object;
    if (!listed || object->GetType() != reru::TMangaVectorProp::kText) return;
    // When the opener named no object and several are selected, changing just the active one would
    // mislead, so nothing is previewed.
    if (previewObject == nullptr && list.SelectedCount() > 1) return;
    reru::CWaitCursorScope wait;
    if (!StoreToObject(*object, true)) return;
    // The order counts: the object's text is rendered from the new values, then the layer from its
    // objects, and then the window is redrawn from the layer.
    object->RenderText(object->GetTextBalloon());
    layer->RenderVectors();
    host.ClearAndRedraw();
    if (FormObject != nullptr) FormObject->Redraw();
  } else if (layer->IsText()) {
    reru::CWaitCursorScope wait;
    if (!StoreToLayer(*layer, true)) return;
    layer->RenderText();
    host.ClearAndRedraw();
  }
}

void TFormObjectText::TimerTimer(TObject*) {
  if (!Visible()) return;
  // The outline check box has no code of its own for the panel, which follows it here at the next
  // tick. Comparing first avoids a new layout at every tick.
  if (PanelEdge->Visible() != CheckBoxEdge->Checked()) {
    PanelEdge->SetVisible(CheckBoxEdge->Checked());
    Layout();
  }
  BitBtnOk->SetEnabled(CanAccept());
  // Waits until the last change or key stroke is old enough. The mark is cleared even when Preview
  // declined, so after a bad number the next attempt comes with the next change.
  if (changePending && reru::GetTickMs() - changeTime > kPreviewDelayMs) {
    Preview();
    changePending = false;
  }
}

void TFormObjectText::BitBtnOkClick(TObject*) {
  // The button is enabled and disabled by the timer and can lag behind the memo by a tick, so the
  // condition is tested again.
  if (!CanAccept()) return;
  std::vector<TNumberBox> boxes = {{ComboBoxSize, LabelSize, TNumberKind::kDecimal},
                                   {ComboBoxCharMargin, LabelCharMargin, TNumberKind::kDecimal},
                                   {ComboBoxLineMargin, LabelLineMargin, TNumberKind::kDecimal},
                                   {EditRot, LabelRot, TNumberKind::kClampedWhole}};
  // The width is read only while the outline is on.
  if (CheckBoxEdge->Checked()) boxes.push_back({EditEdge, LabelEdgeWidth, TNumberKind::kClampedWhole});
  if (!NumberBoxesHold(boxes)) return;
  // The size was passed above as a plain decimal, and 0 is one; that it must be greater than 0 is
  // enforced here. The focus goes to the box at fault and the dialog stays open.
  if (TControl* bad = BadNumberField()) {
    if (Visible()) bad->SetFocus();
    return;
  }
  SetModalResult(mrOk);
}

// --- Showing ------------------------------------------------------------------------------------------

void TFormObjectText::FormShow(TObject*) {
  // Called for the memo's font. The size warning it may set is cleared on the next line, so the
  // dialog opens with an empty status bar and warns from the first change on.
  CheckSize();
  StatusBar->SetSimpleText(L"");
  PanelEdge->SetVisible(CheckBoxEdge->Checked());
  Layout();
  DrawSwatches();
  // An opener can hide or disable the memo, and focus belongs to a control that can take it.
  if (Memo->Visible() && Memo->Enabled()) Memo->SetFocus();
}

void TFormObjectText::FormActivate(TObject*) {
  // The captions are translated once, at the first activation; later ones would undo captions set
  // since.
  if (translated_) return;
  translated_ = true;
  ToolWindowHost().TranslateCaptions(*this);
  // Translation also replaces the window caption, so the one the opener asked for is put back.
  if (!openerCaption_.empty()) SetCaption(openerCaption_);
}

void TFormObjectText::SetOpenerCaption(const std::wstring& caption) {
  openerCaption_ = caption;
  SetCaption(caption.empty() ? OwnCaption() : caption);
}

std::wstring TFormObjectText::OwnCaption() {
  if (const reru::CaptionTable* table = reru::FindCaptionTable(L"TFormObjectText")) {
    for (const reru::CaptionEntry& entry : table->entries) {
      // An entry without a component name belongs to the form itself; the others are for its
      // controls.
      if (*entry.component != 0 || entry.property != reru::CaptionProperty::Caption) continue;
      if (std::optional<std::wstring> text = reru::CaptionText(entry, reru::GetLanguage())) return *text;
    }
  }
  // Reached when there is no table, or no caption in the current language.
  return kDesignCaption;
}

TModalResult TFormObjectText::Run() {
  Timer->SetEnabled(true);
  const TModalResult result = ShowModal();
  Timer->SetEnabled(false);
  // A change still waiting is dropped, so it cannot set off a preview when the dialog is next
  // opened. On OK nothing is lost, as the stores read the controls themselves.
  changePending = false;
  return result;
}

// --- Loading and storing ------------------------------------------------------------------------------

namespace {

// Anti-aliasing and colour are passed beside the balloon because a text object keeps them in its
// own properties, while a text layer keeps them in the balloon. The balloon is held by reference,
// so this must not outlive the load.
struct TBalloonControls {
  const reru::CTextBalloon& balloon;
  bool antiAlias;
  std::uint32_t colour;
};

}  // namespace

static void LoadControls(TFormObjectText& form, const TBalloonControls& from) {
  const reru::CTextBalloon& b = from.balloon;
  // Everything up to the end of the load runs with this set, so that filling the controls neither
  // marks a change nor previews half-loaded values.
  form.loading = true;
  form.Memo->ClearLines();
  form.CheckBoxBold->SetChecked(b.GetBold());
  form.CheckBoxItalic->SetChecked(b.GetItalic());
  form.CheckBoxUnder->SetChecked(b.GetUnderline());
  form.CheckBoxStrike->SetChecked(b.GetStrikeOut());
  form.CheckBoxColumn->SetChecked(b.GetColumn());
  form.CheckBoxAA->SetChecked(from.antiAlias);
  form.ComboBoxUnit->SetItemIndex(b.GetUnit() == reru::CTextBalloon::kUnitPixel ? 1 : 0);
  form.ComboBoxSize->SetText(reru::NumberWithDecimals(b.GetCharSize(), 2));
  form.ComboBoxCharMargin->SetText(reru::NumberWithDecimals(b.GetCharMargin(), 2));
  form.ComboBoxLineMargin->SetText(reru::NumberWithDecimals(b.GetLineMargin(), 2));
  // The box has three items, 0 to 2, so a stored value outside them is brought inside.
  form.ComboBoxAlign->SetItemIndex(std::clamp(b.GetAlign(), 0, 2));
  form.textColor = from.colour;
  form.edgeColor = b.GetEdgeColor();
  form.CheckBoxEdge->SetChecked(b.GetEdgePixel() != 0);
  // A width of 0 means no outline. The arrows begin at 1, so the box then shows 1, ready for the
  // outline to be ticked.
  form.UpDownEdge->SetPosition(b.GetEdgePixel() != 0 ? b.GetEdgePixel() : 1);
  const double degrees = b.GetRotation() * 180.0 / std::numbers::pi;
  // Radians become whole degrees with the fraction cut off: 1.0 is 57.29 degrees and shows 57.
  // Infinity and NaN give 0, and the clamp comes before the conversion because an int cannot hold
  // every double.
  form.UpDownRot->SetPosition(std::isfinite(degrees) ? int(std::trunc(std::clamp(degrees, -1e6, 1e6))) : 0);
  int index = -1;
  // A font that is not in the list leaves the box at its earlier choice.
  if (FontListed(b.GetFontName(), index) && index < form.ComboBoxFont->Count()) form.ComboBoxFont->SetItemIndex(index);
  for (const std::wstring& line : b.GetLines()) form.Memo->AddLine(line);
  form.DrawSwatches();
  // Changes noted before the load refer to other content and are forgotten.
  form.changePending = false;
  form.loading = false;
}

void TFormObjectText::LoadFromObject(const reru::CMangaVector& object) {
  LoadControls(*this, {object.GetTextBalloon(), object.GetAntiAlias(), object.GetColor()});
}

void TFormObjectText::LoadFromLayer(const reru::CMangaLayer& layer) {
  const reru::CTextBalloon& b = layer.GetTextBalloon();
  LoadControls(*this, {b, b.GetAntiAlias(), b.GetColor()});
}

namespace {

// The dialog's values, read and checked before anything is written.
struct TTextValues {
  double size = 0, charMargin = 0, lineMargin = 0;
  int rotation = 0, edge = 0;
};

bool ReadValues(const TFormObjectText& form, TTextValues& v) {
  // Once this passes, each read below is known to succeed, which is why their results are not
  // looked at.
  if (form.BadNumberField() != nullptr) return false;
  ReadSizeText(form.ComboBoxSize->Text(), v.size);
  reru::ReadFiniteReal(form.ComboBoxCharMargin->Text(), v.charMargin);
  reru::ReadFiniteReal(form.ComboBoxLineMargin->Text(), v.lineMargin);
  ReadBoxInt(form.EditRot, kRotMin, kRotMax, v.rotation);
  // Stays 0 with the outline off, and a width of 0 is how the balloon records that there is none.
  v.edge = 0;
  if (form.CheckBoxEdge->Checked()) ReadBoxInt(form.EditEdge, kEdgeMin, kEdgeMax, v.edge);
  return true;
}

void WriteBalloon(const TFormObjectText& form, const TTextValues& v, reru::CTextBalloon& b) {
  b.SetBold(form.CheckBoxBold->Checked());
  b.SetItalic(form.CheckBoxItalic->Checked());
  b.SetStrikeOut(form.CheckBoxStrike->Checked());
  b.SetUnderline(form.CheckBoxUnder->Checked());
  b.SetColumn(form.CheckBoxColumn->Checked());
  b.SetUnit(form.ComboBoxUnit->ItemIndex() == TFormObjectText::kUnitPixel ? reru::CTextBalloon::kUnitPixel
                                                                           : reru::CTextBalloon::kUnitPoint);
  // With no item chosen the index is -1, which is stored as 0.
  b.SetAlign(std::max(0, form.ComboBoxAlign->ItemIndex()));
  b.SetEdgeColor(form.edgeColor);
  b.SetEdgePixel(v.edge);
  // The balloon keeps radians: 90 degrees is stored as about 1.5708.
  b.SetRotation(v.rotation * std::numbers::pi / 180.0);
  b.SetCharSize(v.size);
  b.SetCharMargin(v.charMargin);
  b.SetLineMargin(v.lineMargin);
  const std::wstring face = form.ComboBoxFont->Text();
  // The character set is looked up for the face at each store; it is 0 when no font list exists.
  b.SetFont(face, FontCharSet(face));
}

// The memo's lines into the balloon; false when it has none.
bool WriteLines(const TFormObjectText& form, reru::CTextBalloon& b, std::wstring& name) {
  const std::vector<std::wstring> lines = form.Memo->Lines();
  if (lines.empty()) return false;
  b.SetLines(lines);
  // The first line doubles as the name of the object or layer, even when it is empty and the text
  // starts further down.
  name = lines.front();
  return true;
}

}  // namespace

// Both tests come before the first write, so false means the object is unchanged. With withLines
// false the text and the name are left alone and just the formatting is written.
bool TFormObjectText::StoreToObject(reru::CMangaVector& object, bool withLines) {
  TTextValues values;
  if (!ReadValues(*this, values)) return false;
  if (withLines && Memo->Lines().empty()) return false;
  reru::CTextBalloon& b = object.GetTextBalloon();
  if (withLines) WriteLines(*this, b, object.GetProp().name);
  WriteBalloon(*this, values, b);
  object.GetProp().antiAlias = CheckBoxAA->Checked();
  object.GetProp().color = textColor;
  // The arrows show what was stored.
  UpDownRot->SetPosition(values.rotation);
  // A width of 0 is not shown, so the box keeps its number for when the outline is ticked again.
  if (values.edge != 0) UpDownEdge->SetPosition(values.edge);
  return true;
}

// Follows the same rule as StoreToObject, with nothing written on false. The difference is where
// things go: colour and anti-aliasing into the balloon, the first line through SetName.
bool TFormObjectText::StoreToLayer(reru::CMangaLayer& layer, bool withLines) {
  TTextValues values;
  if (!ReadValues(*this, values)) return false;
  if (withLines && Memo->Lines().empty()) return false;
  reru::CTextBalloon& b = layer.GetTextBalloon();
  if (withLines) {
    std::wstring name;
    WriteLines(*this, b, name);
    layer.SetName(name);
  }
  WriteBalloon(*this, values, b);
  b.SetAntiAlias(CheckBoxAA->Checked());
  b.SetColor(textColor);
  UpDownRot->SetPosition(values.rotation);
  if (values.edge != 0) UpDownEdge->SetPosition(values.edge);
  return true;
}

// Previews write into the object itself, so this copy, taken before the first of them, is what
// RestoreBackup needs to bring the old state back.
void TFormObjectText::TakeBackup(const reru::CMangaVector& object) { backup.CopyFrom(object, object.GetEngine()); }

void TFormObjectText::RestoreBackup(reru::CMangaVector& object) const { object.CopyFrom(backup, object.GetEngine()); }

// --- Settings -----------------------------------------------------------------------------------------

void TFormObjectText::ReadSettings() {
  reru::CConfigFile* settings = ToolWindowHost().Settings();
  std::int32_t width = 0;
  // A missing width is taken to mean that nothing was saved, and the dialog keeps its built-in
  // size and choices.
  if (settings == nullptr || !settings->GetNum(kSection, "ClientWidth", width)) return;
  std::int32_t height = ClientHeight(), fontIndex = lastFontIndex, unitIndex = ComboBoxUnit->ItemIndex();
  settings->GetNum(kSection, "ClientHeight", height);
  if (width > 0 && height > 0) SetClientSize(width, height);
  // Has no upper limit yet, because the font box may still be empty; FillFontList checks the index
  // against the real count.
  if (settings->GetNum(kSection, "LastFontIndex", fontIndex)) lastFontIndex = std::max(0, int(fontIndex));
  if (settings->GetNum(kSection, "LastUnitIndex", unitIndex) && unitIndex >= 0 && unitIndex < ComboBoxUnit->Count())
    ComboBoxUnit->SetItemIndex(unitIndex);
  Layout();
}

void TFormObjectText::SaveSettings() {
  reru::CConfigFile* settings = ToolWindowHost().Settings();
  if (settings == nullptr) return;
  // The client size is stored, not the outer one, to match SetClientSize in ReadSettings. The keys
  // must stay the same in both.
  settings->SetNum(kSection, "ClientWidth", ClientWidth());
  settings->SetNum(kSection, "ClientHeight", ClientHeight());
  settings->SetNum(kSection, "LastFontIndex", lastFontIndex);
  settings->SetNum(kSection, "LastUnitIndex", ComboBoxUnit->ItemIndex());
}
