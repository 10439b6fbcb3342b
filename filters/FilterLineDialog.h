#pragma once
// TFormFilterLine: what the three manga line dialogs (concentration, speed and burst lines) share.
// The lines are made, not filtered, so the frame's preview and apply are replaced:
//  - one seed per dialog, kept between openings and changed only by "Rnd", so the lines stay put
//    while the other values are tuned, and the apply draws exactly the lines of the preview;
//  - quick previews while a control moves (one-pixel lines when the last full preview was slow),
//    a full preview once the controls have rested for kLineRestMs;
//  - the apply draws once into an 8-bit coverage image of the canvas's size and pastes it in the
//    foreground colour into the current layer of any raster depth, as one undo step.
// A dialog supplies its generator (DrawLines), the values it compares (Values) and its labels.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "filters/FilterDialog.h"
#include "image/Rect.h"
#include "forms/ListCtrls.h"

namespace reru {
class CLineGenerator;
class CMangaEngine;
}

// A full preview follows once the controls rested for more than this.
inline constexpr std::uint32_t kLineRestMs = 800;
// A quick preview draws one-pixel lines when the last full one took longer than this.
inline constexpr std::uint32_t kLineSlowPreviewMs = 150;

class TFormFilterLine : public TFormFilter {
 public:
  TFormFilterLine(TComponent* Owner, const wchar_t* name, const UnicodeString& caption, int clientWidth,
                  int clientHeight);
  ~TFormFilterLine() override;

  TLabel* LabelLength = nullptr;
  TTrackBar* TrackBarLen = nullptr;
  TLabel* LabelLenValue = nullptr;
  TLabel* LabelWidth = nullptr;
  TTrackBar* TrackBarWidth = nullptr;
  TLabel* LabelWidthValue = nullptr;
  TLabel* LabelDensity = nullptr;
  TTrackBar* TrackBarDensity = nullptr;
  TLabel* LabelDensityValue = nullptr;
  TLabel* LabelLengthRandom = nullptr;
  TTrackBar* TrackBarLenRandom = nullptr;
  TLabel* LabelLenRandomValue = nullptr;
  TLabel* LabelDensityRandom = nullptr;
  TTrackBar* TrackBarDensityRandom = nullptr;
  TLabel* LabelDensityRandomValue = nullptr;
  TLabel* LabelWidthRandom = nullptr;
  TTrackBar* TrackBarWidthRandom = nullptr;
  TLabel* LabelWidthRandomValue = nullptr;
  TCheckBox* CheckBoxAADraw = nullptr;
  TButton* ButtonReset = nullptr;
  TButton* ButtonRnd = nullptr;
  TStatusBar* StatusBar = nullptr;
  TTimer* Timer = nullptr;
  // The wave of the concentration and burst lines; the speed lines have none (null).
  TLabel* LabelWaveNum = nullptr;
  TEdit* EditWaveNum = nullptr;
  TUpDown* UpDownWaveNum = nullptr;
  TLabel* LabelWavePower = nullptr;
  TTrackBar* TrackBarWavePower = nullptr;
  TLabel* LabelWavePowerValue = nullptr;
  TLabel* LabelWavePhase = nullptr;
  TTrackBar* TrackBarWavePhase = nullptr;
  TLabel* LabelWavePhaseValue = nullptr;

  // Kept from one opening to the next while the program runs.
  std::uint32_t seed = 0;
  // How long the last full preview took, in milliseconds.
  std::uint32_t lastPreviewTime = 0;
  // Tick of the last change of a control.
  std::uint32_t lastChange = 0;
  // Set while ButtonResetClick sets the controls: their change handlers then do nothing.
  bool resetting = false;
  // The paint box was released since the last full preview.
  bool released = false;

  // A full preview (the frame's name for it).
  void Preview() override { Preview(false); }
  // Draws the lines on the canvas preview; quick ones for dragging, full ones at rest.
  void Preview(bool quick);
  // The lines into the current layer as one undo step.
  void Apply() override;

  // Writes the value labels.
  virtual void UpdateLabels();
  // Remembers the values a full preview was made from.
  virtual void Snapshot();
  // The values differ from those remembered, or the paint box was released.
  virtual bool HasChanged() const;

  void FormShow(TObject* Sender);
  void TrackBarLenChange(TObject* Sender);
  void ButtonRndClick(TObject* Sender);
  virtual void ButtonResetClick(TObject* Sender) = 0;
  virtual void CheckBoxAADrawClick(TObject* Sender);
  virtual void TimerTimer(TObject* Sender);

  // The wave count: the number in the edit (0 .. 1024), else the up-down's position; 0 without
  // the wave controls.
  int WaveCount() const;
  void UpDownWaveNumChanging(TObject* Sender);
  void UpDownWaveNumMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void EditWaveNumKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditWaveNumChange(TObject* Sender);

  // The full line width as the width label shows it: "16.50 px / 0.70 mm".
  static std::wstring WidthText(int position, int dpi);
  // The six shared bars' values in the generator.
  void ReadCommon(reru::CLineGenerator& generator) const;

 protected:
  // Where lines that radiate start each time the dialog opens: the middle of what the selection
  // holds, else the middle of the canvas.
  static void StartCentre(const reru::CMangaEngine& document, double& x, double& y);
  // The six shared bars in rows of `rowHeight` from (x, y): label, bar, value label.
  void AddCommonBars(int x, int y, int rowHeight, int lengthStart);
  // A labelled bar in a row of the layout above; the value label only when named.
  TTrackBar* AddBarRow(TLabel*& label, const wchar_t* labelName, const UnicodeString& caption, const wchar_t* barName,
                       int minimum, int maximum, int position, TLabel** value, const wchar_t* valueName, int x, int y);
  // Wave count, amplitude and phase in three rows from (x, y).
  void AddWaveRows(int x, int y, int rowHeight);
  // The amplitude and phase with their labels are enabled exactly when there is a wave.
  void EnableWaveRows();
  // The anti-aliasing box, Reset and Rnd, the status bar and the timer.
  void AddCommonControls(int checkX, int checkY, int resetX, int resetY, int rndX, int rndY);

  // The entry's part shared by the three: the anti-aliasing box follows the layer's depth, the
  // dialog's set-up runs, the values are remembered, the dialog shows.
  void RunLines(const std::function<void()>& setUp);

  // The dialog's generator with its values: `prepare` sets the targets, the mask, the clip and
  // the random state, then the lines are drawn over `area` at `scale`.
  virtual void DrawLines(const std::function<void(reru::CLineGenerator&)>& prepare, reru::NRECT& area,
                         double scale) = 0;
  // The values Snapshot remembers and HasChanged compares.
  virtual std::vector<int> Values() const = 0;
  virtual std::string UndoLabel() const = 0;
  // The apply pastes into a 1-bit layer through a halftone screen (forcing anti-aliasing).
  virtual bool HalftonePaste() const { return false; }

  std::vector<int> remembered_;
};

// The label's caption follows the bar's position.
void ShowPosition(TLabel* label, const TTrackBar* bar);
