#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/qt/QtTranslations.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

QString YesText() {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  return box.button(QMessageBox::Yes)->text();
}

// A language without a translation file leaves the toolkit in English and the program running;
// it also drops the language an earlier call loaded rather than mixing the two.
TEST(ToolkitTranslations, AMissingFileGivesEnglishAndDropsTheEarlierLanguage) {
  TestApp();
  EXPECT_FALSE(plat::LoadToolkitTranslations("xx_YY"));
  EXPECT_EQ(YesText(), "&Yes");
  const QString japanese = QString::fromStdString(plat::ToolkitTranslationsFolder()) + "/qtbase_ja.qm";
  // The set-up installs the toolkit's translations, so a missing file is a broken machine, not a
  // reason to check less.
  ASSERT_TRUE(QFile::exists(japanese)) << japanese.toStdString()
                                       << " is missing: install Debian's qt6-translations-l10n "
                                          "(tools/setup-debian.sh does)";
  ASSERT_TRUE(plat::LoadToolkitTranslations("ja"));
  EXPECT_EQ(YesText(), "はい(&Y)");
  EXPECT_FALSE(plat::LoadToolkitTranslations("xx_YY"));
  EXPECT_EQ(YesText(), "&Yes");
  ASSERT_TRUE(plat::LoadToolkitTranslations("ja"));
  EXPECT_TRUE(plat::LoadToolkitTranslations("en_US"));
  EXPECT_EQ(YesText(), "&Yes");
}

// The type the file dialogs' list gives a folder, as their file system model reads it.
QString FolderType() {
  QTemporaryDir dir;
  if (!dir.isValid() || !QDir(dir.path()).mkdir("inner")) return "no folder";
  QFileSystemModel model;
  QEventLoop loop;
  QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
  // Only a guard against a model that never reports.
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  const QModelIndex root = model.setRootPath(dir.path());
  if (model.rowCount(root) == 0) loop.exec();
  const QModelIndex inner = model.index(dir.path() + "/inner");
  return model.type(inner);
}

// The system's Japanese and Chinese files lack the type of a folder in the file dialogs' list;
// the program supplies it, and gives it up with the language.
TEST(ToolkitTranslations, TheFileDialogsNameAFolderInTheInterfaceLanguage) {
  TestApp();
  // Without the system's files there is nothing for the program's own words to join, and the
  // check below would pass in English: a missing file is a broken machine.
  for (const char* language : {"ja", "zh_CN"}) {
    const QString file =
        QString::fromStdString(plat::ToolkitTranslationsFolder()) + "/qtbase_" + language + ".qm";
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString()
                                     << " is missing: install Debian's qt6-translations-l10n "
                                        "(tools/setup-debian.sh does)";
  }
  const struct {
    const char* language;
    QString folder;
    QString yes;  // the system's file still speaks for what it holds
  } cases[] = {
      {"ja", QString::fromUtf8("フォルダー"), QString::fromUtf8("はい(&Y)")},
      {"zh_CN", QString::fromUtf8("文件夹"), QString::fromUtf8("是(&Y)")},
      {"en", "Folder", "&Yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(plat::LoadToolkitTranslations(c.language));
    EXPECT_EQ(FolderType().toStdString(), c.folder.toStdString());
    EXPECT_EQ(YesText().toStdString(), c.yes.toStdString());
  }
  ASSERT_TRUE(plat::LoadToolkitTranslations("ja"));
  EXPECT_FALSE(plat::LoadToolkitTranslations("xx_YY"));
  EXPECT_EQ(FolderType().toStdString(), "Folder");
}

}  // namespace
