/*
 * Edits the opacity, colour, anti-aliasing, line width and corner rounding of a vector object
 * while the document shows the result. LoadFromObject copies an object into the controls and
 * remembers it; the control handlers then bring the helper state up to date and call
 * ApplyToActive, which checks the fields, writes them through StoreToProp and redraws. The width
 * is held in widthEdit and the rounding rate in UpDownFillRound, not in the texts, so typed text
 * must be passed on to them before anything is stored.
 */
#include "objects/ObjectPropertyWin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "foundation/MessageTable.h"
#include "forms/helpers/ColorDialog.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"
#include "forms/helpers/NumberBoxes.h"

TFormObjectProperty* FormObjectProperty = nullptr;

namespace {

using P = reru::TMangaVectorProp;

// Decides which types have the width controls enabled, and also whether StoreToProp writes
// lineWidth at all.
bool HasLineWidth(std::int32_t type) {
  return type == P::kFrame || type == P::kFrameRect || type == P::kStroke || type == P::kLine;
}

bool HasRounding(std::int32_t type) { return type == P::kRect || type == P::kPolygon; }

// A rounding rate in percent as typed: a whole number from 0 to 100.
bool ReadRate(const std::wstring& text, int& rate) { return ParseDialogInt(text, rate) && rate >= 0 && rate <= 100; }

// Half away from zero.
int RoundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

// A line width in pixels as the edit holds it: a number whose pixels round to 1 or more.
bool ReadLineWidth(const CUnitSizeEdit& edit, const std::wstring& text, int dpi, int& pixels) {
  double value = 0;
  if (!ParseEditNumber(text, value)) return false;
  const double px = edit.ToPixels(value, dpi, edit.UnitOf(CUnitSizeEdit::kWidth), CUnitSizeEdit::kWidth);
  // Written as a negated comparison so that NaN is refused together with widths of a million
  // pixels or more, before the value is rounded to an integer.
  if (!(px < 1e6)) return false;
  pixels = RoundHalfAway(px);
  // 0.5 pixels rounds to 1 and passes, 0.4 rounds to 0 and is refused.
  return pixels >= 1;
}

void SetLabel(TLabel* label, const std::wstring& text) {
  if (label->Caption() != text) label->SetCaption(text);
}

// The swatch's colour in the colour dialog's 0x00BBGGRR and back.
TColor ToDialogColour(std::uint32_t c) {
  // Red and blue change places and the alpha is dropped: 0xFF112233 becomes 0x00332211.
  return static_cast<TColor>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}
std::uint32_t FromDialogColour(TColor colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  // The same swap back, with the alpha set to opaque because the dialog's colour carries none.
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

TFormObjectProperty::TFormObjectProperty(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormObjectProperty = this;
  // The language is read once here, so the texts chosen below stay as they are if it changes
  // later.
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormObjectProperty", ja ? L"オブジェクト プロパティ" : L"Object Property", 293, 266);

  LabelName = AddLabel(this, L"LabelName", 12, 12, ja ? L"名前" : L"Name");
  EditName = AddEdit(this, L"EditName", 72, 8, 145, L"");
  LabelOpaque = AddLabel(this, L"LabelOpaque", 12, 40, ja ? L"不透明度" : L"Opacity");
  PaintBoxAlpha = AddPaintBox(this, L"PaintBoxAlpha", 72, 36, 145, 21, &opacityBar.View());
  LabelAlpha = AddLabel(this, L"LabelAlpha", 223, 40, L"100%");
  LabelColor = AddLabel(this, L"LabelColor", 12, 70, ja ? L"塗りの色" : L"Color");
  PaintBox = AddPaintBox(this, L"PaintBox", 72, 66, 21, 21, &swatch);
  PaintBox->SetCursor(crHandPoint);
  CheckBoxAA =
      AddCheckBox(this, L"CheckBoxAA", 12, 96, 220, ja ? L"アンチエイリアシング" : L"Anti-aliasing", true);
  GroupBox = AddGroupBox(this, L"GroupBox", 8, 120, 277, 102, ja ? L"形状" : L"Shape");
  LabelLineWidth = AddLabel(GroupBox, L"LabelLineWidth", 12, 24, ja ? L"線幅" : L"Width");
  EditLineWidth = AddEdit(GroupBox, L"EditLineWidth", 72, 20, 57, L"1");
  UpDownLineWidth = new TUpDown(GroupBox);
  UpDownLineWidth->Name = L"UpDownLineWidth";
  UpDownLineWidth->SetParent(GroupBox);
  UpDownLineWidth->SetBounds(EditLineWidth->Left() + EditLineWidth->Width(), EditLineWidth->Top(), 16,
                             EditLineWidth->Height());
  // The arrows only say up or down: the position rests in the middle between presses.
  UpDownLineWidth->Min = 0;
  // Three positions: 0 is a press down, 1 the rest position, 2 a press up.
  UpDownLineWidth->Max = 2;
  UpDownLineWidth->SetPosition(1);
  ComboBoxWidth = AddCombo(GroupBox, L"ComboBoxWidth", 150, 20, 65, {L"pixel", L"cm", L"inch"});
  CheckBoxRound = AddCheckBox(GroupBox, L"CheckBoxRound", 12, 48, 200, ja ? L"丸める" : L"Round", false);
  LabelFillRoundRate = AddLabel(GroupBox, L"LabelFillRoundRate", 12, 76, ja ? L"曲率" : L"Ratio");
  ComboBoxFillRound = AddCombo(GroupBox, L"ComboBoxFillRound", 72, 72, 57, {L"100", L"80", L"60", L"40", L"20"}, true);
  ComboBoxFillRound->SetText(L"100");
  UpDownFillRound = new TUpDown(GroupBox);
  UpDownFillRound->Name = L"UpDownFillRound";
  UpDownFillRound->SetParent(GroupBox);
  UpDownFillRound->SetBounds(ComboBoxFillRound->Left() + ComboBoxFillRound->Width(), ComboBoxFillRound->Top(), 16,
                             ComboBoxFillRound->Height());
  UpDownFillRound->Min = 0;
  UpDownFillRound->Max = 100;
  UpDownFillRound->Increment = 5;
  UpDownFillRound->SetPosition(100);
  LabelFillRoundRatePercent = AddLabel(GroupBox, L"LabelFillRoundRatePercent", 150, 76, L"%");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 104, 196, 232, 83, 25);
  // OK decides itself whether the dialog may close.
  BitBtnOk->ModalResult = mrNone;

  widthEdit.Attach(EditLineWidth, ComboBoxWidth, nullptr, nullptr);
  // A starting width of 1 pixel, so widthEdit holds a usable value before any object is loaded.
  widthEdit.SetX(CUnitSizeEdit::kPixel, 1, resolution);
  opacityBar.SetRect(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
  opacityBar.SetRange(0, 255, 255);
  opacityBar.AddValue(255);

  // Only the opacity bar needs press, move and release on the form; the colour swatch has a plain
  // click of its own.
  RouteMouseToForm(PaintBoxAlpha, this);
  PaintBox->OnClick = [this](TObject* s) { PaintBoxClick(s); };
  CheckBoxAA->OnClick = [this](TObject* s) { CheckBoxAAClick(s); };
  CheckBoxRound->OnClick = [this](TObject* s) { CheckBoxRoundClick(s); };
  EditLineWidth->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { EditLineWidthKeyUp(); };
  ComboBoxWidth->OnChange = [this](TObject* s) { ComboBoxWidthChange(s); };
  UpDownLineWidth->OnChangePosition = [this](TObject*) {
    // The direction is read before the position goes back to 1. Without that reset a second press
    // the same way would meet the end of the range.
    const bool up = UpDownLineWidth->Position() > 1;
    UpDownLineWidth->SetPosition(1);
    UpDownLineWidthClick(up);
  };
  ComboBoxFillRound->OnSelect = [this](TObject* s) { ComboBoxFillRoundSelect(s); };
  ComboBoxFillRound->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { ComboBoxFillRoundKeyUp(); };
  UpDownFillRound->OnChangePosition = [this](TObject* s) { UpDownFillRoundClick(s); };
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnPaint = [this](TObject*) { PaintAll(); };
}

TFormObjectProperty::~TFormObjectProperty() {
  // Both boxes show members of this form, which are gone before the TForm base is destroyed, so
  // the pictures are taken away here.
  PaintBoxAlpha->SetPicture(nullptr);
  PaintBox->SetPicture(nullptr);
  if (FormObjectProperty == this) FormObjectProperty = nullptr;
}

void TFormObjectProperty::LoadFromObject(reru::CMangaVector& object) {
  const P& p = object.GetProp();
  // Setting a check box from code runs its click handler. The flag stops those handlers from
  // writing half-loaded settings into the object.
  loading = true;
  // Kept as a plain pointer that ApplyToActive writes through, so the object must stay alive as
  // long as this dialog can apply changes.
  object_ = &object;
  type_ = p.type;
  // A full copy taken before any edit, since the object itself is changed while the dialog is
  // open.
  backupProp = p;
  const reru::CMangaEngine* document = object.GetEngine();
  // Lengths in cm or inch need a resolution to become pixels; 600 stands in when the object has no
  // document or its dpi is not positive.
  resolution = document != nullptr && document->GetDpi() > 0 ? document->GetDpi() : 600;
  widthEdit.SetPixelsX(p.lineWidth, resolution);
  EditName->SetText(p.name);
  opacityBar.SetValue(0, p.alpha);
  CheckBoxAA->SetEnabled(type_ != P::kRect);
  CheckBoxAA->SetChecked(p.antiAlias);
  color = p.color;
  const bool lineWidth = HasLineWidth(type_);
  for (TControl* c : {static_cast<TControl*>(EditLineWidth), static_cast<TControl*>(LabelLineWidth),
                      static_cast<TControl*>(ComboBoxWidth)}) {
    c->SetEnabled(lineWidth);
  }
  // The arrows step by whole pixels, so they are off for the other units even where a line width
  // applies.
  UpDownLineWidth->SetEnabled(lineWidth && widthEdit.UnitOf(CUnitSizeEdit::kWidth) == CUnitSizeEdit::kPixel);
  const bool rounding = HasRounding(type_);
  for (TControl* c : {static_cast<TControl*>(CheckBoxRound), static_cast<TControl*>(LabelFillRoundRate),
                      static_cast<TControl*>(ComboBoxFillRound), static_cast<TControl*>(UpDownFillRound),
                      static_cast<TControl*>(LabelFillRoundRatePercent)}) {
    c->SetEnabled(rounding);
  }
  // A round flag stored on a type without rounding is shown as unchecked.
  CheckBoxRound->SetChecked(rounding && p.round);
  // Reopens the anti-aliasing box that was disabled above for a rectangle, since rounded corners
  // make the setting count.
  if (CheckBoxRound->Checked() && !CheckBoxAA->Enabled()) CheckBoxAA->SetEnabled(true);
  // The rate is a fraction from 0 to 1 in the properties and a percentage in the dialog: 0.35
  // shows 35. A value that is not finite counts as 1, and others are clamped, which also keeps the
  // rounding in range.
  const double rate = std::isfinite(p.roundRate) ? std::clamp(p.roundRate, 0.0, 1.0) : 1.0;
  UpDownFillRound->SetPosition(RoundHalfAway(rate * 100));
  ComboBoxFillRound->SetText(std::to_wstring(UpDownFillRound->Position()));
  loading = false;
  PaintAll();
}

void TFormObjectProperty::StoreToProp(P& prop) const {
  // The cast drops fractions of the bar's value before the clamp keeps it within a byte.
  prop.alpha = static_cast<std::uint8_t>(std::clamp(static_cast<int>(opacityBar.GetValue(0)), 0, 255));
  prop.antiAlias = CheckBoxAA->Checked();
  prop.color = color;
  // A type without a line width keeps the one it had. For the others the width is rounded to whole
  // pixels and never falls below 1.
  if (HasLineWidth(type_)) prop.lineWidth = std::max(1, RoundHalfAway(widthEdit.Width()));
  // The enabled state stands for the type here: when rounding does not apply, round and roundRate
  // stay untouched. A position of 35 is stored as 0.35.
  if (CheckBoxRound->Enabled()) {
    prop.round = CheckBoxRound->Checked();
    prop.roundRate = UpDownFillRound->Position() * 0.01;
  }
}

TControl* TFormObjectProperty::InvalidField() const {
  int value = 0;
  // Disabled boxes are passed over, so a text left in a field that does not apply to this type
  // cannot block applying or OK.
  if (EditLineWidth->Enabled() && !ReadLineWidth(widthEdit, EditLineWidth->Text(), resolution, value))
    return EditLineWidth;
  if (ComboBoxFillRound->Enabled() && !ReadRate(ComboBoxFillRound->Text(), value)) return ComboBoxFillRound;
  return nullptr;
}

void TFormObjectProperty::ApplyToActive() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  // One bad field holds back the whole update, the opacity and colour included, until its text is
  // valid again.
  if (document == nullptr || InvalidField() != nullptr) return;
  reru::CMangaLayer* layer = document->GetCurrentLayer();
  reru::CMangaVector* object = object_;
  // The loaded object has priority; the active item of the current vector layer is used only when
  // none was loaded.
  if (object == nullptr && layer != nullptr && layer->IsVector()) object = layer->GetVectors().ActiveItem();
  if (object == nullptr) return;
  StoreToProp(object->GetProp());
  // The order matters: the properties are stored first, the layer is rendered from them, and the
  // view's cache is emptied before the redraw, which could otherwise show the old picture.
  if (layer != nullptr && layer->IsVector()) layer->RenderVectors();
  if (reru::CMangaView* view = host.View()) view->ClearCache();
  host.ClearAndRedraw();
}

void TFormObjectProperty::PaintAll() {
  swatch.Fill(color);
  PaintBox->Present();
  opacityBar.Draw();
  PaintBoxAlpha->Present();
  // Rounded to the nearest percent: 127 of 255 is 49.8 and shows 50%.
  const int percent = RoundHalfAway(static_cast<int>(opacityBar.GetValue(0)) * 100.0 / 255.0);
  SetLabel(LabelAlpha, std::to_wstring(percent) + L"%");
}

void TFormObjectProperty::SetColorChosen(std::uint32_t colour) {
  // The colour is kept opaque; transparency is set by the opacity bar alone.
  color = colour | 0xFF000000u;
  PaintAll();
  ApplyToActive();
}

void TFormObjectProperty::FormActivate(TObject*) {
  if (!translated_) {
    translated_ = true;
    ToolWindowHost().TranslateCaptions(*this);
  }
  // Each activation puts the focus in the name box with its text selected, so typing replaces the
  // name.
  EditName->SetFocus();
  EditName->SelectAll();
  PaintAll();
}

void TFormObjectProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  opacityBar.MouseDown(X, Y);
  // A press that did not catch the bar changes nothing, so there is nothing to paint.
  if (opacityBar.IsDragging()) PaintAll();
}

