/*
 * Runs a modal dialog that edits one layer while the document shows the result. EditLayer fills
 * the controls from the layer, keeps a copy of its properties and blocks until the dialog closes.
 * Meanwhile the handlers write control values into the layer through StoreToProp and ask the host
 * to redraw, whereas the name and the halftone wait for OK. OK records the kept properties for
 * undo, and any other result puts them back. Handlers find the layer anew through Layer(), which
 * depends on layerIndex being set for the whole run.
 */
#include "panels/tools/LayerPropertyWin.h"

#include <algorithm>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/MessageTable.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "i18n/messages/MessageTables.h"
#include "image/DrawMode.h"
#include "image/Image8.h"
#include "image/RectGeometry.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/Dialogs.h"
#include "forms/Screen.h"
#include "view/MangaView.h"
#include "forms/helpers/NumberBoxes.h"

// Points to the latest dialog created. The constructor sets it and the destructor clears it if it
// still names that instance.
TFormLayerProperty* FormLayerProperty = nullptr;

namespace {

constexpr std::uint32_t kChecker = 0xFFE0E0E0u;
constexpr int kCheckerCell = 6;

// Creates a control with the form as both owner and parent, so the form frees it and no caller
// deletes it.
template <class C>
C* Place(TFormLayerProperty* form, const wchar_t* name, int x, int y, int w, int h) {
  auto* control = new C(form);
  control->Name = name;
  control->SetParent(form);
  control->SetBounds(x, y, w, h);
  return control;
}

// A 1-pixel outline around the rectangle at an opacity.
void Outline(reru::CImage32& image, int x, int y, int w, int h, std::uint32_t colour, std::uint8_t opacity) {
  // Empty sizes draw nothing, so callers may pass a rectangle shrunk by 2 without checking it.
  if (w <= 0 || h <= 0) return;
  image.DrawHLine(x, x + w - 1, y, colour, opacity);
  if (h > 1) image.DrawHLine(x, x + w - 1, y + h - 1, colour, opacity);
  // The vertical sides leave out the top and bottom rows, and a 1 pixel wide shape gets one side.
  // Otherwise corner pixels would be blended twice and look darker at partial opacity.
  if (h > 2) {
    image.DrawVLine(x, y + 1, y + h - 2, colour, opacity);
    if (w > 1) image.DrawVLine(x + w - 1, y + 1, y + h - 2, colour, opacity);
  }
}

// A label's caption, set only when it changes (a label repaints on every set).
void SetCaptionIfChanged(TLabel* label, const std::wstring& text) {
  if (label->Caption() != text) label->SetCaption(text);
}

}  // namespace

