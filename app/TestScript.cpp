#include "app/TestScript.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/TestLog.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/TextConvert.h"
#include "platform/Clock.h"
#include "view/MangaView.h"

// After the engine headers: Qt's keyword macros would rewrite their member names.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The clock seen by the whole program, shifted ahead by the sum of the "clock" lines so far.
void ShiftClock(std::uint32_t ms) {
  static std::uint32_t offset = 0;
  static bool installed = false;
  offset += ms;
  if (installed) return;
  installed = true;
  const std::uint32_t base = plat::TickMs();
  const auto start = std::chrono::steady_clock::now();
  plat::InstallTickSource([base, start] {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return base + static_cast<std::uint32_t>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) +
           offset;
  });
}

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
      ShiftClock(ms);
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
    } else if (command == "document") {
      TestLog("document " + (document != nullptr ? reru::WideToUtf8(document->GetName()) : std::string("none")));
    } else if (command == "pixel" && document != nullptr && document->GetCurrentLayer() != nullptr) {
      int x = 0, y = 0;
      in >> x >> y;
      TestLog("pixel " + std::to_string(x) + " " + std::to_string(y) + " " +
              LayerValue(*document->GetCurrentLayer(), x, y));
    } else {
      TestLog("script ? " + lines_[at_ - 1]);
    }
    Next(delay);
  }

  std::vector<std::string> lines_;
  std::size_t at_ = 0;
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
