#include "app/TestScript.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "app/TestClock.h"
#include "app/TestLog.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "foundation/TextConvert.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"

// After the engine headers: Qt's keyword macros would rewrite their member names.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRect>
#include <QStyle>
#include <QStringList>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

void Mouse(QWidget* w, QEvent::Type type, const QPoint& at) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Stroke(TMDIChild& child, double x0, double y0, double x1, double y1) {
  QWidget* box = child.PaintBox->ClientWidget();
  if (box == nullptr) return;
  auto at = [&child](double x, double y) {
    const reru::NPOINT s = child.View().CanvasToScreen(x, y);
    return QPoint(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  constexpr int kSteps = 20;
  Mouse(box, QEvent::MouseButtonPress, at(x0, y0));
  for (int i = 1; i <= kSteps; ++i) {
    Mouse(box, QEvent::MouseMove, at(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps));
  }
  Mouse(box, QEvent::MouseButtonRelease, at(x1, y1));
}

std::string LayerValue(const reru::CMangaLayer& layer, int x, int y) {
  char text[16];
  std::uint32_t value = 0;
  if (layer.Is32bpp()) {
    value = layer.GetTile32().GetPixel(x, y);
  } else if (layer.Is8bpp()) {
    value = layer.GetTile8().GetPixel(x, y);
  } else if (layer.Is1bpp()) {
    value = layer.GetTile1().GetPixel(x, y);
  }
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

std::string Rect(const QRect& r) {
  return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
         std::to_string(r.height());
}

TComponent* FindNamed(const TComponent& owner, const std::wstring& name) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* c = owner.Components(i);
    if (c->Name == name) return c;
    if (TComponent* inside = FindNamed(*c, name)) return inside;
  }
  return nullptr;
}

// The words a control shows: a list's items (" | " between them), else its caption; "?" for
// another kind of control.
std::string ShownText(QWidget& widget) {
  QWidget* w = &widget;
  auto* box = qobject_cast<QComboBox*>(w) != nullptr ? qobject_cast<QComboBox*>(w) : w->findChild<QComboBox*>();
  if (box != nullptr) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items.join(" | ").toStdString();
  }
  if (auto* label = qobject_cast<QLabel*>(w) != nullptr ? qobject_cast<QLabel*>(w) : w->findChild<QLabel*>()) {
    return label->text().toStdString();
  }
  auto* button = qobject_cast<QAbstractButton*>(w) != nullptr ? qobject_cast<QAbstractButton*>(w)
                                                              : w->findChild<QAbstractButton*>();
  if (button != nullptr) return button->text().remove('&').toStdString();
  return "?";
}

// The component a script names as FORM.NAME; null when there is none.
TComponent* FindFormDotName(const std::string& formDotName) {
  const std::size_t dot = formDotName.find('.');
  if (Application == nullptr || dot == std::string::npos) return nullptr;
  TComponent* form = FindNamed(*Application, reru::Utf8ToWide(formDotName.substr(0, dot)));
  return form != nullptr ? FindNamed(*form, reru::Utf8ToWide(formDotName.substr(dot + 1))) : nullptr;
}

// Where a component is on the screen, once it can be clicked: a control shown in an exposed
// window, a menu item in a menu bar or an open drop-down. `found` tells a name that is not there
// from a thing that is not shown.
std::optional<QRect> ScreenRect(const std::string& formDotName, bool& found) {
  TComponent* thing = FindFormDotName(formDotName);
  found = thing != nullptr;
  if (thing == nullptr) return std::nullopt;
  if (auto* control = dynamic_cast<TControl*>(thing)) {
    QWidget* w = control->Widget();
    if (w == nullptr || !w->isVisible()) return std::nullopt;
    const QWindow* window = w->window()->windowHandle();
    if (window == nullptr || !window->isExposed()) return std::nullopt;
    // Keys typed at a control of a modal window reach it once that window has the keyboard.
    if (w->window()->isModal() && !w->window()->isActiveWindow()) return std::nullopt;
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  }
  if (auto* item = dynamic_cast<TMenuItem*>(thing)) {
    QAction* action = item->QtAction();
    for (QObject* shown : action->associatedObjects()) {
      auto* w = qobject_cast<QWidget*>(shown);
      if (w == nullptr || !w->isVisible()) continue;
      QRect r;
      if (auto* bar = qobject_cast<QMenuBar*>(w)) r = bar->actionGeometry(action);
      if (auto* menu = qobject_cast<QMenu*>(w)) r = menu->actionGeometry(action);
      if (r.isEmpty()) continue;
      return QRect(w->mapToGlobal(r.topLeft()), r.size());
    }
  }
  return std::nullopt;
}