// Builds the controls, gives the sliders their ranges and connects the handlers last, so the
// initial values set here do not run them. Layer data comes later, in LoadFromLayer.
TFormLayerProperty::TFormLayerProperty(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormLayerProperty = this;
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormLayerProperty", ja ? L"レイヤープロパティ" : L"Layer Property", 479, 401);

  LabelName = AddLabel(this, L"LabelName", 12, 12, ja ? L"名前" : L"Name");
  EditName = AddEdit(this, L"EditName", 72, 8, 145, L"");
  SpeedButton = Place<TSpeedButton>(this, L"SpeedButton", 222, 7, 22, 22);
  SpeedButton->SetCaption(L">>");
  LabelTrans = AddLabel(this, L"LabelTrans", 12, 40, ja ? L"不透明度" : L"Opacity");
  // The paint boxes show images that are members of this form, so drawing means changing the
  // member and then calling Present. The destructor has to detach them again.
  PaintBoxAlpha = AddPaintBox(this, L"PaintBoxAlpha", 72, 36, 145, 21, &opacityBar.View());
  LabelAlpha = AddLabel(this, L"LabelAlpha", 223, 40, L"100%");
  LabelOp = AddLabel(this, L"LabelOp", 12, 68, ja ? L"合成" : L"Blend");
  // Left empty here, because the list of blend modes depends on whether the layer is a folder.
  ComboBoxMode = AddCombo(this, L"ComboBoxMode", 72, 64, 145, {});
  ComboBoxMode->SetMaxVisibleItems(20);
  LabelColor = AddLabel(this, L"LabelColor", 12, 100, ja ? L"カラー" : L"Color");
  PaintBox = AddPaintBox(this, L"PaintBox", 12, 120, 32, 32, &swatch);
  PaintBox->SetCursor(crHandPoint);
  PaintBoxGrad = AddPaintBox(this, L"PaintBoxGrad", 72, 98, 145, 128, &picker.View());
  LabelR = AddLabel(this, L"LabelR", 14, 160, L"R : ---");
  LabelG = AddLabel(this, L"LabelG", 14, 176, L"G : ---");
  LabelB = AddLabel(this, L"LabelB", 14, 192, L"B : ---");
  LabelDensity = AddLabel(this, L"LabelDensity", 12, 210, L"");
  PaintBoxPreview = AddPaintBox(this, L"PaintBoxPreview", 260, 8, 199, 216, &previewBox);
  PaintBoxPreview->SetCursor(crHandPoint);
  LabelHalftone = AddLabel(this, L"LabelHalftone", 12, 244, ja ? L"網点" : L"Halftone");
  CheckBoxHalftone = AddCheckBox(this, L"CheckBoxHalftone", 116, 240, 100, ja ? L"適用" : L"Apply", false);
  ComboBoxHalftoneLine = AddCombo(this, L"ComboBoxHalftoneLine", 116, 264, 57,
                                  {L"80", L"70", L"60", L"50", L"40", L"30", L"20", L"10"}, true);
  LabelLine = AddLabel(this, L"LabelLine", 176, 268, ja ? L"線" : L"Lines");
  ComboBoxHalftoneType = AddCombo(this, L"ComboBoxHalftoneType", 116, 290, 105, {});
  LabelEffect = AddLabel(this, L"LabelEffect", 260, 241, ja ? L"効果" : L"Effect");
  // Reaching left towards its label for "WaterColor Edge (Dull)".
  ComboBoxEffect = AddCombo(this, L"ComboBoxEffect", 300, 238, 159, {});
  PaintBoxEffect = AddPaintBox(this, L"PaintBoxEffect", 319, 264, 120, 20, &widthBar.View());
  LabelEffectValue = AddLabel(this, L"LabelEffectValue", 445, 268, L"-");
  PaintBoxEffect2 = AddPaintBox(this, L"PaintBoxEffect2", 319, 288, 120, 20, &strengthBar.View());
  LabelEffectValue2 = AddLabel(this, L"LabelEffectValue2", 445, 292, L"-");
  CheckBoxDraft = AddCheckBox(this, L"CheckBoxDraft", 8, 321, 240,
                              ja ? L"下書き (参照・ラスタライズしない)" : L"Draft (Do not Reference/Rasterize)", false);
  LabelAA = AddLabel(this, L"LabelAA", 258, 325, ja ? L"アンチエイリアス" : L"Anti-aliasing");
  ComboBoxAA = AddCombo(this, L"ComboBoxAA", 370, 321, 89,
                        {ja ? L"個別" : L"Each", ja ? L"オン" : L"On", ja ? L"オフ" : L"Off"});
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 262, 358, 350, 93, 25);
  // The line count is read from the box's text, so OK is refused while that text is not a whole
  // number.
  RefuseNonNumbersAtOk(*BitBtnOk, {{ComboBoxHalftoneLine, LabelLine, TNumberKind::kWhole}});
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  PopupMenu = new TPopupMenu(this);
  PopupMenu->Name = L"PopupMenu";
  for (int i = 0; i < kNamePresets; ++i) {
    auto* item = new TMenuItem(this);
    item->Name = L"LayerItem" + std::to_wstring(i);
    item->SetCaption(L"-");
    // i is captured by value, so each item keeps its own preset number after the loop ends.
    item->OnClick = [this, i](TObject*) { LayerItemClick(i); };
    PopupMenu->Items()->Add(item);
    layerItems[std::size_t(i)] = item;
  }

  // What FormCreate sets up.
  ComboBoxMode->SetItemIndex(0);
  ComboBoxAA->SetItemIndex(0);
  for (int i = 0; i < 3; ++i) ComboBoxHalftoneType->AddItem(LayerPropertyMessageText(i));
  ComboBoxHalftoneType->SetItemIndex(0);
  for (int i = 3; i < 6; ++i) ComboBoxEffect->AddItem(LayerPropertyMessageText(i));
  ComboBoxEffect->SetItemIndex(0);
  // The three bars get their rectangles in form coordinates, because the mouse handlers pass them
  // the form's X and Y. The picker instead works from its own corner, and the handlers subtract
  // the box position for it.
  opacityBar.SetRect(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
  opacityBar.SetRange(0, 255, 255);
  opacityBar.AddValue(0);
  widthBar.SetRect(PaintBoxEffect->Left(), PaintBoxEffect->Top(), PaintBoxEffect->Width(), PaintBoxEffect->Height());
  // LoadFromLayer clamps the layer's edge width to the same 1 to 10 before setting this bar.
  widthBar.SetRange(1, 10, 10);
  strengthBar.SetRect(PaintBoxEffect2->Left(), PaintBoxEffect2->Top(), PaintBoxEffect2->Width(),
                      PaintBoxEffect2->Height());
  strengthBar.SetRange(0, 255, 255);
  strengthBar.AddValue(0);
  picker.Reset();
  picker.Resize(PaintBoxGrad->Width(), PaintBoxGrad->Height());

  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnPaint = [this](TObject*) { Repaint(); };
  // Presses on these four boxes are handled by the form's own mouse handlers, which pass them on
  // to the bars and the picker.
  for (TPaintBox* box : {PaintBoxAlpha, PaintBoxGrad, PaintBoxEffect, PaintBoxEffect2}) RouteMouseToForm(box, this);
  ComboBoxMode->OnSelect = [this](TObject* s) { ComboBoxModeSelect(s); };
  ComboBoxAA->OnSelect = [this](TObject* s) { ComboBoxAASelect(s); };
  ComboBoxEffect->OnSelect = [this](TObject* s) { ComboBoxEffectSelect(s); };
  CheckBoxHalftone->OnClick = [this](TObject* s) { CheckBoxHalftoneClick(s); };
  PaintBox->OnClick = [this](TObject* s) { PaintBoxClick(s); };
  PaintBoxPreview->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxPreviewMouseDown(s, b, sh, x, y);
  };
  PaintBoxPreview->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    PaintBoxPreviewMouseMove(s, sh, x, y);
  };
  PaintBoxPreview->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { previewPressed_ = false; };
  SpeedButton->OnClick = [this](TObject* s) { SpeedButtonClick(s); };
}

