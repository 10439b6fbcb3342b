/*
 * Swaps the application palette's Window colour and checks that MenuBarColor follows both the
 * change and the restore.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>

#include "platform/SystemColors.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

TEST(QtServices, MenuBarColorFollowsTheApplicationPalette) {
  TestApp();
  const QPalette saved = QGuiApplication::palette();
  QPalette changed = saved;
  changed.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
  QGuiApplication::setPalette(changed);
  EXPECT_EQ(plat::MenuBarColor(), 0x123456u);
  QGuiApplication::setPalette(saved);
  // rgb() carries alpha in its top byte; the mask leaves 0xRRGGBB.
  EXPECT_EQ(plat::MenuBarColor(), std::uint32_t(saved.color(QPalette::Window).rgb()) & 0xFFFFFFu);
}

}  // namespace
