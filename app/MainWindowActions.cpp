// The Tool and Window menus and the Layer actions the layer panel runs: tool choice, showing and
// hiding the tool windows (also all at once by the Tab key), their places, and the place new
// document windows take.

#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>
#include <array>

#include "app/MainCommandSupport.h"
#include "app/MenuHooks.h"
#include "foundation/MsgBox.h"
#include "foundation/WaitCursor.h"
#include "forms/ScreenFit.h"
#include "input/MangaEvent.h"

namespace {

// Main message: the question before the tool windows go back to their first places.
constexpr int kMsgInitWindows = 29;
constexpr int kIconInformation = 1;
constexpr int kButtonsOkCancel = 1;
constexpr int kAnswerOk = 1;
// A tool window keeps this far below the main window's menu.
constexpr int kMenuGap = 8;
// The frame's border below its caption.
constexpr int kBorderHeight = 1;

// The Tab-key settings in TToolWindowId order.
std::array<bool*, kToolWindowCount> TabSettings(CMainConfig& c) {
  return {&c.TabNavi,    &c.TabLayer,   &c.TabObject,  &c.TabBrush,   &c.TabBrushControl, &c.TabColor,
          &c.TabPalette, &c.TabToolbar, &c.TabControl, &c.TabAlign, &c.TabProject,      &c.TabUndo};
}

// The order the Tab key hides them in; the project window comes last, and only while its project
// has pages.
constexpr TToolWindowId kHideOrder[] = {
    TToolWindowId::Navi,    TToolWindowId::Layer,   TToolWindowId::Object,  TToolWindowId::Brush,
    TToolWindowId::BrushControl, TToolWindowId::Color, TToolWindowId::Palette, TToolWindowId::Toolbar,
    TToolWindowId::Control, TToolWindowId::Align,   TToolWindowId::Undo,
};

}  // namespace

// --- Tools -------------------------------------------------------------------------------------------

void TMainForm::SelectToolByButton(int index) { ShellHooks().toolWindows->SelectTool(index); }

// --- Tool windows ------------------------------------------------------------------------------------

void TMainForm::ToggleToolWindow(int id) {
  IMenuWindows& windows = MenuWindows();
  const auto window = static_cast<TToolWindowId>(id);
  TForm* form = windows.ToolWindow(window);
  if (form == nullptr) return;
  const bool shown = !form->Visible();
  form->SetVisible(shown);
  if (bool* remembered = windows.RememberedVisible(window)) *remembered = shown;
  // Shown again, it came up above the others: where it overlaps a neighbour, they stand as before.
  if (shown) ShellHooks().toolWindows->Stack();
  UpdateAfterCommand();
}

void TMainForm::ToggleToolWindows() {
  reru::CWaitCursorScope wait;
  IMenuWindows& windows = MenuWindows();
  const std::array<bool*, kToolWindowCount> hides = TabSettings(FConfig);
  auto apply = [&](TToolWindowId id) {
    TForm* form = windows.ToolWindow(id);
    if (form == nullptr) return;
    if (FToolWindowsShown) {
      if (*hides[static_cast<int>(id)]) form->Hide();
    } else if (const bool* remembered = windows.RememberedVisible(id)) {
      // Every window comes back as it was last chosen, also those the settings do not hide.
      form->SetVisible(*remembered);
    }
  };
  for (TToolWindowId id : kHideOrder) apply(id);
  // An empty project keeps its window, so that pages can be added to it.
  if (windows.ProjectHasPages()) apply(TToolWindowId::Project);
  // Each one shown came up above those shown before it: stacked again as they were.
  if (!FToolWindowsShown) ShellHooks().toolWindows->Stack();
  BringToFront();
  FToolWindowsShown = !FToolWindowsShown;
}

int TMainForm::ClampToolWindowTop(int top) const {
  const QMainWindow* w = Window();
  if (w == nullptr) return top;
  // The caption's height once the desktop has framed the window; before that, the style's.
  int caption = w->geometry().y() - w->frameGeometry().y();
  if (caption <= 0) caption = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + kBorderHeight;
  // The menu bar's height for the window's width, wrapped rows included: until the window is laid
  // out the bar still has a new widget's made-up size, 480 pixels tall, which would push every
  // tool window placed at start-up half a screen down onto its neighbours.
  int menu = 0;
  if (const QMenuBar* bar = w->menuBar(); bar != nullptr) {
    menu = std::max(bar->sizeHint().height(), bar->heightForWidth(w->width()));
  }
  return std::max(top, w->frameGeometry().y() + caption + menu + kMenuGap);
}

void TMainForm::ActionWindowNewViewExecute(TObject*) {}

void TMainForm::ActionWindowTabExecute(TObject*) {
  if (!FReady) return;
  ToggleToolWindows();
  UpdateAfterCommand();
}

void TMainForm::ActionWindowTabSettingsExecute(TObject*) {
  const std::array<bool*, kToolWindowCount> settings = TabSettings(FConfig);
  std::array<bool, kToolWindowCount> hides{};
  for (int i = 0; i < kToolWindowCount; ++i) hides[i] = *settings[i];
  if (!MenuDialogs().TabSettings(hides)) return;
  for (int i = 0; i < kToolWindowCount; ++i) *settings[i] = hides[i];
}

void TMainForm::ActionWindowInitExecute(TObject*) {
  if (reru::MsgBox(this, MessageTextU(kMsgInitWindows), kIconInformation, kButtonsOkCancel) != kAnswerOk) return;
  // The first places go by the main window's: it is fitted onto its screen first, so that they
  // fall on the screen too; what still does not (a screen too small for them) is brought inside.
  FitFormOnScreen(*this);
  ShellHooks().toolWindows->ResetPositions();
  ShellHooks().toolWindows->FitOnScreen();
  TMDIChild::ResetChildGeometry();
  UpdateAfterCommand();
}

void TMainForm::ActionWindowCanvasFixExecute(TObject*) {
  TMDIChild* child = ActiveChild();
  // A minimised or maximised window has no place of its own to keep.
  if (child == nullptr || child->WindowState() != wsNormal) return;
  FConfig.ChildLeft = child->Left();
  FConfig.ChildTop = child->Top();
  FConfig.ChildWidth = child->Width();
  FConfig.ChildHeight = child->Height();
  FConfig.ChildPlacementUnset = false;
}

// --- Layer panel -------------------------------------------------------------------------------------

void TMainForm::RunLayerPanelCommand(int command) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr || child->Event().IsDrawing()) return;
  ShellHooks().childPanels->UpdateAfterEdit();
  MenuWindows().LayerPanelCommand(static_cast<TLayerPanelCommand>(command));
}
