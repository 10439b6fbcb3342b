/*
 * Edits a list of gradients in place and, in a second mode, maps the current layer's colours
 * through the selected one. The form starts in edit mode; Run switches it to filter mode, and
 * FormHide takes it back, so the preview and the OK and Cancel buttons belong to filter mode
 * alone. Handlers change the current gradient directly, then redraw the views, the tool previews
 * and the controls. The selected stop is an index held by the stop editor, and code that needs the
 * stop itself looks it up again from that index.
 */
#include "filters/GradEditWin.h"

#include <cmath>

#include "filters/engine/BuiltinGradients.h"
#include "filters/engine/GradientMapFilter.h"
#include "forms/helpers/ColorDialog.h"
#include "imaging/ControlDrawing.h"
#include "imaging/MangaSystem.h"
#include "image/PixelValues.h"
#include "input/state/MangaControl.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ToolWindowHost.h"

TFormGradEdit* FormGradEdit = nullptr;

namespace {

constexpr int kListWidth = 200;
constexpr int kScrollBarWidth = 17;
constexpr std::uint32_t kSwatchLight = 0xFFFFFFFFu;
constexpr std::uint32_t kSwatchDark = 0xFFE0E0E0u;
constexpr int kSwatchChecker = 8;
// The bar works in percent while a stop stores its opacity as 0 to 1, so values are scaled by 100
// on the way in and by 0.01 on the way out.
constexpr double kOpacityMax = 100.0;

// 0xAARRGGBB and the colour chooser's 0x00BBGGRR, one into the other.
std::uint32_t SwapRedBlue(std::uint32_t c) { return (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16; }

// The form owns the button and frees it. All the radio buttons get the form as their parent, not
// the group box, and sharing one parent is what makes them exclude each other.
TRadioButton* AddRadio(TForm* form, const wchar_t* name, int x, int y, const UnicodeString& caption) {
  auto* radio = new TRadioButton(form);
  radio->Name = name;
  radio->SetParent(form);
  radio->SetBounds(x, y, 96, 20);
  radio->SetCaption(caption);
  return radio;
}

// Cuts off the fraction instead of rounding, so 0.999 reads "99 %" and "100 %" appears only at
// full opacity.
std::wstring PercentText(double opacity) {
  return std::to_wstring(static_cast<int>(std::trunc(opacity * 100))) + L" %";
}

}  // namespace

TFormGradEdit::TFormGradEdit(TComponent* Owner)
    : TFormFilter(Owner, L"FormGradEdit", L"", 511, 368) {
  FormGradEdit = this;

  PaintBoxList = AddPaintBox(this, L"PaintBoxList", 0, 0, kListWidth, 368, &listView);
  ScrollBar = new TScrollBar(this, sbVertical);
  ScrollBar->Name = L"ScrollBar";
  ScrollBar->SetParent(this);
  ScrollBar->SetBounds(kListWidth, 0, kScrollBarWidth, 368);

  LabelName = AddLabel(this, L"LabelName", 226, 12, FilterText(L"名前", L"Name"));
  EditName = AddEdit(this, L"EditName", 272, 8, 230, L"");
  EditName->SetReadOnly(true);
  LabelType = AddLabel(this, L"LabelType", 226, 40, FilterText(L"形状", L"Shape"));
  ComboBoxType = AddCombo(this, L"ComboBoxType", 272, 36, 110, {});
  ComboBoxType->AddItem(FilterText(L"線形", L"Linear"));
  ComboBoxType->AddItem(FilterText(L"円形", L"Circle"));
  ComboBoxType->SetItemIndex(0);

  PaintBox = AddPaintBox(this, L"PaintBox", 222, 68, 281, 60, &editView);

  GroupBox = AddGroupBox(this, L"GroupBox", 222, 136, 281, 156, FilterText(L"制御点の色指定", L"Control Point Color"));
  RadioButtonFore = AddRadio(this, L"RadioButtonFore", 232, 156, FilterText(L"前景色", L"Foreground"));
  RadioButtonBG = AddRadio(this, L"RadioButtonBG", 232, 180, FilterText(L"背景色", L"Background"));
  RadioButtonSpec = AddRadio(this, L"RadioButtonSpec", 232, 204, FilterText(L"指定色", L"Specified"));
  swatch.Resize(30, 30);
  swatch.Fill(0xFFFFFFFFu);
  PaintBoxColor = AddPaintBox(this, L"PaintBoxColor", 340, 160, 30, 30, &swatch);
  LabelOpacity = AddLabel(this, L"LabelOpacity", 232, 236, FilterText(L"不透明度", L"Opacity"));
  // The bar's size has to agree with the paint box that shows its view below, since mouse
  // positions are passed from the box to the bar unchanged.
  opacityBar.SetRect(0, 0, 98, 21);
  opacityBar.SetRange(0.0, kOpacityMax, kOpacityMax);
  // The bar's single value; index 0 in UpdateControls and in the mouse release refers to it.
  opacityBar.AddValue(kOpacityMax);
  PaintBoxOpacity = AddPaintBox(this, L"PaintBoxOpacity", 300, 232, 98, 21, &opacityBar.View());
  LabelOpacityPer = AddLabel(this, L"LabelOpacityPer", 404, 236, L"100 %");
  LabelNext = AddLabel(this, L"LabelNext", 232, 264, FilterText(L"次 (右) の色への補完", L"Interpolation"));
  ComboBoxNext = AddCombo(this, L"ComboBoxNext", 364, 260, 132, {});
  ComboBoxNext->AddItem(FilterText(L"なし (フラット)", L"None (Flat)"));
  ComboBoxNext->AddItem(FilterText(L"線形補完", L"Linear"));
  ComboBoxNext->AddItem(FilterText(L"コサイン補完", L"Cosine"));
  ComboBoxNext->AddItem(FilterText(L"Power補完", L"Power"));
  ComboBoxNext->SetItemIndex(0);
  ButtonAddAnchor = AddButton(this, L"ButtonAddAnchor", 222, 300, 138, 25,
                              FilterText(L"制御点の追加 (右)", L"Add Point (Right)"));
  ButtonRemoveAnchor = AddButton(this, L"ButtonRemoveAnchor", 365, 300, 138, 25,
                                 FilterText(L"制御点の削除", L"Remove Point"));
  AddButtons(300, 404, 336);
  // The form begins in edit mode, which has nothing to confirm. SetFilterMode shows both buttons
  // again.
  BitBtnOk->Hide();
  BitBtnCancel->Hide();

  // Events.
  PaintBoxList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    // Turns positions in the list box into form positions, because FormMouseDown compares X with
    // the scroll bar's left edge.
    FormMouseDown(s, b, sh, x + PaintBoxList->Left(), y + PaintBoxList->Top());
  };
  PaintBoxList->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  ScrollBar->OnChange = [this](TObject* s) { ScrollBarChange(s); };
  ComboBoxType->OnSelect = [this](TObject* s) { ComboBoxTypeSelect(s); };
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxMouseDown(s, b, sh, x, y);
  };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxMouseUp(s, b, sh, x, y);
  };
  RadioButtonFore->OnClick = [this](TObject* s) { RadioButtonForeClick(s); };
  RadioButtonBG->OnClick = [this](TObject* s) { RadioButtonBGClick(s); };
  RadioButtonSpec->OnClick = [this](TObject* s) { RadioButtonSpecClick(s); };
  PaintBoxColor->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxColorMouseDown(s, b, sh, x, y);
  };
  PaintBoxOpacity->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxOpacityMouseDown(s, b, sh, x, y);
  };
  PaintBoxOpacity->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    PaintBoxOpacityMouseMove(s, sh, x, y);
  };
  PaintBoxOpacity->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxOpacityMouseUp(s, b, sh, x, y);
  };
  ComboBoxNext->OnSelect = [this](TObject* s) { ComboBoxNextSelect(s); };
  ButtonAddAnchor->OnClick = [this](TObject* s) { ButtonAddAnchorClick(s); };
  ButtonRemoveAnchor->OnClick = [this](TObject* s) { ButtonRemoveAnchorClick(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnHide = [this](TObject* s) { FormHide(s); };
  PaintWith(PaintBoxList, [this] { RedrawViews(); });
  PaintWith(PaintBox, [this] { RedrawEditor(); });

  // The list is given the address of the member, so the gradients assigned on the next line are
  // the ones it sees. The sizes are set after that and before the first drawing.
  gradList.Setup(ScrollBar, &presets);
  presets = reru::MakeBuiltinGradients();
  FormResize(this);
  RedrawViews();
  UpdateControls();
  SetEditCaption();
}

TFormGradEdit::~TFormGradEdit() {
  if (FormGradEdit == this) FormGradEdit = nullptr;
}

// --- Modes ------------------------------------------------------------------------------------

void TFormGradEdit::SetEditCaption() {
  SetCaption(FilterText(L"グラデーション編集 (実装途中)", L"Gradient Edit"));
}

// Sets the flag that Preview depends on and shows the buttons that end the dialog. FormHide undoes
// all of it.
void TFormGradEdit::SetFilterMode() {
  filterMode = true;
  SetCaption(FilterText(L"グラデーションマップ (実装途中)", L"Gradient Map"));
  BitBtnOk->Show();
  BitBtnCancel->Show();
}

void TFormGradEdit::Run() {
  TFormGradEdit* form = FormGradEdit;
  if (form == nullptr) return;
  // The switch to filter mode is handed over as a callback, so that RunDialog decides when it
  // happens.
  form->RunDialog([form] { form->SetFilterMode(); });
  // The next opening from the tool options is in edit mode, however this one ended.
  if (form->filterMode) form->FormHide(form);
}

void TFormGradEdit::Edit() {
  TFormGradEdit* form = FormGradEdit;
  if (form == nullptr) return;
  // Clears a filter mode still left on, as otherwise FormShow would preview on the canvas while a
  // gradient is merely being edited.
  if (form->filterMode) form->FormHide(form);
  form->ShowModal();
}

void TFormGradEdit::FormShow(TObject*) {
  // Stops can take the foreground or background colour, which may have changed while the form was
  // hidden, so the views are drawn anew.
  RedrawViews();
  Preview();
}

void TFormGradEdit::FormHide(TObject*) {
  SetEditCaption();
  filterMode = false;
  BitBtnOk->Hide();
  BitBtnCancel->Hide();
}

// --- Filter -----------------------------------------------------------------------------------

TFilterEngines TFormGradEdit::Engines() {
  // With no current gradient the set is returned empty. Otherwise just the 32-bit engine is filled
  // in; the others stay unset.
  TFilterEngines engines;
  const reru::CGradMapMaker32* maker = CurrentMaker();
  if (maker == nullptr) return engines;
  const reru::CMangaControl& control = ToolWindowHost().Control();
  const std::uint32_t fore = control.GetForeColor(), back = control.GetBackColor();
  // The gradient and both colours are copied into the engine, so later edits do not reach one that
  // has already been built. The scale is ignored because mapping colours involves no distance.
  engines.on32 = [gradient = *maker, fore, back](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterGradmap32(info, image, gradient, fore, back);
  };
  return engines;
}

void TFormGradEdit::Preview() {
  if (!filterMode) return;
  RunPreview(Engines(), {.cutToSelection = false, .waitCursor = false, .logTimes = false});
}

void TFormGradEdit::Apply() { ApplyFilter("Filter (Gradient Map)", Engines(), {}); }

// --- Views ------------------------------------------------------------------------------------

reru::CGradMapMaker32* TFormGradEdit::CurrentMaker() { return gradList.Current(); }

// Returns null when there is no gradient or no stop at the selected index. The pointer leads into
// the gradient's own data, so use it at once and do not hold it across adding or removing stops.
reru::CGradMapMaker32::Anchor* TFormGradEdit::SelectedStop() {
  reru::CGradMapMaker32* g = CurrentMaker();
  return g != nullptr ? g->GetAnchor(gradEdit.SelectedStop()) : nullptr;
}

void TFormGradEdit::FormResize(TObject*) {
  // Falls back to the design height while the window reports no client height, so that the list
  // view never gets an empty size.
  const int height = ClientHeight() > 0 ? ClientHeight() : 368;
  // The scroll bar's left edge serves as the list's width, so resizing the window changes the
  // list's height alone.
  const int width = ScrollBar->Left();
  PaintBoxList->SetBounds(0, 0, width, height);
  listView.Resize(width, height);
  gradList.Resize(width, height);
  gradEdit.Resize(PaintBox->Width(), PaintBox->Height());
  editView.Resize(PaintBox->Width(), PaintBox->Height());
  ScrollBar->SetTop(0);
  ScrollBar->SetHeight(height);
}

void TFormGradEdit::RedrawEditor() {
  reru::CGradMapMaker32* g = CurrentMaker();
  if (g != nullptr) {
    IToolWindowHost& host = ToolWindowHost();
    gradEdit.Draw(&editView, host.Control(), *g, host.System().PanelColor(), 0, 0);
  }
  // Also runs without a gradient, in which case the box shows the view as it was last drawn.
  PresentBox(PaintBox);
}

void TFormGradEdit::RedrawViews() {
  gradList.Draw(&listView, ToolWindowHost().Control(), 0, 0);
  PresentBox(PaintBoxList);
  RedrawEditor();
}

void TFormGradEdit::RepaintToolPreviews() {
  if (FormControl != nullptr) FormControl->RepaintPreviews();
}

void TFormGradEdit::DrawSwatch(const reru::CGradMapMaker32::Anchor* stop) {
  // The checker is painted first so that it shows through a stop that is not fully opaque, and it
  // wipes the previous colour.
  swatch.FillChecker(kSwatchLight, kSwatchDark, kSwatchChecker);
  if (stop != nullptr) {
    const reru::CMangaControl& control = ToolWindowHost().Control();
    const std::uint32_t colour =
        reru::CGradMapMaker32::ResolveColor(*stop, control.GetForeColor(), control.GetBackColor());
    // Clamped before the conversion, since a value outside 0 to 1 would not fit a byte. An opacity
    // of 0.5 gives 127.5 and is cut to 127.
    const auto opacity = static_cast<std::uint8_t>(std::trunc(std::clamp(stop->opacity, 0.0, 1.0) * 255));
    for (int y = 0; y < swatch.Height(); ++y)
      for (int x = 0; x < swatch.Width(); ++x) swatch.BlendPixelColor(x, y, colour, opacity);
  }
  // Two nested frames, accent outside and white inside, keep the edge visible against any stop
  // colour.
  reru::DrawRect(swatch, 0, 0, swatch.Width(), swatch.Height(), reru::UIColorAccent(), 255);
  reru::DrawRect(swatch, 1, 1, swatch.Width() - 2, swatch.Height() - 2, kSwatchLight, 255);
}

// Copies the state of the gradient and the selected stop into the controls. Call it after any
// change of gradient, selection or stop count, since the enabled states depend on all three.
void TFormGradEdit::UpdateControls() {
  reru::CGradMapMaker32* g = CurrentMaker();
  if (g == nullptr) return;
  const int s = gradEdit.SelectedStop();
  const int last = g->GetAnchorCount() - 1;
  // While this is set, the handlers for shape, stop kind and interpolation return early. Without
  // it, filling in the controls could write back into the stop and call this method again.
  updating_ = true;
  EditName->SetText(g->GetName());
  ComboBoxType->SetItemIndex(g->GetShape());
  // A new stop goes to the right of the selected one, so the last stop has no place for it.
  ButtonAddAnchor->SetEnabled(s != last);
  // The end stops cannot be removed. With three stops, 0 to 2, only stop 1 enables the button;
  // with two stops none does.
  ButtonRemoveAnchor->SetEnabled(s != 0 && s != last && g->GetAnchorCount() >= 3);
  if (const reru::CGradMapMaker32::Anchor* stop = g->GetAnchor(s)) {
    RadioButtonFore->SetChecked(stop->kind == 0);
    RadioButtonBG->SetChecked(stop->kind == 1);
    RadioButtonSpec->SetChecked(stop->kind == 2);
    ComboBoxNext->SetItemIndex(static_cast<int>(stop->interp));
    // Interpolation runs towards the next stop on the right, so it has no meaning for the last
    // one.
    LabelNext->SetEnabled(s != last);
    ComboBoxNext->SetEnabled(s != last);
    LabelOpacityPer->SetCaption(PercentText(stop->opacity));
    opacityBar.SetValueUnordered(0, stop->opacity * kOpacityMax);
    DrawSwatch(stop);
  }
  updating_ = false;
  opacityBar.Draw();
  PresentBox(PaintBoxOpacity);
  PresentBox(PaintBoxColor);
}

// The common ending of every edit to a single stop. The caller must have written the stop already,
// since each step here reads it back.
void TFormGradEdit::StopChanged() {
  RedrawViews();
  RepaintToolPreviews();
  UpdateControls();
  Preview();
}

void TFormGradEdit::UpdateCursor(int x, int y) {
  reru::CGradMapMaker32* g = CurrentMaker();
  int index = -1;
  if (g == nullptr || !gradEdit.HitTest(*g, x, y, index)) {
    PaintBox->SetCursor(crDefault);
    return;
  }
  const bool endStop = index == 0 || index == g->GetAnchorCount() - 1;
  // An end stop that is already selected gets the forbidden cursor. With four stops, index 3 shows
  // it once selected and the split cursor before that; the inner stops 1 and 2 show the split
  // cursor either way.
  PaintBox->SetCursor(endStop && index == gradEdit.SelectedStop() ? crNo : crHSplit);
}

// --- The list ---------------------------------------------------------------------------------

void TFormGradEdit::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // Kept for FormDblClick, which receives no position of its own.
  lastMouseX = X;
  if (X >= ScrollBar->Left()) return;
  gradList.MouseDown(X, Y);
  // The old index may lie beyond the stops of the gradient just picked, so the selection returns
  // to the first one. This has to precede the redraw and UpdateControls, which both use it.
  gradEdit.SetSelectedStop(0);
  RedrawViews();
  RepaintToolPreviews();
  UpdateControls();
  Preview();
}

