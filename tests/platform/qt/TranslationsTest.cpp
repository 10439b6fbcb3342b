#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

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

}  // namespace
