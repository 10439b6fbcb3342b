#pragma once
// Puts the comic-project dialogs of `project/` behind the frame's seams: File > New Project asks
// the new-project dialog (ICommandDialogs::NewProject), File > Print the print options dialog
// (ICommandDialogs::PreparePrint and PrintOptions), and the new-project and page-add dialogs are
// created at start-up in the fixed form order, with the project window and its page-number,
// insert and remove dialogs, whose way to the document windows is installed here too. Every other
// dialog stays with the one installed before. The entry point calls this once, after the
// parameter dialogs.

#include "app/ChildHooks.h"

void InstallProjectDialogs();

// The panel-division dialog behind the document window's division commands
// (IChildPanels::AskDivision); false when cancelled or while the dialog does not exist.
bool AskFrameDivision(IChildPanels::TDivision& division);