void TFormGradEdit::FormDblClick(TObject*) {
  if (lastMouseX >= ScrollBar->Left()) return;
  // A modal form is closed through its result, a non-modal one is simply hidden. The gradient
  // chosen by the first click stays current in both cases.
  if (Modal())
    SetModalResult(mrCancel);
  else
    Hide();
}

void TFormGradEdit::ScrollBarChange(TObject*) { RedrawViews(); }

void TFormGradEdit::ComboBoxTypeSelect(TObject*) {
  reru::CGradMapMaker32* g = CurrentMaker();
  // Ignores the event while UpdateControls is setting the box itself.
  if (updating_ || g == nullptr) return;
  g->SetShape(ComboBoxType->ItemIndex());
  UpdateControls();
  RedrawViews();
  RepaintToolPreviews();
}

// --- The stop editor --------------------------------------------------------------------------

void TFormGradEdit::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  reru::CGradMapMaker32* g = CurrentMaker();
  if (g == nullptr) return;
  // The press may select another stop, so it is handled before the editor and the controls are
  // redrawn from the selection.
  gradEdit.MouseDown(*g, X, Y);
  RedrawEditor();
  UpdateControls();
  UpdateCursor(X, Y);
}

void TFormGradEdit::PaintBoxMouseMove(TObject*, TShiftState, int X, int Y) {
  reru::CGradMapMaker32* g = CurrentMaker();
  if (g == nullptr) return;
  // A negative index means that no stop is being dragged. During a drag only the editor is
  // redrawn; the list, the canvas and the tool previews wait for the release.
  if (gradEdit.DraggedStop() >= 0) {
    gradEdit.MouseMove(*g, X);
    RedrawEditor();
  }
  UpdateCursor(X, Y);
}

