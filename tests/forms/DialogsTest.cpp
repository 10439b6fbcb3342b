#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "forms/Dialogs.h"
#include "platform/qt/QtTranslations.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/platform/qt/FileListCheck.h"

namespace {

TEST(FileFilter, PairsOfDescriptionAndPatterns) {
  const auto f = ParseFileFilter(L"Pictures (*.png;*.bmp)|*.png; *.bmp|All files|*.*");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Description, L"Pictures (*.png;*.bmp)");
  EXPECT_EQ(f[0].Patterns, (std::vector<UnicodeString>{L"*.png", L"*.bmp"}));
  EXPECT_EQ(f[1].Patterns, (std::vector<UnicodeString>{L"*.*"}));

  struct Case {
    const wchar_t* filter;
    std::size_t pairs;
  } cases[] = {
      {L"", 0},
      {L"Documents", 0},                  // a description without patterns
      {L"Documents|*.tvp|Dangling", 1},   // the last description lacks its patterns
      {L"Empty||Text|*.txt", 1},          // an empty pattern list
      {L"|*.psd", 1},                     // the patterns describe themselves
      {L"||||", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.filter).size(), c.pairs) << c.filter;
  EXPECT_EQ(ParseFileFilter(L"|*.psd")[0].Description, L"*.psd");
}

TEST(FileDialogs, ScriptedAnswersFillTheDialog) {
  FormsApp();
  TFileDialogRequest seen;
  SetFileDialogScript([&](TFileDialogRequest& r) {
    seen = r;
    if (r.Title == L"cancel") return false;
    r.Files = {L"/docs/page"};
    r.FilterIndex = 2;
    return true;
  });
  TSaveDialog save(nullptr);
  save.Filter = L"Document|*.tvp|PNG|*.png";
  save.DefaultExt = L"png";
  save.FileName = L"old.tvp";
  ASSERT_TRUE(save.Execute());
  EXPECT_TRUE(seen.Save);
  EXPECT_EQ(seen.Filters.size(), 2u);
  EXPECT_EQ(seen.FileName, L"old.tvp");
  EXPECT_EQ(save.FileName, L"/docs/page.png");
  EXPECT_EQ(save.FilterIndex, 2);

  TOpenDialog open(nullptr);
  open.Title = L"cancel";
  open.FileName = L"keep";
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(open.FileName, L"keep");
  SetFileDialogScript(nullptr);

  SetColorDialogScript([](TColor& c) {
    c = 0x123456;
    return true;
  });
  TColorDialog colour(nullptr);
  EXPECT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color, 0x123456);
  SetColorDialogScript(nullptr);
}

// A name typed without an extension takes the extension of the file type chosen in the dialog;
// "All files" and the like fall back to the dialog's default. A typed extension is kept.
TEST(FileDialogs, ANameWithoutExtensionTakesTheChosenTypesExtension) {
  FormsApp();
  struct Case {
    const wchar_t* typed;
    int filterIndex;
    const wchar_t* saved;
  } cases[] = {
      {L"/d/page", 1, L"/d/page.tvp"},
      {L"/d/page", 2, L"/d/page.png"},
      {L"/d/page", 3, L"/d/page.psd"},   // the first of the type's patterns
      {L"/d/page", 4, L"/d/page.tvp"},   // all files: the default
      {L"/d/page", 9, L"/d/page.tvp"},   // no such type
      {L"/d/page.jpg", 2, L"/d/page.jpg"},
  };
  for (const Case& c : cases) {
    UnicodeString defaultSeen;
    SetFileDialogScript([&](TFileDialogRequest& r) {
      defaultSeen = r.DefaultExt;
      r.Files = {c.typed};
      r.FilterIndex = c.filterIndex;
      return true;
    });
    TSaveDialog save(nullptr);
    save.Filter = L"Document|*.tvp|PNG|*.png|Photoshop|*.psd;*.pdd|All files|*.*";
    save.DefaultExt = L"tvp";
    ASSERT_TRUE(save.Execute()) << c.saved;
    EXPECT_EQ(save.FileName, c.saved);
    EXPECT_EQ(defaultSeen, L"tvp");
  }
  // An open dialog adds nothing.
  SetFileDialogScript([](TFileDialogRequest& r) {
    EXPECT_TRUE(r.DefaultExt.empty());
    r.Files = {L"/d/page"};
    return true;
  });
  TOpenDialog open(nullptr);
  open.Filter = L"PNG|*.png";
  open.DefaultExt = L"png";
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, L"/d/page");
  SetFileDialogScript(nullptr);
}