TFormLayerProperty::~TFormLayerProperty() {
  // The images are members and are destroyed before the base class frees the boxes, so the boxes
  // must let go of them first.
  for (TPaintBox* box : {PaintBoxAlpha, PaintBox, PaintBoxGrad, PaintBoxPreview, PaintBoxEffect, PaintBoxEffect2})
    box->SetPicture(nullptr);
  if (FormLayerProperty == this) FormLayerProperty = nullptr;
}

// Looks the layer up on each call instead of keeping a pointer. A negative layerIndex, its value
// outside EditLayer, means the current layer. Callers must expect null, both without a document
// and for an index that no longer exists.
reru::CMangaLayer* TFormLayerProperty::Layer() const {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  if (document == nullptr) return nullptr;
  return layerIndex >= 0 ? document->GetLayer(layerIndex) : document->GetCurrentLayer();
}

// --- The command ------------------------------------------------------------------------------------

void TFormLayerProperty::EditLayer(int index) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetLayer(index) : nullptr;
  // A second call while the dialog is open is ignored, since layerIndex and backupProp hold the
  // state of a single edit.
  if (layer == nullptr || Visible()) return;
  // Text layers have their own editor, so this dialog is not shown for them.
  if (layer->IsText()) {
    if (FormLayer != nullptr) {
      FormLayer->EditTextLayer(index);
    } else {
      host.EditTextLayer(index);
    }
    return;
  }
  // Must be set before Repaint and ShowModal, whose handlers reach the layer through Layer().
  layerIndex = index;
  LoadFromLayer(*layer);
  // Compared after OK, to avoid rebuilding a halftone that did not change.
  const int oldType = layer->GetHalftoneType();
  const int oldLines = layer->GetHalftoneLine();
  // Taken before the dialog runs, because the handlers write straight into the layer's properties.
  // It serves as the undo state on OK and as the restore state otherwise.
  backupProp = layer->GetProp();
  Repaint();
  const TModalResult result = ShowModal();
  // The layer list may have changed under a modal dialog only by our own edits; look it up again.
  layer = Layer();
  // With the layer gone there is nothing to store or restore, but layerIndex still has to go back
  // to -1.
  if (layer == nullptr) {
    layerIndex = -1;
    return;
  }
  reru::CWaitCursorScope wait;
  if (result == mrOk) {
    // The undo step gets the properties from before the dialog, not the layer's present ones, so
    // one undo takes back all the slider and list changes together.
    if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayerProp(index, backupProp, "Layer Property");
    layer->SetName(EditName->Text());
    // Stored once more for controls without a handler of their own: ticking the draft box, for
    // example, does not write to the layer by itself.
    StoreToProp(layer->GetProp(), layer->IsFolder());
    // Type 0 means no halftone and the list entries map to 1 to 3, so entry 1 is stored as type 2.
    // LoadFromLayer does the reverse.
    const int type = CheckBoxHalftone->Checked() ? std::clamp(ComboBoxHalftoneType->ItemIndex(), 0, 2) + 1 : 0;
    int lines = 0;
    // Text that does not parse leaves the halftone as it was. Equal values skip the rebuild, whose
    // duration is logged below.
    if (ParseDialogInt(ComboBoxHalftoneLine->Text(), lines) && (type != oldType || lines != oldLines)) {
      const std::uint32_t start = reru::GetTickMs();
      layer->SetHalftone(type, lines, true);
      layer->UpdateHalftone();
      host.DebugLog(std::to_wstring(reru::GetTickMs() - start) + L" [ms]");
    }
    if (FormLayer != nullptr) {
      FormLayer->UpdateControls();
      FormLayer->RedrawList();
    }
    host.UpdateForms(0x2A0);
    host.RefreshUndoButtons();
    document->SetModified();
  } else {
    // Undoes the live edits. Update follows because the effect settings may have been applied to
    // the layer during the dialog. The name needs no restoring, as it is written on OK alone.
    layer->SetProp(backupProp);
    layer->Update();
    host.ClearAndRedraw();
    host.RelayoutAfterResize();
  }
  // Back to -1, so that Layer() no longer refers to the edited layer after the dialog.
  layerIndex = -1;
}

