#pragma once
// The window a toolkit dialog (file, folder, colour, font and print dialogs, message boxes) is
// made for. A dialog is placed over its parent and stacked with it, so the parent must be the
// window the user works in, never a tool window that happened to be clicked last.

#include <functional>

class QWidget;

namespace plat {

// Names the window that owns the program's windows (the main window) while it is shown; an
// empty function forgets it.
void SetDialogOwner(std::function<QWidget*()> owner);

// The parent for a dialog about to be made: the modal window up now (a dialog asked for from a
// dialog), else the owner when it is shown, else the active window (before the owner exists).
QWidget* DialogParent();

}  // namespace plat