void TFormGradEdit::PaintBoxMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // Ends the drag first, then brings everything that was left out during the moves up to date.
  gradEdit.MouseUp();
  RedrawViews();
  Preview();
  RepaintToolPreviews();
  UpdateCursor(X, Y);
}

// --- The selected stop ------------------------------------------------------------------------

void TFormGradEdit::SetStopKind(std::uint32_t kind) {
  reru::CGradMapMaker32::Anchor* stop = SelectedStop();
  if (updating_ || stop == nullptr) return;
  stop->kind = kind;
  StopChanged();
}

void TFormGradEdit::RadioButtonForeClick(TObject*) { SetStopKind(0); }
void TFormGradEdit::RadioButtonBGClick(TObject*) { SetStopKind(1); }
void TFormGradEdit::RadioButtonSpecClick(TObject*) { SetStopKind(2); }

void TFormGradEdit::ComboBoxNextSelect(TObject*) {
  reru::CGradMapMaker32::Anchor* stop = SelectedStop();
  // An index of -1, meaning no choice, must not get through: converted to unsigned it would be
  // stored as 4294967295.
  if (updating_ || stop == nullptr || ComboBoxNext->ItemIndex() < 0) return;
  stop->interp = static_cast<std::uint32_t>(ComboBoxNext->ItemIndex());
  StopChanged();
}

