/*
 * Runs the modal file, colour and font dialogs and carries their results back into the component's
 * own fields. Each Execute first gives up while a long operation runs, then hands over to a script
 * if one is set, and otherwise opens the Qt dialog, which needs a QApplication. The file dialog
 * works on a request: the filter string is parsed into it, the script or Qt fills in the files and
 * the filter index, and the fields are updated only after a choice. Scripts and the start folder
 * are process-wide state, so setting one affects every later dialog.
 */
#include "forms/Dialogs.h"

#include "platform/OperationPump.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QPixmap>

#include "forms/FormsQt.h"
#include "platform/qt/DialogParent.h"
#include "platform/qt/FileListColumns.h"

using namespace forms_qt;

namespace {

// Hands out a reference to one process-wide script, which the setter replaces and Execute tests.
// While it is empty, the Qt dialog is used.
TFileDialogScript& FileScript() {
  static TFileDialogScript script;
  return script;
}

TFontDialogScript& FontScript() {
  static TFontDialogScript script;
  return script;
}

TColorDialogScript& ColorScript() {
  static TColorDialogScript script;
  return script;
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty string gives one empty part.
// ParseFileFilter counts on this, as dropping one would shift every later description and pattern
// pair.
std::vector<UnicodeString> Split(const UnicodeString& s, wchar_t sep) {
  std::vector<UnicodeString> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == UnicodeString::npos ? UnicodeString::npos : at - start));
    if (at == UnicodeString::npos) break;
    start = at + 1;
  }
  return parts;
}

UnicodeString Trim(const UnicodeString& s) {
  const auto b = s.find_first_not_of(L" \t");
  if (b == UnicodeString::npos) return {};
  const auto e = s.find_last_not_of(L" \t");
  return s.substr(b, e - b + 1);
}

// The toolkit reads a filter's patterns from its last parentheses. Many descriptions already end
// with their patterns ("tovrin+ (*.tvp)"); adding them again would show them twice.
QString QtFilter(const TFileFilter& f) {
  QStringList patterns;
  for (const UnicodeString& p : f.Patterns) patterns << ToQ(p);
  QString description = ToQ(f.Description).trimmed();
  if (description.endsWith(')')) {
    const qsizetype open = description.lastIndexOf('(');
    if (open >= 0) {
      // For "tovrin+ (*.tvp)" open is 8 and the size 15, so the 5 characters "*.tvp" are compared.
      // Only the same patterns in the same order are cut off; other text in parentheses belongs to
      // the description and stays.
      QStringList shown = description.mid(open + 1, description.size() - open - 2)
                              .split(QRegularExpression("[;\\s]+"), Qt::SkipEmptyParts);
      if (shown == patterns) description = description.left(open).trimmed();
    }
  }
  return description + " (" + patterns.join(' ') + ")";
}

