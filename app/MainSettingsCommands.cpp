// The File menu's settings: the pen tablet's interface and mapping, the environment dialog and
// the shortcut dialog.

#include <algorithm>
#include <string>

#include "app/CommandHooks.h"
#include "app/CommandText.h"
#include "app/MainCommandSupport.h"
#include "app/RefreshMask.h"
#include "imaging/MangaSystem.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "input/state/MangaControl.h"

namespace {

constexpr int kMsgTabletInitialized = 22;
constexpr int kMaxThumbWidth = 2048;

// The view's rotation step and the environment dialog's list index of it.
int RotDegIndex(int degrees) {
  // This and RotDegOf are inverses and have to change together. A step that is not in the list,
  // say 60, becomes index 0, which RotDegOf turns into 90 when the dialog is accepted.
  switch (degrees) {
    case 15: return 3;
    case 30: return 2;
    case 45: return 1;
    default: return 0;
  }
}

int RotDegOf(int index) {
  switch (index) {
    case 1: return 45;
    case 2: return 30;
    case 3: return 15;
    default: return 90;
  }
}

}  // namespace

// These three only store the choice. Unlike the mode actions below, they neither call ReinitTablet
// nor refresh the frame.
void TMainForm::ActionFileTabletApiBothExecute(TObject*) { FConfig.TabletAPI = 0; }
void TMainForm::ActionFileTabletApiWintabExecute(TObject*) { FConfig.TabletAPI = 1; }
void TMainForm::ActionFileTabletApiWin32Execute(TObject*) { FConfig.TabletAPI = 2; }

void TMainForm::ActionFileTabletInitExecute(TObject*) {
  // The status text appears only on success; a failed start shows nothing from here.
  if (ReinitTablet()) SetStatusText(MessageTextU(kMsgTabletInitialized));
}

void TMainForm::ActionFileTabletStdExecute(TObject* Sender) {
  // The mode is stored first, so the tablet is started again with the new value already in
  // FConfig.
  FConfig.TabletMode = 0;
  ActionFileTabletInitExecute(Sender);
  UpdateAfterCommand();
}

void TMainForm::ActionFileTabletPrimaryExecute(TObject* Sender) {
  FConfig.TabletMode = 1;
  ActionFileTabletInitExecute(Sender);
  UpdateAfterCommand();
}

void TMainForm::ActionFileTabletHighExecute(TObject* Sender) {
  // This is a switch of its own, independent of TabletMode: choosing it again turns it off.
  FConfig.TabletHQ = !FConfig.TabletHQ;
  ActionFileTabletInitExecute(Sender);
  UpdateAfterCommand();
}

void TMainForm::ActionFileTabletMouseExecute(TObject*) {
  if (FileTabletMouseItem != nullptr) {
    // The menu item's check mark holds the state: it is inverted and then copied to the control
    // and the tool switches. Without the item nothing is toggled, and only the refresh below runs.
    // The control may be absent, but the tool switches must exist.
    const bool on = !FileTabletMouseItem->Checked();
    FileTabletMouseItem->SetChecked(on);
    if (reru::CMangaControl* control = ShellHooks().control) control->useMouseCoordinates = on ? 1 : 0;
    ShellHooks().toolSwitches->SetUseMouseCoordinates(on);
  }
  UpdateAfterCommand();
}

