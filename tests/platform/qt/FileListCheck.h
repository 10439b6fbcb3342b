#pragma once
// Checks that a shown file dialog's list shows its Size, Type and Date Modified columns whole:
// once the folder has been read, each column is as wide as its heading and every row's text,
// and nothing lies past the list's right edge.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

inline void ExpectFileListColumnsWhole(QFileDialog& dialog, int rows) {
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(tree->isVisible());
  QAbstractItemModel* model = tree->model();
  ASSERT_NE(model, nullptr);
  // The folder is read in the background; the details of its entries come last.
  auto read = [&] {
    const QModelIndex root = tree->rootIndex();
    if (model->rowCount(root) != rows) return false;
    for (int row = 0; row < rows; ++row) {
      if (model->data(model->index(row, 3, root)).toString().isEmpty()) return false;
    }
    return true;
  };
  const QDeadlineTimer deadline(10000);
  while (!read() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(read()) << "the folder was not read";
  QCoreApplication::processEvents();
  QHeaderView* header = tree->header();
  ASSERT_GE(header->count(), 4);
  for (int column = 1; column <= 3; ++column) {
    const std::string heading = model->headerData(column, Qt::Horizontal).toString().toStdString();
    EXPECT_FALSE(header->isSectionHidden(column)) << heading;
    EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << heading;
    for (int row = 0; row < rows; ++row) {
      const QModelIndex index = model->index(row, column, tree->rootIndex());
      EXPECT_GE(header->sectionSize(column), tree->sizeHintForIndex(index).width())
          << heading << ": " << model->data(index).toString().toStdString();
    }
  }
  EXPECT_LE(header->sectionPosition(3) + header->sectionSize(3), tree->viewport()->width());
  EXPECT_EQ(tree->horizontalScrollBar()->value(), 0);
}