// Where canvas pixel X Y of the document window is on the screen.
QPoint CanvasOnScreen(TMDIChild& child, double x, double y) {
  const reru::NPOINT s = child.View().CanvasToScreen(x, y);
  return child.PaintBox->ClientWidget()->mapToGlobal(QPoint(static_cast<int>(s.x), static_cast<int>(s.y)));
}

// The close button the toolkit draws in a document window's title bar, on the screen; none for a
// maximised window (its buttons are then the menu bar's).
std::optional<QRect> CloseBox(TMDIChild& child) {
  QWidget* inner = child.Window();
  auto* sub = inner != nullptr ? qobject_cast<QMdiSubWindow*>(inner->parentWidget()) : nullptr;
  if (sub == nullptr || !sub->isVisible() || sub->isMaximized()) return std::nullopt;
  QStyleOptionTitleBar bar;
  bar.initFrom(sub);
  bar.subControls = QStyle::SC_All;
  bar.titleBarFlags = sub->windowFlags();
  bar.titleBarState = static_cast<int>(sub->windowState());
  const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub);
  bar.rect = QRect(0, 0, sub->width(), height);
  const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub);
  if (box.isEmpty()) return std::nullopt;
  return QRect(sub->mapToGlobal(box.topLeft()), box.size());
}

