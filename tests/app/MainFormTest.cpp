/*
 * Checks the main window through its public behaviour: title and status bar, document windows,
 * icons, opening of files, paths handed over by a second start, and closing. The tests on the
 * shared fixture get a new main window each, and whatever the program would say in a message box
 * lands in messages_, which is how a failed open is observed. Window changes are read after Pump
 * has let the event loop run. The last three tests stand outside the fixture and so record no
 * boxes; of these, only the closing test makes a window, and it frees that window itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/AppIcon.h"
#include "app/EntryPoint.h"
#include "app/childwin.h"
#include "app/main.h"
#include "foundation/MessageTable.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtServices.h"
#include "tests/app/MainFormFixture.h"
#include "tests/forms/GrabbedPixels.h"

namespace {

// Gives the bytes of each UTF-16 unit low byte first, with no terminator: U+00E9 becomes E9 00. A
// character outside the basic plane is already two units in the string and so yields four bytes.
std::vector<std::uint8_t> Utf16(const std::u16string& s) {
  std::vector<std::uint8_t> bytes;
  for (char16_t c : s) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

class MainFormTest : public MainFormFixture {};

TEST_F(MainFormTest, IsTheFrameTitledWithTheProgramName) {
  EXPECT_EQ(form_->FormStyle(), fsMDIForm);
  // rfind with start position 0 can match only at the beginning, so this asks for a prefix and
  // lets the caption carry more text after the name.
  EXPECT_EQ(form_->Caption().rfind(L"tovrin+", 0), 0u);
  EXPECT_EQ(form_->StatusBar->PanelCount(), 2);
  EXPECT_EQ(form_->StatusBar->Panel(0).Width, 250);
}

TEST_F(MainFormTest, AnEmptyDocumentWindowShowsAWhitePageAndClosesCleanly) {
  form_->Show();
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  Pump();
  EXPECT_EQ(form_->ActiveChild(), child);
  EXPECT_EQ(form_->MDIChildCount(), 1);
  ASSERT_GT(child->Picture().Width(), 0);
  EXPECT_EQ(child->Picture().Width(), child->PaintBox->Width());
  const QImage shot = GrabOf(child->PaintBox->Widget());
  const QSize size = InterfaceSize(shot);
  EXPECT_EQ(ColourAt(shot, size.width() / 2, size.height() / 2), 0xFFFFFFu);
  // Drawing into the picture shows up at the next present.
  child->Picture().SetPixel(3, 4, 0xFF204060u);
  child->Redraw();
  // The picture's pixel has an alpha byte (0xFF204060), while the grabbed colour is compared
  // without one, as 0x204060.
  EXPECT_EQ(ColourAt(GrabOf(child->PaintBox->Widget()), 3, 4), 0x204060u);

  child->Close();
  Pump();
  EXPECT_EQ(form_->MDIChildCount(), 0);
  EXPECT_EQ(form_->ActiveChild(), nullptr);
}

TEST_F(MainFormTest, EveryWindowShowsTheProgramsOwnIcon) {
  InstallApplicationIcon();
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  // Drawn for this program: the backdrop at the top left is our blue, not Qt's logo.
  const QImage small = icon.pixmap(32, 32).toImage();
  EXPECT_GT(qBlue(small.pixel(8, 4)), 150);
  EXPECT_LT(qRed(small.pixel(8, 4)), 120);
  form_->Show();
  form_->NewDocumentWindow(L"");
  Pump();
  QMdiSubWindow* sub = form_->MdiArea()->subWindowList().first();
  // QIcon has no equality operator, so both icons are rendered at the same size and their pixels
  // compared.
  EXPECT_EQ(sub->windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
  EXPECT_EQ(form_->Window()->windowIcon().pixmap(32, 32).toImage(),
            icon.pixmap(32, 32).toImage());
}

TEST_F(MainFormTest, NewDocumentWindowsCascadeInsideTheVisibleWorkspace) {
  // A fixed frame size, set before any document window exists, gives the cascade a known workspace
  // to fit in.
  form_->SetBounds(0, 0, 800, 600);
  form_->Show();
  Pump();
  const TRect area = form_->MDIClientArea();
  const int step = form_->MDICascadeStep();
  // Five windows are enough to pass the wrap: offsets run 0, 1, 2 steps, then 0 and 1 again for i
  // = 3 and 4.
  for (int i = 0; i < 5; ++i) {
    TMDIChild* child = form_->NewDocumentWindow(L"");
    Pump();
    // Three steps from the top left, then over again, each window fully usable.
    EXPECT_EQ(child->Left(), step * (i % 3)) << i;
    EXPECT_EQ(child->Top(), step * (i % 3)) << i;
    EXPECT_LE(child->Left() + child->Width(), area.Width()) << i;
    EXPECT_LE(child->Top() + child->Height(), area.Height()) << i;
    EXPECT_GE(child->Width(), 200) << i;
  }
}

TEST_F(MainFormTest, HandedOverPathsAreBoundedToTheReceiveBuffer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::u16string base = dir.path().toStdU16String() + u"/";
  // Pads the folder's path with 'a' to exactly the given number of UTF-16 units. The count must
  // not be below the length of base, or the unsigned subtraction wraps round.
  auto pathOf = [&](std::size_t units) {
    std::u16string p = base;
    p.append(units - base.size(), u'a');
    return p;
  };
  struct Case {
    std::uint32_t tag;
    std::vector<std::uint8_t> body;
    bool accepted;
    std::wstring opened;  // the path OpenFile was asked for, if any
  };
  // Paths inside the private folder, so that nothing else on the machine can make them exist.
  const std::u16string missingX = base + u"x";
  // The path ends at the first zero unit: the bytes after it are still handed over, yet the body
  // is accepted and only the part before the zero is opened.
  std::vector<std::uint8_t> withZero = Utf16(missingX);
  withZero.push_back(0);
  withZero.push_back(0);
  for (std::uint8_t b : Utf16(u"junk")) withZero.push_back(b);
  std::vector<std::uint8_t> odd = Utf16(base + u"y");
  // One byte more leaves half a UTF-16 unit at the end, and such a body is refused whole, not cut
  // to its last full unit.
  odd.push_back('z');
  // The limit lies between these lengths: 259 units are accepted and 260 refused, which leaves
  // room for a terminator in a buffer of 260.
  const std::u16string p259 = pathOf(259);
  const Case cases[] = {
      {kHandOverTag, Utf16(p259), true, QString::fromStdU16String(p259).toStdWString()},
      {kHandOverTag, Utf16(pathOf(260)), false, L""},
      {kHandOverTag, Utf16(pathOf(2000)), false, L""},
      {kHandOverTag, odd, false, L""},
      {kHandOverTag, withZero, true, QString::fromStdU16String(missingX).toStdWString()},
      {0x12345678, Utf16(base + u"other"), false, L""},
  };
  for (const Case& c : cases) {
    // The recorder only appends, so each case starts from an empty list for the counts below to
    // hold.
    messages_.clear();
    EXPECT_EQ(form_->CopyDataOpen(c.tag, c.body), c.accepted) << c.body.size();
    if (c.opened.empty()) {
      EXPECT_TRUE(messages_.empty()) << c.body.size();
    } else {
      // The path does not exist, so OpenFile names it in its message.
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0], c.opened + L"\n\nFile does not exist");
    }
  }
}

TEST_F(MainFormTest, OpenFileReportsMissingAndUnreadableFiles) {
  QTemporaryDir dir;
  const std::wstring missing = dir.path().toStdWString() + L"/none.tvp";
  EXPECT_FALSE(form_->OpenFile(missing, true));
  // The folder exists but cannot be read as a file, so it passes the existence check and gets the
  // other message, in which the path comes last.
  EXPECT_FALSE(form_->OpenFile(dir.path().toStdWString(), true));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], missing + L"\n\nFile does not exist");
  EXPECT_EQ(messages_[1], L"Failed to read the file\n\n" + dir.path().toStdWString());
}

TEST_F(MainFormTest, AHandOverBringsTheMinimisedFrameBack) {
  // The frame must be the application's main form; the fixture's own goes first, so that no
  // second frame stays behind with its application-wide hooks.
  TObject::Free(form_);
  // CreateForm stores the new window in form_, replacing the pointer just freed, so TearDown frees
  // this one.
  App()->CreateForm(form_);
  ASSERT_EQ(App()->MainForm(), form_);
  form_->Show();
  form_->SetWindowState(wsMinimized);
  Pump();
  ASSERT_EQ(form_->WindowState(), wsMinimized);
  // An empty body (a second start without a file) only restores; another tag is not taken.
  EXPECT_TRUE(form_->HandOver(kHandOverTag, {}));
  Pump();
  EXPECT_EQ(form_->WindowState(), wsNormal);
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(form_->HandOver(0x1, {}));
}

TEST_F(MainFormTest, DroppedFilesOpenOneAfterAnother) {
  // Neither path exists, so two messages in the order of the drop show that a failure on the first
  // file does not end the run.
  form_->DropFiles(form_, {L"/missing/one.png", L"/missing/two.psd"}, TPoint{});
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], L"/missing/one.png\n\nFile does not exist");
  EXPECT_EQ(messages_[1], L"/missing/two.psd\n\nFile does not exist");
}

TEST(HandOverEncoding, AbsoluteUtf16WithoutTerminator) {
  EXPECT_TRUE(EncodeHandOverPath("").empty());
  // The argument is UTF-8: the two bytes C3 A9 must come out as the single unit 00E9.
  EXPECT_EQ(EncodeHandOverPath("/a/\xC3\xA9.tvp"), Utf16(u"/a/\u00E9.tvp"));
  // A relative name is resolved against the current directory before it is encoded, so the
  // expected value is built from that directory.
  const auto relative = EncodeHandOverPath("doc.tvp");
  const std::u16string expected = QDir::current().absoluteFilePath("doc.tvp").toStdU16String();
  EXPECT_EQ(relative, Utf16(expected));
}

TEST(MainFormClose, ClosingTheMainFormEndsTheApplication) {
  App();
  TMainForm* form = nullptr;
  // The window has to come from CreateForm to be the application's main form, which is what ties
  // its closing to the end of the application.
  App()->CreateForm(form);
  ASSERT_EQ(App()->MainForm(), form);
  form->Show();
  EXPECT_FALSE(App()->Terminated());
  form->Close();
  EXPECT_TRUE(App()->Terminated());
  // Closing leaves the object in place; freeing it is what must clear both the application's
  // pointer and the global one.
  TObject::Free(form);
  EXPECT_EQ(App()->MainForm(), nullptr);
  EXPECT_EQ(MainForm, nullptr);
}

TEST(MainFormMessages, MainAndDocumentWindowsReadTheirOwnTables) {
  struct Case {
    int language;
    std::wstring mainSaveFailed;  // main message 46
    std::wstring childSave;       // document window message 5
  };
  const Case cases[] = {
      {0, L"ファイルの保存に失敗しました\n\n(別名で保存できる可能性があります)", L"閉じる前に保存しますか？"},
      {1, L"Failed to save the file", L"Save before closing?"},
      {2, L"未能保存文件\n\n(可尝试用另存为)", L"要在关闭之前保存吗?"},
  };
  for (const Case& c : cases) {
    // The language is process-wide state that both classes read at the time of the call, so one
    // switch changes the main and document texts together.
    reru::SetLanguage(c.language);
    EXPECT_EQ(TMainForm::MessageText(46), c.mainSaveFailed);
    EXPECT_EQ(TMainForm::MessageTextU(46), c.mainSaveFailed);
    EXPECT_EQ(TMDIChild::MessageTextU(5), c.childSave);
  }
  // Later tests in the same process compare message texts too, so the language goes back to 0.
  // Failed EXPECT checks do not leave the test, so this line is still reached after them.
  reru::SetLanguage(0);
}

}  // namespace