// The desktop's own dialog has no room for a pane of ours, so a dialog with a preview is the
// toolkit's, with the pane to the right of its file list.
void AddPreviewPane(QFileDialog& dialog, const TFilePreview& preview) {
  // Set before the layout is fetched, because the grid belongs to the toolkit's own dialog and a
  // native one has none to offer.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return;
  constexpr int kPaneSize = 200;
  auto* pane = new QLabel(&dialog);
  pane->setObjectName("PreviewPane");
  pane->setFixedSize(kPaneSize, kPaneSize);
  pane->setAlignment(Qt::AlignCenter);
  pane->setFrameShape(QFrame::StyledPanel);
  // Takes a new column at the right, from row 1 to the last: in a grid of 4 rows and 3 columns,
  // column 3 and rows 1 to 3.
  grid->addWidget(pane, 1, grid->columnCount(), grid->rowCount() - 1, 1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, pane, [pane, preview](const QString& file) {
    TPreviewPicture picture;
    // The order matters: the callback is asked only about existing files, and the buffer is
    // measured only once both sides are positive. Widening to size_t before multiplying keeps a
    // large picture from overflowing int, and the size check keeps the copy below inside the
    // buffer.
    const bool shown = QFileInfo(file).isFile() && preview(FromQ(file), picture) && picture.Width > 0 &&
                       picture.Height > 0 &&
                       picture.Bgr.size() >= std::size_t(picture.Width) * picture.Height * 3;
    if (!shown) {
      pane->clear();
      return;
    }
    QImage image(picture.Width, picture.Height, QImage::Format_RGB888);
    // Copied row by row because QImage pads its lines to 4 bytes while the source is packed: 5
    // pixels take 15 bytes there and 16 here. Red and blue change places on the way.
    for (int y = 0; y < picture.Height; ++y) {
      const std::uint8_t* src = picture.Bgr.data() + std::size_t(y) * picture.Width * 3;
      uchar* dst = image.scanLine(y);
      for (int x = 0; x < picture.Width; ++x) {
        dst[x * 3] = src[x * 3 + 2];
        dst[x * 3 + 1] = src[x * 3 + 1];
        dst[x * 3 + 2] = src[x * 3];
      }
    }
    // Fits the picture into 192 by 192, so 400 by 300 becomes 192 by 144; smaller pictures are
    // enlarged.
    pane->setPixmap(QPixmap::fromImage(image.scaled(kPaneSize - 8, kPaneSize - 8, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation)));
  });
}

// The extension a save dialog gives a name typed without one: the chosen filter's first pattern
// when that is "*.ext", else the dialog's default.
UnicodeString ExtensionFor(const TFileDialogRequest& request, int filterIndex) {
  if (filterIndex >= 1 && filterIndex <= static_cast<int>(request.Filters.size())) {
    for (const UnicodeString& pattern : request.Filters[filterIndex - 1].Patterns) {
      // "*.tvp" gives "tvp", while "*.*" or "*.tv?" names no single extension and leads to the
      // default. Only the first pattern is looked at.
      if (pattern.size() > 2 && pattern.compare(0, 2, L"*.") == 0 &&
          pattern.find_first_of(L"*?", 2) == UnicodeString::npos) {
        return pattern.substr(2);
      }
      break;
    }
  }
  return request.DefaultExt;
}

// Holds a function rather than a path, so the folder is asked for anew each time a dialog needs
// it.
std::function<UnicodeString()>& StartFolder() {
  static std::function<UnicodeString()> folder;
  return folder;
}

bool RunQtFileDialog(TFileDialogRequest& request) {
  if (QApplication::instance() == nullptr) return false;
  QStringList filters;
  for (const TFileFilter& f : request.Filters) filters << QtFilter(f);
  // A command that keeps no folder of its own (nor gives a file with its folder) does not open
  // where the program was started, where a file saved unseen would land.
  UnicodeString folder = request.InitialDir;
  // An empty file name counts as not absolute, so the start folder serves that case too.
  if (folder.empty() && !QFileInfo(ToQ(request.FileName)).isAbsolute() && StartFolder()) folder = StartFolder()();
  QFileDialog dialog(plat::DialogParent(), ToQ(request.Title), ToQ(folder));
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1, the list from 0. An index out of range leaves the dialog's own
  // first selection.
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  }
  if (!request.FileName.empty()) dialog.selectFile(ToQ(request.FileName));
  if (request.Preview) AddPreviewPane(dialog, request.Preview);
  plat::KeepFileListColumnsWhole(dialog);
  if (request.Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!(request.Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.DefaultExt.empty()) {
      // The dialog adds the extension itself, so that its overwrite question is about the file
      // that will be written.
      auto follow = [&dialog, &request, filters](const QString& filter) {
        // A filter not in the list gives -1 + 1 = 0, for which ExtensionFor returns the default.
        dialog.setDefaultSuffix(ToQ(ExtensionFor(request, static_cast<int>(filters.indexOf(filter)) + 1)));
      };
      // The signal reports only later changes, so the filter selected at the start is applied by
      // hand.
      follow(dialog.selectedNameFilter());
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    }
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((request.Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                              : QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  request.Files.clear();
  for (const QString& f : dialog.selectedFiles()) request.Files.push_back(FromQ(f));
  const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  if (index >= 0) request.FilterIndex = index + 1;
  return !request.Files.empty();
}

}  // namespace

std::vector<TFileFilter> ParseFileFilter(const UnicodeString& filter) {
  std::vector<TFileFilter> result;
  const std::vector<UnicodeString> parts = Split(filter, L'|');
  // Takes parts in pairs: "Images|*.bmp;*.png|All|*.*" gives two filters, the first with two
  // patterns. A last description without patterns is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFileFilter f;
    f.Description = Trim(parts[i]);
    for (const UnicodeString& p : Split(parts[i + 1], L';')) {
      const UnicodeString pattern = Trim(p);
      if (!pattern.empty()) f.Patterns.push_back(pattern);
    }
    if (f.Patterns.empty()) continue;
    if (f.Description.empty()) f.Description = parts[i + 1];
    result.push_back(std::move(f));
  }
  return result;
}

