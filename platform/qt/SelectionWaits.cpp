/*
 * A native event filter on the application takes matching X11 selection requests out of the
 * toolkit's event stream and stores copies of them. Releasing sends each copy through the X server
 * to the window it first addressed, so it passes the filter again and is answered or held anew.
 * The filter, its atoms and its connection belong to one application object, and the globals pair
 * them with it.
 */
#include "platform/qt/SelectionWaits.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // The 0 has the server create the atom if it does not exist yet; the reply is allocated by xcb
  // and freed here.
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

class SelectionWaits : public QAbstractNativeEventFilter {
 public:
  SelectionWaits(xcb_connection_t* connection, std::string mime)
      : connection_(connection),
        mime_(std::move(mime)),
        clipboard_(Atom(connection, "CLIPBOARD")),
        target_(Atom(connection, mime_.c_str())) {}

  void Ask(std::function<bool()> pending, std::function<void(const std::string&)> trace) {
    pending_ = std::move(pending);
    trace_ = std::move(trace);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent, as Release sends the held ones back.
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) return false;
    const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
    // Pending is asked last, so just for a clipboard request in this format; a request for
    // TARGETS, say, goes straight to the toolkit.
    if (target_ == XCB_ATOM_NONE || request->target != target_ || request->selection != clipboard_ || !pending_ ||
        !pending_())
      return false;
    held_.push_back(*request);
    Trace("clipboard waits " + mime_);
    return true;
  }

  void Release() {
    if (held_.empty()) return;
    // The list is emptied before sending, so a request held again starts a new list.
    const std::vector<xcb_selection_request_event_t> held = std::move(held_);
    held_.clear();
    Trace("clipboard answers " + mime_);
    for (const xcb_selection_request_event_t& request : held) {
      // An event sent is always 32 bytes.
      char event[32] = {};
      // The request fills 28 bytes and the last 4 stay zero.
      std::memcpy(event, &request, sizeof request);
      event[0] = XCB_SELECTION_REQUEST;
      // With an empty event mask the server delivers to the client that created the owner window.
      xcb_send_event(connection_, 0, request.owner, XCB_EVENT_MASK_NO_EVENT, event);
    }
    xcb_flush(connection_);
  }

 private:
  void Trace(const std::string& line) const {
    if (trace_) trace_(line);
  }

  // The order of these members matters: the atoms are initialised from the connection and mime_
  // above them.
  xcb_connection_t* connection_;
  std::string mime_;
  xcb_atom_t clipboard_;
  xcb_atom_t target_;
  std::function<bool()> pending_;
  std::function<void(const std::string&)> trace_;
  std::vector<xcb_selection_request_event_t> held_;
};

// The filter of the application object it was installed with; it goes with that object.
SelectionWaits* g_waits = nullptr;
QCoreApplication* g_waitsApp = nullptr;

}  // namespace

void HoldSelectionRequests(const char* mime, std::function<bool()> pending,
                           std::function<void(const std::string&)> trace) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return;
  if (g_waits == nullptr || g_waitsApp != app) {
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    g_waits = new SelectionWaits(x11->connection(), mime);
    g_waitsApp = app;
    app->installNativeEventFilter(g_waits);
    // Requests still held are dropped with the filter; clearing both pointers lets a later
    // application object get its own.
    QObject::connect(app, &QObject::destroyed, [] {
      delete g_waits;
      g_waits = nullptr;
      g_waitsApp = nullptr;
    });
  }
  g_waits->Ask(std::move(pending), std::move(trace));
}

void ReleaseSelectionRequests() {
  if (g_waits != nullptr && g_waitsApp == QCoreApplication::instance()) g_waits->Release();
}

}  // namespace plat