void TFormGradEdit::PaintBoxColorMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  reru::CGradMapMaker32::Anchor* stop = SelectedStop();
  // Foreground and background stops take their colour from the tool state.
  if (stop == nullptr || stop->kind != 2) return;
  // The chooser wants red and blue swapped and no alpha: 0xFF102030 goes in as 0x00302010. A
  // cancelled dialog leaves the stop untouched; an accepted colour is swapped back and made
  // opaque, as the transparency is held in the separate opacity.
  TColor colour = SwapRedBlue(stop->color) & 0x00FFFFFFu;
  if (!reru::ChooseColorDialog(this, reru::kCcRgbInit | reru::kCcFullOpen | reru::kCcAnyColor, colour)) return;
  stop->color = 0xFF000000u | SwapRedBlue(colour & 0x00FFFFFFu);
  // As every other stop edit, so that the tool's ramp and preview follow the new colour too.
  StopChanged();
}

void TFormGradEdit::PaintBoxOpacityMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // Press and moves change nothing but the bar's own value and picture. The stop gets the new
  // opacity on release, which spares a full redraw and preview for every mouse move.
  opacityBar.MouseDown(X, Y);
  opacityBar.Draw();
  PresentBox(PaintBoxOpacity);
}

void TFormGradEdit::PaintBoxOpacityMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!opacityBar.IsDragging()) return;
  opacityBar.MouseMove(X, Y);
  opacityBar.Draw();
  PresentBox(PaintBoxOpacity);
}

