/*
 * Asks the menu's window table for each tool window id in turn and turns the outer frames of those
 * on show into client rectangles of one control.
 */
#include "app/ToolWindowFrames.h"

#include <QMainWindow>

#include "app/MenuHooks.h"
#include "forms/Form.h"

std::vector<TRect> ToolWindowFrames(const TControl& control) {
  std::vector<TRect> frames;
  IMenuWindows& windows = MenuWindows();
  for (int id = 0; id < kToolWindowCount; ++id) {
    const TForm* form = windows.ToolWindow(static_cast<TToolWindowId>(id));
    if (form == nullptr || !form->Visible() || form->WindowState() == wsMinimized) continue;
    const QMainWindow* window = form->Window();
    if (window == nullptr) continue;
    const QRect frame = window->frameGeometry();
    // Right and Bottom come out exclusive: a client left of 10 with width 200 gives 210.
    const TPoint topLeft = control.ScreenToClient({frame.left(), frame.top()});
    frames.push_back({topLeft.X, topLeft.Y, topLeft.X + frame.width(), topLeft.Y + frame.height()});
  }
  return frames;
}
