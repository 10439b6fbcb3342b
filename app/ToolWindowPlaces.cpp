#include "app/ToolWindowPlaces.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/main.h"
#include "foundation/ConfigFile.h"
#include "forms/ScreenFit.h"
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
TDeskWindow OnDesk(const TForm& window) {
  TDeskWindow on = FormOnDesk(window);
  on.byTop = &window != FormProject;
  return on;
}

// The main window's title and menu bars, where no tool window goes.
TRect MainWindowBars() {
  if (MainForm == nullptr || MainForm->WindowState() == wsMinimized) return {};
  const TRect frame = FormFrame(*MainForm);
  return {frame.Left, frame.Top, frame.Right, MainForm->ClampToolWindowTop(frame.Top)};
}

// Puts the windows `brought` onto the screen (BringToolWindowsOnScreen): the shown ones at their
// first places, each then fitted and, where it lies on a window that stayed or on the title bar
// of one placed before it, at the nearest free place. A hidden window is not shown by this: it
// keeps its place, fitted, and it too keeps clear of the shown windows, so as to come up free when
// it is shown.
void PlaceBrought(const std::vector<TForm*>& brought, const std::vector<TRect>& areas) {
  if (brought.empty()) return;
  // The windows that stay, where they stand: a first place may move a neighbour (the brush
  // control lets the palette below it down), and these go back.
  std::vector<std::pair<TForm*, TRect>> stay;
  for (TForm* window : ScreenWindows()) {
    if (window != nullptr && !Contains(brought, window)) stay.emplace_back(window, window->BoundsRect());
  }
  for (const TFirstPlace& row : kFirstPlaces) {
    const TForm* window = row.window(false);
    if (window != nullptr && window->Visible() && Contains(brought, window)) row.window(true);
  }
  for (const auto& [window, bounds] : stay) {
    if (window->BoundsRect() != bounds) window->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  }
  for (TForm* window : brought) FitFormOnScreen(*window, areas);

  // One by one, in the order of their first places: those go by the windows before them. A window
  // stays off the shown windows that stayed; of those brought and placed before it, it covers no
  // title bar (their first places may overlap, as Initialize's do where the brush control is
  // taller than its room), though a first place beside a window that stayed may fall on one.
  std::vector<const TForm*> done;
  const TRect bars = MainWindowBars();
  for (TForm* window : brought) {
    const TDeskWindow self = OnDesk(*window);
    bool clear = true;
    // Where it has to move, it keeps clear of all the shown windows, the brought ones at their
    // first places too.
    std::vector<TDeskWindow> all;
    for (TForm* other : ScreenWindows()) {
      if (other == nullptr || other == window || !other->Visible()) continue;
      const TDeskWindow there = OnDesk(*other);
      all.push_back(there);
      if (!Contains(brought, other)) {
        clear = clear && !FramesOverlap(self.frame, there.frame);
      } else if (std::find(done.begin(), done.end(), other) != done.end()) {
        clear = clear && !TitleBarsClash(self, there);
      }
    }
    done.push_back(window);
    if (clear) continue;
    const int area = WorkAreaOf(self.frame, areas);
    if (area < 0) continue;
    const std::optional<TRect> place = NearestFreePlace(self, all, bars, areas[static_cast<std::size_t>(area)]);
    if (!place) continue;
    window->SetBounds(place->Left, place->Top, window->Width(), window->Height());
  }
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
      for (const TFirstPlace* row : unplaced_) {
        if (const TForm* window = row->window(false); window != nullptr && window->Visible()) row->window(true);
      }
      const std::vector<TForm*> windows = ScreenWindows();
      // A window brought onto the screen by the guess alone goes back where it was kept; the others
      // are placed again, by the real frames.
      std::vector<TForm*> brought;
      for (const TKept& kept : brought_) {
        TForm* window = kept.index < windows.size() ? windows[kept.index] : nullptr;
        if (window == nullptr) continue;
        const TRect& b = kept.bounds;
        const TRect frame{b.Left, b.Top, b.Right + window->FrameExtraWidth(), b.Bottom + window->FrameExtraHeight()};
        if (!FrameOnScreen(frame, areas)) {
          brought.push_back(window);
        } else if (window->BoundsRect() != b) {
          window->SetBounds(b.Left, b.Top, b.Width(), b.Height());
        }
      }
      PlaceBrought(brought, areas);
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

void PlaceToolWindowsFirst() {
  for (const TFirstPlace& row : kFirstPlaces) row.window(true);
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
  std::vector<TForm*> brought;
  std::vector<TArrangeOnActivation::TKept> kept;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    TForm* window = windows[i];
    if (window == nullptr || window->WindowState() != wsNormal || FrameOnScreen(FormFrame(*window), areas)) continue;
    brought.push_back(window);
    kept.push_back({i, window->BoundsRect()});
  }
  PlaceBrought(brought, areas);
  // One across two monitors is on the screen, yet goes onto the one it overlaps most.
  FitToolWindowsOnScreen(false);
  if (TArrangeOnActivation* pending = TArrangeOnActivation::Pending()) pending->Brought(std::move(kept));
}

void ArrangeToolWindowsOnceFramed(const reru::CConfigFile& settings) {
  QMainWindow* frame = MainForm != nullptr ? MainForm->Window() : nullptr;
  if (frame == nullptr) return;
  std::vector<const TFirstPlace*> unplaced;
  std::int32_t left = 0;
  for (const TFirstPlace& row : kFirstPlaces) {
    if (!settings.GetNum(row.section, "Left", left)) unplaced.push_back(&row);
  }
  frame->installEventFilter(new TArrangeOnActivation(std::move(unplaced), frame));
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
