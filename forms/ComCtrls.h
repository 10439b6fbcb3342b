#pragma once
// Status bars, track bars, progress bars, and tool bars with their buttons.

#include <span>
#include <vector>

#include "forms/Control.h"

class TImageList;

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
  // The texts a panel must show whole, in the language in use (an empty list forgets them). The
  // panels keep their widths: the bar takes the largest of its compact faces, down to
  // kSmallestPointSize, in which every panel's texts fit. A text that fits in none of them is
  // drawn shortened with an ellipsis rather than cut through a letter.
  void SetPanelFitTexts(int index, std::span<const UnicodeString> texts);
  // The width of the text in the bar's face, in pixels.
  int TextWidth(const UnicodeString& text) const;
  // The panel's text as it is drawn: whole, or shortened with "…" to fit between the margins
  // (the last panel is as wide as the bar leaves it).
  UnicodeString ShownText(int index) const;
  // The width a panel's text has between its margins.
  int TextRoom(int index) const;
  // The panels' widths as they are drawn. A text wider than its panel widens it into the room the
  // last panel's text leaves free at the bar's end, and the panels after it move to the right: a
  // long text (the layers under the pointer) is read whole beside the others while the bar has
  // room. The last panel takes the rest of the bar.
  std::vector<int> PanelWidths() const;
  // The face's size, in points.
  double FontPointSize() const;
  // Pixels a panel's text keeps free on its left and right.
  static constexpr int kTextMargin = 4;
  // Below this a status text is too small to read comfortably: it is shortened instead.
  static constexpr double kSmallestPointSize = 7.0;
  // With SimplePanel the whole bar shows SimpleText instead of the panels.
  bool SimplePanel = false;
  void SetSimpleText(const UnicodeString& text);
  UnicodeString SimpleText() const { return simpleText_; }

 private:
  void ChooseFace();

  std::vector<TStatusPanel> panels_;
  std::vector<std::vector<UnicodeString>> fitTexts_;
  UnicodeString simpleText_;
  double basePointSize_ = 0;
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
  // Ticks show only where a form asks for them: tsAuto puts one every Frequency positions
  // (from the minimum), on the side TickMarks names.
  TTickStyle TickStyle() const { return tickStyle_; }
  void SetTickStyle(TTickStyle style);
  TTickMark TickMarks() const { return tickMarks_; }
  void SetTickMarks(TTickMark marks);
  int Frequency() const;
  // Below 1 counts as 1.
  void SetFrequency(int frequency);
  // Runs on every change of the position, by the user or from code.
  TNotifyEvent OnChange;

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  void ShowTicks();
  TTickStyle tickStyle_ = tsNone;
  TTickMark tickMarks_ = tmBottomRight;
};

// A bar that shows how far an operation has come. A position outside the range is brought to
// its nearer end (the bar is never left showing an older position).
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // A maximum below the minimum is taken as the minimum; the position is kept inside.
  void SetRange(int min, int max);
  void SetPosition(int position);

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

class TToolButton;

// A row of tool buttons, left to right in the order they were added, each as wide and high as
// the bar's buttons; the pictures come from the bar's image list.
class TToolBar : public TControl {
 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;
  TImageList* Images() const { return images_; }
  // The list is not owned; the buttons show their pictures again.
  void SetImages(TImageList* images);
  int ButtonWidth() const { return buttonWidth_; }
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonSize(int width, int height);
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  TToolButton* Buttons(int index) const;

 private:
  friend class TToolButton;
  void AddButton(TToolButton* button);
  void RemoveButton(TToolButton* button);
  void Arrange();
  TImageList* images_ = nullptr;
  int buttonWidth_ = 23;
  int buttonHeight_ = 22;
  std::vector<TToolButton*> buttons_;
};

// A button of a tool bar showing one picture of the bar's image list. A disabled button takes
// neither presses nor clicks.
class TToolButton : public TControl {
 public:
  // The button joins the bar at its end.
  TToolButton(TComponent* AOwner, TToolBar* bar);
  ~TToolButton() override;
  TToolBar* Bar() const { return bar_; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  // Shows the picture of the bar's list again (after the list changed).
  void ShowPicture();
  void Click() override;
  bool WidgetEvent(QWidget* source, QEvent* event) override;

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  friend class TToolBar;
  TToolBar* bar_;
  int imageIndex_ = -1;
};
