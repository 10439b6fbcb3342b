#pragma once
// Puts the comic-project dialogs of `project/` behind the frame's seams: File > New Project asks
// the new-project dialog (ICommandDialogs::NewProject), and the new-project and page-add dialogs
// are created at start-up in the fixed form order. Every other dialog stays with the one
// installed before. The entry point calls this once, after the parameter dialogs.

void InstallProjectDialogs();
