#include "forms/Memo.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "forms/FormsQt.h"

using namespace forms_qt;

namespace {
QPlainTextEdit* Edit(const TControl* c) { return static_cast<QPlainTextEdit*>(c->Widget()); }
}  // namespace

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QPlainTextEdit>(this);
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QObject::connect(w, &QPlainTextEdit::textChanged, [this, w] {
    // Emptied by hand: no line is held any more.
    if (!adding_ && w->document()->isEmpty()) hasLines_ = false;
    if (OnChange) OnChange(this);
  });
  AttachWidget(w);
}

std::vector<UnicodeString> TMemo::Lines() const {
  std::vector<UnicodeString> lines;
  const UnicodeString text = Text();
  if (text.empty()) {
    // One empty line added to an empty memo leaves no text, but it is a line.
    if (hasLines_) lines.push_back(UnicodeString());
    return lines;
  }
  std::size_t start = 0;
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

void TMemo::ClearLines() {
  Edit(this)->clear();
  hasLines_ = false;
}

void TMemo::AddLine(const UnicodeString& line) {
  QPlainTextEdit* edit = Edit(this);
  const bool empty = edit->document()->isEmpty();
  adding_ = true;
  if (empty && hasLines_) {
    // The memo holds one empty line, which appending would fill instead of following.
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") + ToQ(line));
  } else {
    edit->appendPlainText(ToQ(line));
  }
  adding_ = false;
  hasLines_ = true;
}

UnicodeString TMemo::Text() const { return FromQ(Edit(this)->toPlainText()); }

void TMemo::SetText(const UnicodeString& text) {
  Edit(this)->setPlainText(ToQ(text));
  hasLines_ = !text.empty();
}

void TMemo::SetReadOnly(bool readOnly) { Edit(this)->setReadOnly(readOnly); }

bool TMemo::ReadOnly() const { return Edit(this)->isReadOnly(); }
