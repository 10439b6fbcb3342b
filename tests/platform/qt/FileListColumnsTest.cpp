#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/FolderPicker.h"
#include "platform/qt/QtTranslations.h"
#include "tests/platform/qt/FileListCheck.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

// The folder picker, in each interface language: its list shows Size, Type and Date Modified
// whole, and choosing a folder still answers with it.
TEST(FileListColumns, TheFolderPickerShowsItsColumnsWholeInEachLanguage) {
  TestApp();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir("pages"));
  ASSERT_TRUE(QDir(folder.path()).mkdir("covers"));
  for (const char* language : {"", "ja", "zh_CN"}) {
    SCOPED_TRACE(language[0] != 0 ? language : "en");
    plat::LoadToolkitTranslations(language);
    bool checked = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      ExpectFileListColumnsWhole(*dialog, 2);
      checked = true;
      // As the user types a folder's name and presses the choose button.
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText("pages");
      static_cast<QDialog*>(dialog)->accept();
    });
    std::filesystem::path chosen;
    EXPECT_TRUE(plat::PickFolder({L"Folder", folder.path().toStdString()}, chosen));
    EXPECT_EQ(chosen, std::filesystem::path(folder.filePath("pages").toStdString()));
    EXPECT_TRUE(checked);
  }
  plat::LoadToolkitTranslations("");
}

}  // namespace
