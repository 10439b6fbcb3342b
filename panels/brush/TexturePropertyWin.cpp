/*
 * Builds the paste dialog and turns its mouse, key and button events into settings: density and
 * hue live in the two track bars, zoom, angle and offset in fields. A handler typically changes
 * its value, redraws and presents its own strip or bar, then calls RefreshPreview, with the fast
 * flag during drags and without it on release. The source's picture goes another way:
 * PreparePasteSource draws it into previewImage, and Repaint copies that to displayImage for the
 * screen. Slow opening work must be given to PrepareAfterShowing before the dialog is shown;
 * FormShow, FormPaint and RunPreparation then start it.
 */
#include "panels/brush/TexturePropertyWin.h"

#include <cmath>
#include <vector>

#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "imaging/ControlDrawing.h"
#include "image/PolygonFill.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/FormParts.h"
#include "panels/brush/TextureView.h"
#include "forms/helpers/NumberBoxes.h"

// After the program's headers: Qt's keyword macros would rename their members.
#include <QMainWindow>
#include <QTimer>

// Set by the constructor and cleared by the destructor, so it is null while no dialog exists.
TFormTextureProperty* FormTextureProperty = nullptr;

namespace {

constexpr std::uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr std::uint32_t kCheckerDark = 0xFFE8E8E8u;
constexpr int kCheckerPeriod = 4;
constexpr std::uint32_t kStripFrame = 0xFF606060u;
// The source's level drawn when the picture is at least four times the picture box.
constexpr int kPreviewLevel = 2;

// Language 0 takes the Japanese text and every other value the English one. The constructor calls
// this once for each caption, so a language chosen later does not reach a dialog already built.
UnicodeString Text(const wchar_t* japanese, const wchar_t* english) {
  return reru::GetLanguage() == 0 ? japanese : english;
}

// The strip white, the value's marker a black triangle pointing up at x = m, then its frame.
void DrawStrip(reru::CImage32& strip, int m) {
  strip.Fill(0xFFFFFFFFu);
  // For m = 90 the corners are (91, 0), (94, 10) and (88, 10): the tip touches the top edge and
  // the base is ten pixels down.
  const std::vector<reru::CVector2<double>> marker = {{m + 1.0, 0.0}, {m + 4.0, 10.0}, {m - 2.0, 10.0}};
  reru::CFillPolygonInfo info;
  reru::FillPolygon32(strip, marker, 0xFF000000u, 255, info);
  // The frame goes on last so that a marker near either end of the strip cannot cover it.
  reru::DrawRect(strip, 0, 0, strip.Width(), strip.Height(), kStripFrame, 255);
}

// A tiled image drawn over the picture from its top-left corner: colour tiles as they are, 8-bit
// ones as black at their coverage.
void DrawTile(reru::CImage32& target, const reru::CImageTile32& tile) {
  // Only the area common to both is drawn and the tile is not repeated, so a tile smaller than the
  // target leaves the rest of it as it was.
  const int w = std::min(target.Width(), tile.Width()), h = std::min(target.Height(), tile.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) target.BlendPixel(x, y, tile.GetPixel(x, y), 255);
}
void DrawTile(reru::CImage32& target, const reru::CImageTile8& tile) {
  const int w = std::min(target.Width(), tile.Width()), h = std::min(target.Height(), tile.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) target.BlendPixel(x, y, 0xFF000000u, tile.GetPixel(x, y));
}

// For the 300 x 290 picture box this asks for at least 1200 x 1160. Both sides must pass, because
// DrawTile draws the reduced picture once: a long, narrow pattern would leave part of the box
// bare, so it is repeated by the tile fills instead.
bool LargeEnough(int width, int height, const reru::CImage32& preview) {
  return width >= preview.Width() * 4 && height >= preview.Height() * 4;
}

}  // namespace