void TFormObjectProperty::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!opacityBar.IsDragging()) return;
  opacityBar.MouseMove(X, Y);
  PaintAll();
}

void TFormObjectProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // Read before MouseUp, which ends the drag. The object is written once, on release; during the
  // drag only the dialog is repainted.
  const bool dragged = opacityBar.IsDragging();
  opacityBar.MouseUp();
  PaintAll();
  if (dragged) ApplyToActive();
}

void TFormObjectProperty::PaintBoxClick(TObject*) {
  TColor chosen = ToDialogColour(color);
  // The object changes only when the colour dialog is accepted; otherwise the chosen value is
  // dropped.
  if (reru::ChooseColorDialog(this, reru::kCcRgbInit | reru::kCcFullOpen, chosen)) {
    SetColorChosen(FromDialogColour(chosen));
  }
}

void TFormObjectProperty::CheckBoxAAClick(TObject*) {
  if (!loading) ApplyToActive();
}

void TFormObjectProperty::CheckBoxRoundClick(TObject*) {
  if (loading) return;
  // A rectangle is drawn with hard edges unless its corners are rounded.
  CheckBoxAA->SetEnabled(type_ != P::kRect || CheckBoxRound->Checked());
  ApplyToActive();
}

void TFormObjectProperty::EditLineWidthKeyUp() {
  // The typed text has to reach widthEdit first, because StoreToProp takes the width from there.
  widthEdit.EditXChanged(resolution);
  ApplyToActive();
}

