/*
 * Joins the tool windows to the main window, the document windows and the shell, which reach one
 * another through interfaces. Requests from a panel go through the tool window host to the main
 * window or its active document window. Requests from the shell and the document windows go the
 * other way, to the panels' global form pointers, to save, refresh, place or hide them. The active
 * document window and the forms are looked up anew on each call, and a missing one is met with a
 * null test that skips the work or gives a neutral answer. InstallToolWindowHooks has to run
 * before any of these paths is used.
 */
#include "app/ToolWindowHooks.h"

#include <cstring>
#include <memory>

#include "app/BrushWindowHooks.h"
#include "app/Mainmenutranslate.h"
#include "app/OpenHooks.h"
#include "app/ProjectDialogs.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowPlaces.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "filters/GradEditWin.h"
#include "foundation/WaitCursor.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "objects/Object3DWin.h"
#include "objects/ObjectTextWin.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/PatternPasteSource.h"
#include "panels/brush/StampPreviews.h"
#include "panels/brush/TexturePropertyWin.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/DitherWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "panels/tools/UndoWin.h"
#include "view/MangaView.h"

namespace {

// Null before the main window exists and while no document window is active, so callers test the
// result before using it.
TMDIChild* Active() { return MainForm != nullptr ? MainForm->ActiveChild() : nullptr; }

// Answers the panels from the main window and its active child. Where there is nothing to ask, a
// member does nothing, returns a neutral value such as null, 0 or false, or hands over to the
// default in IToolWindowHost. It keeps no state of its own, so an answer can change between two
// calls when the user switches documents.
class TAppToolWindowHost : public IToolWindowHost {
 public:
  // The control, the system and the align object come back as references, which leaves no way to
  // answer "none". The shell's hooks must therefore hold all three before a panel asks for them.
  reru::CMangaControl& Control() override { return *ShellHooks().control; }
  reru::CMangaSystem& System() override { return *ShellHooks().system; }
  // Points into the main window's own configuration, so the pointer must not be kept beyond the
  // life of MainForm.
  reru::CConfigFile* Settings() override {
    return MainForm != nullptr ? &MainForm->FConfig.ConfigFile : nullptr;
  }
  reru::CMangaAlign& Align() override { return *ShellHooks().align; }
  void TranslateCaptions(TForm& form) override { TranslateWindow(form); }
  // The first places go by the program's main window, not by whichever window the application
  // happened to make first.
  TRect FrameRect() override { return MainForm != nullptr ? MainForm->BoundsRect() : IToolWindowHost::FrameRect(); }
  int ClampToolWindowTop(int top) override {
    return MainForm != nullptr ? MainForm->ClampToolWindowTop(top) : IToolWindowHost::ClampToolWindowTop(top);
  }
  reru::CMangaEngine* Document() override {
    TMDIChild* child = Active();
    return child != nullptr ? child->Document() : nullptr;
  }
  // An active window may have no document yet. View, Event and DocumentTarget then answer null
  // although the window exists, so a caller that gets a pointer from them can count on a document
  // behind it.
  reru::CMangaView* View() override {
    TMDIChild* child = Active();
    return child != nullptr && child->Document() != nullptr ? &child->View() : nullptr;
  }
  reru::CMangaEvent* Event() override {
    TMDIChild* child = Active();
    return child != nullptr && child->Document() != nullptr ? &child->Event() : nullptr;
  }
  bool StrokeInProgress() override {
    TMDIChild* child = Active();
    return child != nullptr && ShellHooks().childInput->State(*child).drawing;
  }
  bool Processing() override {
    TMDIChild* child = Active();
    return child != nullptr && ShellHooks().childInput->Processing(*child);
  }
  // Goes through View, so a window without a document counts as having nothing floating.
  bool FloatingActive() override {
    reru::CMangaView* view = View();
    return view != nullptr && ShellHooks().floating->IsActive(*view);
  }
  void ClearAndRedraw() override {
    if (TMDIChild* child = Active()) child->ClearAndRedraw();
  }
  // The window is looked up by its document and not taken from Active, because the user may have
  // brought another window to the front while the operation ran. Windows already closing are
  // passed over, and when no window shows the document any longer nothing happens. The first match
  // ends the search.
  void OperationEnded(const reru::CMangaEngine* document) override {
    if (MainForm == nullptr || document == nullptr) return;
    for (int i = 0; i < MainForm->MDIChildCount(); ++i) {
      auto* child = dynamic_cast<TMDIChild*>(MainForm->MDIChildren(i));
      if (child == nullptr || child->Document() != document || child->IsClosing()) continue;
      reru::CMangaView& view = child->View();
      // Compares the size the view was laid out for with the size of the paint box now. A view of
      // 800 by 600 in a box since widened to 900 by 600 does not fit, so even the active window
      // then takes the longer way below, with a cleared cache and a new layout.
      const bool fitted =
          view.ViewWidth() == child->PaintBox->Width() && view.ViewHeight() == child->PaintBox->Height();
      // The operation refreshed the active window itself; one left behind another still shows
      // the picture from before the operation, in its view's caches too. The navigator waited
      // for the end as well: a page the operation opened has had no picture there yet.
      if (child == Active() && fitted) {
        if (FormNavi != nullptr) FormNavi->Relayout(true);
        return;
      }
      // Cleared before the layout, so that the layout does not meet the old picture in the view's
      // caches.
      view.ClearCache();
      child->LayoutView(child == Active());
      return;
    }
  }
  void UpdateCaption() override {
    if (TMDIChild* child = Active()) ShellHooks().childInput->UpdateCaption(*child);
  }
  // Every tool window finishes the active document's pending edit through the main window's
  // one commit, asking where the user must choose.
  bool CommitPendingEdit() override { return MainForm == nullptr || MainForm->CommitPendingEdit(); }
  // Ends in TToolChildPanels::UpdateAfterEdit below, which commits the pending move of the active
  // document window.
  void UpdateAfterEdit() override { ShellHooks().childPanels->UpdateAfterEdit(); }
  void ForwardKeyDown(int virtualKey) override {
    if (MainForm != nullptr) MainForm->ForwardKeyDown(virtualKey);
  }
  void ForwardKeyUp(int virtualKey) override {
    if (MainForm != nullptr) MainForm->ForwardKeyUp(virtualKey);
  }
  int FrameStatusBarHeight() override {
    return MainForm != nullptr && MainForm->StatusBar != nullptr ? MainForm->StatusBar->Height() : 0;
  }
  void UpdateForms(std::uint32_t mask) override {
    if (MainForm != nullptr) MainForm->UpdateForms(mask);
  }
  // Also goes by way of the shell's hooks to TToolChildPanels, so a request from a panel refreshes
  // the undo window's buttons and the navigator's status line just as one from a document window
  // does.
  void RefreshUndoButtons() override { ShellHooks().childPanels->RefreshUndoButtons(); }
  // Undo, redo and clear run the main window's own action handlers with the main window as sender,
  // so a panel's button takes the same path as the action and needs no undo logic of its own.
  void EditUndo() override {
    if (MainForm != nullptr) MainForm->ActionEditUndoExecute(MainForm);
  }
  void EditRedo() override {
    if (MainForm != nullptr) MainForm->ActionEditRedoExecute(MainForm);
  }
  void EditClear() override {
    if (MainForm != nullptr) MainForm->ActionEditClearExecute(MainForm);
  }
  bool CanUndo() override {
    TMDIChild* child = Active();
    return child != nullptr && child->CanUndo();
  }
  bool CanRedo() override {
    TMDIChild* child = Active();
    return child != nullptr && child->CanRedo();
  }
  void FocusMainWindow() override {
    if (MainForm != nullptr) MainForm->SetFocus();
  }
  // Only a window with a document takes the direction. In the other case the interface's default
  // gets the call, and ClearSnapDirection chooses in the same way, so that setting and clearing
  // reach the same place as long as the active window stays the same.
  void SetSnapDirection(int x, int y) override {
    if (TMDIChild* child = Active(); child != nullptr && child->Document() != nullptr) {
      child->SetSnapDirection(x, y);
    } else {
      IToolWindowHost::SetSnapDirection(x, y);
    }
  }
  void ClearSnapDirection() override {
    if (TMDIChild* child = Active(); child != nullptr && child->Document() != nullptr) {
      child->ClearSnapDirection();
    } else {
      IToolWindowHost::ClearSnapDirection();
    }
  }
  TRect SnapBarRect() override {
    return FormAlign != nullptr ? FormAlign->BoundsRect() : IToolWindowHost::SnapBarRect();
  }
  void RelayoutAfterResize() override {
    TMDIChild* child = Active();
    if (child == nullptr) return;
    // The view is laid out first and the panels are refreshed after it, so that they do not show
    // the state from before the resize. The three bits of the next call join to the mask 0x8A0.
    ShellHooks().childInput->LayoutView(*child);
    UpdateForms(0x20 | 0x80 | 0x800);
    RefreshUndoButtons();
  }
  void DebugLog(const std::wstring& line) override {
    IDebugLog& log = *ShellHooks().debugLog;
    // A line that comes while the log is hidden is dropped, not kept for later.
    if (log.Visible()) log.Line(line);
  }
  bool DocumentReady() override { return MainForm != nullptr && MainForm->ActiveReadyChild() != nullptr; }
  void RedrawDocument() override {
    if (TMDIChild* child = Active()) child->Redraw();
  }
  void ShowLayerPreview(int layerIndex) override {
    TMDIChild* child = Active();
    if (child != nullptr && child->Document() != nullptr) child->View().ShowLayerPreview(&child->Target(), layerIndex);
  }
  void ImportFileAsLayers(const std::wstring& path) override {
    if (TMDIChild* child = Active()) OpenServices().ImportDroppedFile(*child, path);
  }
  const reru::CFontList* FontList() override { return ShellHooks().fonts->List(); }
  // The layer panel's text-layer command opens the text dialog on the layer.
  void EditTextLayer(int layerIndex) override {
    if (FormObjectText != nullptr) FormObjectText->EditLayer(layerIndex);
  }
  std::wstring LayerNamePreset(int index) override {
    // The valid range is 0 to kLayerNameCount - 1. Any other index gives an empty name instead of
    // reading past the array, so a caller may try an index without knowing the count.
    if (MainForm == nullptr || index < 0 || index >= CMainConfig::kLayerNameCount) return {};
    return MainForm->FConfig.LayerName[std::size_t(index)];
  }
  void RotateLayer90(int kind) override {
    if (MainForm != nullptr) MainForm->RotateLayer90(kind);
  }
  void RotateLayerByAngle() override {
    if (MainForm != nullptr) MainForm->RotateLayerByAngle();
  }
  void MouseWheel(bool down, TShiftState shift, TPoint at) override {
    TMDIChild* child = Active();
    if (child == nullptr) return;
    // The handlers need a flag to report into, but its value goes no further: the panel that
    // passed the wheel on does not learn whether the document window used it.
    bool handled = false;
    if (down) {
      child->FormMouseWheelDown(child, shift, at, handled);
    } else {
      child->FormMouseWheelUp(child, shift, at, handled);
    }
  }
  void BrushUpdateMode() override {
    if (FormBrush != nullptr) FormBrush->UpdateMode();
  }
  void BrushControlSyncFromTool() override {
    if (FormBrushControl == nullptr) return;
    // The tool's values are taken over first, because the redraw and the status that follow are to
    // show them.
    FormBrushControl->SyncFromTool();
    FormBrushControl->Redraw();
    FormBrushControl->RefreshStatus();
  }
  void ShowBrushPalette() override {
    if (FormBrush == nullptr) return;
    // Set together with Show, so that the stored wish to see the palette agrees with the window on
    // the screen.
    FormBrush->visibleSetting = true;
    FormBrush->Show();
  }
  TRect ColourWindowRect() override {
    return FormColor != nullptr ? FormColor->BoundsRect() : IToolWindowHost::ColourWindowRect();
  }
  // --- The navigator ---
  // The navigator as it stands on the desk, its title bar included, so that the windows placed
  // below it do not cover its status bar.
  TRect NavigatorRect() override {
    if (FormNavi == nullptr) return IToolWindowHost::NavigatorRect();
    TRect r = FormNavi->BoundsRect();
    // Only the bottom edge moves: a bottom of 400 with 30 pixels of extra frame height becomes
    // 430, while the top left corner stays where BoundsRect put it.
    r.Bottom += FormNavi->FrameExtraHeight();
    return r;
  }
  // High quality is the answer as long as there is no main window whose setting could be read.
  bool NaviHighQuality() override { return MainForm == nullptr || MainForm->FConfig.NaviHQ; }
  int DevViewMode() override { return MainForm != nullptr ? MainForm->FDevViewMode : 0; }
  bool DebugLogVisible() override { return ShellHooks().debugLog->Visible(); }
  reru::IRedrawTarget* DocumentTarget() override {
    TMDIChild* child = Active();
    return child != nullptr && child->Document() != nullptr ? &child->Target() : nullptr;
  }
  void RunViewCommand(TViewCommand command) override {
    if (MainForm == nullptr) return;
    // Each command runs the main window's action for it, so the navigator's buttons and the
    // actions cannot drift apart. There is no default branch: a command added to TViewCommand does
    // nothing here until it gets its own case.
    switch (command) {
      case TViewCommand::ZoomIn: MainForm->ActionViewZoomInExecute(MainForm); break;
      case TViewCommand::ZoomOut: MainForm->ActionViewZoomOutExecute(MainForm); break;
      case TViewCommand::Zoom100: MainForm->ActionViewConst100Execute(MainForm); break;
      case TViewCommand::RotateLeft: MainForm->ActionViewLeftExecute(MainForm); break;
      case TViewCommand::RotateRight: MainForm->ActionViewRightExecute(MainForm); break;
      case TViewCommand::Flip: MainForm->ActionViewFlipExecute(MainForm); break;
      case TViewCommand::Reset: MainForm->ActionViewFlipInitExecute(MainForm); break;
    }
  }
  void RedrawBrushWindows() override {
    if (FormBrush != nullptr) FormBrush->Redraw();
    if (FormBrushControl != nullptr) FormBrushControl->Redraw();
  }
  void DrawGradientPreview(reru::CImageViewWin32& preview, reru::CMangaControl& control) override {
    // The custom kind draws (and builds the tool's ramp from) the gradient editor's selection.
    DrawEditedGradientPreview(preview, control);
    // Shown as the document shows its colours; without a document as it is.
    BrushWindowHost().ColorManageForDisplay(preview);
  }
  // The tool options' press on the gradient preview: the gradient editor in edit mode.
  void EditGradient() override { TFormGradEdit::Edit(); }
  // In stamp mode 1 the first preview shows the pattern source and the second is left alone. In
  // the other modes both show the current layer: the first around the reference point, the second
  // around the point the stamp is reading from now. Each early return leaves the previews not yet
  // drawn as the caller passed them in.
  void DrawStampPreviews(reru::CImageViewWin32& first, reru::CImageViewWin32& second) override {
    if (Control().stampMode == 1) {
      const reru::CPatternPasteSource& s = reru::PatternPasteSource();
      reru::DrawPatternStampPreview(first, s.depth, s.picture32, s.picture8, s.picture1);
      return;
    }
    reru::CMangaEngine* engine = Document();
    reru::CMangaEvent* event = Event();
    if (engine == nullptr || event == nullptr || event->GetMouse() == nullptr) return;
    const reru::CMangaEventMouse& mouse = *event->GetMouse();
    const reru::CMangaLayer* layer = engine->GetCurrentLayer();
    // Until the user has set a reference point there is no place on the layer to show.
    if (!mouse.stampSourceSet || layer == nullptr) return;
    reru::DrawLayerAround(first, *layer, mouse.stampSource.x, mouse.stampSource.y);
    // While the offset is still pending, the distance between source and target is not settled, so
    // only the reference point itself can be shown.
    if (mouse.stampOffsetPending) return;
    // The pointer's way from the first stroke's start, applied to the reference point.
    const int dx = static_cast<int>(mouse.current.x - mouse.stampTarget.x);
    const int dy = static_cast<int>(mouse.current.y - mouse.stampTarget.y);
    // With the source at 100, 50, a stroke begun at 300, 200 and the pointer now at 310, 195, dx
    // is 10 and dy is -5, so the preview is drawn around 110, 45.
    reru::DrawLayerAround(second, *layer, mouse.stampSource.x + dx, mouse.stampSource.y + dy);
  }
  // Makes the pattern selected in the brush window the paste source, then points the control at
  // the source's picture. Without a brush window or a valid selection the source keeps what was
  // last prepared, and the control is pointed at that.
  void PreparePatternStamp(reru::CMangaControl& control) override {
    reru::CPatternPasteSource& s = reru::PatternPasteSource();
    if (FormBrush != nullptr) {
      const int selected = FormBrush->SelectedPattern();
      // The selection is tested for a negative value before the cast, since -1 as std::size_t
      // would become a huge number, and then against the list, which may have become shorter.
      if (selected >= 0 && static_cast<std::size_t>(selected) < FormBrush->patterns.size()) {
        const std::wstring& path = FormBrush->patterns[static_cast<std::size_t>(selected)].Path;
        // Through the paste dialog when it exists, so that its picture follows the source.
        if (FormTextureProperty != nullptr) {
          FormTextureProperty->PreparePasteSource(path);
        } else {
          // The wait cursor lasts to the end of this block, which covers the Prepare call.
          reru::CWaitCursorScope wait;
          s.Prepare(path);
        }
      }
    }
    // At most one of the three pointers is set, the one that matches the depth; the other two are
    // cleared so that no pattern of an earlier depth stays behind. With depth 8, for example, only
    // stampPattern8 is not null. They point into the shared paste source and not at copies, so
    // preparing another pattern changes what the control sees.
    control.stampPattern32 = s.depth == 32 ? &s.picture32 : nullptr;
    control.stampPattern8 = s.depth == 8 ? &s.picture8 : nullptr;
    control.stampPattern1 = s.depth == 1 ? &s.picture1 : nullptr;
  }
};

// Compares the characters, because == on two char pointers would only compare addresses.
bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The shell's way to the panels as a group. Forms are created and destroyed elsewhere, so each
// member tests the global pointers it uses itself.
class TToolWindows : public IToolWindows {
 public:
  // The row must be a valid index into kToolWindowStateRows. Name and pointer are tested together,
  // so a row whose window does not exist matches no branch: "TFormNavi" with a null FormNavi
  // passes all the comparisons, is offered to the brush windows and ends in the default. Only that
  // default receives the config and the folder; the forms save through their own methods.
  void WriteState(int row, reru::CConfigFile& config, const std::wstring& folder) override {
    const char* form = kToolWindowStateRows[row].form;
    if (Is(form, "TFormToolbar") && FormToolbar != nullptr) {
      FormToolbar->SaveSettings();
    } else if (Is(form, "TFormControl") && FormControl != nullptr) {
      FormControl->SaveSettings();
    } else if (Is(form, "TFormLayer") && FormLayer != nullptr) {
      FormLayer->SaveSettings();
    } else if (Is(form, "TFormAlign") && FormAlign != nullptr) {
      FormAlign->SaveSettings();
    } else if (Is(form, "TFormUndo") && FormUndo != nullptr) {
      FormUndo->SaveSettings();
    } else if (Is(form, "TFormNavi") && FormNavi != nullptr) {
      FormNavi->SaveSettings();
    } else if (Is(form, "TFormObject") && FormObject != nullptr) {
      FormObject->SaveConfig();
    } else if (Is(form, "TFormObjectText") && FormObjectText != nullptr) {
      FormObjectText->SaveSettings();
    } else if (Is(form, "TFormPSDOption") && FormPSDOption != nullptr) {
      FormPSDOption->SaveSettings();
    } else if (!WriteBrushWindowState(row)) {
      IToolWindows::WriteState(row, config, folder);
    }
  }
  void HideAll() override {
    if (FormToolbar != nullptr) FormToolbar->Hide();
    if (FormControl != nullptr) FormControl->Hide();
    if (FormLayer != nullptr) FormLayer->Hide();
    if (FormAlign != nullptr) FormAlign->Hide();
    if (FormUndo != nullptr) FormUndo->Hide();
    if (FormNavi != nullptr) FormNavi->Hide();
    if (FormObject != nullptr) FormObject->Hide();
    HideBrushWindows();
  }
  void ApplySelectedBrush() override { ApplySelectedBrushAtStart(); }
  void ShowDitherSettings(TMDIChild& child) override {
    if (FormDither != nullptr && child.Document() != nullptr) FormDither->Apply(*child.Document(), false);
  }
  // The leading :: selects the free function. Without it the member would call itself without end;
  // the same holds for BrushListDragScroll below.
  void FillPaletteLabels(const std::array<std::wstring, 6>& labels) override { ::FillPaletteLabels(labels); }
  void BrushListDragScroll() override { ::BrushListDragScroll(); }
  void SelectTool(int index) override {
    if (FormToolbar != nullptr) {
      FormToolbar->SelectTool(index, false);
    } else {
      IToolWindows::SelectTool(index);
    }
  }
  void DisablePressureOptions() override {
    if (FormControl != nullptr) FormControl->DisablePressureOptions();
  }
  void StartTimers() override {
    if (FormControl != nullptr) FormControl->TimerUpdate->SetEnabled(true);
  }
  void ResetPositions() override { PlaceToolWindowsFirst(); }
  void FitOnScreen() override { FitToolWindowsOnScreen(false); }
  void BringOnScreen() override { BringToolWindowsOnScreen(); }
  void Stack() override { StackToolWindows(); }
  // Brings the panels over to another document. The child may be null, when no document is left,
  // and the panels are refreshed all the same so that they stop showing the former one; only the
  // scroll position needs a document to read from.
  void ShowActiveDocument(TMDIChild* child) override {
    if (FormUndo != nullptr) FormUndo->UpdateButtons();
    if (FormLayer != nullptr) {
      FormLayer->FormResize(FormLayer);
      FormLayer->UpdateControls();
      FormLayer->UpdateStatus();
      // The list shows the document where its scroll bar last left it.
      if (child != nullptr && child->Document() != nullptr) {
        FormLayer->ScrollBarY->SetPosition(child->Document()->GetLayerListScroll());
      }
      // Drawn after the scroll bar has been set, so that the list appears at the restored position
      // straight away.
      FormLayer->RedrawList();
    }
    // The object panel lays out the new document's current layer where its list was left.
    if (FormObject != nullptr) FormObject->FormResize(FormObject);
    if (FormToolbar != nullptr) FormToolbar->PaintButtons();
    if (FormControl != nullptr) {
      FormControl->RepaintPreviews();
      FormControl->UpdateFillWidthDpi();
    }
    if (FormAlign != nullptr) FormAlign->UpdateState();
    ShowActiveDocumentInBrushWindows();
  }
  void RefreshAfterHistograms() override {
    // Stands before the early return, because the object panel has to be redrawn even when there
    // is no layer panel.
    if (FormObject != nullptr) FormObject->Redraw();
    if (FormLayer == nullptr) return;
    FormLayer->UpdateStatus();
    FormLayer->RedrawList();
  }
  void RefreshLayerStatus() override {
    if (FormLayer != nullptr) FormLayer->UpdateStatus();
  }
  void PanelDragScroll() override {
    if (FormLayer != nullptr) FormLayer->AutoScroll();
    if (FormObject != nullptr) FormObject->AutoScroll();
  }
  bool LayerPanelHighlighted() override { return FormLayer != nullptr && FormLayer->IsLayerPreviewing(); }
  void ShowNavigatorToolBar(bool) override {
    if (FormNavi == nullptr) return;
    FormNavi->ShowToolbar();
    // The tool bar is dealt with first, so that the navigator is arranged for the bar as it now
    // stands. The flag passed in is not read.
    FormNavi->Relayout(true);
  }
  void RefreshNavigatorPicture() override {
    if (FormNavi != nullptr) FormNavi->RefreshPreview();
  }
  void RefreshNavigator() override {
    if (FormNavi != nullptr) FormNavi->Redraw();
  }
  void AfterForwardedKey(bool) override {
    if (FormNavi != nullptr) {
      FormNavi->UpdateCursor();
      FormNavi->Redraw();
      FormNavi->UpdateStatus();
    }
    if (FormUndo != nullptr) FormUndo->UpdateButtons();
  }
  bool Object3DHandleKey(int virtualKey) override {
    return FormObject3D != nullptr && FormObject3D->SwallowsKey(virtualKey);
  }
  // The two calls form a pair: true changes the toolbar over to the eraser end's tool, and false
  // brings back what RestoreFromEraserEnd restores.
  void ShowPenEndTool(bool eraserEnd) override {
    if (FormToolbar == nullptr) return;
    if (eraserEnd) {
      FormToolbar->SwitchToEraserEnd();
    } else {
      FormToolbar->RestoreFromEraserEnd();
    }
  }
};

class TToolRefresh : public IFormRefresh {
 public:
  // Translates one refresh target into calls on the panels concerned; a panel that does not exist
  // is passed over. The cases here do not need the active child, which only the default passes on.
  void Refresh(TRefreshTarget target, TMDIChild* activeChild) override {
    switch (target) {
      case TRefreshTarget::ToolbarRepaint:
        if (FormToolbar != nullptr) FormToolbar->PaintButtons();
        if (FormControl != nullptr) FormControl->RepaintPreviews();
        break;
      case TRefreshTarget::ToolbarReselect:
        if (FormToolbar != nullptr) FormToolbar->ReselectCurrent();
        // After the toolbar has selected its tool again, so that the brush window works out its
        // mode for that tool.
        ToolWindowHost().BrushUpdateMode();
        break;
      case TRefreshTarget::ToolOptionsPreview:
        if (FormControl != nullptr) FormControl->RepaintPreviews();
        break;
      case TRefreshTarget::SnapRefresh:
        if (FormAlign != nullptr) FormAlign->UpdateState();
        break;
      case TRefreshTarget::BrushList:
        if (FormBrush != nullptr) {
          // The inner block ends the wait cursor as soon as the list has been laid out and
          // redrawn.
          reru::CWaitCursorScope wait;
          FormBrush->FormResize(FormBrush);
          FormBrush->Redraw();
        }
        break;
      case TRefreshTarget::BrushSize:
        if (FormBrushControl != nullptr) FormBrushControl->RefreshSize();
        break;
      case TRefreshTarget::ColorRepaint:
        if (FormColor != nullptr) FormColor->Redraw();
        break;
      case TRefreshTarget::ColorFromTools:
        if (FormColor != nullptr) FormColor->SyncFromControl(true);
        break;
      // The three layer targets differ in their first step: this one only redraws the list,
      // LayerLayout lays the panel out anew, and LayerScroll brings the current layer into sight.
      // All three then update the controls.
      case TRefreshTarget::LayerRepaint:
        if (FormLayer != nullptr) {
          FormLayer->RedrawList();
          FormLayer->UpdateControls();
        }
        break;
      case TRefreshTarget::LayerLayout:
        if (FormLayer != nullptr) {
          FormLayer->FormResize(FormLayer);
          FormLayer->UpdateControls();
        }
        break;
      case TRefreshTarget::LayerScroll:
        if (FormLayer != nullptr) {
          FormLayer->ScrollToCurrent();
          FormLayer->UpdateControls();
        }
        break;
      case TRefreshTarget::NaviRepaint:
        if (FormNavi != nullptr) FormNavi->Redraw();
        break;
      // Unlike NaviRepaint, which only redraws, this lays the navigator out again.
      case TRefreshTarget::NaviRebuild:
        if (FormNavi != nullptr) FormNavi->Relayout(true);
        break;
      case TRefreshTarget::DocumentPreview:
        if (FormLayer != nullptr) FormLayer->RenderPreview();
        break;
      case TRefreshTarget::ObjectRepaint:
        if (FormObject != nullptr) FormObject->Redraw();
        break;
      case TRefreshTarget::ObjectLayout:
        if (FormObject != nullptr) FormObject->FormResize(FormObject);
        break;
      // Targets without a case of their own go to the interface's default, so a new target
      // compiles without a change here but reaches none of these panels.
      default: IFormRefresh::Refresh(target, activeChild); break;
    }
  }
};

// The document windows' way to the panels and the main window, the counterpart of
// TAppToolWindowHost. The two call each other through ToolWindowHost and ShellHooks, so both must
// be installed before either is used.
class TToolChildPanels : public IChildPanels {
 public:
  // Whatever the frame or a panel does next, the move tool's pending move is fixed first.
  void UpdateAfterEdit() override {
    if (MainForm == nullptr) return;
    if (TMDIChild* child = MainForm->ActiveChild()) child->CommitPendingMove();
  }
  void UpdateAfterLayerChange() override {
    if (MainForm != nullptr) MainForm->UpdateAfterLayerChange();
  }
  // Pointer moves (1) and finished strokes (3) over a document window.
  void Notice(int code) override {
    if (MainForm != nullptr) MainForm->VoiceNotice(code);
  }
  void RefreshUndoButtons() override {
    if (FormUndo != nullptr) FormUndo->UpdateButtons();
    // The navigator's status line names the next undo and redo steps too; commands that change
    // no view (an object added through its dialog) would otherwise leave it naming the last one.
    if (FormNavi != nullptr) FormNavi->UpdateStatus();
  }
  bool ProgressVisible() override { return FormProgress != nullptr && FormProgress->Visible(); }
  void RefreshToolOptions() override {
    if (FormControl == nullptr) return;
    // Not while the document is busy with a whole-document operation or a filter previews.
    IToolWindowHost& host = ToolWindowHost();
    // A skipped update is not remembered. Whoever ends the operation or the preview has to ask for
    // the refresh again, or the panel keeps its old state.
    if (host.Processing() || host.FilterPreviewing()) return;
    FormControl->UpdateToolPanel();
  }
  int ToolBarWidth() override { return FormToolbar != nullptr ? FormToolbar->Width() : 0; }
  void NavigatorFrameTime(std::uint32_t ms) override {
    if (FormNavi != nullptr) FormNavi->AddDragTiming(static_cast<int>(ms));
  }
  void ClearNavigatorStatus() override {
    if (FormNavi == nullptr) return;
    // The drag figures are removed first, so that the status line written next is made without
    // them.
    FormNavi->ClearDragStatus();
    FormNavi->UpdateStatus();
  }
  void NavigatorCursor(bool) override {
    if (FormNavi != nullptr) FormNavi->UpdateCursor();
  }
  void NavigatorTimingToLog() override {
    if (FormNavi != nullptr) FormNavi->ShowBenchTimings();
  }
  bool AskDivision(TDivision& division) override { return AskFrameDivision(division); }
  bool LayerHighlightShown() override { return FormLayer != nullptr && FormLayer->IsLayerPreviewing(); }
  void ClearLayerHighlight() override {
    if (FormLayer != nullptr) FormLayer->EndLayerPreview();
  }
  bool PointerOverLayerList() override { return FormLayer != nullptr && FormLayer->pointerInside; }
  bool PointerOverObjectList() override { return FormObject != nullptr && FormObject->mouseInside; }
  void RefreshObjectPanel() override {
    if (FormObject != nullptr) FormObject->Redraw();
  }
  // A double click on a text object of the current layer opens it as the object panel's
  // property command does.
  void EditTextObject(int layerIndex, int objectIndex) override {
    reru::CMangaEngine* document = ToolWindowHost().Document();
    // The object panel works on the current layer, so the object index only means something there.
    // A request for layer 2 while layer 4 is active is ignored, as it would otherwise open a
    // different object with the same index.
    if (FormObject == nullptr || document == nullptr || document->GetLayers().ActiveIndex() != layerIndex) return;
    FormObject->OpenProperty(objectIndex);
  }
  // The text tool's click into a vector layer adds a text object at the canvas point.
  void AddTextObject(int canvasX, int canvasY) override {
    if (FormObject != nullptr) FormObject->AddTextAt(canvasX, canvasY);
  }
  // A double click on a text layer edits it as the layer panel's command does.
  void EditTextLayer(int layerIndex) override {
    // Goes through the layer panel when there is one. Without it the host is asked directly, which
    // opens the text dialog on the layer, so the double click works without the panel too.
    if (FormLayer != nullptr) {
      FormLayer->EditTextLayer(layerIndex);
    } else {
      ToolWindowHost().EditTextLayer(layerIndex);
    }
  }
  void LayerListKeys(bool keyDown) override {
    // Both the panel and its list view are tested, as the panel can exist without a list view.
    if (FormLayer == nullptr || FormLayer->listView == nullptr) return;
    if (keyDown) {
      FormLayer->listView->KeyDown(ToolWindowHost().View());
    } else {
      FormLayer->listView->KeyUp();
    }
    // Redrawn on press and on release alike, so the list shows the state after either.
    FormLayer->RedrawList();
  }
};

// Files dropped on a document window go through the layer panel's import, which works on the
// document the panel shows: the active one.
class TLayerPanelOpenServices : public IOpenServices {
 public:
  // File > Open of a ".bs" script adds a script brush.
  void LoadBrushScript(const std::wstring& path) override {
    if (FormBrush != nullptr) FormBrush->AddScriptBrush(path);
  }
};

}  // namespace

// The host goes in first, so that it is in place for the brush window hooks and for the objects
// below that call ToolWindowHost. Each object is handed over with its ownership, and nothing here
// keeps a pointer to it. The host in turn reads the shell's hooks, so panels should not call it
// until this function has returned.
void InstallToolWindowHooks() {
  InstallToolWindowHost(std::make_unique<TAppToolWindowHost>());
  InstallBrushWindowHooks();
  TShellHooks& hooks = ShellHooks();
  hooks.toolWindows = std::make_unique<TToolWindows>();
  hooks.refresh = std::make_unique<TToolRefresh>();
  hooks.childPanels = std::make_unique<TToolChildPanels>();
  InstallOpenServices(std::make_unique<TLayerPanelOpenServices>());
}
