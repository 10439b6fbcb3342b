#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QtTest/qtestspontaneevent.h>

#include "forms/Form.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/FormsTestApp.h"

namespace {

// The window manager's request to close a window (its close box, Alt+F4, the window menu).
bool DesktopCloses(TForm& form) {
  QCloseEvent request;
  QSpontaneKeyEvent::setSpontaneous(&request);
  // As the window system delivers it: sendEvent would take the mark away.
  QCoreApplication::instance()->notify(form.Window(), &request);
  return request.isAccepted();
}

TEST(BorderIcons, AFormWithoutThemHasNoCloseBoxAndOnlyItsOwnCommandsCloseIt) {
  FormsApp();
  for (TFormBorderStyle style : {bsDialog, bsSizeToolWin, bsToolWindow, bsSizeable, bsSingle}) {
    TForm form(nullptr, fsNormal, style);
    int closes = 0;
    form.OnClose = [&closes](TObject*, TCloseAction&) { ++closes; };
    EXPECT_TRUE(HasCloseBox(&form)) << style;
    form.SetBorderIcons(TBorderIcons());
    EXPECT_FALSE(HasCloseBox(&form)) << style;
    EXPECT_EQ(form.BorderIcons(), TBorderIcons());
    form.Show();
    EXPECT_FALSE(DesktopCloses(form)) << style;
    EXPECT_TRUE(form.Visible()) << style;
    EXPECT_EQ(closes, 0) << style;
    form.Close();
    EXPECT_FALSE(form.Visible()) << style;
    EXPECT_EQ(closes, 1) << style;
  }
}

TEST(BorderIcons, TheDefaultFormStillClosesAtTheDesktopsRequestAndKeepsItsButtons) {
  FormsApp();
  TForm form(nullptr);
  int closes = 0;
  form.OnClose = [&closes](TObject*, TCloseAction&) { ++closes; };
  const Qt::WindowFlags before = form.Window()->windowFlags();
  form.SetBorderIcons(TBorderIcons::All());
  EXPECT_EQ(form.Window()->windowFlags(), before);
  form.Show();
  EXPECT_TRUE(DesktopCloses(form));
  EXPECT_EQ(closes, 1);

  // A window with the close box but neither minimise nor maximise.
  form.SetBorderIcons(TBorderIcons(biSystemMenu));
  const Qt::WindowFlags flags = form.Window()->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

}  // namespace
