#pragma once
// Puts the parameter dialogs behind the seams the frame's commands ask through: the size, rotate,
// selection, rasterise and environment dialogs of the commands, the export and PSD options of
// the save, the selection display, background colour and colour management dialogs of the menu,
// and the name dialog of the frame. Each service that is not a dialog of these stays with the
// one installed before (so other windows' services keep working), and the dialogs are created at
// start-up in the fixed form order. The entry point calls this once, after the tool window hooks.

void InstallParameterDialogs();