// --- Controls from and to the layer -----------------------------------------------------------------

void TFormLayerProperty::LoadFromLayer(const reru::CMangaLayer& layer) {
  reru::CWaitCursorScope wait;
  EditName->SetText(layer.GetName());
  opacityBar.SetValue(0, layer.GetAlpha());
  // The stored width may lie outside the bar's range, so 0 is shown as 1 and 15 as 10.
  widthBar.SetValue(std::clamp(int(layer.GetEdgeWidth()), 1, 10));
  strengthBar.SetValue(0, layer.GetEdgeAlpha());

  // Layers of 1 or 8 bits per pixel have one colour for the whole layer. The enabled state of
  // LabelColor set here is what Repaint, the picker and the swatch test later, so it must be right
  // before any of them runs.
  const bool coloured = layer.Is1bpp() || layer.Is8bpp();
  LabelColor->SetEnabled(coloured);
  LabelAA->SetEnabled(layer.IsVector());
  ComboBoxAA->SetEnabled(layer.IsVector());
  // 1 and 2 keep their places as on and off, and other values fall back to the first entry.
  ComboBoxAA->SetItemIndex(layer.GetAA() == 2 ? 2 : layer.GetAA() == 1 ? 1 : 0);
  if (FormLayer != nullptr) {
    FormLayer->FillBlendList(ComboBoxMode, layer);
  } else {
    ComboBoxMode->Clear();
    // Mode 0 is offered for folders alone, so their list has 20 entries and other layers' 19. An
    // entry's position therefore means different modes in the two cases, which is why StoreToProp
    // needs isFolder.
    for (int mode = layer.IsFolder() ? 0 : 1; mode < 20; ++mode) ComboBoxMode->AddItem(reru::GetMessageText(102 + mode));
    ComboBoxMode->SetItemIndex(TFormLayer::BlendIndexOf(layer));
  }
  CheckBoxDraft->SetChecked(layer.IsDraft());

  const bool grey = layer.Is8bpp();
  LabelHalftone->SetEnabled(grey);
  CheckBoxHalftone->SetEnabled(grey);
  // Set before the line and type boxes below, whose enabled state is read back from this check
  // box.
  CheckBoxHalftone->SetChecked(grey && layer.GetHalftoneType() != 0);
  if (grey) ComboBoxHalftoneLine->SetText(std::to_wstring(layer.GetHalftoneLine()));
  ComboBoxHalftoneLine->SetEnabled(grey && CheckBoxHalftone->Checked());
  ComboBoxHalftoneType->SetEnabled(grey && CheckBoxHalftone->Checked());
  const int type = layer.GetHalftoneType();
  // Types 1, 2 and 3 become entries 0, 1 and 2. Type 0 also shows entry 0, with the box disabled.
  ComboBoxHalftoneType->SetItemIndex(type == 3 ? 2 : type == 2 ? 1 : 0);

  const bool colour = layer.Is32bpp();
  LabelEffect->SetEnabled(colour);
  ComboBoxEffect->SetEnabled(colour);
  ComboBoxEffect->SetItemIndex(colour ? std::clamp(int(layer.GetEffect()), 0, 2) : 0);
  // The two edge bars are usable on a 32-bit layer with an effect chosen. ComboBoxEffectSelect
  // switches them the same way when the choice changes.
  const bool effect = colour && layer.GetEffect() > 0;
  widthBar.SetEnabled(effect);
  strengthBar.SetEnabled(effect);

  // The layer reduced into the preview box, keeping its aspect.
  reru::CMangaLayer& source = const_cast<reru::CMangaLayer&>(layer);
  // At least 1, because both sizes are divisors further down.
  const int layerWidth = std::max(1, layer.Width());
  const int layerHeight = std::max(1, layer.Height());
  reru::NRECT fit;
  reru::FitAspect(previewBox.Width(), previewBox.Height(), layerWidth, layerHeight, fit);
  const int w = std::max(1, fit.width);
  const int h = std::max(1, fit.height);
  reru::CImage32 image32(w, h);
  reru::CImage8 image8(w, h);
  image32.Fill(0);
  image8.Fill(0);
  layerPreview.Resize(w, h);
  // White is the ground for the preview. A folder, whose content is not copied here, stays plain
  // white.
  layerPreview.Fill(0xFFFFFFFFu);
  if (layer.IsRaster() || layer.IsVector()) source.CopyToImage(image32, image8);
  if (coloured) {
    for (int y = 0; y < h; ++y) {
      // The 8-bit value serves as the opacity of black, so the preview shows the layer's density
      // in grey whatever its colour is: 0 stays white and 255 turns black.
      for (int x = 0; x < w; ++x) layerPreview.BlendPixel(x, y, 0xFF000000u, image8.GetPixel(x, y));
    }
    picker.SetColor(layer.GetColor() | 0xFF000000u);
  } else if (colour || layer.IsVector()) {
    layerPreview.Copy(image32);
  }
  // Where the canvas lies on a layer that is offset or of another size.
  reru::CMangaEngine* document = ToolWindowHost().Document();
  if (document != nullptr &&
      (layer.OffsetX() != 0 || layer.OffsetY() != 0 || layer.Width() != document->GetWidth() ||
       layer.Height() != document->GetHeight())) {
    // Converts layer pixels to preview pixels. With a 2000 pixel wide layer and a 144 pixel wide
    // preview, sx is 0.072, and an offset of -500 puts the canvas edge at x 36. A positive offset
    // gives a negative x, so the frame starts outside the preview.
    const double sx = double(w) / layerWidth;
    const double sy = double(h) / layerHeight;
    const int x = int(-layer.OffsetX() * sx);
    const int y = int(-layer.OffsetY() * sy);
    const int cw = int(document->GetWidth() * sx);
    const int ch = int(document->GetHeight() * sy);
    Outline(layerPreview, x, y, cw, ch, 0xFFFF0000u, 192);
    Outline(layerPreview, x + 1, y + 1, cw - 2, ch - 2, 0xFFFFFFFFu, 192);
  }
  StatusBar->SetSimpleText(layer.OffsetX() != 0 || layer.OffsetY() != 0
                               ? L"ofsx:" + std::to_wstring(layer.OffsetX()) + L" ofsy:" +
                                     std::to_wstring(layer.OffsetY())
                               : L"");
}

