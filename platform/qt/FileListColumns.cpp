#include "platform/qt/FileListColumns.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace plat {
namespace {

// The longest texts the file list's Size, Type and Date Modified columns usually show, as the
// list writes them: sizes and dates in the desktop's locale, types as the desktop names them.
QStringList ColumnSamples(int column) {
  const QLocale locale = QLocale::system();
  QStringList samples;
  switch (column) {
    case 1: {
      // "1023.99" of each unit, and the plain count of bytes below a kibibyte.
      for (qint64 unit : {qint64(1), qint64(1) << 10, qint64(1) << 20, qint64(1) << 30}) {
        samples << locale.formattedDataSize(unit == 1 ? 1023 : 1024 * unit - unit / 100);
      }
      break;
    }
    case 2: {
      samples << QFileIconProvider().type(QFileInfo(QDir::tempPath()));
      const QMimeDatabase mimes;
      for (const char* name : {"a.tvp", "a.psd", "a.png", "a.jpg", "a.bmp", "a.tif", "a.txt"}) {
        const QMimeType type = mimes.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension);
        samples << (type.comment().isEmpty() ? type.name() : type.comment());
      }
      break;
    }
    case 3: {
      // Two-digit months, days and hours, in the morning and the afternoon.
      for (int hour : {10, 22}) {
        samples << locale.toString(QDateTime(QDate(2028, 12, 28), QTime(hour, 58)), QLocale::ShortFormat);
      }
      break;
    }
    default: break;
  }
  return samples;
}

// The toolkit sizes the file list's columns for English texts of its own choosing and lets the
// list run on past the dialog's edge; in an open dialog the preview pane pushes Size, Type and
// Date Modified out of sight. As the dialog first shows, each of those columns is widened to its
// heading and its usual texts, and the dialog grows (within the screen) until the list shows
// every column whole; on a small screen the name column narrows instead.
class WholeColumns : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) Fit(*dialog);
      watched->removeEventFilter(this);
    }
    return false;
  }

 private:
  static void Fit(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    if (tree == nullptr) return;
    QHeaderView* header = tree->header();
    const QFontMetrics metrics(tree->font());
    // An item's text margin on both sides, as the view's items draw it, and a little air.
    QStyle* style = tree->style();
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) +
                       metrics.averageCharWidth();
    for (int column = 1; column < header->count() && column <= 3; ++column) {
      int width = std::max(header->sectionSize(column), header->sectionSizeHint(column));
      for (const QString& text : ColumnSamples(column)) {
        width = std::max(width, metrics.horizontalAdvance(text) + margin);
      }
      header->resizeSection(column, width);
    }
    // Measured against the view inside its frame, with room for the scroll bar a long folder
    // brings once it has been read.
    int wanted = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree->verticalScrollBar());
    for (int column = 0; column < header->count(); ++column) {
      if (!header->isSectionHidden(column)) wanted += header->sectionSize(column);
    }
    const QScreen* screen = dialog.screen();
    const int most = screen != nullptr ? screen->availableGeometry().width() : dialog.width() + wanted;
    // The extra width is shared with the places list beside the file list, so a few rounds.
    for (int round = 0; round < 4; ++round) {
      const int lack = wanted - tree->contentsRect().width();
      const int width = std::min(most, dialog.width() + std::max(lack, 0));
      if (lack <= 0 || width <= dialog.width()) break;
      dialog.resize(width, dialog.height());
    }
    // On a screen too narrow for that, the name column gives up room down to its heading's.
    const int lack = wanted - tree->contentsRect().width();
    if (lack > 0 && !header->isSectionHidden(0)) {
      const int name = header->sectionSize(0);
      header->resizeSection(0, std::max(header->sectionSizeHint(0), name - lack));
    }
  }
};

}  // namespace

void KeepFileListColumnsWhole(QFileDialog& dialog) { dialog.installEventFilter(new WholeColumns(&dialog)); }

}  // namespace plat
