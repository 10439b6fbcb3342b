#pragma once
// The frame every filter dialog shares. A dialog derives from TFormFilter and gets:
//  - the entry (RunDialog): the view's filter preview begins, the dialog's own set-up runs, the
//    dialog shows modally, OK applies and refreshes the layer panel and navigator, and whatever
//    the answer the preview ends and the document window redraws;
//  - the preview (RunPreview): the preview image is put back to the unfiltered layer pixels, the
//    dialog's engine runs on it with canvas-pixel parameters scaled to the preview, the view
//    redraws and the three times go to the debug log;
//  - the apply (ApplyFilter): one undo step with the dialog's label inside the progress window,
//    the engine on the current layer's plane through the selection, the time in the debug log;
//  - the timer rule (CPreviewRest): a timer-driven preview waits until the controls have rested.
// Dialogs are created once and keep their values for the run of the program; nothing is saved.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/ImageTile.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"
#include "forms/helpers/NumberBoxes.h"

namespace reru {
class CFilterInfo;
class CMangaLayer;
}  // namespace reru

// The preview reaches this many preview pixels past the visible part on every side.
inline constexpr int kFilterPreviewMargin = 32;
// Timers of the dialogs tick this often.
inline constexpr int kFilterTimerMs = 100;
// A timer-driven preview runs once the controls rested for more than this.
inline constexpr std::uint32_t kFilterRestMs = 500;
// What the Filter menu's dialogs refresh after OK: the layer panel's list and the navigator.
inline constexpr std::uint32_t kFilterRefreshMask = 0x21;

// The rest rule of timer-driven previews: every change of a control stores the tick; the timer
// may recompute once more than the rest time has passed (ticks compared as unsigned numbers, so
// the clock may wrap). Each dialog compares its values with those of its last preview itself, so
// that one position never previews twice.
class CPreviewRest {
 public:
  void Touch();
  bool Rested(std::uint32_t restMs = kFilterRestMs) const;
  std::uint32_t lastChange = 0;
};

// The engine of a filter, one per depth of layer it takes (an empty one: that kind is left
// alone). `scale` is the size of the target over the canvas: the preview's level scale in
// previews, 1 when applied. Parameters measured in canvas pixels are multiplied by it.
struct TFilterEngines {
  std::function<void(const reru::CFilterInfo&, reru::CImageTile32&, double scale)> on32;
  std::function<void(const reru::CFilterInfo&, reru::CImageTile8&, double scale)> on8;
  std::function<void(const reru::CFilterInfo&, reru::CImageTile1&, double scale)> on1;
};

// The debug-log texts of an apply, by depth ("Gauss 32: "); an empty one logs nothing.
struct TFilterLogTexts {
  std::wstring on32;
  std::wstring on8;
  std::wstring on1;
};

// How a dialog's preview departs from the reference one.
struct TPreviewOptions {
  // The work rectangle cut to the selection's tiles (the reference), or the whole visible region.
  bool cutToSelection = true;
  // The wait cursor while the engine runs.
  bool waitCursor = true;
  // The work, filter and view times in the debug log's status line.
  bool logTimes = true;
};

class TFormFilter : public TForm {
 public:
  TFormFilter(TComponent* Owner, const wchar_t* name, const UnicodeString& caption, int clientWidth,
              int clientHeight);
  ~TFormFilter() override;

  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  // Only dialogs that let the preview be switched off have it ("プレビュー", checked at start).
  TCheckBox* CheckBoxPreview = nullptr;

  // The entry behind every dialog's Run: nothing without a document; otherwise the preview
  // begins, `setUp` runs, the dialog shows modally and OK applies; the preview always ends and
  // the document window redraws. Returns the dialog's answer (mrCancel without a document).
  TModalResult RunDialog(const std::function<void()>& setUp = {});

  // The current filter on the current layer, with the dialog's values.
  virtual void Apply() = 0;
  // Recomputes the canvas preview from the controls.
  virtual void Preview() {}

  // The check box is ticked, or the dialog has none.
  bool PreviewOn() const;

  void FormActivate(TObject* Sender);
  void CheckBoxPreviewClick(TObject* Sender);

  // The current layer of the active document, null without one.
  static reru::CMangaLayer* CurrentLayer();
  // The active document's selection mask when it selects something, else null.
  static const reru::CImageTile8* SelectionMask();

 protected:
  // OK and Cancel side by side (98 x 25 design pixels each). OK refuses the number boxes named by
  // AddNumberBox that hold no number, the dialog staying open.
  void AddButtons(int okLeft, int cancelLeft, int top);
  void AddNumberBox(TControl* box, const TControl* label, TNumberKind kind);
  void AddPreviewCheckBox(int x, int y);
  // A timer of kFilterTimerMs whose handler runs only while the dialog is up: RunDialog starts
  // it when the dialog shows and stops it when it closes.
  TTimer* AddTimer(const wchar_t* name, std::function<void()> tick);
  // A track bar at its design place with its range and position.
  TTrackBar* AddTrackBar(const wchar_t* name, int x, int y, int width, int height, int minimum, int maximum,
                         int position);

  // A paint box that draws its picture through `draw` before each copy to the screen; the
  // drawing code shows its pictures with PresentBox, which waits for that copy while it runs.
  void PaintWith(TPaintBox* box, std::function<void()> draw);
  void PresentBox(TPaintBox* box);

  // The reference preview with the dialog's engines; nothing without a document. The engine
  // runs only while PreviewOn(), so with the box unticked the canvas shows the layer unfiltered.
  void RunPreview(const TFilterEngines& engines, const TPreviewOptions& options = {});
  // The reference apply: one undo step named `label` (nothing recorded for a kind without an
  // engine), the engines at scale 1 on the current layer's plane through the selection.
  void ApplyFilter(const std::string& label, const TFilterEngines& engines, const TFilterLogTexts& log);

 private:
  void EnableTimers(bool on);
  bool painting_ = false;
  std::vector<TTimer*> timers_;
  std::vector<TNumberBox> numberBoxes_;
};

// Captions in the interface language: Japanese, or English for any other.
UnicodeString FilterText(const wchar_t* japanese, const wchar_t* english);
// A radius as the blur dialogs show it: one decimal, or the truncated integer from 10 up.
std::wstring RadiusText(double radius);
