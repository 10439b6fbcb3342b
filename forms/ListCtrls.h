#pragma once
// Controls that hold a list or a range: radio groups, list boxes, scroll bars, up-down
// buttons, page controls with their sheets, and images.

#include <string>
#include <vector>

#include "forms/Control.h"

namespace reru {
class CImage32;
}
class TEdit;

// A captioned group of radio buttons, one per item, in Columns columns.
class TRadioGroup : public TControl {
 public:
  explicit TRadioGroup(TComponent* AOwner);
  void SetItems(const std::vector<UnicodeString>& items);
  int Count() const { return static_cast<int>(items_.size()); }
  void SetColumns(int columns);
  // -1 when no button is checked.
  int ItemIndex() const { return itemIndex_; }
  // Runs OnClick when the index changes, as a click would.
  void SetItemIndex(int index);

 protected:
  void CaptionChanged() override;
  bool SynthesizesClick() const override { return false; }

 private:
  void Rebuild();
  std::vector<UnicodeString> items_;
  int columns_ = 1;
  int itemIndex_ = -1;
};

class TListBox : public TControl {
 public:
  explicit TListBox(TComponent* AOwner);
  void Clear();
  void AddItem(const UnicodeString& item);
  int Count() const;
  UnicodeString Item(int index) const;
  int ItemIndex() const;
  // Selecting from code runs no OnClick; the user's choice does.
  void SetItemIndex(int index);

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  bool settingFromCode_ = false;
};

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TControl {
 public:
  TScrollBar(TComponent* AOwner, TScrollBarKind kind = sbHorizontal);
  int Min() const;
  int Max() const;
  int Position() const;
  int PageSize() const;
  // Max is the last position a page can start at plus the page: Position runs from Min to
  // Max - PageSize + 1.
  void SetParams(int position, int min, int max, int pageSize);
  void SetPosition(int position);
  // The step of an arrow click.
  void SetSmallChange(int step);
  // The step of a click beside the thumb, apart from the page the thumb shows; 0 (the start)
  // steps by the page size.
  void SetLargeChange(int step);
  int LargeChange() const { return largeChange_; }
  // Every change of the position, from code or by the user.
  TNotifyEvent OnChange;
  // Only the user's changes (arrows, page clicks, dragging the thumb, the wheel over the bar).
  TNotifyEvent OnScroll;

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  bool settingFromCode_ = false;
  int largeChange_ = 0;
};

// Two arrow buttons that step a position between Min and Max, shown in an associated edit.
// A whole number typed into that edit is the position, one beyond the range its nearest end:
// whoever reads the position (an OK button, Enter, a handler after Tab or focus loss) gets what
// the box shows. While the text is no whole number the position is the last one within the
// range that was typed or set.
class TUpDown : public TControl {
 public:
  explicit TUpDown(TComponent* AOwner);
  int Min = 0;
  int Max = 100;
  int Increment = 1;
  int Position() const;
  // Clamped to Min..Max; the associated edit shows the new value.
  void SetPosition(int position);
  void SetAssociate(TEdit* edit);
  // Runs after an arrow changed the position.
  TNotifyEvent OnChangePosition;
  // Step from the position, the typed number included.
  void StepUp();
  void StepDown();

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  int Clamped(int value) const;
  // The associated edit's text as a clamped position; false when there is no edit or its text
  // is no whole number.
  bool TypedPosition(int& position) const;
  int position_ = 0;
  TEdit* associate_ = nullptr;
};

// Text typed into a number box as a whole number: digits with an optional sign, blanks around
// them, full-width forms (an input method's) as ASCII. A number beyond the int range saturates
// (a box clamps it to its range anyway); false, `value` untouched, for anything else.
bool ParseTypedWhole(const UnicodeString& text, int& value);

class TPageControl;

// A page of a page control; controls placed on it appear when its tab is chosen.
class TTabSheet : public TControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  // Adds the sheet to the page control as its last page.
  void SetPageControl(TPageControl* pages);
  TPageControl* PageControl() const { return pages_; }

 protected:
  void CaptionChanged() override;

 private:
  TPageControl* pages_ = nullptr;
};

class TPageControl : public TControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int PageCount() const;
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const;
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // Runs when the user chooses another page.
  TNotifyEvent OnChange;
  QWidget* ClientWidget() const override;

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  friend class TTabSheet;
  bool settingFromCode_ = false;
};

// Shows a copy of a picture, at its size or stretched over the control.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* AOwner);
  void SetPicture(const reru::CImage32& picture);
  // A picture of the program's compiled-in resources (":/about/about.png"); false, and no
  // picture, when it cannot be read.
  bool LoadPicture(const std::string& resource);
  bool HasPicture() const;
  // A copy of the picture shown, at its own size (B, G, R, A bytes); false, leaving `picture`
  // as it was, when there is none.
  bool GetPicture(reru::CImage32& picture) const;
  void SetStretch(bool stretch);
};
