/*
 * Keeps one owner function for the whole program and runs it anew on each lookup that reaches it,
 * so no window pointer is stored.
 */
#include "platform/qt/DialogParent.h"

#include <QApplication>
#include <QWidget>

namespace plat {
namespace {

// Made on first use, so static initialisation order doesn't matter.
std::function<QWidget*()>& Owner() {
  static std::function<QWidget*()> owner;
  return owner;
}

}  // namespace

void SetDialogOwner(std::function<QWidget*()> owner) { Owner() = std::move(owner); }

QWidget* DialogParent() {
  if (QApplication::instance() == nullptr) return nullptr;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (Owner()) {
    QWidget* owner = Owner()();
    if (owner != nullptr && owner->isVisible()) return owner;
  }
  return QApplication::activeWindow();
}

}  // namespace plat
