#pragma once
// A dialog's OK takes what its number boxes hold only when each holds a number: a text that is
// none, even after full-width digits are read as ASCII (foundation/TypedNumber.h), is refused
// with a message naming the box, and the dialog stays open with that box focused and its text
// selected for a correction. OK never goes on with a box's old value or with nothing. A box that
// takes numbers of a range refuses one beyond it the same way, and a pair of size boxes refuses
// a size no image can have.

#include <functional>
#include <limits>
#include <string>
#include <vector>

class TButton;
class TControl;

enum class TNumberKind {
  // A whole number within the int range.
  kWhole,
  // A whole number that the box clamps into its range, as an up-down's edit does: one beyond
  // the int range is one too.
  kClampedWhole,
  kDecimal,
  // A decimal number as the size and amount boxes read it (ParseEditNumber): a comma is taken
  // as the point.
  kSize,
};

struct TNumberBox {
  // A TEdit or an editable TComboBox.
  TControl* box = nullptr;
  // The control whose caption names the box as the dialog shows it (a label, a check box, a
  // group box); without one the dialog's own caption does.
  const TControl* label = nullptr;
  TNumberKind kind = TNumberKind::kWhole;
  // The numbers the box takes; one outside them is refused with a message that names the box
  // and the range.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

// What the box holds: the text of an edit or of a combo box's edit, "" for any other control.
std::wstring NumberBoxText(const TControl& box);
// The caption that names the box in the refusal: the label's without its "&" marks and the
// colon after it, else the dialog's.
std::wstring NumberBoxCaption(const TNumberBox& box);
// True when the box holds a number of its kind.
bool HoldsNumber(const TNumberBox& box);
// True when the box holds a number of its kind within its range.
bool HoldsNumberInRange(const TNumberBox& box);
// True when every box of the list that can be typed into (enabled, with its window) holds a
// number of its kind within its range. Otherwise the first that does not is named in a message
// (titled with the dialog's caption), gets the focus with its text selected, and the answer is
// false.
bool NumberBoxesHold(const std::vector<TNumberBox>& boxes);
// Shows the message, titled with the dialog's caption, and leaves the box focused with its text
// selected for a correction, also when the desktop activates the dialog again once the message
// has gone (its OnActivate may focus another box).
void RefuseBox(TControl& box, const std::wstring& message);
// True when a width and a height in pixels, as the dialog takes them from its two size boxes, are
// a size an image can have: 1 to 32760 each way. Otherwise the range message File > New gives,
// with the size, refuses a box out of range (RefuseBox; the width unless only the height is, or
// the height has the keyboard), and the answer is false.
bool ImageSizeHolds(TControl& widthBox, int width, TControl& heightBox, int height);
// Says in the message of NumberBoxesHold that the box's `text` is no number of its kind, and
// leaves the box focused: for a box that holds several numbers (a list, one a line) and is
// refused for one of them.
void RefuseNumberText(const TNumberBox& box, const std::wstring& text);
// Says in the message of NumberBoxesHold that the box takes the numbers of its range only, and
// leaves the box focused: for a list box refused for one of its numbers.
void RefuseOutOfRange(const TNumberBox& box);
// The OK button (its click, Enter on the default button, a click from code) lets its dialog take
// the boxes only when NumberBoxesHold: otherwise the click does nothing, and the dialog stays.
void RefuseNonNumbersAtOk(TButton& ok, std::vector<TNumberBox> boxes);
// The same where which boxes OK takes depends on the dialog's state (its page, a check box): the
// function names them at each click.
void RefuseNonNumbersAtOk(TButton& ok, std::function<std::vector<TNumberBox>()> boxes);
// The same with a check of what the numbers are together (a size worked out of two boxes and
// their units), asked once every box holds a number; it refuses a box itself when it answers
// false.
void RefuseNonNumbersAtOk(TButton& ok, std::vector<TNumberBox> boxes, std::function<bool()> thenHold);
