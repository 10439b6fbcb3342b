#include "platform/qt/WindowManagerSync.h"

#include <poll.h>

#include <cerrno>

#include <chrono>

#include <QGuiApplication>

// Xlib last: its macros (None, Bool, KeyPress, FocusIn) would rewrite names in Qt's headers.
#include <X11/Xlib.h>

namespace plat {

#if QT_CONFIG(xcb)
namespace {

// A connection of its own: its events never reach the toolkit's, which would take the marker's
// answer for a window of the program's.
struct Marker {
  Display* display = nullptr;
  Window window = 0;
  int placed = 0;
};

Marker* OpenMarker() {
  static Marker marker;
  static bool tried = false;
  if (tried) return marker.display != nullptr ? &marker : nullptr;
  tried = true;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->display() == nullptr) return nullptr;
  // The server the toolkit is connected to, whatever the environment says.
  marker.display = XOpenDisplay(DisplayString(x11->display()));
  if (marker.display == nullptr) return nullptr;
  // Not override-redirect: its requests go through the window manager as a window's do.
  marker.window = XCreateSimpleWindow(marker.display, DefaultRootWindow(marker.display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(marker.display, marker.window, StructureNotifyMask);
  XSync(marker.display, False);
  return &marker;
}

}  // namespace
#endif

bool WaitForWindowManager(int timeoutMs) {
#if QT_CONFIG(xcb)
  Marker* marker = OpenMarker();
  if (marker == nullptr) return false;
  Display* d = marker->display;
  // Answers to earlier rounds that were given up on are no answer to this one.
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent old;
    XNextEvent(d, &old);
  }
  // A place the window has never had: its answer is this request's, not an earlier one's.
  marker->placed = marker->placed % 30000 + 1;
  const int want = marker->placed;
  XWindowChanges changes{};
  changes.x = want;
  XConfigureWindow(d, marker->window, CWX, &changes);
  XFlush(d);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == ConfigureNotify && e.xconfigure.window == marker->window && e.xconfigure.x == want) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd socket{ConnectionNumber(d), POLLIN, 0};
    if (poll(&socket, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
  }
#else
  (void)timeoutMs;
  return false;
#endif
}

}  // namespace plat
