/*
 * Converts between Qt's custom colour slots and integers with red in the low byte, so red 255,
 * green 128, blue 0 is 0x0080FF.
 */
#include "forms/CustomColors.h"

#include <QColor>
#include <QColorDialog>

TColor DialogCustomColor(int index) {
  if (index < 0 || index >= kDialogCustomColorCount) return clBlack;
  const QColor c = QColorDialog::customColor(index);
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void SetDialogCustomColor(int index, TColor color) {
  if (index < 0 || index >= kDialogCustomColorCount) return;
  QColorDialog::setCustomColor(index, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
}
