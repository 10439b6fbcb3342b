#include "platform/qt/GlyphDropout.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace plat {
namespace {

// An outline edge seen from one scan direction: u runs along the scan lines, v across them.
struct Edge {
  double u0, v0, u1, v1;
};

using Span = std::pair<double, double>;

// Where the scan line at v lies inside the outline (non-zero winding), as [start, end] in u.
void SpansAt(const std::vector<Edge>& edges, double v, std::vector<std::pair<double, int>>& crossings,
             std::vector<Span>& spans) {
  crossings.clear();
  for (const Edge& e : edges) {
    const bool down = e.v1 > e.v0;
    const double lo = down ? e.v0 : e.v1;
    const double hi = down ? e.v1 : e.v0;
    // Half open, so a line through a vertex counts the two edges meeting there once.
    if (!(v >= lo && v < hi)) continue;
    crossings.emplace_back(e.u0 + (v - e.v0) * (e.u1 - e.u0) / (e.v1 - e.v0), down ? 1 : -1);
  }
  std::sort(crossings.begin(), crossings.end());
  spans.clear();
  int winding = 0;
  double start = 0;
  for (const auto& [u, direction] : crossings) {
    const int before = winding;
    winding += direction;
    if (before == 0 && winding != 0) start = u;
    if (before != 0 && winding == 0) spans.emplace_back(start, u);
  }
}

class Restorer {
 public:
  Restorer(QImage& ink, QPoint origin) : ink_(ink), filled_(ink.copy()), origin_(origin) {}

  // Scan lines through the pixel centres of every row (across false) or column (across true).
  void Scan(const std::vector<QPolygonF>& contours, bool columns) {
    std::vector<Edge> edges;
    for (const QPolygonF& polygon : contours) {
      for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % polygon.size()];
        Edge e = columns ? Edge{a.y(), a.x(), b.y(), b.x()} : Edge{a.x(), a.y(), b.x(), b.y()};
        if (e.v0 != e.v1) edges.push_back(e);
      }
    }
    const int lines = columns ? ink_.width() : ink_.height();
    const int length = columns ? ink_.height() : ink_.width();
    const double along = columns ? origin_.y() : origin_.x();
    const double across = columns ? origin_.x() : origin_.y();
    std::vector<std::pair<double, int>> crossings;
    std::vector<std::vector<Span>> spans(static_cast<size_t>(lines));
    for (int line = 0; line < lines; ++line) {
      SpansAt(edges, across + line + 0.5, crossings, spans[line]);
      for (Span& span : spans[line]) {
        span.first -= along;
        span.second -= along;
      }
    }
    // Whether the outline is met next to [start, end] on that line.
    const auto meets = [&](int line, double start, double end) {
      if (line < 0 || line >= lines) return false;
      return std::any_of(spans[line].begin(), spans[line].end(),
                         [&](const Span& other) { return other.first < end + 1 && other.second > start - 1; });
    };
    for (int line = 0; line < lines; ++line) {
      for (const auto& [start, end] : spans[line]) {
        // A centre inside the span: the fill has the pixel.
        if (std::ceil(start - 0.5) + 0.5 <= end) continue;
        const int k = static_cast<int>(std::floor((start + end) / 2));
        const int x = columns ? line : k;
        const int y = columns ? k : line;
        if (k < 0 || k >= length) continue;
        // Inside a thin stroke (the outline goes on across both neighbouring lines) the pixel
        // is needed. At a stroke's end it is needed only when the fill left nothing there:
        // otherwise it would put a bump on the rim of a curve.
        const bool through = meets(line - 1, start, end) && meets(line + 1, start, end);
        if (!through && FilledBeside(x, y)) continue;
        Set(x, y);
      }
    }
  }

  // A contour that still has no pixel in its bounds gets the one under its middle. Only
  // contours turning the way the largest one does are filled: the others are holes.
  void KeepEveryContour(const std::vector<QPolygonF>& contours) {
    std::vector<double> areas;
    double largest = 0;
    for (const QPolygonF& polygon : contours) {
      double twice = 0;
      for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
      }
      areas.push_back(twice);
      if (std::abs(twice) > std::abs(largest)) largest = twice;
    }
    for (size_t i = 0; i < contours.size(); ++i) {
      if (areas[i] == 0 || (areas[i] > 0) != (largest > 0)) continue;
      const QRectF bounds = contours[i].boundingRect().translated(-QPointF(origin_));
      const int left = std::max(0, static_cast<int>(std::floor(bounds.left())));
      const int top = std::max(0, static_cast<int>(std::floor(bounds.top())));
      const int right = std::min(ink_.width(), static_cast<int>(std::ceil(bounds.right())));
      const int bottom = std::min(ink_.height(), static_cast<int>(std::ceil(bounds.bottom())));
      if (left >= right || top >= bottom || AnyInk(left, top, right, bottom)) continue;
      const QPointF middle = bounds.center();
      Set(std::clamp(static_cast<int>(std::floor(middle.x())), left, right - 1),
          std::clamp(static_cast<int>(std::floor(middle.y())), top, bottom - 1));
    }
  }

 private:
  // The fill already lit this pixel or one sharing an edge with it.
  bool FilledBeside(int x, int y) const {
    static constexpr int kSteps[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps) {
      const int px = x + step[0];
      const int py = y + step[1];
      if (px < 0 || py < 0 || px >= filled_.width() || py >= filled_.height()) continue;
      if (filled_.constScanLine(py)[px] != 0) return true;
    }
    return false;
  }
  bool AnyInk(int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y) {
      const uchar* row = ink_.constScanLine(y);
      if (std::any_of(row + left, row + right, [](uchar c) { return c != 0; })) return true;
    }
    return false;
  }
  void Set(int x, int y) { ink_.scanLine(y)[x] = 255; }

  QImage& ink_;
  const QImage filled_;
  QPoint origin_;
};

}  // namespace

void RestoreDroppedStrokes(const QPainterPath& outline, QImage& ink, QPoint origin) {
  if (outline.isEmpty() || ink.isNull() || ink.format() != QImage::Format_Grayscale8) return;
  const std::vector<QPolygonF> contours = [&] {
    std::vector<QPolygonF> list;
    for (const QPolygonF& polygon : outline.toSubpathPolygons()) {
      if (polygon.size() >= 3) list.push_back(polygon);
    }
    return list;
  }();
  Restorer restorer(ink, origin);
  restorer.Scan(contours, false);
  restorer.Scan(contours, true);
  restorer.KeepEveryContour(contours);
}

}  // namespace plat