void TFormGradEdit::PaintBoxOpacityMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // Read before MouseUp, which ends the drag. A release without a drag must not rewrite the stop.
  const bool dragged = opacityBar.IsDragging();
  opacityBar.MouseUp();
  reru::CGradMapMaker32::Anchor* stop = SelectedStop();
  if (!dragged || stop == nullptr) return;
  // From percent back to a fraction: 45 on the bar is stored as 0.45.
  stop->opacity = opacityBar.GetValue(0) * 0.01;
  StopChanged();
}

void TFormGradEdit::ButtonAddAnchorClick(TObject*) {
  reru::CGradMapMaker32* g = CurrentMaker();
  const int s = gradEdit.SelectedStop();
  // The same limit as the button's enabled state: a stop must be selected and have a neighbour on
  // its right. With three stops, 0 and 1 pass and 2 does not.
  if (g == nullptr || s < 0 || s >= g->GetAnchorCount() - 1) return;
  const reru::CMangaControl& control = ToolWindowHost().Control();
  g->InsertAnchor(s, control.GetForeColor(), control.GetBackColor());
  // The stop count has changed, and with it what the two buttons may do, so the controls are
  // updated too.
  UpdateControls();
  RedrawViews();
  RepaintToolPreviews();
  Preview();
}

void TFormGradEdit::ButtonRemoveAnchorClick(TObject*) {
  reru::CGradMapMaker32* g = CurrentMaker();
  const int s = gradEdit.SelectedStop();
  // Two stops at least, and the ends stay.
  if (g == nullptr || s <= 0 || s >= g->GetAnchorCount() - 1 || g->GetAnchorCount() < 3) return;
  // The selected index is left as it is and remains valid, because the removed stop was never the
  // last. Removing stop 2 of four leaves three, so index 2 is now the end stop and UpdateControls
  // disables both buttons.
  g->RemoveAnchor(s);
  UpdateControls();
  RedrawViews();
  RepaintToolPreviews();
  Preview();
}

// --- The gradient tool's preview ----------------------------------------------------------------

void DrawEditedGradientPreview(reru::CImageViewWin32& preview, reru::CMangaControl& control) {
  // The gradient tool can ask for its preview before the editor form exists or after it is gone;
  // null is then passed in place of a gradient.
  reru::DrawGradientPreview(preview, control, FormGradEdit != nullptr ? FormGradEdit->CurrentMaker() : nullptr);
}
