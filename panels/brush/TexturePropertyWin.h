#pragma once
// TFormTextureProperty: the paste settings of the pattern pasted from the brush palette's pattern
// browser (density, hue, scale, angle and the offset dragged on its picture), and the paste source
// it keeps between pastes. The dialog only edits settings and asks for canvas previews; the paste
// flow loads the source, opens it and performs the fill.

#include <functional>
#include <string>

#include "imaging/TrackBars.h"
#include "image/ImageViewWin32.h"
#include "panels/brush/PatternPasteSource.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormTextureProperty : public TForm {
 public:
  explicit TFormTextureProperty(TComponent* Owner);
  ~TFormTextureProperty() override;

  TPaintBox* PaintBox = nullptr;
  TGroupBox* GroupBox = nullptr;
  TLabel* LabelZoom = nullptr;
  TComboBox* ComboBoxZoom = nullptr;
  TLabel* LabelZoomUnit = nullptr;
  TPaintBox* PaintBoxZoom = nullptr;
  TLabel* LabelAngle = nullptr;
  TPaintBox* PaintBoxDeg = nullptr;
  TEdit* EditDeg = nullptr;
  TUpDown* UpDownDeg = nullptr;
  TLabel* LabelDeg = nullptr;
  TButton* ButtonResetRad = nullptr;
  TLabel* LabelDensity = nullptr;
  TPaintBox* PaintBoxFillAlpha = nullptr;
  TEdit* EditFillAlpha = nullptr;
  TUpDown* UpDownFillAlpha = nullptr;
  TLabel* LabelFillAlphaUnit = nullptr;
  TLabel* LabelHue = nullptr;
  TPaintBox* PaintBoxColor = nullptr;
  TLabel* LabelColor = nullptr;
  TLabel* LabelX = nullptr;
  TLabel* LabelY = nullptr;
  TButton* ButtonReset = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TCheckBox* CheckBoxSelect = nullptr;
  TStatusBar* StatusBar = nullptr;

  // The strips are this wide; their middle stands for 100 % and 0 degrees.
  static constexpr int kStripWidth = 180;

  // --- The paste source (the program's one source, kept from paste to paste) --------------------
  reru::CPatternPasteSource& Source() { return reru::PatternPasteSource(); }
  // Loads the pattern at `path` unless it is the one loaded last; when the source changed, the
  // dialog's picture shows it and the settings return to their defaults. False when the file did
  // not load (the source in use stays).
  bool PreparePasteSource(const std::wstring& path);
  // The picture empty (the checkerboard) while another pattern is being read; the next
  // PreparePasteSource draws it again whatever it loads.
  void BlankPicture();
  // The source drawn into the dialog's picture over the checkerboard: the mipmap's level 2 when the
  // picture is at least four times the picture box each way, else the picture repeated.
  void DrawSourcePreview();
  // "w * h pixel (32bpp)", "(8bpp)" or "(1bpp)" by the source depth.
  std::wstring StatusText();

  // --- Settings -----------------------------------------------------------------------------------
  // Density 100, hue 0, zoom 100; the offset and the angle stay.
  void ResetSettings();
  void UpdateLabels();
  int Density255() const;
  double Scale() const;
  double Density() const { return densityBar.GetValue(0); }
  double Hue() const { return hueBar.GetValue(0); }
  void SetDensity(double density);
  void SetHue(double hue);
  // Everything the fill and the preview read, in one record.
  reru::TPasteSettings Settings() const;

  // Where on the canvas the pattern is anchored: set from the view's or the selection's centre
  // each time the paste opens, read by every preview and by the fill.
  int originX = 0;
  int originY = 0;

  int zoom = 100;
  int angle = 0;
  double offsetX = 0.0;
  double offsetY = 0.0;

  // The canvas preview of the paste, which the paste flow installs: called with the fast flag
  // (during drags) while a document window is open.
  std::function<void(bool fast)> OnPreview;
  void RefreshPreview(bool fast);

  // The pictures: the source preview (drawn by PreparePasteSource), the picture box's display, the
  // strips and the bars.
  reru::CImageViewWin32 previewImage;
  reru::CImageViewWin32 displayImage;
  reru::CImageViewWin32 zoomImage;
  reru::CImageViewWin32 degImage;
  reru::CMultiTrackBar densityBar;
  reru::CMultiTrackBar hueBar;
  void DrawZoomStrip();
  void DrawDegStrip();
  void DrawBars();
  // Draws every picture and shows them.
  void Repaint();

  // --- Handlers -----------------------------------------------------------------------------------
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxFillAlphaMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxFillAlphaMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxFillAlphaMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void UpDownFillAlphaClick(TObject* Sender);
  void EditFillAlphaKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void PaintBoxColorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxColorMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxColorMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxZoomMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxZoomMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxZoomMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxZoomSelect(TObject* Sender);
  void ComboBoxZoomKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void PaintBoxDegMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxDegMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxDegMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void UpDownDegClick(TObject* Sender);
  void EditDegKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ButtonResetRadClick(TObject* Sender);
  void ButtonResetClick(TObject* Sender);
  void CheckBoxSelectClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormPaint(TObject* Sender);

  // --- Opening ------------------------------------------------------------------------------------
  // What the dialog shows of a pattern (reading it, its picture, the canvas preview) can take a
  // second for a page-sized picture, so the paste shows the dialog first and hands that work here:
  // it runs once, right after the first paint that follows the next showing, so the dialog is on
  // screen before it starts. A job still waiting when the dialog closes is dropped.
  void PrepareAfterShowing(std::function<void()> job);
  bool PreparationPending() const { return static_cast<bool>(pendingJob_); }
  void DropPreparation();

 private:
  void ZoomChanged();
  bool zoomDrag_ = false;
  bool degDrag_ = false;
  bool offsetDrag_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
  // The cached path the picture shows, so that a source loaded elsewhere (the pattern stamp) is
  // drawn and resets the settings at the next paste.
  std::wstring previewPath_;
  bool previewPathSet_ = false;
  void RunPreparation();
  std::function<void()> pendingJob_;
  bool awaitingPaint_ = false;
};

extern TFormTextureProperty* FormTextureProperty;
