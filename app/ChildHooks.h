#pragma once
// What a document window needs of windows and subsystems that arrive after it: the tool windows
// around it, the frame's after-edit refreshes, the document files, the editing commands and the
// floating transform. Each is a small interface whose default does nothing (or answers "no"),
// installed in the shell hooks until its owner replaces it; tests install recording ones.

#include <cstdint>
#include <string>

#include "foundation/DebugLog.h"
#include "forms/Types.h"

class TMDIChild;
namespace reru {
class CMangaEvent;
class CMangaView;
}  // namespace reru

// The frame and the tool windows as the document window drives them.
class IChildPanels {
 public:
  virtual ~IChildPanels() = default;
  // The frame's refreshes after an edit, after a change of the current layer, and after a
  // menu command (the default is the frame's own).
  virtual void UpdateAfterEdit() {}
  virtual void UpdateAfterLayerChange() {}
  virtual void UpdateAfterCommand();
  // The frame's notice hook: 1 pointer move, 3 finished stroke.
  virtual void Notice(int /*code*/) {}
  virtual void RefreshUndoButtons() {}
  virtual void RefreshToolOptions() {}
  virtual bool ProgressVisible() { return false; }
  // Width of the tool bar window, which new document windows leave room for.
  virtual int ToolBarWidth() { return 0; }

  // Layer panel: the hover preview of a layer on the canvas, the pointer over its list, and
  // opening a text layer for editing.
  virtual bool LayerHighlightShown() { return false; }
  virtual void ClearLayerHighlight() {}
  virtual bool PointerOverLayerList() { return false; }
  // The list takes the keys now held (down) or drops its hover mark (up), and repaints.
  virtual void LayerListKeys(bool /*keyDown*/) {}
  virtual void EditTextLayer(int /*layerIndex*/) {}

  // Object panel: the pointer over its list, a refresh, a new text object at a canvas point,
  // and opening a text object for editing.
  virtual bool PointerOverObjectList() { return false; }
  virtual void RefreshObjectPanel() {}
  virtual void AddTextObject(int /*canvasX*/, int /*canvasY*/) {}
  virtual void EditTextObject(int /*layerIndex*/, int /*objectIndex*/) {}

  // Navigator: its frame-time meter, its status text, its cursor (the hand while Ctrl and Space
  // are held) and its timing lines in the debug log.
  virtual void NavigatorFrameTime(std::uint32_t /*ms*/) {}
  virtual void ClearNavigatorStatus() {}
  virtual void NavigatorCursor(bool /*hand*/) {}
  virtual void NavigatorTimingToLog() {}

  // The panel-division dialog, shown modally; false when cancelled. The gaps come as typed.
  struct TDivision {
    std::wstring gapX;
    std::wstring gapY;
    int gapUnit = 0;
    int columns = 1;
    int rows = 1;
  };
  virtual bool AskDivision(TDivision& /*division*/) { return false; }
};

// The developer's debug log lives in the foundation, so that engine code reaches the same log;
// the shell's hook (ShellHooks().debugLog) leads to it by default.
using reru::IDebugLog;

// Saving, auto-save and the project a document may belong to.
class IChildFiles {
 public:
  virtual ~IChildFiles() = default;
  // Both answer whether the document was saved; cancelled tells a declined dialog or question
  // apart from a failure. The defaults are the window's own save operations.
  virtual bool SaveInPlace(TMDIChild& child, const std::wstring& path, bool convert,
                           bool notProjectPage, bool& cancelled);
  virtual bool SaveAs(TMDIChild& child, bool& cancelled);
  // Removes the window's auto-save set (the default: the frame's DeleteAutoSave of the whole set).
  virtual void DeleteAutoSave(const std::string& id);
  // Stamps the window's auto-save with the time of the last input.
  virtual void TouchInput(TMDIChild& child);
  // The project window is showing; the path is a page of its project (both false without it).
  virtual bool ProjectShown();
  virtual bool ProjectContainsPage(const std::wstring& path);
  // The project window's frame in the frame's workspace, where document windows are placed;
  // empty while it is hidden (or missing). It stays on top of the document windows.
  virtual TRect ProjectWindowArea();
};

// The editing commands the window's menus and panels run.
class IChildEdits {
 public:
  virtual ~IChildEdits() = default;
  // A comic frame object under the canvas point on the current vector layer.
  virtual bool CanDivideFrameAt(reru::CMangaEvent& event, int x, int y, int& index);
  // Splits that frame at the point: direction 1 into rows, 0 into columns.
  virtual void DivideFrame(reru::CMangaEvent& event, int x, int y, int direction);
  // The division dialog's grid, gaps in gapUnit (0 millimetres, 1 pixels).
  virtual void DivideFrameBy(reru::CMangaEvent& event, int x, int y, int rows, int columns, int gapX,
                             int gapY, int gapUnit);
  // Applies the floating transform as one undoable step; the refresh mask.
  virtual std::uint32_t ApplyFloating(reru::CMangaEvent& event, int interpolation);
};

// The floating transform of a view, as its two bottom panels edit it. The defaults edit the
// view's own floating state and the sampling its live preview draws with.
class IFloatingTransform {
 public:
  virtual ~IFloatingTransform() = default;
  virtual bool IsActive(reru::CMangaView& view);
  // Differs from the identity (moved, turned, scaled, flipped or warped).
  virtual bool IsModified(reru::CMangaView& view);
  virtual bool IsFreeTransform(reru::CMangaView& view);
  virtual bool IsPerspective(reru::CMangaView& view);
  virtual bool IsMesh(reru::CMangaView& view);
  // Radians, 0 .. 2 pi.
  virtual double Angle(reru::CMangaView& view);
  virtual void SetAngle(reru::CMangaView& view, double angle);
  // Turns the four perspective corners about their mean point.
  virtual void TurnCorners(reru::CMangaView& view, double angle);
  virtual void ToggleFlip(reru::CMangaView& view);
  virtual void SetPerspectiveCorrection(reru::CMangaView& view, bool on);
  // The mesh is pulled point by point only; scaling by a handle keeps the centre.
  virtual void SetMoveRotateLock(reru::CMangaView& view, bool on);
  virtual void SetFixCentre(reru::CMangaView& view, bool on);
  // Grid points per axis, 2 .. 13.
  virtual void SetMeshPoints(reru::CMangaView& view, int x, int y);
  virtual void MeshPoints(reru::CMangaView& view, int& x, int& y);
  // How the live preview samples the transformed pixels: 0 nearest, 1 bilinear, 2 bicubic, as
  // the apply will.
  virtual void SetInterpolation(reru::CMangaView& view, int index);
  // Puts the current layer's pixels back and ends the transform.
  virtual void RestoreAndReset(reru::CMangaView& view);
};