// The dialog works on a request, a copy of the settings, which is written back only when it is
// accepted. A new setting therefore needs a line in both halves: one missing from the first would
// show a default and then overwrite the stored value. The thumbnail width travels as text and is
// parsed at the end.
void TMainForm::ActionFileEnvExecute(TObject*) {
  if (!FReady) return;
  reru::CMangaSystem& system = *ShellHooks().system;
  TEnvironmentRequest r;
  r.thumbSave = FConfig.ThumbSave;
  r.thumbFolder = FConfig.ThumbFolder;
  r.thumbFolderName = FConfig.ThumbFolderName;
  r.thumbWidthText = std::to_wstring(FConfig.ThumbWidth);
  r.textSave = FConfig.TextSave;
  r.autoBackup = FConfig.AutoBackup;
  r.autoBackupFolderName = FConfig.AutoBackupFolderName;
  r.autoSave = FConfig.AutoSave;
  r.fontCaution = FConfig.FontCaution;
  r.tailMode = FConfig.TailMode;
  r.fileLock = FLockInfo.FileLock;
  r.fileLockUser = FLockInfo.FileLockUser;
  // Locks are taken when a document opens; switching them with documents open would leave
  // some locked and some not.
  r.lockEnabled = MDIChildCount() == 0;
  r.naviHQ = FConfig.NaviHQ;
  r.displayFullPath = FConfig.DisplayFullPath;
  r.frameMarginX = system.GetFrameMarginX();
  r.frameMarginY = system.GetFrameMarginY();
  r.frameMarginUnit = system.GetFrameMarginUnit();
  r.skipGrid = system.SkipGrid();
  r.rotDegIndex = RotDegIndex(system.GetViewRotDeg());
  r.dragZoomType = system.GetDragZoomType();
  r.dragZoomDir = system.GetDragZoomDir();
  r.rightSpoit = system.RightSpoit();
  r.paletteNames = FConfig.PaletteLabel;
  r.layerNames = FConfig.LayerName;
  // Nothing has been written up to here, so cancelling leaves every setting as it was.
  if (!CommandDialogs().Environment(r)) return;

  FConfig.ThumbSave = r.thumbSave;
  FConfig.ThumbFolder = r.thumbFolder;
  FConfig.ThumbFolderName = r.thumbFolderName;
  FConfig.TextSave = r.textSave;
  FConfig.AutoBackup = r.autoBackup;
  FConfig.AutoBackupFolderName = r.autoBackupFolderName;
  FConfig.AutoSave = r.autoSave;
  FConfig.FontCaution = r.fontCaution;
  FConfig.TailMode = r.tailMode;
  FLockInfo.FileLock = r.fileLock;
  FLockInfo.FileLockUser = r.fileLockUser;
  FConfig.NaviHQ = r.naviHQ;
  FConfig.DisplayFullPath = r.displayFullPath;
  system.SetFrameMarginX(r.frameMarginX);
  system.SetFrameMarginY(r.frameMarginY);
  system.SetFrameMarginUnit(r.frameMarginUnit);
  system.SetSkipGrid(r.skipGrid);
  system.SetViewRotDeg(RotDegOf(r.rotDegIndex));
  system.SetDragZoomType(r.dragZoomType);
  system.SetDragZoomDir(r.dragZoomDir);
  system.SetRightSpoit(r.rightSpoit);
  // A width that is no whole number keeps the old one; the later steps still run.
  int width = 0;
  // Numbers out of range are pulled to the nearest limit: 0 becomes 1 and 5000 becomes 2048.
  if (TextToInt(r.thumbWidthText, width)) FConfig.ThumbWidth = std::clamp(width, 1, kMaxThumbWidth);
  // The view settings just written affect the canvas, so the active window is redrawn. With no
  // window open only the toolbar refresh below runs.
  if (TMDIChild* child = ActiveChild()) {
    child->ClearAndRedraw();
    UpdateForms(refresh::kNaviLayout);
  }
  UpdateForms(refresh::kToolbar);
  // The names are stored before the labels are filled, because FillPaletteLabels is given the copy
  // in FConfig.
  FConfig.PaletteLabel = r.paletteNames;
  ShellHooks().toolWindows->FillPaletteLabels(FConfig.PaletteLabel);
  FConfig.LayerName = r.layerNames;
}

void TMainForm::ActionFileShortcutExecute(TObject*) {
  IShortcutTable& shortcuts = *ShellHooks().shortcuts;
  CTovrinShortcut* table = shortcuts.Table();
  if (table == nullptr) return;
  // The dialog edits the live table, not a copy, so the backup has to be taken before it opens.
  // Accepting carries the table over to the frame's actions; cancelling restores the backup and
  // leaves the actions alone.
  table->Backup();
  if (CommandDialogs().Shortcuts(*table))
    shortcuts.ApplyToActions(*this);
  else
    table->Restore();
}
