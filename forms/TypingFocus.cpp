#include "forms/TypingFocus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "forms/Form.h"

bool TextEntryHasFocus(const TForm& form) {
  const QWidget* window = form.Window();
  // The window's own focus, also while another window is active: a key previewed by the form was
  // aimed at it.
  const QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
  if (focus == nullptr) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(focus)) return !edit->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus)) return !spin->isReadOnly();
  // An editable combo box keeps the focus itself and hands the keys to its edit.
  if (const auto* combo = qobject_cast<const QComboBox*>(focus)) return combo->isEditable();
  if (const auto* text = qobject_cast<const QPlainTextEdit*>(focus)) return !text->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
  return false;
}