// The controls are made first and the pictures sized afterwards from the boxes' final widths and
// heights. Each box is given the address of an image member, so these images must stay at their
// place for as long as the box can draw.
TFormTextureProperty::TFormTextureProperty(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormTextureProperty = this;
  SetUpDialog(this, L"FormTextureProperty", Text(L"パターンの貼り付け", L"Paste Pattern"), 576, 319);

  // The box shows displayImage, not previewImage: the source stays unframed in previewImage, and
  // Repaint makes the framed copy.
  PaintBox = AddPaintBox(this, L"PaintBox", 4, 4, 300, 290, &displayImage);
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxMouseDown(s, b, sh, x, y);
  };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxMouseUp(s, b, sh, x, y);
  };

  GroupBox = AddGroupBox(this, L"GroupBox", 312, 4, 261, 229, Text(L"設定", L"Settings"));

  LabelZoom = AddLabel(this, L"LabelZoom", 324, 28, Text(L"倍率", L"Mag"));
  ComboBoxZoom = AddCombo(this, L"ComboBoxZoom", 376, 24, 64, {L"25", L"50", L"75", L"100", L"200", L"300", L"400"},
                          true);
  ComboBoxZoom->SetText(L"100");
  ComboBoxZoom->OnSelect = [this](TObject* s) { ComboBoxZoomSelect(s); };
  ComboBoxZoom->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { ComboBoxZoomKeyUp(s, k, sh); };
  LabelZoomUnit = AddLabel(this, L"LabelZoomUnit", 446, 28, L"%");
  PaintBoxZoom = AddPaintBox(this, L"PaintBoxZoom", 352, 52, kStripWidth, 18, &zoomImage);
  PaintBoxZoom->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxZoomMouseDown(s, b, sh, x, y);
  };
  PaintBoxZoom->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxZoomMouseMove(s, sh, x, y); };
  PaintBoxZoom->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxZoomMouseUp(s, b, sh, x, y);
  };

  LabelAngle = AddLabel(this, L"LabelAngle", 324, 84, Text(L"角度", L"Angle"));
  EditDeg = AddEdit(this, L"EditDeg", 376, 80, 48, L"0");
  EditDeg->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditDegKeyUp(s, k, sh); };
  // The range -180 .. 180 binds the up-down only; the field angle is a plain int that other
  // handlers set directly.
  UpDownDeg = AddUpDown(this, L"UpDownDeg", EditDeg, -180, 180, 0);
  UpDownDeg->OnChangePosition = [this](TObject* s) { UpDownDegClick(s); };
  LabelDeg = AddLabel(this, L"LabelDeg", 446, 84, L"deg");
  ButtonResetRad = AddButton(this, L"ButtonResetRad", 478, 78, 86, 23, Text(L"角度リセット", L"Reset Angle"));
  ButtonResetRad->OnClick = [this](TObject* s) { ButtonResetRadClick(s); };
  PaintBoxDeg = AddPaintBox(this, L"PaintBoxDeg", 352, 108, kStripWidth, 21, &degImage);
  PaintBoxDeg->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxDegMouseDown(s, b, sh, x, y);
  };
  PaintBoxDeg->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxDegMouseMove(s, sh, x, y); };
  PaintBoxDeg->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxDegMouseUp(s, b, sh, x, y);
  };

  LabelDensity = AddLabel(this, L"LabelDensity", 324, 144, Text(L"濃度", L"Density"));
  // The bar draws into its own view, so densityBar.Draw() must come before Present() for a change
  // to be seen.
  PaintBoxFillAlpha = AddPaintBox(this, L"PaintBoxFillAlpha", 376, 140, 100, 21, &densityBar.View());
  PaintBoxFillAlpha->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxFillAlphaMouseDown(s, b, sh, x, y);
  };
  PaintBoxFillAlpha->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    PaintBoxFillAlphaMouseMove(s, sh, x, y);
  };
  PaintBoxFillAlpha->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxFillAlphaMouseUp(s, b, sh, x, y);
  };
  EditFillAlpha = AddEdit(this, L"EditFillAlpha", 482, 140, 40, L"100");
  EditFillAlpha->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditFillAlphaKeyUp(s, k, sh); };
  UpDownFillAlpha = AddUpDown(this, L"UpDownFillAlpha", EditFillAlpha, 1, 100, 100);
  UpDownFillAlpha->OnChangePosition = [this](TObject* s) { UpDownFillAlphaClick(s); };
  LabelFillAlphaUnit = AddLabel(this, L"LabelFillAlphaUnit", 544, 144, L"%");

  LabelHue = AddLabel(this, L"LabelHue", 324, 176, Text(L"色相", L"Hue"));
  PaintBoxColor = AddPaintBox(this, L"PaintBoxColor", 376, 172, 100, 21, &hueBar.View());
  PaintBoxColor->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxColorMouseDown(s, b, sh, x, y);
  };
  PaintBoxColor->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxColorMouseMove(s, sh, x, y); };
  PaintBoxColor->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxColorMouseUp(s, b, sh, x, y);
  };
  LabelColor = AddLabel(this, L"LabelColor", 482, 176, L"0");

  LabelX = AddLabel(this, L"LabelX", 324, 206, L"X : 0");
  LabelY = AddLabel(this, L"LabelY", 400, 206, L"Y : 0");
  ButtonReset = AddButton(this, L"ButtonReset", 478, 201, 86, 23, Text(L"リセット", L"Reset"));
  ButtonReset->OnClick = [this](TObject* s) { ButtonResetClick(s); };

  CheckBoxSelect = AddCheckBox(this, L"CheckBoxSelect", 316, 240, 250,
                               Text(L"選択範囲を使う (プレビュー)", L"Use selection (Preview)"), true);
  CheckBoxSelect->OnClick = [this](TObject* s) { CheckBoxSelectClick(s); };

  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 312, 448, 266, 125, 25);
  BitBtnOk->SetCaption(Text(L"貼り付け", L"Paste"));
  RefuseNonNumbersAtOk(*BitBtnOk, {{ComboBoxZoom, LabelZoom, TNumberKind::kWhole},
                                   {EditDeg, LabelAngle, TNumberKind::kClampedWhole},
                                   {EditFillAlpha, LabelDensity, TNumberKind::kClampedWhole}});

  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  StatusBar->SetHeight(19);
  StatusBar->SetAlign(alBottom);

  // Input methods are switched off in the number edits, so that digits arrive directly and not
  // through a composition.
  for (TEdit* edit : {EditDeg, EditFillAlpha}) edit->SetImeMode(imDisable);
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };

  // FormCreate: the pictures at their boxes' size, the bars over their boxes with one thumb each.
  previewImage.Resize(PaintBox->Width(), PaintBox->Height());
  previewImage.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
  displayImage.Resize(PaintBox->Width(), PaintBox->Height());
  zoomImage.Resize(PaintBoxZoom->Width(), PaintBoxZoom->Height());
  degImage.Resize(PaintBoxDeg->Width(), PaintBoxDeg->Height());
  densityBar.SetRect(0, 0, PaintBoxFillAlpha->Width(), PaintBoxFillAlpha->Height());
  densityBar.SetRange(0, 100, 100);
  // Adds the thumb with index 0, which Density() and SetDensity() use. The bar is the only store
  // of the density; the edit and the up-down beside it merely follow it or feed it.
  densityBar.AddValue(100);
  hueBar.SetRect(0, 0, PaintBoxColor->Width(), PaintBoxColor->Height());
  hueBar.SetRange(0, 360, 360);
  hueBar.AddValue(0);
  // The order matters: the picture must be drawn before Repaint copies it, and the hue bar must
  // have its thumb before UpdateLabels reads Hue(). previewPathSet_ stays false, so the first
  // PreparePasteSource still draws the picture and resets the settings.
  DrawSourcePreview();
  UpdateLabels();
  Repaint();
}

