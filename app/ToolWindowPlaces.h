#pragma once
// The tool windows' first places. Each window has a rule that places it beside windows made
// before it (the colour window left of the navigator, the brush control above the brush palette
// …), so the rules run in the order the windows are made: a first start places the windows as it
// makes them, Window > Initialize places them all again the same way.

#include "forms/Types.h"

namespace reru {
class CConfigFile;
}
class TForm;

// Puts every tool window in its first place and stacks them so that no title bar is covered. The
// first places go by the main window and by one another; where the screen is too small for them
// side by side, each is fitted among those placed before it (no title bar covered, no window
// mostly under another), over the document area where there is no other room.
void PlaceToolWindowsFirst();

// Stacks the shown tool windows by their tops, the lower one above: where neighbours overlap, the
// lower edge of the upper one goes under the title bar of the lower one, never the other way.
void StackToolWindows();

// Fits every tool window onto the screen it is on (forms/ScreenFit.h), the project window too:
// each keeps its place and size where they fit, and is brought just inside where they do not.
// With `shownOnly`, a hidden window keeps its place.
void FitToolWindowsOnScreen(bool shownOnly);

// At the end of start-up: brings every tool window onto the screen, the project window too.
// Places kept from a larger screen or another scale may lie past its edges, and windows each
// pushed just inside would pile up along them, covering one another's title bars. So those whose
// kept frames do not lie wholly on the screen go to their first places (as Initialize gives them,
// around the main window), and any of them that would then cover, or lie under, a window that
// stayed goes to the nearest place where it does not: apart from the others where there is room,
// else with every title bar free. The windows that lay on the screen stay exactly where they were.
// The first activation does this again by the real frames (ArrangeToolWindowsOnceFramed).
void BringToolWindowsOnScreen();

// Called once the main window has read the settings, before the tool windows are made. A first
// start places the windows before the desk has framed any of them, so by guessed title bars, and
// where the guess is off they stand a few pixels from where Window > Initialize puts them: the
// windows whose settings hold no place are placed again when the main window first becomes
// active, by the real frames then, and so are the windows the end of start-up brought onto the
// screen (BringToolWindowsOnScreen): a window that the guess alone put past an edge goes back
// where it was kept. And every start stacks the windows as Initialize does, since the brush
// control may have come up taller than the place it was given.
void ArrangeToolWindowsOnceFramed(const reru::CConfigFile& settings);
// True from ArrangeToolWindowsOnceFramed until that arrangement has been made: until then the tool
// windows may still move far from where they stand.
bool ToolWindowsAwaitArrangement();

// The window went from the frame `before` to where it stands now, in the column of windows it
// shares with others (the brush palette making room for the brush control's rows): each sizeable
// tool window right below it gives way as the palette does (panels/brush/StackedWindows.h), so
// that no window of the column covers another, and those below a window that gave way do so in
// turn. Fixed-size windows stay.
void LetWindowsBelowGiveWay(const TForm& window, const TRect& before);
