#pragma once
// Status bars and track bars.

#include <vector>

#include "platform/forms/Control.h"

struct TStatusPanel {
  int Width = 50;
  UnicodeString Text;
};

// A bar of text panels at the bottom of its parent.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  void AddPanel(int width);
  const TStatusPanel& Panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
  // Out-of-range panels are ignored.
  void SetPanelText(int index, const UnicodeString& text);
  void SetPanelWidth(int index, int width);
  // With SimplePanel the whole bar shows SimpleText instead of the panels.
  bool SimplePanel = false;
  void SetSimpleText(const UnicodeString& text);
  UnicodeString SimpleText() const { return simpleText_; }

 private:
  std::vector<TStatusPanel> panels_;
  UnicodeString simpleText_;
};

class TTrackBar : public TControl {
 public:
  explicit TTrackBar(TComponent* AOwner, bool vertical = false);
  int Min() const;
  int Max() const;
  int Position() const;
  void SetRange(int min, int max);
  // Positions outside the range are brought inside it.
  void SetPosition(int position);
  // Runs on every change of the position, by the user or from code.
  TNotifyEvent OnChange;

 protected:
  bool SynthesizesClick() const override { return false; }
};
