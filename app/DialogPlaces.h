#pragma once
// The folders file dialogs start in when their command keeps none of its own (the brush
// palette's, the 3D editor's): the folder of the user's last save, then that of the project
// shown last, as Save As and New Project start.

// Hands them to the dialogs' helper (forms/helpers/FileDialogFolder.h).
void InstallDialogPlaces();
