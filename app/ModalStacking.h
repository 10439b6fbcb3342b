#pragma once
// The tool windows float above every other window. While a modal window (a dialog, a message
// box) is up they step down to the ordinary level, so the modal window comes above them and
// holds the user's attention; once nothing blocks them any more they float again.

// Watches the whole program for windows blocked and released by a modal window. Once is enough;
// later calls change nothing.
void InstallModalStacking();