// The toolkit's dialog lists each type once: a description that already ends with its own
// patterns is not given them a second time, one that ends with other text in parentheses is.
TEST(FileDialogs, TheToolkitDialogNamesEachTypesPatternsOnce) {
  FormsApp();
  SetFileDialogScript(nullptr);
  QStringList seen;
  QTimer::singleShot(0, [&seen] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) {
        seen = dialog->nameFilters();
        dialog->reject();
      }
    }
  });
  TSaveDialog save(nullptr);
  save.Filter = L"tovrin+ (*.tvp)|*.tvp|Photoshop (*.psd;*.pdd)|*.psd;*.pdd|PNG (24 bit)|*.png|"
                L"Bitmap|*.bmp";
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(seen, (QStringList{"tovrin+ (*.tvp)", "Photoshop (*.psd *.pdd)", "PNG (24 bit) (*.png)",
                               "Bitmap (*.bmp)"}));
}

// The open dialog with its preview pane, in each interface language, over a folder of a
// sub-folder and files of a few bytes, kibibytes and gibibytes: once the folder is read, the
// file list shows Size, Type and Date Modified whole, headings and every row, with nothing past
// its right edge.
TEST(FileDialogs, TheOpenDialogShowsItsSizeTypeAndDateColumnsWhole) {
  FormsApp();
  SetFileDialogScript(nullptr);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir("pages"));
  const QDateTime late(QDate(2028, 12, 28), QTime(22, 58));
  for (const auto& [name, size] : {std::pair{"cover.psd", qint64(5) << 30}, std::pair{"page.png", qint64(1500)},
                                   std::pair{"notes.txt", qint64(900)}}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));  // sparse: the size is what the list shows
    ASSERT_TRUE(file.setFileTime(late, QFileDevice::FileModificationTime));
  }
  for (const char* language : {"", "ja", "zh_CN"}) {
    SCOPED_TRACE(language[0] != 0 ? language : "en");
    const bool translated = plat::LoadToolkitTranslations(language) && language[0] != 0;
    bool checked = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        ExpectFileListColumnsWhole(*dialog, 4);
        if (translated) {
          EXPECT_NE(dialog->findChild<QTreeView*>("treeView")->model()->headerData(1, Qt::Horizontal), "Size");
        }
        checked = true;
        dialog->reject();
      }
    });
    TOpenDialog open(nullptr);
    open.Filter = L"All files|*.*";
    open.InitialDir = folder.path().toStdWString();
    open.Preview = [](const UnicodeString&, TPreviewPicture&) { return false; };
    EXPECT_FALSE(open.Execute());
    EXPECT_TRUE(checked);
  }
  plat::LoadToolkitTranslations("");
}

// A command that names no folder opens the toolkit's dialog in the folder the application gives,
// never in the one the program was started from; a folder or a file path of its own wins.
TEST(FileDialogs, WithoutAFolderOfItsOwnTheDialogStartsInTheApplicationsFolder) {
  FormsApp();
  SetFileDialogScript(nullptr);
  QTemporaryDir given;
  QTemporaryDir own;
  ASSERT_TRUE(given.isValid() && own.isValid());
  SetFileDialogStartFolder([&given] { return given.path().toStdWString(); });
  struct Case {
    const char* what;
    std::wstring initialDir, fileName;
    QString expected;
  } cases[] = {
      {"nothing named", L"", L"", given.path()},
      {"a bare file name", L"", L"page.png", given.path()},
      {"its own folder", own.path().toStdWString(), L"", own.path()},
      {"a file with its folder", L"", (own.path() + "/page.png").toStdWString(), own.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString seen;
    QTimer::singleShot(0, [&seen] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) {
          seen = dialog->directory().absolutePath();
          dialog->reject();
        }
      }
    });
    TSaveDialog save(nullptr);
    save.Filter = L"PNG|*.png";
    save.InitialDir = c.initialDir;
    save.FileName = c.fileName;
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(seen, QDir(c.expected).absolutePath());
  }
  SetFileDialogStartFolder(nullptr);
}

}  // namespace
