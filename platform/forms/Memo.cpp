/*
 * Wraps a QPlainTextEdit as a memo without line wrapping. The text lives only in the widget; Lines
 * splits a fresh copy at each call, so changing the returned vector does not alter the memo.
 */
#include "platform/forms/Memo.h"

#include <QPlainTextEdit>

#include "platform/forms/FormsQt.h"

using namespace forms_qt;

namespace {
QPlainTextEdit* Edit(const TControl* c) { return static_cast<QPlainTextEdit*>(c->Widget()); }
}  // namespace

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QPlainTextEdit>(this);
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Edits from code, such as SetText, raise this signal as well as typing does.
  QObject::connect(w, &QPlainTextEdit::textChanged, [this] {
    if (OnChange) OnChange(this);
  });
  AttachWidget(w);
}

std::vector<UnicodeString> TMemo::Lines() const {
  std::vector<UnicodeString> lines;
  const UnicodeString text = Text();
  if (text.empty()) return lines;
  std::size_t start = 0;
  // Equality is allowed so that text ending in a line break reaches the final branch with an empty
  // rest. "a\n\n" gives "a" and one empty line; "a\r\nb" gives "a" and "b".
  while (start <= text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == UnicodeString::npos) end = text.size();
    UnicodeString line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (end == text.size()) {
      // A final line break ends the last line rather than starting an empty one.
      if (!line.empty()) lines.push_back(line);
      break;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void TMemo::ClearLines() { Edit(this)->clear(); }

void TMemo::AddLine(const UnicodeString& line) { Edit(this)->appendPlainText(ToQ(line)); }

UnicodeString TMemo::Text() const { return FromQ(Edit(this)->toPlainText()); }

void TMemo::SetText(const UnicodeString& text) { Edit(this)->setPlainText(ToQ(text)); }