TFormTextureProperty::~TFormTextureProperty() {
  // The image members and bars are destroyed before the TForm base, so the boxes must let go of
  // them here or they would point at dead pictures while the base is taken down.
  for (TPaintBox* box : {PaintBox, PaintBoxZoom, PaintBoxDeg, PaintBoxFillAlpha, PaintBoxColor}) box->SetPicture(nullptr);
  // The test keeps a second dialog's pointer intact if one was created after this one.
  if (FormTextureProperty == this) FormTextureProperty = nullptr;
}

// --- The source -----------------------------------------------------------------------------------

bool TFormTextureProperty::PreparePasteSource(const std::wstring& path) {
  // Two separate questions are asked: whether the file must be read, and whether the dialog's
  // picture is out of date. A path that is already cached returns true without reading anything.
  // Nothing is presented here, so the new picture and the reset bars appear with the next Repaint.
  reru::CPatternPasteSource& source = Source();
  bool loaded = true;
  if (path != source.cachedPath) {
    reru::CWaitCursorScope wait;
    loaded = source.Prepare(path);
  }
  // Compares with the source's cached path, not with the argument. If pattern A is shown and
  // reading B fails with A still cached, the paths agree, so picture and settings stay and only
  // the result tells of the failure.
  if (!previewPathSet_ || previewPath_ != source.cachedPath) {
    DrawSourcePreview();
    ResetSettings();
    previewPath_ = source.cachedPath;
    previewPathSet_ = true;
  }
  return loaded;
}

