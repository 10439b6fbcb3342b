#pragma once
// TFormAlign: the snap bar, a small tool window that shows and switches the snap state every
// document shares. Two pages share its controls: the brush page with the seven guides freehand
// strokes snap to, and the shape page with the grid and the two rulers the shape, selection,
// gradation, text, move, object and divide tools use; the page follows the current tool. The
// button at the right starts the definition of the brush guide on the canvas. The caption names
// the active mode; keys typed while the bar has the focus go to the main window.

#include <array>
#include <cstdint>
#include <string>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"

class TFormAlign : public TForm {
 public:
  static constexpr int kClientWidth = 184;
  static constexpr int kClientHeight = 29;
  static constexpr int kIconSize = 18;
  static constexpr int kBrushModes = 7;
  static constexpr int kShapeModes = 3;

  explicit TFormAlign(TComponent* Owner);
  ~TFormAlign() override;

  TPaintBox* PaintBoxBrushOff = nullptr;
  TPaintBox* PaintBoxBrush = nullptr;
  TSpeedButton* SpeedButtonBrush = nullptr;

  // 0 the brush page, 1 the shape page.
  int page = 0;
  // The value written as "Visible".
  bool visibleSetting = false;
  // Index 0 the off icon, then the modes in their order.
  std::array<reru::CImage32, kBrushModes + 1> brushIcons;
  std::array<reru::CImage32, kShapeModes + 1> shapeIcons;
  reru::CImageViewWin32 offSurface{kIconSize, kIconSize};
  reru::CImageViewWin32 stripSurface{kIconSize * kBrushModes, kIconSize};

  // A text of the bar's message table; 0 starts the caption ("Snap:").
  static std::wstring Text(int index);
  // The name of the active mode of the current page ("off", "Parallel", "Ruler (cm)" ...).
  std::wstring ModeName() const;

  // After any change of the snap state, the active document or the tool: the definition
  // button, the defining flag of the guides that are not yet complete, the caption, the icons.
  void UpdateState();
  // After a tool change: the page of the tool.
  void SyncWithTool();
  void DrawIcons();
  // Below the navigator, and shown.
  void PlaceDefault();
  // Writes "Left", "Top", "Visible" to "AlignWindow".
  void SaveSettings();

  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void SpeedButtonBrushClick(TObject* Sender);
  void PaintBoxBrushOffMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxBrushMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  // Until the end of FormCreate the bar waits with showing itself.
  bool creating_ = true;
};

extern TFormAlign* FormAlign;