void TFormObjectProperty::ComboBoxWidthChange(TObject*) {
  // Changes the unit of the width without applying anything to the object; only the arrows are
  // switched to match.
  widthEdit.UnitXChanged(resolution);
  UpDownLineWidth->SetEnabled(EditLineWidth->Enabled() &&
                              widthEdit.UnitOf(CUnitSizeEdit::kWidth) == CUnitSizeEdit::kPixel);
}

void TFormObjectProperty::UpDownLineWidthClick(bool up) {
  if (widthEdit.UnitOf(CUnitSizeEdit::kWidth) != CUnitSizeEdit::kPixel) return;
  int width = 0;
  // A text that is no whole number, such as 2.5, leaves the arrows without effect.
  if (!ParseDialogInt(EditLineWidth->Text(), width)) return;
  // Pressing down at 1 stays at 1, the smallest width that is accepted.
  width = std::max(1, up ? width + 1 : width - 1);
  EditLineWidth->SetText(std::to_wstring(width));
  // The new text was set from code, so widthEdit is told directly, as after a key release.
  widthEdit.EditXChanged(resolution);
  ApplyToActive();
}

void TFormObjectProperty::ComboBoxFillRoundSelect(TObject*) {
  const int index = ComboBoxFillRound->ItemIndex();
  int rate = 0;
  if (index >= 0 && ReadRate(ComboBoxFillRound->Item(index), rate)) {
    ComboBoxFillRound->SetText(ComboBoxFillRound->Item(index));
    // The rate must be in place before the box is checked below, because checking applies at once
    // and StoreToProp reads this position.
    UpDownFillRound->SetPosition(rate);
  }
  // Checking runs the box's own click, which applies.
  if (!CheckBoxRound->Checked()) {
    CheckBoxRound->SetChecked(true);
  } else {
    ApplyToActive();
  }
}