class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  void Next(int delayMs) {
    QTimer::singleShot(delayMs, [this] { Run(); });
  }

 private:
  void Run() {
    // The steps are those of a user: they begin once the window has been shown and activated,
    // and its start-up work is over.
    if (MainForm == nullptr || !MainForm->FStartUpDone) {
      Next(50);
      return;
    }
    if (at_ >= lines_.size()) {
      TestLog("script done");
      return;
    }
    if (!lineStart_) lineStart_ = std::chrono::steady_clock::now();
    std::istringstream in(lines_[at_++]);
    std::string command;
    in >> command;
    int delay = 0;
    TMDIChild* child = MainForm->ActiveChild();
    reru::CMangaEngine* document = child != nullptr ? child->Document() : nullptr;
    if (command.empty() || command[0] == '#') {
    } else if (command == "wait") {
      in >> delay;
    } else if (command == "clock") {
      std::uint32_t ms = 0;
      in >> ms;
      ShiftTestClock(ms);
    } else if (command == "stroke" && child != nullptr) {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      in >> x0 >> y0 >> x1 >> y1;
      Stroke(*child, x0, y0, x1, y1);
    } else if (command == "action") {
      std::string name;
      in >> name;
      TAction* action = MainForm->FindAction(reru::Utf8ToWide(name));
      if (action != nullptr) action->Execute();
      TestLog((action != nullptr ? "action " : "action ? ") + name);
    } else if (command == "zoom") {
      double zoom = 1;
      in >> zoom;
      MainForm->SetZoom(zoom);
      std::ostringstream line;
      line << "zoom " << zoom;
      TestLog(line.str());
    } else if (command == "foreground" && ShellHooks().control != nullptr) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%06X", ShellHooks().control->GetForeColor() & 0xFFFFFFu);
      TestLog(std::string("foreground ") + hex);
    } else if (command == "document") {
      TestLog("document " + (document != nullptr ? reru::WideToUtf8(document->GetName()) : std::string("none")));
    } else if (command == "pixel" && document != nullptr && document->GetCurrentLayer() != nullptr) {
      int x = 0, y = 0;
      in >> x >> y;
      TestLog("pixel " + std::to_string(x) + " " + std::to_string(y) + " " +
              LayerValue(*document->GetCurrentLayer(), x, y));
    } else if (command == "layers" && document != nullptr) {
      TestLog("layers " + std::to_string(document->GetLayers().Count()));
    } else if (command == "size" && document != nullptr) {
      TestLog("size " + std::to_string(document->GetWidth()) + " " + std::to_string(document->GetHeight()));
    } else if (command == "frame") {
      // The main window with the window manager's frame around it.
      TestLog("frame " + Rect(MainForm->Window()->frameGeometry()));
    } else if (command == "documents") {
      TestLog("documents " + std::to_string(MainForm->MDIChildCount()));
    } else if (command == "closebox" && child != nullptr) {
      if (const std::optional<QRect> box = CloseBox(*child)) {
        TestLog("closebox " + Rect(*box));
      } else {
        TestLog("closebox hidden");
      }
    } else if (command == "point" && child != nullptr && child->PaintBox->ClientWidget() != nullptr) {
      double x = 0, y = 0;
      in >> x >> y;
      const QPoint at = CanvasOnScreen(*child, x, y);
      // Where the view and its window stand once a round of the program and the window manager
      // has left them there (a zoom or a new layer may still move them).
      if ((!SettleWindows() || MainForm->ActiveChild() != child || child->PaintBox->ClientWidget() == nullptr ||
           CanvasOnScreen(*child, x, y) != at) &&
          Waited() < kWhereTimeout) {
        Again(kAgainMs);
        return;
      }
      std::ostringstream line;
      line << "point " << x << " " << y << " " << at.x() << " " << at.y();
      TestLog(line.str());
    } else if (command == "handles" && child != nullptr && child->PaintBox->ClientWidget() != nullptr) {
      // The points a pending transform is pulled by, where the frame drawn over the page runs.
      const reru::CMangaView& view = child->View();
      const reru::CMangaViewFloating& floating = *view.GetFloating();
      std::vector<reru::NPOINT> points;
      if (floating.IsActive() && floating.IsFreeTransform()) {
        for (const reru::NPOINT& p : floating.GetFramePoints()) points.push_back(p);
      } else if (floating.IsActive() && floating.IsPerspective()) {
        for (const reru::NPOINT& p : floating.GetCorners()) points.push_back(p);
      } else if (floating.IsActive() && floating.IsMesh()) {
        for (int row = 0; row < floating.GetMeshCountY(); ++row)
          for (int column = 0; column < floating.GetMeshCountX(); ++column)
            points.push_back(floating.GetMeshPoint(column, row));
      }
      std::ostringstream line;
      line << "handles " << points.size();
      for (const reru::NPOINT& p : points) {
        const reru::NPOINT s = view.CanvasToScreen(p.x, p.y);
        const QPoint at = child->PaintBox->ClientWidget()->mapToGlobal(
            QPoint(static_cast<int>(s.x), static_cast<int>(s.y)));
        line << " " << at.x() << " " << at.y();
      }
      TestLog(line.str());
    } else if (command == "where") {
      std::string name;
      in >> name;
      bool found = false;
      const std::optional<QRect> rect = ScreenRect(name, found);
      if (!found) {
        TestLog("where " + name + " ?");
      } else if (rect && SettleWindows() && ScreenRect(name, found) == rect) {
        TestLog("where " + name + " " + Rect(*rect));
      } else if (Waited() < kWhereTimeout) {
        // Not shown yet, or moved by the round: asked again, after another round.
        Again(kAgainMs);
        return;
      } else {
        TestLog("where " + name + " hidden");
      }
    } else if (command == "text") {
      std::string name;
      in >> name;
      auto* control = dynamic_cast<TControl*>(FindFormDotName(name));
      QWidget* w = control != nullptr ? control->Widget() : nullptr;
      TestLog("text " + name + " " + (w != nullptr ? ShownText(*w) : std::string("?")));
    } else if (command == "checked") {
      std::string name;
      in >> name;
      auto* box = dynamic_cast<TCheckBox*>(FindFormDotName(name));
      TestLog("checked " + name + " " + (box == nullptr ? "?" : box->Checked() ? "yes" : "no"));
    } else if (command == "until") {
      // The rest of the line: a folder's name may hold spaces.
      std::string path;
      std::getline(in >> std::ws, path);
      if (!QFileInfo::exists(QString::fromStdString(path))) {
        if (Waited() < kUntilTimeout) {
          Again(kAgainMs);
          return;
        }
        TestLog("until " + path + " timed out");
      }
    } else {
      TestLog("script ? " + lines_[at_ - 1]);
    }
    lineStart_.reset();
    Next(delay);
  }

  // How long a thing may take to show and stand still, and a test to give its input, before the
  // script gives up on it: far more than a loaded machine needs, since giving up fails the test.
  static constexpr std::chrono::milliseconds kWhereTimeout{60000};
  static constexpr std::chrono::milliseconds kUntilTimeout{300000};
  // How soon a line that waits is tried again.
  static constexpr int kAgainMs = 20;

  std::chrono::steady_clock::duration Waited() const { return std::chrono::steady_clock::now() - *lineStart_; }
  // Runs the same line again later.
  void Again(int delayMs) {
    --at_;
    Next(delayMs);
  }

  std::vector<std::string> lines_;
  std::size_t at_ = 0;
  // When the line being run was first tried.
  std::optional<std::chrono::steady_clock::time_point> lineStart_;
};

}  // namespace

void StartTestScript() {
  if (!TestLogEnabled()) return;
  const char* path = std::getenv("TOVRIN_TEST_SCRIPT");
  if (path == nullptr || path[0] == '\0') return;
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  static std::unique_ptr<ScriptRunner> runner;
  runner = std::make_unique<ScriptRunner>(std::move(lines));
  runner->Next(0);
}
