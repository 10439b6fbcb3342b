#include "app/ToolWindowPlaces.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/main.h"
#include "foundation/ConfigFile.h"
#include "forms/ScreenFit.h"
#include "forms/WindowCover.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/StackedWindows.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ToolbarWin.h"
#include "panels/tools/UndoWin.h"
#include "project/ProjectWin.h"

// After the program's headers: Qt's keyword macros (slots) would break the brush headers.
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QObject>
#include <QTimer>
#include <QWindow>

namespace {

// The window, placed first by its rule when `place` is set; null while it does not exist.
template <auto& window, auto rule>
TForm* FirstPlace(bool place) {
  if (place && window != nullptr) (window->*rule)();
  return window;
}

struct TFirstPlace {
  // The window's section of the settings, where it keeps its place once it has one.
  const char* section;
  TForm* (*window)(bool place);
};

// In the order the windows are made: each rule reads only the places of the windows before it.
constexpr TFirstPlace kFirstPlaces[] = {
    {"NaviWindow", FirstPlace<FormNavi, &TFormNavi::PlaceDefault>},
    {"LayerWindow", FirstPlace<FormLayer, &TFormLayer::DefaultPlacement>},
    {"ObjectWindow", FirstPlace<FormObject, &TFormObject::SetDefaultPosition>},
    {"ColorWindow", FirstPlace<FormColor, &TFormColor::PlaceDefault>},
    {"PaletteWindow", FirstPlace<FormPalette, &TFormPalette::PlaceDefault>},
    {"ToolWindow", FirstPlace<FormToolbar, &TFormToolbar::PlaceDefault>},
    {"AlignWindow", FirstPlace<FormAlign, &TFormAlign::PlaceDefault>},
    {"ControlWindow", FirstPlace<FormControl, &TFormControl::PlaceDefault>},
    {"BrushWindow", FirstPlace<FormBrush, &TFormBrush::PlaceDefault>},
    {"BrushControlWindow", FirstPlace<FormBrushControl, &TFormBrushControl::PlaceDefault>},
    // Last: it looks for room where the others leave it.
    {"UndoWindow", FirstPlace<FormUndo, &TFormUndo::PlaceDefault>},
};

// Neighbours in a column meet frame on frame, and where a window is taller than its first place
// has room for (the brush control with the option rows of some brushes) it reaches over the next
// one. The lower window goes on top: its title bar stays free, and only the lower edge of the one
// above goes under it.
void StackLowerOnTop() {
  std::vector<TForm*> windows;
  for (const TFirstPlace& row : kFirstPlaces) {
    if (TForm* window = row.window(false); window != nullptr && window->Visible()) windows.push_back(window);
  }
  std::stable_sort(windows.begin(), windows.end(), [](const TForm* a, const TForm* b) { return a->Top() < b->Top(); });
  for (TForm* window : windows) window->BringToFront();
  // A box open meanwhile (the first activation may ask about recovery) stays above them all.
  if (QWindow* modal = QGuiApplication::modalWindow(); modal != nullptr) modal->raise();
}

// What a window that gives way to the one above it keeps of its inside, besides its title bar:
// room for a row or two of its list.
constexpr int kLeastInside = 40;

// The windows that start-up brings onto the screen, in the order of their first places, the
// project window (which has none) last. Null where one does not exist.
std::vector<TForm*> ScreenWindows() {
  std::vector<TForm*> windows;
  for (const TFirstPlace& row : kFirstPlaces) windows.push_back(row.window(false));
  windows.push_back(FormProject);
  return windows;
}

bool Contains(const std::vector<TForm*>& windows, const TForm* window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The window on the desk; the project window is not stacked with the tool windows (StackLowerOnTop).
// The tool options window takes the room of its tallest tool panel: it grows and shrinks with
// every tool change, and what stands below it would come under the options of some tool.
TDeskWindow OnDesk(const TForm& window) {
  TDeskWindow on = FormOnDesk(window);
  on.byTop = &window != FormProject;
  if (&window == FormControl) {
    on.grownHeight = FormControl->FrameExtraHeight() + std::max(FormControl->Height(), FormControl->TallestClientHeight());
  }
  return on;
}

// The main window's title and menu bars, where no tool window goes.
TRect MainWindowBars() {
  if (MainForm == nullptr || MainForm->WindowState() == wsMinimized) return {};
  const TRect frame = FormFrame(*MainForm);
  return {frame.Left, frame.Top, frame.Right, MainForm->ClampToolWindowTop(frame.Top)};
}

bool Inside(const TRect& frame, const TRect& area) {
  return frame.Left >= area.Left && frame.Top >= area.Top && frame.Right <= area.Right && frame.Bottom <= area.Bottom;
}

// The brush control's first place is right above the brush palette's, and it is placed after the
// palette: one placed with it keeps room above it for the control as a first start makes it
// (without option rows), so that a palette that has to move takes the control along.
int RoomAbove(const TForm& window, const std::vector<TForm*>& placing) {
  if (&window != FormBrush || FormBrushControl == nullptr || !FormBrushControl->Visible()) return 0;
  if (!Contains(placing, FormBrushControl)) return 0;
  return FormBrushControl->FrameHeightWithoutRows();
}

// Puts the windows `placing` at their first places, one by one in the order of those (the project
// window, which has none, stays where it is), each fitted onto the screen and among the windows
// that stand already: it overlaps none of those not placed now, which stand where the user left
// them, and among those placed before it no title bar is covered and no window lies mostly under
// the others (forms/WindowCover.h). Where its first place does not do so (a screen too small for
// the windows side by side) it goes to the nearest place that does, over the document area where
// the tool windows' side of the main window has no room, and the windows placed after it go by
// where it went. A hidden window is shown by its first place only when `show` is set; otherwise it
// keeps its place, fitted, and keeps clear of every shown window, so as to come up free when it is
// shown.
void PlaceAmongOthers(const std::vector<TForm*>& placing, const std::vector<TRect>& areas, bool show) {
  if (placing.empty()) return;
  const std::vector<TForm*> windows = ScreenWindows();
  // The windows that stay, where they stand: a first place may move a neighbour (the brush
  // control lets the palette below it down), and these go back.
  std::vector<std::pair<TForm*, TRect>> stay;
  for (TForm* window : windows) {
    if (window != nullptr && !Contains(placing, window)) stay.emplace_back(window, window->BoundsRect());
  }
  const TRect bars = MainWindowBars();
  std::vector<TForm*> done;
  const auto fit = [&](TForm& window, int roomAbove) {
    const TDeskWindow self = OnDesk(window);
    std::vector<TDeskWindow> apart;
    std::vector<TDeskWindow> among;
    for (TForm* other : windows) {
      if (other == nullptr || other == &window || !other->Visible()) continue;
      if (!Contains(placing, other)) {
        apart.push_back(OnDesk(*other));
      } else if (!window.Visible() || Contains(done, other)) {
        among.push_back(OnDesk(*other));
      }
    }
    const int area = WorkAreaOf(self.frame, areas);
    if (area < 0) return;
    const TRect& workArea = areas[static_cast<std::size_t>(area)];
    const auto overlapsAny = [](const TRect& frame, const std::vector<TDeskWindow>& others) {
      return std::any_of(others.begin(), others.end(),
                         [&](const TDeskWindow& other) { return FramesOverlap(frame, GrownFrame(other)); });
    };
    const auto stands = [&](const TDeskWindow& on) {
      const TRect grown = GrownFrame(on);
      return Inside(grown, workArea) && !FramesOverlap(grown, bars) && !overlapsAny(grown, apart) &&
             StandsReachable(on, among);
    };
    if (roomAbove > 0) {
      TDeskWindow both = self;
      both.frame.Top -= roomAbove;
      if (stands(both) && stands(self)) return;
      // Moved together only where the two overlap no window: below the top of the pair lies the
      // window's own title bar, which the pair's does not stand for.
      const std::optional<TRect> place = NearestFreePlace(both, among, bars, workArea, apart);
      if (place && !overlapsAny(*place, among) && !overlapsAny(*place, apart)) {
        window.SetBounds(place->Left, place->Top + roomAbove, window.Width(), window.Height());
        return;
      }
    }
    if (stands(self)) return;
    const std::optional<TRect> place = NearestFreePlace(self, among, bars, workArea, apart);
    if (place) window.SetBounds(place->Left, place->Top, window.Width(), window.Height());
  };
  for (std::size_t i = 0; i < windows.size(); ++i) {
    TForm* window = windows[i];
    if (window == nullptr || !Contains(placing, window) || (!show && !window->Visible())) continue;
    if (i < std::size(kFirstPlaces)) kFirstPlaces[i].window(true);
    for (const auto& [other, bounds] : stay) {
      if (other->BoundsRect() != bounds) other->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    }
    FitFormOnScreen(*window, areas);
    fit(*window, RoomAbove(*window, placing));
    done.push_back(window);
  }
  // The hidden ones last, clear of all the shown windows.
  for (TForm* window : windows) {
    if (window == nullptr || !Contains(placing, window) || window->Visible()) continue;
    FitFormOnScreen(*window, areas);
    fit(*window, 0);
  }
}

// The rows whose windows the settings give no place: a first start's, or new since the settings
// were written.
std::vector<const TFirstPlace*> Unplaced(const reru::CConfigFile& settings) {
  std::vector<const TFirstPlace*> unplaced;
  std::int32_t left = 0;
  for (const TFirstPlace& row : kFirstPlaces) {
    if (!settings.GetNum(row.section, "Left", left)) unplaced.push_back(&row);
  }
  return unplaced;
}

// At the main window's first activation: places the windows that had no place in the settings
// again, then stacks them all; and goes. A rule shows the window it places, yet this placing only
// corrects where the windows stand: the user may have hidden some since they were made (the Window
// menu, the Tab key; under load those commands run before the placing, or within its wait for the
// desk), and a window hidden then would come back unasked, or be hidden again by the user's next
// Window menu choice meant to bring it back. A hidden window keeps its place and stays hidden.
class TArrangeOnActivation : public QObject {
 public:
  // Where a window that start-up brought onto the screen was kept: by its index in ScreenWindows
  // (the window may have gone by the activation), its bounds as the settings gave them.
  struct TKept {
    std::size_t index;
    TRect bounds;
  };

  TArrangeOnActivation(std::vector<const TFirstPlace*> unplaced, QObject* frame)
      : QObject(frame), unplaced_(std::move(unplaced)) {
    Pending() = this;
  }
  ~TArrangeOnActivation() override {
    if (Pending() == this) Pending() = nullptr;
  }
  // The arrangement still waiting for the first activation, if any.
  static TArrangeOnActivation*& Pending() {
    static TArrangeOnActivation* pending = nullptr;
    return pending;
  }
  void Brought(std::vector<TKept> kept) { brought_ = std::move(kept); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate) return false;
    watched->removeEventFilter(this);
    // Not within the activation: the desk's word on where it has put the main window may still be
    // on its way, and until it is read the window stands where it was asked to, frame and all.
    QTimer::singleShot(0, this, [this] {
      QGuiApplication::sync();
      TForm::SettleFramePlaces();
      // By the real frames now: the main window first, since the first places go by it.
      if (MainForm != nullptr) FitFormOnScreen(*MainForm);
      const std::vector<TRect> areas = ScreenWorkAreas();
      std::vector<TForm*> placing;
      for (const TFirstPlace* row : unplaced_) {
        if (TForm* window = row->window(false); window != nullptr && window->Visible()) placing.push_back(window);
      }
      const std::vector<TForm*> windows = ScreenWindows();
      // A window brought onto the screen by the guess alone goes back where it was kept; the others
      // are placed again, by the real frames.
      for (const TKept& kept : brought_) {
        TForm* window = kept.index < windows.size() ? windows[kept.index] : nullptr;
        if (window == nullptr) continue;
        const TRect& b = kept.bounds;
        const TRect frame{b.Left, b.Top, b.Right + window->FrameExtraWidth(), b.Bottom + window->FrameExtraHeight()};
        if (!FrameOnScreen(frame, areas)) {
          placing.push_back(window);
        } else if (window->BoundsRect() != b) {
          window->SetBounds(b.Left, b.Top, b.Width(), b.Height());
        }
      }
      PlaceAmongOthers(placing, areas, false);
      StackLowerOnTop();
      // The hidden ones were fitted at the end of start-up and keep their places, as above.
      FitToolWindowsOnScreen(true);
      deleteLater();
    });
    return false;
  }

 private:
  std::vector<const TFirstPlace*> unplaced_;
  std::vector<TKept> brought_;
};

}  // namespace

