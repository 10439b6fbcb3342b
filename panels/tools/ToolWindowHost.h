#pragma once
// What the tool windows of this folder need of the main window, of the active document window
// and of windows that come later in the creation order (brush palette, snap bar, brush control,
// colour window, gradient editor, caption translators). The application installs its own host at
// start-up; the default answers as if no document were open and the later windows did nothing,
// which is also where the tests start.

#include <cstdint>
#include <memory>
#include <string>

#include "forms/Types.h"

class TForm;
namespace reru {
class CConfigFile;
class CFontList;
class CImageViewWin32;
class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaEvent;
class CMangaSystem;
class CMangaUndo;
class CMangaView;
class IRedrawTarget;
}  // namespace reru

// What the layer panel's halftone command shows in the halftone dialog and reads back from it.
struct THalftoneChoice {
  bool halftone = false;   // the check box
  int typeItem = 0;        // 0 dot, 1 row line, 2 column line
  std::wstring lines;      // the line combo's text
  int layer = -1;          // the layer the dialog previews on
};

class IToolWindowHost {
 public:
  IToolWindowHost();
  virtual ~IToolWindowHost();
  IToolWindowHost(const IToolWindowHost&) = delete;
  IToolWindowHost& operator=(const IToolWindowHost&) = delete;

  // --- The records every document shares --------------------------------------------------------
  // The tool state the canvas tools read; by default one the host keeps for itself.
  virtual reru::CMangaControl& Control();
  // The global settings (selection pen mode, panel colour); by default the document manager's.
  virtual reru::CMangaSystem& System();
  // The main settings store the windows keep their sections in; null: nothing is read or written.
  virtual reru::CConfigFile* Settings() { return nullptr; }
  // The snap state the snap bar shows and switches; by default the document manager's.
  virtual reru::CMangaAlign& Align();

  // --- The active document window (none by default) ---------------------------------------------
  virtual reru::CMangaEngine* Document() { return nullptr; }
  virtual reru::CMangaView* View() { return nullptr; }
  virtual reru::CMangaEvent* Event() { return nullptr; }
  // What keeps the current tool from changing; each is false without a document. The defaults
  // ask the document's parts above.
  virtual bool StrokeInProgress();
  virtual bool Processing();
  virtual bool FilterPreviewing();
  virtual bool FloatingActive();
  // The document window drops its view caches and redraws.
  virtual void ClearAndRedraw() {}
  // A long operation that held this document (kept its window showing its last picture) is over:
  // its window, when still open, fits its view to the window again and draws what the operation
  // left, unless the operation's own refresh of the active window did. Only compared.
  virtual void OperationEnded(const reru::CMangaEngine* /*document*/) {}
  // The document window shows its status and hint texts again.
  virtual void UpdateCaption() {}
  // The active document's resolution; 600 without a document.
  virtual int DocumentDpi();

  // --- The main window ----------------------------------------------------------------------------
  // Ends an edit in progress in another window (a name being typed); false keeps the press from
  // acting.
  virtual bool CommitPendingEdit() { return true; }
  // Fixes a pending layer or selection move as an edit and refreshes the windows.
  virtual void UpdateAfterEdit() {}
  // Keys and wheel turns over a tool window go to the active document.
  virtual void ForwardKeyDown(int /*virtualKey*/) {}
  virtual void ForwardKeyUp(int /*virtualKey*/) {}
  virtual void MouseWheel(bool /*down*/, TShiftState /*shift*/, TPoint /*at*/) {}
  // The main window's rectangle, and the top that keeps a tool window below its menu.
  virtual TRect FrameRect();
  virtual int ClampToolWindowTop(int top);
  virtual int FrameStatusBarHeight() { return 0; }
  // Refreshes the windows named by the bits of a refresh mask.
  virtual void UpdateForms(std::uint32_t /*mask*/) {}
  // The undo panel's buttons follow the history (by default the undo panel's own refresh).
  virtual void RefreshUndoButtons();
  // The main window's Edit > Undo, Edit > Redo and Edit > Clear on the active document.
  virtual void EditUndo() {}
  virtual void EditRedo() {}
  virtual void EditClear() {}
  // The active document can take a step back or forward now: its history holds one in that
  // direction, and nothing (a stroke, queued pointer input) keeps it busy. By default the
  // history's own answer; false without a document.
  virtual bool CanUndo();
  virtual bool CanRedo();
  // The keyboard focus goes back to the main window (after a tool window's button).
  virtual void FocusMainWindow() {}
  // The document window re-lays out its view and the navigator, layer panel and object window
  // follow, then the undo buttons.
  virtual void RelayoutAfterResize() {}
  // A line in the developer's debug log (nothing while the log is hidden).
  virtual void DebugLog(const std::wstring& /*line*/) {}

