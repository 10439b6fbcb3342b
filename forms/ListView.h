#pragma once
// TListView in report style: rows of a caption with sub-items under column headers, read-only,
// one whole row selected at a time.

#include <vector>

#include "forms/Control.h"

class TListView : public TControl {
 public:
  explicit TListView(TComponent* AOwner);

  // Columns, from left to right; widths in design pixels.
  void ClearColumns();
  void AddColumn(const UnicodeString& caption, int width);
  int ColumnCount() const;
  UnicodeString ColumnCaption(int index) const;
  int ColumnWidth(int index) const;
  void SetColumnWidth(int index, int width);

  // Rows. Changing them from code runs no OnClick and leaves no row selected.
  void Clear();
  // Adds a row with its caption (first column) and the texts of the further columns; returns
  // its index.
  int AddItem(const UnicodeString& caption, const std::vector<UnicodeString>& subItems = {});
  int Count() const;
  UnicodeString ItemCaption(int row) const;
  // The text of sub-item `index` (the column index + 1) of a row; "" when there is none.
  UnicodeString SubItem(int row, int index) const;

  // The selected row, -1 for none. The user's choice runs OnClick; a choice from code does not.
  int ItemIndex() const;
  void SetItemIndex(int row);

 protected:
  bool SynthesizesClick() const override { return false; }

 private:
  bool settingFromCode_ = false;
};