// Clearing the flag, rather than the path, makes the next PreparePasteSource redraw even when the
// same pattern comes back; that also resets the settings. The blank picture is seen only after a
// Repaint.
void TFormTextureProperty::BlankPicture() {
  previewImage.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
  previewPathSet_ = false;
}

// The checkerboard is laid first because every branch blends over it, so it shows through wherever
// the pattern is transparent. A missing mipmap level falls back to repeating the full picture, and
// a depth other than 32, 8 or 1 leaves the checkerboard alone.
void TFormTextureProperty::DrawSourcePreview() {
  reru::CPatternPasteSource& s = Source();
  previewImage.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
  switch (s.depth) {
    case 32:
      if (LargeEnough(s.picture32.Width(), s.picture32.Height(), previewImage) && s.mipmap32.Level(kPreviewLevel))
        DrawTile(previewImage, *s.mipmap32.Level(kPreviewLevel));
      else
        reru::TileFill32(previewImage, s.picture32);
      break;
    case 8:
      if (LargeEnough(s.picture8.Width(), s.picture8.Height(), previewImage) && s.mipmap8.Level(kPreviewLevel))
        DrawTile(previewImage, *s.mipmap8.Level(kPreviewLevel));
      else
        reru::TileFill8(previewImage, s.picture8);
      break;
    case 1:
      if (LargeEnough(s.picture1.Width(), s.picture1.Height(), previewImage) && s.mipmap1.Level(kPreviewLevel))
        DrawTile(previewImage, *s.mipmap1.Level(kPreviewLevel));
      else
        reru::TileFill1(previewImage, s.picture1);
      break;
    default:
      break;
  }
}

// Any depth other than 8 or 1 is reported with the size of the 32-bit picture.
std::wstring TFormTextureProperty::StatusText() {
  reru::CPatternPasteSource& s = Source();
  int w = s.picture32.Width(), h = s.picture32.Height();
  const wchar_t* bits = L" pixel (32bpp)";
  if (s.depth == 8) {
    w = s.picture8.Width();
    h = s.picture8.Height();
    bits = L" pixel (8bpp)";
  } else if (s.depth == 1) {
    w = s.picture1.Width();
    h = s.picture1.Height();
    bits = L" pixel (1bpp)";
  }
  return std::to_wstring(w) + L" * " + std::to_wstring(h) + bits;
}

// --- Settings -------------------------------------------------------------------------------------

void TFormTextureProperty::SetDensity(double density) {
  densityBar.SetValue(0, density);
  // The position is read back from the bar, so the up-down follows what the bar accepted. The cast
  // drops the fraction: 72.9 becomes 72.
  UpDownFillAlpha->SetPosition(static_cast<int>(densityBar.GetValue(0)));
}

void TFormTextureProperty::SetHue(double hue) { hueBar.SetValue(0, hue); }

// Changes values only. The caller has to redraw and present the bars and the zoom strip, as
// ButtonResetClick does, or call Repaint.
void TFormTextureProperty::ResetSettings() {
  SetDensity(100);
  SetHue(0);
  zoom = 100;
  ComboBoxZoom->SetText(L"100");
}

void TFormTextureProperty::UpdateLabels() {
  // The offset falls as the pattern is dragged right or down, so its sign is turned to show the
  // distance moved. The cast cuts toward zero: an offset of -12.7 is shown as 12.
  LabelX->SetCaption(L"X : " + std::to_wstring(static_cast<long long>(-offsetX)));
  LabelY->SetCaption(L"Y : " + std::to_wstring(static_cast<long long>(-offsetY)));
  LabelColor->SetCaption(std::to_wstring(static_cast<long long>(Hue())));
  // Replaces the "deg" given at construction, so the caption is right only after the first
  // UpdateLabels.
  LabelDeg->SetCaption(reru::GetMessageText(27));
}

int TFormTextureProperty::Density255() const { return reru::Density255(Density()); }

double TFormTextureProperty::Scale() const { return reru::PasteScale(zoom); }

// A copy of the present values, which later changes in the dialog do not touch. originX, originY
// and the selection check box are not in it.
reru::TPasteSettings TFormTextureProperty::Settings() const {
  reru::TPasteSettings s;
  s.density = Density();
  s.hue = Hue();
  s.zoom = zoom;
  s.angle = angle;
  s.offsetX = offsetX;
  s.offsetY = offsetY;
  return s;
}

