// Whether the desktop's cursor is over a document window's canvas itself, as the edge scroll for
// pending click points asks the window's real input hooks: inside and on the last pixel of the
// canvas it is; past its edge, over a tool window in front of it and off every window of the
// program it is not. The point reported is the cursor's on the canvas in every case.

#include <gtest/gtest.h>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "tests/app/ChildFixture.h"
#include "tests/forms/PointerMoves.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QWidget>

namespace {

class CursorOnCanvas : public ChildFixture {};

TEST_F(CursorOnCanvas, OnlyTheCanvasItselfUnderTheCursorCounts) {
  TMDIChild* child = OpenDocument();
  QWidget* canvas = child->PaintBox->Widget();
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(canvas->isVisible());
  const int w = canvas->width();
  const int h = canvas->height();
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  const QPoint origin = canvas->mapToGlobal(QPoint(0, 0));

  // A tool window in front of the canvas's middle, as the layer panel may stand there.
  TForm tool(App(), fsStayOnTop, bsSizeToolWin);
  tool.SetBounds(origin.x() + w / 2 - 40, origin.y() + h / 2 - 40, 80, 80);
  tool.Show();
  Pump();
  const QPoint toolCentre = tool.Window()->geometry().center();
  const QWidget* front = QApplication::widgetAt(toolCentre);
  ASSERT_TRUE(front != nullptr && front->window() == static_cast<QWidget*>(tool.Window()))
      << "the tool window is not in front of the canvas";

  // Off every window of the program: beyond the frame's right edge.
  const QRect frame = form_->Window()->frameGeometry();
  const QPoint outside(frame.right() + 50, frame.top() + 50);
  ASSERT_EQ(QApplication::widgetAt(outside), nullptr);

  struct TCase {
    const char* where;
    QPoint local;  // canvas pixels
    bool onCanvas;
  };
  const TCase cases[] = {
      {"inside the canvas", QPoint(30, 40), true},
      {"on the canvas's first pixel", QPoint(0, 0), true},
      {"on the canvas's last pixel", QPoint(w - 1, h - 1), true},
      {"just past its right edge", QPoint(w, 40), false},
      {"just past its bottom edge", QPoint(30, h), false},
      {"just before its left edge", QPoint(-1, 40), false},
      {"over the tool window in front of it", canvas->mapFromGlobal(toolCentre), false},
      {"off every window of the program", canvas->mapFromGlobal(outside), false},
  };
  IChildInput& input = *ShellHooks().childInput;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.where);
    pointer_moves::PlaceCursor(canvas->mapToGlobal(c.local));
    ASSERT_EQ(QCursor::pos(), canvas->mapToGlobal(c.local));
    TPoint at{-1000, -1000};
    EXPECT_EQ(input.CursorOnCanvas(*child, at), c.onCanvas);
    EXPECT_EQ(at.X, c.local.x());
    EXPECT_EQ(at.Y, c.local.y());
  }
  // Once the tool window has gone, the same point is the canvas's again.
  tool.Hide();
  Pump();
  pointer_moves::PlaceCursor(toolCentre);
  TPoint at;
  EXPECT_TRUE(input.CursorOnCanvas(*child, at));
}

}  // namespace
