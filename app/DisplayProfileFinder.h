#pragma once
// Lets the engine find the display's colour profile through the desktop's colour daemon.

void InstallDisplayProfileFinder();