// Copies the controls into the given properties, for the live edits and for OK alike. Name, colour
// and halftone are not part of it. The clamps also turn the -1 of a list without a selection into
// entry 0.
void TFormLayerProperty::StoreToProp(reru::TMangaLayerProp& prop, bool isFolder) const {
  prop.alpha = std::uint8_t(std::clamp(int(opacityBar.GetValue(0)), 0, 255));
  prop.mode = TFormLayer::BlendModeOf(ComboBoxMode->ItemIndex(), isFolder);
  prop.aa = std::clamp(ComboBoxAA->ItemIndex(), 0, 2);
  prop.draft = CheckBoxDraft->Checked();
  prop.effect = std::clamp(ComboBoxEffect->ItemIndex(), 0, 2);
  prop.wcEdgePx = widthBar.GetValue();
  prop.wcEdgeAlpha = std::clamp(int(strengthBar.GetValue(0)), 0, 255);
}

// --- Drawing ----------------------------------------------------------------------------------------

void TFormLayerProperty::PresentSliders() {
  opacityBar.Draw();
  widthBar.Draw();
  strengthBar.Draw();
  PaintBoxAlpha->Present();
  PaintBoxEffect->Present();
  PaintBoxEffect2->Present();
}

void TFormLayerProperty::Repaint() {
  IToolWindowHost& host = ToolWindowHost();
  // Without a document the boxes keep their last pictures.
  if (host.Document() == nullptr) return;
  PresentSliders();
  const reru::CMangaLayer* layer = Layer();
  const bool coloured = LabelColor->Enabled() && layer != nullptr;
  // The top byte is forced to full opacity, so the swatch and the figures depend on the red, green
  // and blue parts alone.
  const std::uint32_t colour = layer != nullptr ? layer->GetColor() | 0xFF000000u : 0xFF000000u;

  if (coloured) {
    swatch.Fill(colour);
    // The conversion for the display runs before the frame is drawn, so the frame's red is not
    // converted with the colour.
    BrushWindowHost().ColorManageForDisplay(swatch);
    Outline(swatch, 0, 0, swatch.Width(), swatch.Height(), 0xFFFF0000u, 255);
    Outline(swatch, 1, 1, swatch.Width() - 2, swatch.Height() - 2, 0xFFFF0000u, 255);
  } else {
    swatch.FillChecker(0xFFFFFFFFu, kChecker, kCheckerCell);
  }
  PaintBox->Present();

  previewBox.FillChecker(0xFFFFFFFFu, kChecker, kCheckerCell);
  // Centres the preview: a box 199 wide and a preview 144 wide give 99 - 72 = 27. Both offsets are
  // kept in members because CenterViewOnPreview needs them to turn a click into a document
  // position.
  previewX = previewBox.Width() / 2 - layerPreview.Width() / 2;
  previewY = previewBox.Height() / 2 - layerPreview.Height() / 2;
  reru::TDrawMode mode;
  mode.mode = 6;
  mode.opacity = 255;
  previewBox.BltEx(mode, previewX, previewY, layerPreview);
  // Drawn one pixel outside the preview, so the frame covers none of the layer's picture.
  Outline(previewBox, previewX - 1, previewY - 1, layerPreview.Width() + 2, layerPreview.Height() + 2, 0xFF000000u,
          128);
  PaintBoxPreview->Present();

  if (coloured) {
    const int r = int((colour >> 16) & 0xFF);
    const int g = int((colour >> 8) & 0xFF);
    const int b = int(colour & 0xFF);
    SetCaptionIfChanged(LabelR, L"R : " + std::to_wstring(r));
    SetCaptionIfChanged(LabelG, L"G : " + std::to_wstring(g));
    SetCaptionIfChanged(LabelB, L"B : " + std::to_wstring(b));
    for (TLabel* label : {LabelR, LabelG, LabelB, LabelDensity}) label->SetEnabled(true);
    // A density is shown for pure greys alone: a value of 64 gives (255 - 64) * 100 / 255, shown
    // as 74 %. Black reads 100 and white 0.
    SetCaptionIfChanged(LabelDensity, r == g && g == b
                                          ? L"[ " + std::to_wstring((255 - (r + g + b) / 3) * 100 / 255) + L" % ]"
                                          : L"");
    // The picker is drawn anew before each conversion, so the display correction is not applied on
    // top of an earlier one.
    picker.Draw(host.System().PanelColor());
    BrushWindowHost().ColorManageForDisplay(picker.View());
  } else {
    picker.View().FillChecker(0xFFFFFFFFu, kChecker, kCheckerCell);
    SetCaptionIfChanged(LabelR, L"R : ---");
    SetCaptionIfChanged(LabelG, L"G : ---");
    SetCaptionIfChanged(LabelB, L"B : ---");
    SetCaptionIfChanged(LabelDensity, L"");
    for (TLabel* label : {LabelR, LabelG, LabelB, LabelDensity}) label->SetEnabled(false);
  }
  PaintBoxGrad->Present();

  // Integer division rounds down: 128 shows 50% and 254 shows 99%, so 100% appears at 255 alone.
  SetCaptionIfChanged(LabelAlpha, std::to_wstring(int(opacityBar.GetValue(0)) * 100 / 255) + L"%");
  // This reads the layer and not the list box, so a new effect has to be stored before Repaint, as
  // ComboBoxEffectSelect does.
  if (layer == nullptr || layer->GetEffect() <= 0) {
    SetCaptionIfChanged(LabelEffectValue, L"-");
    SetCaptionIfChanged(LabelEffectValue2, L"-");
  } else {
    SetCaptionIfChanged(LabelEffectValue, std::to_wstring(widthBar.GetValue()) + L" px");
    SetCaptionIfChanged(LabelEffectValue2, std::to_wstring(int(strengthBar.GetValue(0)) * 100 / 255) + L" %");
  }
}

