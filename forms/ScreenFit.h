#pragma once
// Windows fitted onto the screen they are on. Places and sizes are kept in interface pixels, and
// a desktop that has since changed its scale or its screen (a laptop leaving a large monitor)
// shows far fewer of them: a window kept from then may reach past the screen's edges, or lie
// beyond them altogether, with its title bar out of the user's reach. Fitted, it keeps its place
// and size wherever they fit, and is brought just inside where they do not.

#include <vector>

#include "forms/Types.h"

class TForm;

// What a window's frame may become when fitted: a window of fixed size keeps its size, a sizeable
// one is made no larger than the work area, yet no smaller than its least size.
struct TFrameLimits {
  bool sizeable = false;
  int leastWidth = 0;
  int leastHeight = 0;
};

// The work area that a frame belongs to: that of the monitor it overlaps most; with none under
// it, the nearest one; between equals, the one earlier in the list (the primary comes first).
// Areas without room are passed over. -1 when there is none.
int WorkAreaOf(const TRect& frame, const std::vector<TRect>& workAreas);

// The frame (the window with its title bar and borders, in desktop coordinates) fitted onto its
// work area: no larger than the area where it may be sized, then moved no further than it takes
// to lie inside it. A frame larger than its area whatever it does (of fixed size, or held by its
// least size) puts its top left corner, where the title bar starts, at the area's. Unchanged
// without work areas (no desktop).
TRect FitFrameOnScreen(const TRect& frame, const std::vector<TRect>& workAreas, const TFrameLimits& limits);

// The monitors' work areas, the primary's first (none without a desktop).
std::vector<TRect> ScreenWorkAreas();

// Fits a top-level form onto the work areas as they are: its frame as the desk draws it once it
// is framed, as the desk will draw it (by the frames of the program's other windows) before. A
// minimised or maximised window, a document window and a window without room to fit into are
// left alone. True when the window was moved or sized.
bool FitFormOnScreen(TForm& form);
bool FitFormOnScreen(TForm& form, const std::vector<TRect>& workAreas);
