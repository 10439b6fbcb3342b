#pragma once
// Connects the brush and colour windows (brush palette, brush control, size pop-up and list,
// colour window) and the palette window with the main window: their host, and what the main
// window's hooks ask of them (state at close, end of start-up, refresh bits, document switches,
// the drag auto-scroll). Their first places are with the other tool windows' (ToolWindowPlaces.h).

#include <array>
#include <string>

class TMDIChild;
namespace reru {
class CConfigFile;
}

void InstallBrushWindowHooks();

// The main window's hooks, for these windows.
// True when the row of kToolWindowStateRows belongs to one of these windows (and was written).
bool WriteBrushWindowState(int row);
void HideBrushWindows();
void ShowActiveDocumentInBrushWindows();
void ApplySelectedBrushAtStart();
void FillPaletteLabels(const std::array<std::wstring, 6>& labels);
void BrushListDragScroll();
