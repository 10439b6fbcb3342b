#pragma once
// TMemo: a box of plain text lines the user edits, with a vertical scroll bar when it needs one.

#include <vector>

#include "forms/Control.h"

class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* AOwner);
  // The text as lines (no line-break characters); a final line break gives no empty last line.
  std::vector<UnicodeString> Lines() const;
  int LineCount() const { return static_cast<int>(Lines().size()); }
  void ClearLines();
  // Appends a line; an empty line is kept as a line wherever it comes, the first one included.
  void AddLine(const UnicodeString& line);
  UnicodeString Text() const;
  void SetText(const UnicodeString& text);
  // A read-only memo still shows, selects and copies its text; code still changes it.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const;
  // Runs after every change of the text, by the user or from code.
  TNotifyEvent OnChange;

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  // A line was added since the memo was last empty (an empty first line leaves no text).
  bool hasLines_ = false;
  bool adding_ = false;
};