void SetFileDialogScript(TFileDialogScript script) { FileScript() = std::move(script); }
void SetFileDialogStartFolder(std::function<UnicodeString()> folder) { StartFolder() = std::move(folder); }
void SetColorDialogScript(TColorDialogScript script) { ColorScript() = std::move(script); }

TOpenDialog::TOpenDialog(TComponent* AOwner, bool save) : TComponent(AOwner), save_(save) {}

bool TOpenDialog::Execute() {
  // Asked for by a click that a long operation's event loop handed over: the dialog would hold
  // the operation still while it stays open.
  if (plat::RefusedWhileOperationRuns()) return false;
  TFileDialogRequest request;
  request.Save = save_;
  request.Title = Title;
  request.InitialDir = InitialDir;
  request.FileName = FileName;
  request.Filters = ParseFileFilter(Filter);
  request.FilterIndex = FilterIndex;
  request.Options = Options;
  request.DefaultExt = save_ ? DefaultExt : UnicodeString();
  request.Preview = Preview;
  const bool chosen = FileScript() ? FileScript()(request) : RunQtFileDialog(request);
  // A script may accept without naming a file; that counts as cancelled, and front() below needs
  // at least one entry.
  if (!chosen || request.Files.empty()) return false;
  if (save_ && !DefaultExt.empty()) {
    UnicodeString& name = request.Files.front();
    const QFileInfo info(ToQ(name));
    // A script's answer has not passed through the Qt dialog's suffix handling, so a bare name
    // gets its extension here: "report" under "*.tvp" becomes "report.tvp".
    if (info.suffix().isEmpty()) name += L"." + ExtensionFor(request, request.FilterIndex);
  }
  Files = request.Files;
  FileName = Files.front();
  FilterIndex = request.FilterIndex;
  return true;
}

bool TColorDialog::Execute() {
  if (plat::RefusedWhileOperationRuns()) return false;
  if (ColorScript()) return ColorScript()(Color);
  if (QApplication::instance() == nullptr) return false;
  const QColor chosen = QColorDialog::getColor(ColorToQt(Color), plat::DialogParent());
  // Qt returns an invalid colour on cancel; Color then keeps its value.
  if (!chosen.isValid()) return false;
  Color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
  return true;
}

void SetFontDialogScript(TFontDialogScript script) { FontScript() = std::move(script); }

bool TFontDialog::Execute() {
  if (plat::RefusedWhileOperationRuns()) return false;
  if (FontScript()) return FontScript()(Font);
  if (QApplication::instance() == nullptr) return false;
  QFont initial(ToQ(Font.Name), Font.Size);
  initial.setBold(Font.Bold);
  initial.setItalic(Font.Italic);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, plat::DialogParent());
  if (!ok) return false;
  Font.Name = FromQ(chosen.family());
  // pointSize() is -1 for a font sized in pixels, in which case the previous size is kept.
  Font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : Font.Size;
  Font.Bold = chosen.bold();
  Font.Italic = chosen.italic();
  return true;
}