// Does nothing without an open document or before OnPreview is installed, so handlers may call it
// freely. True is passed while a value is still moving and false once it has settled.
void TFormTextureProperty::RefreshPreview(bool fast) {
  if (BrushWindowHost().Document() != nullptr && OnPreview) OnPreview(fast);
}

// --- Pictures -------------------------------------------------------------------------------------

void TFormTextureProperty::DrawZoomStrip() { DrawStrip(zoomImage, reru::ZoomMarker(zoom, kStripWidth)); }

void TFormTextureProperty::DrawDegStrip() { DrawStrip(degImage, reru::AngleMarker(angle, kStripWidth)); }

void TFormTextureProperty::DrawBars() {
  densityBar.Draw();
  hueBar.Draw();
}

void TFormTextureProperty::Repaint() {
  // A fresh copy each time keeps the half-transparent frame from building up: blended straight
  // onto previewImage, it would grow darker with every Repaint.
  displayImage.Copy(previewImage);
  reru::DrawRect(displayImage, 0, 0, displayImage.Width(), displayImage.Height(), 0xFF000000u, 196);
  DrawBars();
  DrawDegStrip();
  DrawZoomStrip();
  for (TPaintBox* box : {PaintBox, PaintBoxFillAlpha, PaintBoxColor, PaintBoxDeg, PaintBoxZoom}) box->Present();
}

// --- Offset ---------------------------------------------------------------------------------------

void TFormTextureProperty::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // The first move is measured from here. The button is not looked at, so any of them starts the
  // drag.
  lastX_ = X;
  lastY_ = Y;
  offsetDrag_ = true;
}

void TFormTextureProperty::PaintBoxMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!offsetDrag_) return;
  IBrushWindowHost& host = BrushWindowHost();
  // Without a document the drag moves the pattern by screen pixels.
  const double viewZoom = host.Document() != nullptr ? host.ViewZoom() : 0.0;
  // Each move counts only the step since the last event, converted with the view's zoom and the
  // pattern's scale. Going from X = 10 to 14 and then 20 gives steps of 4 and 6; if lastX_ were
  // not moved on below, the second would be 10.
  offsetX -= reru::OffsetDragDelta(X - lastX_, viewZoom, Scale());
  offsetY -= reru::OffsetDragDelta(Y - lastY_, viewZoom, Scale());
  lastX_ = X;
  lastY_ = Y;
  RefreshPreview(true);
  UpdateLabels();
}

void TFormTextureProperty::PaintBoxMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  offsetDrag_ = false;
  // The last move asked for a fast preview only, so the release asks for the full one.
  RefreshPreview(false);
  UpdateLabels();
}

// --- Density --------------------------------------------------------------------------------------

void TFormTextureProperty::PaintBoxFillAlphaMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  densityBar.MouseDown(X, Y);
  densityBar.Draw();
  PaintBoxFillAlpha->Present();
  RefreshPreview(true);
}

void TFormTextureProperty::PaintBoxFillAlphaMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!densityBar.IsDragging()) return;
  densityBar.MouseMove(X, Y);
  densityBar.Draw();
  PaintBoxFillAlpha->Present();
  RefreshPreview(true);
}

void TFormTextureProperty::PaintBoxFillAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  densityBar.MouseUp();
  densityBar.Draw();
  PaintBoxFillAlpha->Present();
  RefreshPreview(false);
  UpDownFillAlpha->SetPosition(static_cast<int>(densityBar.GetValue(0)));
}

void TFormTextureProperty::UpDownFillAlphaClick(TObject*) {
  // The position must be written to the bar, because Density() reads nothing else.
  densityBar.SetValue(0, UpDownFillAlpha->Position());
  densityBar.Draw();
  PaintBoxFillAlpha->Present();
  RefreshPreview(false);
}

void TFormTextureProperty::EditFillAlphaKeyUp(TObject*, std::uint16_t&, TShiftState) {
  int value = 0;
  // Text that is not a number, such as a half-finished entry, leaves the density and the preview
  // alone.
  if (!ParseDialogInt(EditFillAlpha->Text(), value)) return;
  // The up-down keeps 1 .. 100 and the bar 0 .. 100; the edit keeps what was typed.
  const std::wstring typed = EditFillAlpha->Text();
  UpDownFillAlpha->SetPosition(value);
  EditFillAlpha->SetText(typed);
  // The bar gets the typed number itself and gets it last. With 0 typed the up-down stops at 1
  // while the bar, and so Density(), takes 0.
  densityBar.SetValue(0, value);
  densityBar.Draw();
  PaintBoxFillAlpha->Present();
  RefreshPreview(false);
}