void StackToolWindows() { StackLowerOnTop(); }

void PlaceToolWindowsFirst() {
  std::vector<TForm*> windows;
  for (const TFirstPlace& row : kFirstPlaces) {
    if (TForm* window = row.window(false); window != nullptr) windows.push_back(window);
  }
  PlaceAmongOthers(windows, ScreenWorkAreas(), true);
  StackLowerOnTop();
}

void FitToolWindowsOnScreen(bool shownOnly) {
  const std::vector<TRect> areas = ScreenWorkAreas();
  const auto fit = [&](TForm* window) {
    if (window != nullptr && (!shownOnly || window->Visible())) FitFormOnScreen(*window, areas);
  };
  for (const TFirstPlace& row : kFirstPlaces) fit(row.window(false));
  fit(FormProject);
}

void BringToolWindowsOnScreen() {
  const std::vector<TRect> areas = ScreenWorkAreas();
  const std::vector<TForm*> windows = ScreenWindows();
  // The windows made without a place of their own stand where their first places put them as they
  // were made, each by the windows made before it only: they are fitted among the others now.
  const std::vector<const TFirstPlace*> unplaced =
      MainForm != nullptr ? Unplaced(MainForm->FConfig.ConfigFile) : std::vector<const TFirstPlace*>{};
  std::vector<TForm*> placing;
  std::vector<TArrangeOnActivation::TKept> kept;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    TForm* window = windows[i];
    if (window == nullptr) continue;
    const bool first = i < std::size(kFirstPlaces) &&
                       std::find(unplaced.begin(), unplaced.end(), &kFirstPlaces[i]) != unplaced.end();
    if (first && window->Visible()) {
      placing.push_back(window);
      continue;
    }
    if (window->WindowState() != wsNormal || FrameOnScreen(FormFrame(*window), areas)) continue;
    placing.push_back(window);
    kept.push_back({i, window->BoundsRect()});
  }
  PlaceAmongOthers(placing, areas, false);
  // One across two monitors is on the screen, yet goes onto the one it overlaps most.
  FitToolWindowsOnScreen(false);
  if (TArrangeOnActivation* pending = TArrangeOnActivation::Pending()) pending->Brought(std::move(kept));
}

