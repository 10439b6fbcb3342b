#pragma once
// Files dragged from another program and dropped on a window of this one, as the window system
// hands them over: to the top-level window under the pointer, whose toolkit window finds the
// widget that takes them.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

namespace tvtest {

// Drops the files at `at` of `target`; true when the drop was taken. With `batched`, the drag's
// messages waited behind a long command: the toolkit took the enter back with a leave before the
// drop came, as it does when it merges queued positions.
inline bool DropFromDesktop(QWidget* target, QPoint at, const std::vector<std::wstring>& paths,
                            bool batched = false) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::wstring& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdWString(p)));
  data.setUrls(urls);
  QWidget* top = target->window();
  QWindow* window = top->windowHandle();
  if (window == nullptr) return false;
  const QPoint p = target->mapTo(top, at);
  QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  if (!move.isAccepted()) return false;
  if (batched) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(window, &leave);
  }
  QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  return drop.isAccepted();
}

}  // namespace tvtest