// --- Hue ------------------------------------------------------------------------------------------

void TFormTextureProperty::PaintBoxColorMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  hueBar.MouseDown(X, Y);
  hueBar.Draw();
  PaintBoxColor->Present();
  // The hue has no edit field; LabelColor is its only number, so it is refreshed on every step.
  UpdateLabels();
  // Only colour sources change with the hue.
  if (Source().depth == 32) RefreshPreview(true);
}

void TFormTextureProperty::PaintBoxColorMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!hueBar.IsDragging()) return;
  hueBar.MouseMove(X, Y);
  hueBar.Draw();
  PaintBoxColor->Present();
  UpdateLabels();
  if (Source().depth == 32) RefreshPreview(true);
}

void TFormTextureProperty::PaintBoxColorMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  hueBar.MouseUp();
  hueBar.Draw();
  PaintBoxColor->Present();
  UpdateLabels();
  if (Source().depth == 32) RefreshPreview(false);
}

// --- Zoom -----------------------------------------------------------------------------------------

void TFormTextureProperty::PaintBoxZoomMouseDown(TObject*, TMouseButton, TShiftState, int X, int) {
  zoomDrag_ = true;
  // The value is taken from the pointer's absolute place on the strip, not from the distance
  // dragged, so a single click is enough to set it.
  zoom = reru::ZoomFromStrip(X, kStripWidth);
  DrawZoomStrip();
  PaintBoxZoom->Present();
  RefreshPreview(true);
  ComboBoxZoom->SetText(std::to_wstring(zoom));
}

void TFormTextureProperty::PaintBoxZoomMouseMove(TObject*, TShiftState, int X, int) {
  if (!zoomDrag_) return;
  zoom = reru::ZoomFromStrip(X, kStripWidth);
  DrawZoomStrip();
  PaintBoxZoom->Present();
  RefreshPreview(true);
  ComboBoxZoom->SetText(std::to_wstring(zoom));
}

void TFormTextureProperty::PaintBoxZoomMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  zoomDrag_ = false;
  DrawZoomStrip();
  PaintBoxZoom->Present();
  // The release keeps the zoom of the last move; its own coordinates are not used.
  RefreshPreview(false);
  ComboBoxZoom->SetText(std::to_wstring(zoom));
}

void TFormTextureProperty::ZoomChanged() {
  // The combo takes any whole number; the scale keeps it to 0.05 .. 100.
  int value = 0;
  // Text that does not parse keeps the previous zoom, though strip and preview are still
  // refreshed. Typing 150 passes through zoom 1, 15 and 150, with a full preview for each. The
  // combo's text is not written back, which would disturb the typing.
  if (ParseDialogInt(ComboBoxZoom->Text(), value)) zoom = value;
  DrawZoomStrip();
  PaintBoxZoom->Present();
  RefreshPreview(false);
}

void TFormTextureProperty::ComboBoxZoomSelect(TObject*) { ZoomChanged(); }

void TFormTextureProperty::ComboBoxZoomKeyUp(TObject*, std::uint16_t&, TShiftState) { ZoomChanged(); }

// --- Angle ----------------------------------------------------------------------------------------

void TFormTextureProperty::PaintBoxDegMouseDown(TObject*, TMouseButton, TShiftState, int X, int) {
  // Only the angle, its strip and the canvas change on the press; the up-down and its edit follow
  // with the first move or the release.
  degDrag_ = true;
  angle = reru::AngleFromStrip(X, kStripWidth);
  DrawDegStrip();
  PaintBoxDeg->Present();
  RefreshPreview(true);
  UpdateLabels();
}

void TFormTextureProperty::PaintBoxDegMouseMove(TObject*, TShiftState, int X, int) {
  if (!degDrag_) return;
  angle = reru::AngleFromStrip(X, kStripWidth);
  DrawDegStrip();
  PaintBoxDeg->Present();
  RefreshPreview(true);
  UpdateLabels();
  UpDownDeg->SetPosition(angle);
}

void TFormTextureProperty::PaintBoxDegMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  degDrag_ = false;
  DrawDegStrip();
  DrawZoomStrip();
  PaintBoxDeg->Present();
  PaintBoxZoom->Present();
  RefreshPreview(false);
  UpDownDeg->SetPosition(angle);
}