bool ToolWindowsAwaitArrangement() { return TArrangeOnActivation::Pending() != nullptr; }

void ArrangeToolWindowsOnceFramed(const reru::CConfigFile& settings) {
  QMainWindow* frame = MainForm != nullptr ? MainForm->Window() : nullptr;
  if (frame == nullptr) return;
  frame->installEventFilter(new TArrangeOnActivation(Unplaced(settings), frame));
}

namespace {

// The cascade of LetWindowsBelowGiveWay: each window moves once, and never one that made the others
// move (windows the user let overlap could otherwise hand the move back up the column).
void GiveWayBelow(const TForm& window, const TRect& before, std::vector<const TForm*>& moved) {
  const TRect after = DeskFrame(window);
  const int limit = BrushWindowHost().VirtualScreenHeight();
  for (const TFirstPlace& row : kFirstPlaces) {
    TForm* lower = row.window(false);
    // A window of fixed size would be cut short.
    if (lower == nullptr || lower->BorderStyle() != bsSizeToolWin) continue;
    if (std::find(moved.begin(), moved.end(), lower) != moved.end()) continue;
    const TRect frame = DeskFrame(*lower);
    const int extra = lower->FrameExtraHeight();
    const std::optional<TRect> place =
        ::GiveWayBelow(frame, before, after, extra + std::min(kLeastInside, lower->Height()), limit);
    if (!place || *place == frame) continue;
    lower->SetBounds(place->Left, place->Top, place->Width(), place->Height() - extra);
    moved.push_back(lower);
    GiveWayBelow(*lower, frame, moved);
  }
}

}  // namespace

void LetWindowsBelowGiveWay(const TForm& window, const TRect& before) {
  std::vector<const TForm*> moved{&window};
  GiveWayBelow(window, before, moved);
}
