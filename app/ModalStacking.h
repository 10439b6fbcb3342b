#pragma once
// The tool windows float above every other window, and stay in sight while a modal window (a
// dialog, a message box) is up: the modal window floats with them for as long as it is shown, and
// comes above them, so it holds the user's attention without the tool windows going behind the
// main window.

// Watches the whole program for windows blocked and released by a modal window, and makes the
// main window the one the toolkit's dialogs are made for. Once is enough; later calls change
// nothing.
void InstallModalStacking();
