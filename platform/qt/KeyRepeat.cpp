#include "platform/qt/KeyRepeat.h"

#include <QGuiApplication>

// Xlib last: its macros (None, Bool, KeyPress, FocusIn) would rewrite names in Qt's headers.
#include <X11/XKBlib.h>

namespace plat {

bool RepeatHeldKeysAsPresses() {
#if QT_CONFIG(xcb)
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->display() == nullptr) return false;
  // A setting of this program's connection only: other programs keep theirs.
  Bool supported = False;
  const Bool on = XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
  return supported && on;
#else
  return false;
#endif
}

}  // namespace plat