void TFormLayerProperty::ApplyPickedColor() {
  reru::CMangaLayer* layer = Layer();
  if (!LabelColor->Enabled() || layer == nullptr) return;
  // Changes the layer's colour without redrawing the document, which follows when the button is
  // released.
  layer->SetColor(picker.GetColor() | 0xFF000000u);
}

// --- Live edits -------------------------------------------------------------------------------------

void TFormLayerProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // All three bars receive the press and find out from their own rectangles whether it concerns
  // them. IsDragging later tells which one took it.
  opacityBar.MouseDown(X, Y);
  widthBar.MouseDown(X, Y);
  strengthBar.MouseDown(X, Y);
  if (LabelColor->Enabled()) {
    picker.MouseDown(X - PaintBoxGrad->Left(), Y - PaintBoxGrad->Top());
    // Remembers that the press began in the picker, so that moves and the release change the
    // colour for such a press alone.
    pickerPressed_ = picker.IsDragging();
  }
  if (pickerPressed_) ApplyPickedColor();
  Repaint();
}

void TFormLayerProperty::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  opacityBar.MouseMove(X, Y);
  widthBar.MouseMove(X);
  strengthBar.MouseMove(X, Y);
  if (pickerPressed_) {
    picker.MouseMove(X - PaintBoxGrad->Left(), Y - PaintBoxGrad->Top());
    if (picker.IsDragging()) ApplyPickedColor();
  }
  // A drag redraws the dialog but not the document, which keeps the movement quick. The document
  // follows on release.
  if (opacityBar.IsDragging() || widthBar.IsDragging() || strengthBar.IsDragging() || pickerPressed_) Repaint();
}

void TFormLayerProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // Must be read before the MouseUp calls, which end the drags.
  const bool effectDragged = widthBar.IsDragging() || strengthBar.IsDragging();
  opacityBar.MouseUp();
  widthBar.MouseUp();
  strengthBar.MouseUp();
  picker.MouseUp();
  if (pickerPressed_) ApplyPickedColor();
  pickerPressed_ = false;
  Repaint();
  reru::CMangaLayer* layer = Layer();
  if (layer == nullptr) return;
  StoreToProp(layer->GetProp(), layer->IsFolder());
  // The edge effect is part of what the layer computes from its pixels, so a new width or strength
  // needs Update. Opacity takes effect when the document is redrawn and skips that cost.
  if (effectDragged) {
    reru::CWaitCursorScope wait;
    layer->Update();
  }
  ToolWindowHost().ClearAndRedraw();
}

void TFormLayerProperty::ComboBoxModeSelect(TObject*) {
  reru::CMangaLayer* layer = Layer();
  if (layer == nullptr) return;
  reru::CWaitCursorScope wait;
  // Stores all controls, not just the blend mode, which is why the anti-aliasing list can share
  // this handler.
  StoreToProp(layer->GetProp(), layer->IsFolder());
  ToolWindowHost().ClearAndRedraw();
}

