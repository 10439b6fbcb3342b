/*
 * Presents a Qt tree widget as a flat, read-only table in which one whole row is selected at a
 * time. The widget itself holds the columns, rows and selection, and the methods read or change it
 * directly. Qt reports a selection change the same way whoever caused it, so methods that may
 * change the selection raise a shared flag, and the selection handler calls Click() only while
 * that flag is down.
 */
#include "forms/ListView.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "forms/FormsQt.h"

using namespace forms_qt;

namespace {

QTreeWidget* Tree(const TListView* view) { return static_cast<QTreeWidget*>(view->Widget()); }

// Keeps a change made from code from reaching OnClick.
class FromCode {
 public:
  // Remembers the earlier value instead of assuming false, so that an inner guard ending does not
  // lower the flag for an outer one.
  explicit FromCode(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~FromCode() { flag_ = was_; }

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

TListView::TListView(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QTreeWidget>(this);
  w->setRootIsDecorated(false);
  w->setItemsExpandable(false);
  w->setUniformRowHeights(true);
  w->setAllColumnsShowFocus(true);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setSelectionBehavior(QAbstractItemView::SelectRows);
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->setColumnCount(0);
  // Without stretching, the last column keeps the width given to AddColumn.
  w->header()->setStretchLastSection(false);
  w->header()->setSectionsMovable(false);
  // A row chosen by mouse or keyboard is the user's click.
  QObject::connect(w, &QTreeWidget::itemSelectionChanged, [this] {
    if (!settingFromCode_) Click();
  });
  QObject::connect(w, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem*, int) {
    if (OnDblClick) OnDblClick(this);
  });
  AttachWidget(w);
}

void TListView::ClearColumns() {
  FromCode guard(settingFromCode_);
  QTreeWidget* w = Tree(this);
  // Clearing drops the rows too, and losing a selected row would otherwise count as a click.
  w->clear();
  w->setColumnCount(0);
  w->setHeaderLabels({});
}

void TListView::AddColumn(const UnicodeString& caption, int width) {
  QTreeWidget* w = Tree(this);
  const int index = w->columnCount();
  w->setColumnCount(index + 1);
  QTreeWidgetItem* header = w->headerItem();
  header->setText(index, ToQ(caption));
  w->header()->resizeSection(index, width);
}

int TListView::ColumnCount() const { return Tree(this)->columnCount(); }

UnicodeString TListView::ColumnCaption(int index) const {
  if (index < 0 || index >= ColumnCount()) return {};
  return FromQ(Tree(this)->headerItem()->text(index));
}

int TListView::ColumnWidth(int index) const {
  if (index < 0 || index >= ColumnCount()) return 0;
  return Tree(this)->header()->sectionSize(index);
}

void TListView::SetColumnWidth(int index, int width) {
  if (index < 0 || index >= ColumnCount()) return;
  Tree(this)->header()->resizeSection(index, width);
}

void TListView::Clear() {
  FromCode guard(settingFromCode_);
  Tree(this)->clear();
}

int TListView::AddItem(const UnicodeString& caption, const std::vector<UnicodeString>& subItems) {
  FromCode guard(settingFromCode_);
  QTreeWidget* w = Tree(this);
  auto* item = new QTreeWidgetItem(w);
  item->setText(0, ToQ(caption));
  // Column 0 is the caption, so subItems[0] goes to column 1 and subItems[1] to column 2.
  for (std::size_t i = 0; i < subItems.size(); ++i) item->setText(static_cast<int>(i) + 1, ToQ(subItems[i]));
  return w->topLevelItemCount() - 1;
}

int TListView::Count() const { return Tree(this)->topLevelItemCount(); }

UnicodeString TListView::ItemCaption(int row) const {
  const QTreeWidgetItem* item = Tree(this)->topLevelItem(row);
  return item != nullptr ? FromQ(item->text(0)) : UnicodeString();
}

UnicodeString TListView::SubItem(int row, int index) const {
  const QTreeWidgetItem* item = Tree(this)->topLevelItem(row);
  // With an item of two columns, index 0 reads column 1, while index 1 gives 2 >= 2 and returns an
  // empty text.
  if (item == nullptr || index < 0 || index + 1 >= item->columnCount()) return {};
  return FromQ(item->text(index + 1));
}

int TListView::ItemIndex() const {
  // Reads the selection, not Qt's current item, which can exist without being selected.
  const QList<QTreeWidgetItem*> selected = Tree(this)->selectedItems();
  if (selected.isEmpty()) return -1;
  return Tree(this)->indexOfTopLevelItem(selected.front());
}

void TListView::SetItemIndex(int row) {
  FromCode guard(settingFromCode_);
  QTreeWidget* w = Tree(this);
  QTreeWidgetItem* item = w->topLevelItem(row);
  // topLevelItem gives null for a row outside the list, so -1 or Count() deselects.
  if (item == nullptr) {
    w->clearSelection();
    w->setCurrentItem(nullptr);
    return;
  }
  w->setCurrentItem(item);
  item->setSelected(true);
}
