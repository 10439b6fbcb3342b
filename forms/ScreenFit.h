#pragma once
// Windows fitted onto the screen they are on. Places and sizes are kept in interface pixels, and
// a desktop that has since changed its scale or its screen (a laptop leaving a large monitor)
// shows far fewer of them: a window kept from then may reach past the screen's edges, or lie
// beyond them altogether, with its title bar out of the user's reach. Fitted, it keeps its place
// and size wherever they fit, and is brought just inside where they do not.

#include <optional>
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

// True when the frame lies wholly on the work areas: within one, or across neighbouring ones
// (which FitFrameOnScreen would still bring onto the one it overlaps most); also when there are
// none.
bool FrameOnScreen(const TRect& frame, const std::vector<TRect>& workAreas);

// A window among others on the desk: its frame and the height of its title bar, at the frame's
// top. The program stacks its tool windows by their tops, the lower one above (`byTop`); a window
// stacked otherwise may stand above or below any other. A window that grows and shrinks downwards
// as it shows other things (the tool options window, with each tool's options) takes room for the
// frame's height at its tallest (`grownHeight`; 0 for one of the height it has).
struct TDeskWindow {
  TRect frame;
  int titleHeight = 0;
  bool byTop = true;
  int grownHeight = 0;
};

// The window's frame as tall as it may grow.
TRect GrownFrame(const TDeskWindow& window);

// Neighbours side by side share a border (a window placed beside another by its width without
// borders overlaps it by them): frames side by side that overlap by no more than this much stand
// apart. One above the other, they meet frame on frame.
inline constexpr int kSharedBorder = 4;

// Whether two frames overlap, by more than a shared border across.
bool FramesOverlap(const TRect& a, const TRect& b);

// Whether one of two windows may cover the other's title bar (more of it than a shared border's
// width across). Of two stacked by their tops, the
// one whose top is further down stands above where they overlap: it may cover the other's lower
// part, not its title bar; of two at the same height, either covers the other's. Where either may
// stand above the other, they clash wherever they overlap.
bool TitleBarsClash(const TDeskWindow& a, const TDeskWindow& b);

// The place nearest to the window's own, within the work area, for a window among `others` and
// `apart` (windows that stand where the user put them): where it overlaps none of them if there is
// such a place; else where it overlaps none of `apart` and stands reachable among `others`, no
// title bar covered and none of them nor it mostly under the rest (WindowCover.h: a fifth, else,
// on a crowded desk, a half); else where it covers no title bar and none covers its own, of all
// of them. The windows are taken as tall as
// they may grow. It never reaches into `keepClear` (the main window's title and menu bars; an
// empty rectangle keeps nothing clear). Nothing when there is no such place.
std::optional<TRect> NearestFreePlace(const TDeskWindow& window, const std::vector<TDeskWindow>& others,
                                      const TRect& keepClear, const TRect& workArea,
                                      const std::vector<TDeskWindow>& apart = {});

// The monitors' work areas, the primary's first (none without a desktop).
std::vector<TRect> ScreenWorkAreas();

// Fits a top-level form onto the work areas as they are: its frame as the desk draws it once it
// is framed, as the desk will draw it (by the frames of the program's other windows) before. A
// minimised or maximised window, a document window and a window without room to fit into are
// left alone. True when the window was moved or sized.
bool FitFormOnScreen(TForm& form);
bool FitFormOnScreen(TForm& form, const std::vector<TRect>& workAreas);

// The form's frame as the desk draws it once it is framed, as it will before (FitFormOnScreen).
TRect FormFrame(const TForm& form);
// The form on the desk: its frame and its title bar's height (once framed, the desk's; before, the
// frame's extra height less a lower border as thick as the side ones; never less than the style's
// title bar, for a desk that draws a thinner one).
TDeskWindow FormOnDesk(const TForm& form);