void TFormObjectProperty::ComboBoxFillRoundKeyUp() {
  int rate = 0;
  // A rate outside 0 to 100 does not move the arrows, and ApplyToActive then refuses to write.
  // Unlike a choice from the list, typing does not check the rounding box.
  if (ReadRate(ComboBoxFillRound->Text(), rate)) UpDownFillRound->SetPosition(rate);
  ApplyToActive();
}

void TFormObjectProperty::UpDownFillRoundClick(TObject*) {
  // The text follows the arrows before applying, since InvalidField judges the text while
  // StoreToProp takes the position.
  ComboBoxFillRound->SetText(std::to_wstring(UpDownFillRound->Position()));
  // Changing the rate with the arrows also turns rounding on; the click that follows applies, so
  // applying here too would do the work twice.
  if (!CheckBoxRound->Checked()) {
    CheckBoxRound->SetChecked(true);
  } else {
    ApplyToActive();
  }
}

void TFormObjectProperty::BitBtnOkClick(TObject*) {
  if (!NumberBoxesHold({{EditLineWidth, LabelLineWidth, TNumberKind::kSize},
                        {ComboBoxFillRound, LabelFillRoundRate, TNumberKind::kWhole}})) {
    return;
  }
  if (TControl* bad = InvalidField()) {
    bad->SetFocus();
    // The bad field is either an edit or a combo box, so at most one of the two casts succeeds and
    // selects the text to be retyped.
    if (auto* edit = dynamic_cast<TEdit*>(bad)) edit->SelectAll();
    if (auto* combo = dynamic_cast<TComboBox*>(bad)) combo->SelectAll();
    return;
  }
  // What was typed counts, also where no key release followed.
  if (EditLineWidth->Enabled()) widthEdit.EditXChanged(resolution);
  int rate = 0;
  // The last step before closing, so a StoreToProp call made afterwards gets the typed rate. The
  // object is not written here.
  if (ComboBoxFillRound->Enabled() && ReadRate(ComboBoxFillRound->Text(), rate)) UpDownFillRound->SetPosition(rate);
  SetModalResult(mrOk);
}