void TFormLayerProperty::ComboBoxAASelect(TObject* sender) { ComboBoxModeSelect(sender); }

void TFormLayerProperty::ComboBoxEffectSelect(TObject*) {
  reru::CMangaLayer* layer = Layer();
  if (layer == nullptr) return;
  reru::CWaitCursorScope wait;
  StoreToProp(layer->GetProp(), layer->IsFolder());
  // Update has to follow the store, as it works from the layer's new effect values.
  layer->Update();
  ToolWindowHost().ClearAndRedraw();
  const bool effect = ComboBoxEffect->ItemIndex() > 0;
  widthBar.SetEnabled(effect);
  strengthBar.SetEnabled(effect);
  Repaint();
}

// Changes the dialog alone. The halftone reaches the layer when EditLayer handles OK.
void TFormLayerProperty::CheckBoxHalftoneClick(TObject*) {
  ComboBoxHalftoneLine->SetEnabled(CheckBoxHalftone->Checked());
  ComboBoxHalftoneType->SetEnabled(CheckBoxHalftone->Checked());
}

void TFormLayerProperty::PaintBoxClick(TObject*) {
  reru::CMangaLayer* layer = Layer();
  if (!LabelColor->Enabled() || layer == nullptr) return;
  TColorDialog dialog(this);
  const std::uint32_t colour = layer->GetColor();
  // The dialog keeps red in its low byte.
  dialog.Color = TColor(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
  if (!dialog.Execute()) return;
  const std::uint32_t chosen = std::uint32_t(dialog.Color);
  layer->SetColor(0xFF000000u | ((chosen & 0xFF) << 16) | (chosen & 0xFF00) | ((chosen >> 16) & 0xFF));
  // Keeps the picker on the chosen colour. Otherwise its next use would start from the old one.
  picker.SetColor(layer->GetColor());
  Repaint();
  ToolWindowHost().ClearAndRedraw();
}

void TFormLayerProperty::CenterViewOnPreview(int x, int y) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaView* view = host.View();
  // The width check also protects the division below from an empty preview.
  if (document == nullptr || view == nullptr || layerPreview.Width() <= 0) return;
  // Both axes by the width ratio, as the preview keeps the layer's aspect.
  const double scale = double(document->GetWidth()) / layerPreview.Width();
  // With a document 2000 wide, a preview 144 wide and previewX 27, a click at x 99 gives 72 *
  // 13.89, about 1000, the middle of the page. Clicks on the border around the preview give values
  // outside the page and are passed on as they are.
  view->CenterOn(int((x - previewX) * scale), int((y - previewY) * scale));
  host.ClearAndRedraw();
  host.UpdateForms(0x10);
}

void TFormLayerProperty::PaintBoxPreviewMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  previewPressed_ = true;
  CenterViewOnPreview(X, Y);
}

void TFormLayerProperty::PaintBoxPreviewMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  // The left button is tested as well as the flag, so a release this box did not receive cannot
  // leave the view following the pointer.
  if (!previewPressed_ || !Shift.Contains(ssLeft)) return;
  CenterViewOnPreview(X, Y);
}

void TFormLayerProperty::SpeedButtonClick(TObject*) {
  {
    reru::CWaitCursorScope wait;
    for (int i = 0; i < kNamePresets; ++i) layerItems[std::size_t(i)]->SetCaption(ToolWindowHost().LayerNamePreset(i));
  }
  const TPoint at = TScreen::CursorPos();
  PopupMenu->Popup(at.X, at.Y);
}

// Fills the name box alone. The layer takes the name on OK, so Cancel discards it.
void TFormLayerProperty::LayerItemClick(int index) { EditName->SetText(ToolWindowHost().LayerNamePreset(index)); }

// Selects the whole name, so that typing replaces it at once.
void TFormLayerProperty::FormActivate(TObject*) {
  EditName->SetFocus();
  EditName->SelectAll();
}
