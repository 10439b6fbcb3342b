/*
 * Gathers four sizes of one picture into a single icon for the whole application.
 */
#include "app/AppIcon.h"

#include <QApplication>
#include <QIcon>

void InstallApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 128}) {
    icon.addFile(QString(":/icons/tovrin-%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
}
