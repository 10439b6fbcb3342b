/*
 * Works out in pixels how much room a control's text takes, from the font and style its widget has
 * at the moment of the call. The functions keep no state and change no control, so a result is out
 * of date once the font, style, caption or items change. Without a widget, the caption and combo
 * box measures give 0 and the fitted text comes back as it went in, while the title bar measure
 * falls back on the application's style.
 */
#include "forms/CaptionFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/FormsQt.h"
#include "forms/StdCtrls.h"

using namespace forms_qt;

namespace {

// A label shows "&&" as one ampersand and drops a lone "&"; buttons underline the letter after it.
QString DrawnText(const QString& caption) {
  QString text;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // The pair is taken in one step, so "A && &B" becomes "A & B", and a "&" at the very end is
      // dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        text += '&';
        ++i;
      }
      continue;
    }
    text += caption[i];
  }
  return text;
}

}  // namespace

int CaptionWidth(const TControl& control) {
  const QWidget* widget = control.Widget();
  if (widget == nullptr || control.Caption().empty()) return 0;
  const int text = QFontMetrics(widget->font()).horizontalAdvance(DrawnText(ToQ(control.Caption())));
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  const bool check = qobject_cast<const QCheckBox*>(widget) != nullptr;
  // Labels, push buttons and other controls get the bare text width, without frame or padding.
  if (button == nullptr || (!check && qobject_cast<const QRadioButton*>(widget) == nullptr)) return text;
  // The text starts where the style leaves room after the indicator and its spacing.
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.rect = button->rect();
  const QStyle::SubElement contents = check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
  // Contents starting at x = 20 and a text of 75 pixels give 95.
  return widget->style()->subElementRect(contents, &option, button).left() + text;
}

int ComboBoxItemsWidth(const TComboBox& box) {
  const auto* combo = qobject_cast<const QComboBox*>(box.Widget());
  if (combo == nullptr) return 0;
  const QFontMetrics metrics(combo->font());
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.rect = combo->rect();
  option.editable = combo->isEditable();
  // Editable state and frame are passed on because the style may place the edit field differently
  // for them.
  option.frame = combo->hasFrame();
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  // The item is drawn a pixel in from each side of the field.
  constexpr int kItemInset = 2;
  // What surrounds the field is taken from the box's present size: a box of 120 with a field of 95
  // and a widest item of 140 gives 140 + 2 + 25 = 167.
  return widest + kItemInset + (combo->width() - field.width());
}

UnicodeString FitTextMiddle(const TControl& control, const UnicodeString& text, int width) {
  const QWidget* widget = control.Widget();
  if (widget == nullptr) return text;
  return FromQ(QFontMetrics(widget->font()).elidedText(ToQ(text), Qt::ElideMiddle, std::max(0, width)));
}

int TitleBarWidth(const TForm& form) {
  if (form.Caption().empty()) return 0;
  QFont face = QApplication::font("QTitleBar");
  face.setBold(true);
  const QWidget* widget = form.Widget();
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  const int button = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, widget);
  // The icon and the buttons, and a margin at each end of the text.
  constexpr int kPieces = 4;
  constexpr int kMargin = 8;
  // A caption of 200 pixels and a title bar 30 high give 200 + 4 * 30 + 2 * 8 = 336.
  return QFontMetrics(face).horizontalAdvance(ToQ(form.Caption())) + kPieces * button + 2 * kMargin;
}