  // --- The active document window, for the layer panel -----------------------------------------
  // The history of the active document; by default its input handler's.
  virtual reru::CMangaUndo* Undo();
  // The active document window has finished loading.
  virtual bool DocumentReady() { return Document() != nullptr; }
  // The document window draws its picture again (ending a layer preview).
  virtual void RedrawDocument() {}
  // A large picture of one layer over the document window's picture.
  virtual void ShowLayerPreview(int /*layerIndex*/) {}
  // Adds a file to the active document: a ".tvp" document's layers as one step, any other file as
  // a picture layer. A file given while a long command holds the documents goes in once it ends.
  virtual void ImportFileAsLayers(const std::wstring& /*path*/) {}
  // The installed fonts the document readers map text fonts by; null for none.
  virtual const reru::CFontList* FontList() { return nullptr; }

  // --- Windows still to come ----------------------------------------------------------------------
  // The brush palette shows brushes or patterns for the tool.
  virtual void BrushUpdateMode() {}
  // The snap bar shows the page of the tool (by default the snap bar's own SyncWithTool).
  virtual void SnapBarSyncWithTool();
  // The document window's parallel snap with its pivot at a canvas point, and every brush snap
  // off; both redraw the document and refresh the snap bar. Without a document window they only
  // set the snap state.
  virtual void SetSnapDirection(int x, int y);
  virtual void ClearSnapDirection();
  // The brush control panel shows the tool's brush, redrawn, with its status.
  virtual void BrushControlSyncFromTool() {}
  // The rectangles the default placements refer to; by default each window's own default
  // rectangle, derived from the navigator's next to the main window.
  virtual TRect NavigatorRect();
  virtual TRect ColourWindowRect();
  virtual TRect SnapBarRect();
  // The brush palette is shown (and remembered as shown) so that a pattern can be picked.
  virtual void ShowBrushPalette() {}
  // The gradient editor, shown modally.
  virtual void EditGradient() {}
  // A window's captions in the interface language, at its first activation.
  virtual void TranslateCaptions(TForm& /*form*/) {}
  // The gradient of the gradient editor drawn into the preview (also refreshing the tool state's
  // gradient map for the custom colours); nothing by default.
  virtual void DrawGradientPreview(reru::CImageViewWin32& /*preview*/,
                                   reru::CMangaControl& /*control*/) {}
  // What the two stamp previews show over their checkerboard: the pattern of the pattern paste
  // settings, or the layer around the copy stamp's reference point; nothing by default.
  virtual void DrawStampPreviews(reru::CImageViewWin32& /*first*/,
                                 reru::CImageViewWin32& /*second*/) {}
  // The pattern stamp's source: the selected pattern loaded and handed to the tool state.
  virtual void PreparePatternStamp(reru::CMangaControl& /*control*/) {}
  // The layer property dialog for a layer (gear, double click, Layer > Property); by default the
  // dialog of this folder (nothing until it is created).
  virtual void EditLayerProperty(int layerIndex);
  // The text editor for a text layer, which the property command opens in place of the dialog.
  virtual void EditTextLayer(int /*layerIndex*/) {}
  // The halftone dialog, shown modally with the choice preset; false when cancelled. By default
  // the dialog of this folder (false until it is created).
  virtual bool AskHalftone(THalftoneChoice& choice);
  // Layer-name preset n (0 .. 13) of the main settings, offered by the property dialog's name list.
  virtual std::wstring LayerNamePreset(int /*index*/) { return {}; }
  // The main window's turns of the current layer: kind 0 right, 1 left, 2 half a turn; and the
  // turn by an angle that its dialog asks for.
  virtual void RotateLayer90(int /*kind*/) {}
  virtual void RotateLayerByAngle() {}

  // --- The navigator ---------------------------------------------------------------------------
  // The main setting "NaviHQ": the navigator's picture is reduced smoothly at every size.
  virtual bool NaviHighQuality() { return true; }
  // The developer view mode (0 .. 3; 3 picks the navigator's one-line bench report).
  virtual int DevViewMode() { return 0; }
  virtual bool DebugLogVisible() { return false; }
  // The active document window as its view draws into it; null without one.
  virtual reru::IRedrawTarget* DocumentTarget() { return nullptr; }
  // The View menu's commands that the navigator's tool bar runs on the active document window.
  enum class TViewCommand { ZoomIn, ZoomOut, Zoom100, RotateLeft, RotateRight, Flip, Reset };
  virtual void RunViewCommand(TViewCommand /*command*/) {}
  // The brush palette and the brush control panel show their sizes at the new zoom.
  virtual void RedrawBrushWindows() {}

 private:
  std::unique_ptr<reru::CMangaControl> control_;
};

// The installed host; the default one until InstallToolWindowHost.
IToolWindowHost& ToolWindowHost();
// Null puts the default back.
void InstallToolWindowHost(std::unique_ptr<IToolWindowHost> host);

// Default rectangles of windows that are placed next to one another, in their designed sizes.
inline constexpr int kNavigatorWidth = 230;
inline constexpr int kNavigatorHeight = 200;
inline constexpr int kColourWindowWidth = 212;
inline constexpr int kColourWindowHeight = 196;
// The snap bar's designed client (184 x 29) inside a tool window's frame.
inline constexpr int kSnapBarWidth = 184;
inline constexpr int kSnapBarHeight = 29;