void TFormTextureProperty::UpDownDegClick(TObject*) {
  angle = UpDownDeg->Position();
  DrawDegStrip();
  PaintBoxDeg->Present();
  RefreshPreview(false);
}

void TFormTextureProperty::EditDegKeyUp(TObject*, std::uint16_t&, TShiftState) {
  int value = 0;
  if (!ParseDialogInt(EditDeg->Text(), value)) return;
  // Saved and put back as in EditFillAlphaKeyUp, so that moving the up-down cannot replace what is
  // being typed.
  const std::wstring typed = EditDeg->Text();
  UpDownDeg->SetPosition(value);
  EditDeg->SetText(typed);
  // Set after SetPosition, so the typed number is what remains in angle even if moving the up-down
  // runs UpDownDegClick.
  angle = value;
  DrawDegStrip();
  PaintBoxDeg->Present();
  RefreshPreview(false);
}

// The up-down is moved along with the angle; otherwise its next step would start from the old
// position.
void TFormTextureProperty::ButtonResetRadClick(TObject*) {
  angle = 0;
  UpDownDeg->SetPosition(0);
  DrawDegStrip();
  PaintBoxDeg->Present();
  RefreshPreview(false);
  UpdateLabels();
}

// --- Reset, selection, showing --------------------------------------------------------------------

void TFormTextureProperty::ButtonResetClick(TObject*) {
  ResetSettings();
  // ResetSettings leaves offset and angle alone, since it also runs when a new pattern is loaded;
  // the button clears them as well.
  offsetX = offsetY = 0.0;
  angle = 0;
  UpDownDeg->SetPosition(0);
  DrawBars();
  DrawZoomStrip();
  DrawDegStrip();
  // The large picture is left out: it shows the source as it is, and no setting changes it.
  for (TPaintBox* box : {PaintBoxFillAlpha, PaintBoxColor, PaintBoxZoom, PaintBoxDeg}) box->Present();
  RefreshPreview(false);
  UpdateLabels();
}

// The choice is stored nowhere but in the check box; a click only asks for a new preview.
void TFormTextureProperty::CheckBoxSelectClick(TObject*) { RefreshPreview(true); }

// The cursor tells whether dragging on the picture can be seen on a canvas. Without a waiting job
// the showing ends after the Repaint.
void TFormTextureProperty::FormShow(TObject*) {
  PaintBox->SetCursor(BrushWindowHost().Document() != nullptr ? crSizeAll : crNo);
  Repaint();
  if (!pendingJob_) return;
  // Set before Invalidate, so that the paint it brings about is recognised by FormPaint.
  awaitingPaint_ = true;
  Invalidate();
  // Should no paint come (a window the desktop keeps hidden), the work still starts soon after.
  if (QMainWindow* w = Window()) QTimer::singleShot(250, w, [this] { RunPreparation(); });
}

void TFormTextureProperty::FormPaint(TObject*) {
  // Paints come many times, but only the first one after a showing with a job may schedule the
  // work.
  if (!awaitingPaint_) return;
  awaitingPaint_ = false;
  // Not inside the paint: the painted window reaches the screen when the paint has finished.
  if (QMainWindow* w = Window()) QTimer::singleShot(0, w, [this] { RunPreparation(); });
}

// A job still waiting is replaced. The flag is cleared so that a paint of the present showing
// cannot start the new job; only the next FormShow arms it.
void TFormTextureProperty::PrepareAfterShowing(std::function<void()> job) {
  pendingJob_ = std::move(job);
  awaitingPaint_ = false;
}

// Timers already running need no stopping, since RunPreparation returns when it finds no job.
void TFormTextureProperty::DropPreparation() {
  pendingJob_ = nullptr;
  awaitingPaint_ = false;
}

void TFormTextureProperty::RunPreparation() {
  // While the dialog is hidden the job is kept, not lost: it waits for the next showing unless
  // DropPreparation removes it.
  if (!pendingJob_ || !Visible()) return;
  awaitingPaint_ = false;
  std::function<void()> job = std::move(pendingJob_);
  // Cleared before the call, because a moved-from std::function has no defined content. A timer
  // that fires while the job runs then finds nothing, and a job may itself hand in a new one
  // without having it wiped afterwards.
  pendingJob_ = nullptr;
  job();
}

void TFormTextureProperty::FormActivate(TObject*) {
  // A disabled button is passed over, so the focus stays where it was.
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}
