#pragma once
// What the brush and colour windows need of the main window, of the active document window and of
// the windows above them in the ladder (icon form, tool options, palette window, object window,
// navigator). The application installs its own host at start-up; the default answers as if no
// document were open and those windows did nothing, which is also where the tests start.

#include <cstdint>
#include <memory>
#include <string>

#include "forms/Types.h"

class TAction;
class TForm;
namespace reru {
class CConfigFile;
class CImage32;
class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaEvent;
class CMangaSystem;
class CMangaView;
}  // namespace reru

class IBrushWindowHost {
 public:
  IBrushWindowHost();
  virtual ~IBrushWindowHost();
  IBrushWindowHost(const IBrushWindowHost&) = delete;
  IBrushWindowHost& operator=(const IBrushWindowHost&) = delete;

  // --- The records every document shares --------------------------------------------------------
  // The tool state the canvas tools draw with; by default one the host keeps for itself.
  virtual reru::CMangaControl& Control();
  // The global settings (selection pen mode, panel colour); by default the document manager's.
  virtual reru::CMangaSystem& System();
  // The snap state, which keeps the script brushes' base point; by default the manager's.
  virtual reru::CMangaAlign* Align();
  // The main settings store; null: nothing is read or written.
  virtual reru::CConfigFile* Settings() { return nullptr; }
  // The settings folder, ending in "/"; empty: the windows keep no files.
  virtual std::wstring SettingsFolder() { return {}; }

  // --- The active document window (none by default) ---------------------------------------------
  virtual reru::CMangaEngine* Document() { return nullptr; }
  virtual reru::CMangaView* View() { return nullptr; }
  virtual reru::CMangaEvent* Event() { return nullptr; }
  // A brush stroke is being drawn in it; false without a document.
  virtual bool StrokeInProgress();
  // Its resolution, 0 without a document.
  virtual int DocumentDpi();
  // Its view's zoom, 1.0 without a document.
  virtual double ViewZoom();
  // Re-renders its canvas.
  virtual void RedrawDocument() {}
  // Forgets its view's cached pictures and re-renders its canvas (after its colour management
  // changed).
  virtual void ClearAndRedraw() {}
  // Shows a circle of the size at the centre of its canvas, or the canvas again without it.
  virtual void ShowBrushSize(double /*size*/) {}
  virtual void PresentDocument() {}
  // Converts a picture for display through its colour management; nothing without a document.
  virtual void ColorManageForDisplay(reru::CImage32& image);

  // --- The main window ----------------------------------------------------------------------------
  // Refreshes the windows by the bits of the main window's refresh mask.
  virtual void UpdateForms(std::uint32_t /*mask*/) {}
  // Ends an edit pending in the document; false keeps a press from acting.
  virtual bool CommitPendingEdit() { return true; }
  virtual void ForwardKeyDown(int /*virtualKey*/) {}
  virtual void ForwardKeyUp(int /*virtualKey*/) {}
  virtual void MouseWheel(bool /*down*/, TShiftState /*shift*/, TPoint /*at*/) {}
  virtual TRect FrameRect();
  virtual int ClampToolWindowTop(int top);
  virtual int FrameStatusBarHeight() { return 0; }
  // The height of the whole desktop, across screens.
  virtual int VirtualScreenHeight();
  // One of the main window's actions (its command, caption and key), null when there is none.
  virtual TAction* MainAction(const wchar_t* /*name*/) { return nullptr; }
  // A window's captions in the interface language, at its first activation.
  virtual void TranslateCaptions(TForm& /*form*/) {}
  // A window of a column moved or changed its lower edge from the frame `before` (the brush palette
  // giving way to the brush control's rows): the tool windows right below it give way in turn.
  virtual void WindowsBelowGiveWay(const TForm& /*window*/, const TRect& /*before*/) {}

  // --- Windows above this folder ------------------------------------------------------------------
  // A picture of the icon form, decoded (alpha from red, grey from green); false when missing.
  virtual bool IconPicture(const wchar_t* /*name*/, reru::CImage32& /*picture*/) { return false; }
  // The tool options window enables its page for the tool, or repaints its previews.
  virtual void RefreshToolPanel() {}
  virtual void RepaintToolPreviews() {}
  // The palette window selects the swatch of the foreground colour (clearing its marks first when
  // asked), redraws and shows its texts again.
  virtual void SyncPalette(bool /*clearMarks*/) {}
  // The pattern paste (its settings dialog lives above this folder): opens the paste of the
  // browser's selected pattern, the file at `path`, onto the active document; and forgets the
  // source it read last, so that the next paste reads its file again (after a pattern was added).
  // The path is a copy: the paste runs a modal dialog, and the list it came from may change.
  virtual void PastePattern(std::wstring /*path*/) {}
  virtual void ForgetPatternPasteSource() {}
  // Rectangles the default placements refer to.
  virtual TRect ObjectWindowRect();
  virtual TRect NavigatorRect();

 private:
  std::unique_ptr<reru::CMangaControl> control_;
};

// The installed host; the default one until InstallBrushWindowHost.
IBrushWindowHost& BrushWindowHost();
// Null puts the default back.
void InstallBrushWindowHost(std::unique_ptr<IBrushWindowHost> host);
