// Where and how a document window comes up: a document opened as a file, or a page opened from
// the project window, gets the window and zoom File > New gives the same page, also in a run after
// one that placed no window; a window's maximised state carries over to the next one, within a run
// and to the next run, however the maximised window was closed; and a maximised window shows a
// picture it opens beside the tool windows floating over it.

#include <gtest/gtest.h>

#include "tests/app/StartUpWindowsCleanUp.h"

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ChildHooks.h"
#include "app/MenuHooks.h"
#include "app/ProjectWindowHost.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/childwin.h"
#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/ConfigFile.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "platform/MessageBox.h"
#include "project/ProjectWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "tests/app/AppTestEnvironment.h"
#include "tests/fileformats/pictures/PictureFiles.h"
#include "tests/foundation/TempFolder.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"
// Qt last: its keyword macros must not reach the engine headers.
#include "tests/app/MainFormFixture.h"

namespace {

constexpr int kPageWidth = 3000;
constexpr int kPageHeight = 4200;

// A document window as the user sees it: its place, size, state and zoom.
struct Shown {
  TRect bounds;
  TWindowState state = wsNormal;
  double zoom = 0;
  int viewWidth = 0;
  int viewHeight = 0;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "(" << s.bounds.Left << ", " << s.bounds.Top << ") " << s.bounds.Width() << " x "
             << s.bounds.Height() << " state " << s.state << " zoom " << s.zoom << " view " << s.viewWidth
             << " x " << s.viewHeight;
}

class DocumentWindowPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ResetShellHooks();
    QDir(QString::fromStdWString(TestSettingsFolder())).removeRecursively();
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return static_cast<int>(plat::kMsgOk);
    });
    InstallProjectWindowHost();
    std::unique_ptr<reru::CMangaEngine> page = reru::LumbraManager::GetInstance()->CreateEngine();
    ASSERT_TRUE(page->NewDocument(kPageWidth, kPageHeight, reru::CMangaLayer::k1bpp));
    ASSERT_TRUE(reru::SaveTvp(*page, folder_.W("0001.tvp"), {}));
  }
  void TearDown() override {
    EndRun();
    InstallProjectWindowHost(nullptr);
    plat::InstallMessageBox(previous_);
    ResetShellHooks();
    QDir(QString::fromStdWString(TestSettingsFolder())).removeRecursively();
    EXPECT_TRUE(messages_.empty()) << reru::WideToUtf8(messages_.front());
  }

  // A start of the program on the settings folder as it is, with a frame of a fixed size.
  void StartRun() {
    form_ = NewForm<TMainForm>(App());
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    form_->FReady = true;
    Pump();
  }
  // The end of the run: with `quit` as File > Quit ends it (the settings written, the windows
  // still open asked to close first), else the program just goes away.
  void EndRun(bool quit = false) {
    if (form_ == nullptr) return;
    if (quit) {
      bool canClose = form_->CloseQuery();
      ASSERT_TRUE(canClose);
      TCloseAction action = caFree;
      form_->FormClose(form_, action);
    }
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    if (project_ != nullptr) TObject::Free(project_);
    project_ = nullptr;
    TObject::Free(form_);
    form_ = nullptr;
    Pump();
  }

  void ShowProject() {
    project_ = NewForm<TFormProject>(nullptr);
    reru::CMangaProjectView& model = project_->Model();
    model.SetNombre(false);
    model.SetPageCount(2);
    model.SetBegin(1);
    model.SetPath(folder_.W("comic.tvps"));
    model.GetPage(0)->filename = L"0001.tvp";
    project_->Show();
    // Over the left of the workspace, where it takes part of the room of a new window.
    const QPoint at = form_->MdiArea()->viewport()->mapToGlobal(QPoint(0, 0));
    QMainWindow* window = project_->Window();
    window->resize(230, 360);
    window->move(at);
    Pump();
    ASSERT_GT(ShellHooks().childFiles->ProjectWindowArea().Width(), 0);
  }

  static Shown Measure(TMDIChild* child) {
    Shown s;
    if (child == nullptr) return s;
    s.state = child->WindowState();
    s.bounds = {child->Left(), child->Top(), child->Left() + child->Width(), child->Top() + child->Height()};
    reru::CMangaView& view = child->View();
    s.zoom = view.GetInfo()->Zoom();
    s.viewWidth = view.ViewWidth();
    s.viewHeight = view.ViewHeight();
    return s;
  }
  // File > New's page of the test's size, measured and closed again.
  Shown FileNew() {
    TMDIChild* child = form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1);
    Pump();
    const Shown s = Measure(child);
    Close(child);
    return s;
  }
  Shown OpenAsFile() {
    EXPECT_TRUE(form_->OpenFile(folder_.W("0001.tvp"), true));
    Pump();
    TMDIChild* child = form_->ActiveChild();
    EXPECT_NE(child, nullptr);
    if (child != nullptr) {
      EXPECT_EQ(child->Document()->GetName(), folder_.W("0001.tvp"));
    }
    const Shown s = Measure(child);
    Close(child);
    return s;
  }
  Shown OpenFromProject() {
    const int before = form_->MDIChildCount();
    project_->Model().SetCurrentIndex(0);
    project_->OpenOrCreatePage(0);
    Pump();
    EXPECT_EQ(form_->MDIChildCount(), before + 1);
    TMDIChild* child = form_->ActiveChild();
    const Shown s = Measure(child);
    Close(child);
    return s;
  }
  // The user closes the window, as its close box does.
  void Close(TMDIChild* child) {
    if (child == nullptr) return;
    child->Close();
    Pump();
  }
  // Windows the same place, size, state and zoom.
  static void ExpectSame(const Shown& got, const Shown& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(got.bounds, want.bounds) << got << " against " << want;
    EXPECT_EQ(got.state, want.state) << got << " against " << want;
    EXPECT_DOUBLE_EQ(got.zoom, want.zoom) << got << " against " << want;
  }
  // The zoom shows the whole page in the view, and the window is not the placeholder size.
  static void ExpectAFittingWindow(const Shown& s) {
    EXPECT_FALSE(s.bounds.Width() == CMainConfig::kUnplacedChildSize &&
                 s.bounds.Height() == CMainConfig::kUnplacedChildSize)
        << s;
    EXPECT_LT(s.zoom, 1.0) << s;
    EXPECT_LE(s.zoom * kPageWidth, s.viewWidth) << s;
    EXPECT_LE(s.zoom * kPageHeight, s.viewHeight) << s;
  }

  TMainForm* form_ = nullptr;
  TFormProject* project_ = nullptr;
  tvtest::TempFolder folder_;
  std::vector<std::wstring> messages_;
  plat::MessageBoxImpl previous_;
};

// A first start sizes new windows to the workspace; a run that opened no document must not leave
// the placeholder size behind as the place of every later window.
TEST_F(DocumentWindowPlacement, OpenedDocumentsComeUpAsFileNewMakesThemAfterARunWithoutDocuments) {
  // What File > New gives on a first start, with the project window shown and without it.
  StartRun();
  const Shown fresh = FileNew();
  ExpectAFittingWindow(fresh);
  EXPECT_EQ(fresh.bounds.Width(), std::max(200, form_->Width() - 492));
  EXPECT_EQ(fresh.bounds.Height(), std::max(200, form_->Height() - 125));
  ShowProject();
  const Shown freshBeside = FileNew();
  ExpectAFittingWindow(freshBeside);
  EXPECT_GE(freshBeside.bounds.Left, ShellHooks().childFiles->ProjectWindowArea().Right);
  EndRun();
  QDir(QString::fromStdWString(TestSettingsFolder())).removeRecursively();

  // A first start that opens nothing and quits.
  StartRun();
  EndRun(true);

  // The next start: a file, and a page of the project, come up as File > New made them.
  StartRun();
  EXPECT_TRUE(form_->FConfig.ChildPlacementUnset);
  ExpectSame(OpenAsFile(), fresh, "opened as a file");
  ExpectSame(FileNew(), fresh, "File > New");
  ShowProject();
  ExpectSame(OpenFromProject(), freshBeside, "opened from the project window");
  ExpectSame(FileNew(), freshBeside, "File > New beside the project window");
  EndRun(true);

  // Now a window has been placed: the next start keeps that place, whichever way it opens.
  StartRun();
  EXPECT_FALSE(form_->FConfig.ChildPlacementUnset);
  ExpectSame(OpenAsFile(), fresh, "opened as a file after a run with a window");
}

// Settings files of earlier runs hold the placeholder itself as the placement; it is no place
// anyone chose, while any other stored placement is kept as it is.
TEST_F(DocumentWindowPlacement, AStoredPlaceholderPlacementCountsAsNone) {
  struct Case {
    int left, top, width, height;
    bool placed;
  };
  const Case cases[] = {{0, 0, 550, 550, false}, {0, 0, 550, 600, true}, {10, 0, 550, 550, true},
                        {0, 0, 700, 500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    QDir().mkpath(QString::fromStdWString(TestSettingsFolder()));
    reru::CConfigFile store;
    store.SetNum(CMainConfig::kSection, "ChildLeft", c.left);
    store.SetNum(CMainConfig::kSection, "ChildTop", c.top);
    store.SetNum(CMainConfig::kSection, "ChildWidth", c.width);
    store.SetNum(CMainConfig::kSection, "ChildHeight", c.height);
    ASSERT_TRUE(store.Save(TestSettingsFolder() + L"config.xml"));
    StartRun();
    EXPECT_EQ(form_->FConfig.ChildPlacementUnset, !c.placed);
    const Shown opened = OpenAsFile();
    if (c.placed) {
      EXPECT_EQ(opened.bounds, (TRect{c.left, c.top, c.left + c.width, c.top + c.height})) << opened;
    } else {
      EXPECT_EQ(opened.bounds.Width(), std::max(200, form_->Width() - 492)) << opened;
    }
    EndRun();
    QDir(QString::fromStdWString(TestSettingsFolder())).removeRecursively();
  }
}

// The user maximises a document window and closes it: the next one opens maximised, with a zoom
// that fits the maximised view; restored to normal and closed, the next one is normal again.
TEST_F(DocumentWindowPlacement, TheNextWindowOpensInTheStateTheLastOneClosedIn) {
  StartRun();
  ShowProject();
  const Shown normalBeside = FileNew();
  project_->Hide();
  Pump();
  const Shown normal = FileNew();
  ASSERT_EQ(normal.state, wsNormal);

  TMDIChild* child = form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1);
  child->SetWindowState(wsMaximized);
  Pump();
  ASSERT_EQ(child->WindowState(), wsMaximized);
  Close(child);

  const Shown maximised = OpenAsFile();
  EXPECT_EQ(maximised.state, wsMaximized) << maximised;
  EXPECT_GT(maximised.viewWidth, normal.viewWidth);
  EXPECT_GT(maximised.viewHeight, normal.viewHeight);
  ExpectAFittingWindow(maximised);
  EXPECT_GE(maximised.zoom, normal.zoom);
  ExpectSame(FileNew(), maximised, "File > New after a maximised window");
  project_->Show();
  Pump();
  ExpectSame(OpenFromProject(), maximised, "a page from the project window");
  project_->Hide();
  Pump();

  // Restored, the window takes the place a normal one has.
  ASSERT_TRUE(form_->OpenFile(folder_.W("0001.tvp"), false));
  Pump();
  child = form_->ActiveChild();
  ASSERT_NE(child, nullptr);
  child->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(Measure(child).bounds, normal.bounds);
  Close(child);
  ExpectSame(OpenAsFile(), normal, "opened after a normal window closed");
  project_->Show();
  Pump();
  ExpectSame(OpenFromProject(), normalBeside, "a page after a normal window closed");

  // A minimised window says nothing about how the next one should open.
  child = form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1);
  child->SetWindowState(wsMinimized);
  Pump();
  Close(child);
  EXPECT_FALSE(form_->FConfig.ChildMaximized);
}

// Closing the maximised window of two leaves the frame maximised: the window that comes to the
// front fills the workspace, and so does the next one opened, also once the periodic settings
// save has read the state from the window in front.
TEST_F(DocumentWindowPlacement, ClosingOneOfTwoMaximisedWindowsKeepsTheOthersMaximised) {
  StartRun();
  const Shown normal = FileNew();
  ASSERT_EQ(normal.state, wsNormal);
  TMDIChild* staying = form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1);
  TMDIChild* closing = form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1);
  closing->SetWindowState(wsMaximized);
  Pump();
  ASSERT_EQ(form_->ActiveChild(), closing);
  ASSERT_EQ(closing->WindowState(), wsMaximized);

  Close(closing);
  ASSERT_EQ(form_->MDIChildCount(), 1);
  ASSERT_EQ(form_->ActiveChild(), staying);
  EXPECT_EQ(staying->WindowState(), wsMaximized) << "the window in front after the close";
  form_->GatherSettings();
  EXPECT_TRUE(form_->FConfig.ChildMaximized);
  const Shown next = OpenAsFile();
  EXPECT_EQ(next.state, wsMaximized) << next;
  ExpectAFittingWindow(next);

  // Restored and closed in turn, the frame is normal again.
  staying->SetWindowState(wsNormal);
  Pump();
  Close(staying);
  EXPECT_EQ(OpenAsFile().state, wsNormal);
}

// However the maximised window of two goes, the other comes to the front maximised and the setting
// stays "maximised": also after the question about its changes, answered No or Yes with a save,
// which is a window of its own that takes the activation from the frame while it is up; the
// desktop gives the frame the activation back only after the box has gone.
TEST_F(DocumentWindowPlacement, AMaximisedWindowClosedAfterTheSaveQuestionLeavesTheOtherMaximised) {
  StartRun();
  form_->Window()->activateWindow();
  Pump();
  ASSERT_TRUE(form_->Window()->isActiveWindow());
  struct Case {
    const char* what;
    bool changed;
    int answer;
  };
  const Case cases[] = {
      {"unchanged, no question", false, plat::kMsgOk},
      {"changed, answered No", true, plat::kMsgNo},
      {"changed, answered Yes and saved", true, plat::kMsgYes},
  };
  const std::wstring path = folder_.W("0001.tvp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form_->FConfig.ChildMaximized = false;
    TMDIChild* staying = form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1);
    ASSERT_TRUE(form_->OpenFile(path, false));
    Pump();
    TMDIChild* closing = form_->ActiveChild();
    ASSERT_NE(closing, staying);
    closing->SetWindowState(wsMaximized);
    Pump();
    if (c.changed) {
      ASSERT_TRUE(form_->FindAction(L"ActionEditFill")->Execute());
      ASSERT_TRUE(closing->HasUnsavedWork());
    }
    const auto before = std::filesystem::last_write_time(reru::WideToUtf8(path));
    std::vector<std::wstring> questions;
    const plat::MessageBoxImpl fixture = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
      questions.push_back(r.text);
      QWidget box;
      box.setWindowModality(Qt::ApplicationModal);
      box.show();
      box.activateWindow();
      Pump();
      EXPECT_FALSE(form_->Window()->isActiveWindow());
      return c.answer;
    });
    Close(closing);
    plat::InstallMessageBox(fixture);
    EXPECT_EQ(questions.size(), c.changed ? 1u : 0u);
    form_->Window()->activateWindow();
    Pump();

    ASSERT_EQ(form_->MDIChildCount(), 1);
    ASSERT_EQ(form_->ActiveChild(), staying);
    EXPECT_EQ(staying->WindowState(), wsMaximized) << "the window in front after the close";
    form_->GatherSettings();
    EXPECT_TRUE(form_->FConfig.ChildMaximized);
    const bool saved = std::filesystem::last_write_time(reru::WideToUtf8(path)) != before;
    EXPECT_EQ(saved, c.answer == plat::kMsgYes);
    const Shown next = OpenAsFile();
    EXPECT_EQ(next.state, wsMaximized) << next;
    Close(staying);
  }
}

// Closing the window in front brings back the one used last before it, not the next one opened,
// and the next close the one used before that; a maximised window comes back maximised, also when
// the save question took the activation from the frame while it was up.
TEST_F(DocumentWindowPlacement, ClosingTheWindowInFrontBringsBackTheOneUsedLast) {
  StartRun();
  form_->Window()->activateWindow();
  Pump();
  struct Case {
    const char* what;
    int count;
    // Windows the user clicks after opening them all (each opens in front).
    std::vector<int> used;
    // The window in front after each close of the front one, down to the last.
    std::vector<int> fronts;
  };
  const Case cases[] = {
      {"opened 0 1 2, used 1 then 2", 3, {1, 2}, {1, 0}},
      {"opened 0 1 2, used 2 then 0", 3, {2, 0}, {2, 1}},
      {"opened 0 1 2 3, used 2 0 3", 4, {2, 0, 3}, {0, 2, 1}},
      {"opened 0 1 2, none clicked", 3, {}, {1, 0}},
  };
  struct Way {
    const char* what;
    bool maximised;
    bool asked;
  };
  const Way ways[] = {{"normal", false, false}, {"maximised", true, false}, {"maximised, asked", true, true}};
  for (const Way& way : ways) {
    // The question about unsaved work, answered No, as a window of its own over the frame.
    const plat::MessageBoxImpl previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest&) {
      QWidget box;
      box.setWindowModality(Qt::ApplicationModal);
      box.show();
      box.activateWindow();
      Pump();
      return way.asked ? int(plat::kMsgNo) : int(plat::kMsgOk);
    });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + way.what);
      form_->FConfig.ChildMaximized = way.maximised;
      std::vector<TMDIChild*> windows;
      for (int i = 0; i < c.count; ++i) {
        windows.push_back(
            form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1));
        windows.back()->SetAskOnClose(way.asked);
        Pump();
      }
      for (const int i : c.used) {
        // As a click on the window does.
        QMdiSubWindow* sub = nullptr;
        for (QMdiSubWindow* s : form_->MdiArea()->subWindowList()) {
          if (s->widget() == windows[std::size_t(i)]->Window()) sub = s;
        }
        ASSERT_NE(sub, nullptr);
        form_->MdiArea()->setActiveSubWindow(sub);
        Pump();
        ASSERT_EQ(form_->ActiveChild(), windows[std::size_t(i)]);
      }
      for (const int expected : c.fronts) {
        Close(form_->ActiveChild());
        form_->Window()->activateWindow();
        Pump();
        TMDIChild* front = form_->ActiveChild();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(std::find(windows.begin(), windows.end(), front) - windows.begin(), expected);
        EXPECT_EQ(front->WindowState(), way.maximised ? wsMaximized : wsNormal);
      }
      Close(form_->ActiveChild());
      ASSERT_EQ(form_->MDIChildCount(), 0);
    }
    plat::InstallMessageBox(previous);
  }
}

// A picture a little shorter than the view opens at a zoom that shows it whole in the part of the
// view the rulers leave, maximised as normal, and centred there; without rulers the whole view
// is its room.
TEST_F(DocumentWindowPlacement, AnOpenedPictureFitsBesideTheRulers) {
  constexpr int kRuler = 20;
  StartRun();
  reru::CMangaSystem& system = *ShellHooks().system;
  const bool rulers = system.RulerShow();
  for (const bool maximised : {true, false}) {
    for (const bool shown : {true, false}) {
      SCOPED_TRACE(std::string(maximised ? "maximised" : "normal") + (shown ? ", rulers" : ", no rulers"));
      system.SetRulerShow(shown);
      form_->FConfig.ChildMaximized = maximised;
      // The view such a window has.
      const Shown empty = FileNew();
      ASSERT_EQ(empty.state, maximised ? wsMaximized : wsNormal);
      const int room = shown ? kRuler : 0;
      pictest::PngSpec spec;
      spec.width = (empty.viewWidth - room) / 2;
      spec.height = empty.viewHeight - room / 2;
      spec.rows.assign(std::size_t(spec.height), std::vector<std::uint8_t>(std::size_t(spec.width) * 3, 180));
      const std::wstring path = folder_.W("picture.png");
      ASSERT_TRUE(pictest::WritePng(reru::WideToUtf8(path), spec));
      ASSERT_TRUE(form_->OpenFile(path, false));
      Pump();
      TMDIChild* child = form_->ActiveChild();
      ASSERT_NE(child, nullptr);
      const Shown opened = Measure(child);
      EXPECT_EQ(opened.viewHeight, empty.viewHeight) << opened;
      EXPECT_LE(opened.zoom * spec.height, opened.viewHeight - room) << opened;
      if (!shown) {
        EXPECT_DOUBLE_EQ(opened.zoom, 1.0) << "a picture that fits the view is shown as it is";
      }
      // Whole on the screen, clear of the rulers.
      const reru::NPOINT top = child->View().CanvasToScreen(0, 0);
      const reru::NPOINT bottom = child->View().CanvasToScreen(spec.width, spec.height);
      EXPECT_GE(top.y, room) << opened;
      EXPECT_GE(top.x, room) << opened;
      EXPECT_LE(bottom.y, opened.viewHeight) << opened;
      Close(child);
    }
  }
  system.SetRulerShow(rulers);
}

// The tool windows float over a maximised document window (a normal one is placed beside them):
// a picture opened maximised is fitted to the part of the view they leave and centred there, while
// View > Fit still fits the whole view, a normal window opens as without them, and where they leave
// no useful room the picture opens as without them.
TEST_F(DocumentWindowPlacement, APictureOpenedMaximisedLiesBesideTheToolWindows) {
  StartRun();
  // The tool windows as start-up makes them, gone again before the main window goes.
  struct MadeForms {
    std::set<TComponent*> before = AppComponents();
    ~MadeForms() {
      FreeStartUpWindows();
      FreeFormsSince(before);
    }
  } made;
  InstallToolWindowHooks();
  ClearFormCreators();
  InstallFormCreators();
  CreateRegisteredForms(*App());
  ASSERT_NE(FormLayer, nullptr);
  ASSERT_NE(FormToolbar, nullptr);
  ASSERT_NE(FormBrush, nullptr);
  ASSERT_NE(FormColor, nullptr);

  constexpr int kPictureWidth = 3000;
  constexpr int kPictureHeight = 1500;
  pictest::PngSpec spec;
  spec.width = kPictureWidth;
  spec.height = kPictureHeight;
  spec.rows.assign(std::size_t(spec.height), std::vector<std::uint8_t>(std::size_t(spec.width) * 3, 180));
  const std::wstring path = folder_.W("wide.png");
  ASSERT_TRUE(pictest::WritePng(reru::WideToUtf8(path), spec));
  const int ruler = ShellHooks().system->RulerShow() ? 20 : 0;

  // Where the page and the view stand on the screen.
  struct Placed {
    double zoom = 0;
    QRectF page;
    QRect view;
  };
  const auto measure = [&](TMDIChild* child) {
    Placed p;
    reru::CMangaView& view = child->View();
    p.zoom = view.GetInfo()->Zoom();
    const reru::NPOINT a = view.CanvasToScreen(0, 0);
    const reru::NPOINT b = view.CanvasToScreen(kPictureWidth, kPictureHeight);
    const QPoint origin = child->PaintBox->Widget()->mapToGlobal(QPoint(0, 0));
    p.page = QRectF(QPointF(origin.x() + a.x, origin.y() + a.y), QPointF(origin.x() + b.x, origin.y() + b.y));
    p.view = QRect(origin, QSize(view.ViewWidth(), view.ViewHeight()));
    return p;
  };
  const auto open = [&]() -> TMDIChild* {
    EXPECT_TRUE(form_->OpenFile(path, false));
    Pump();
    return form_->ActiveChild();
  };
  const auto expectSame = [](const Placed& got, const Placed& want) {
    EXPECT_DOUBLE_EQ(got.zoom, want.zoom);
    EXPECT_NEAR(got.page.left(), want.page.left(), 0.01);
    EXPECT_NEAR(got.page.top(), want.page.top(), 0.01);
  };
  const auto showTools = [&](bool shown) {
    for (int id = 0; id < kToolWindowCount; ++id) {
      if (TForm* f = MenuWindows().ToolWindow(static_cast<TToolWindowId>(id))) f->SetVisible(false);
    }
    for (TForm* f : {static_cast<TForm*>(FormLayer), static_cast<TForm*>(FormToolbar), static_cast<TForm*>(FormBrush),
                     static_cast<TForm*>(FormColor)}) {
      f->SetVisible(shown);
    }
    Pump();
  };
  // Two columns over the workspace, each from its top to its bottom: the layer panel with the
  // toolbar over it at the left, the brush window with the colour window over it at the right.
  const QRect workspace(form_->MdiArea()->viewport()->mapToGlobal(QPoint(0, 0)), form_->MdiArea()->viewport()->size());
  showTools(true);
  FormLayer->Window()->setGeometry(workspace.left(), workspace.top(), 220, workspace.height());
  FormToolbar->Window()->move(workspace.left() + 10, workspace.top() + 60);
  FormBrush->Window()->setGeometry(workspace.right() + 1 - 260, workspace.top(), 260, workspace.height());
  FormColor->Window()->setGeometry(workspace.right() + 1 - 260, workspace.top() + 80, 240, 200);
  Pump();
  const int freeLeft = std::max(FormLayer->Window()->frameGeometry().right(), FormToolbar->Window()->frameGeometry().right()) + 1;
  const int freeRight = std::min(FormBrush->Window()->frameGeometry().left(), FormColor->Window()->frameGeometry().left());
  ASSERT_GT(freeRight - freeLeft, 400);

  for (const bool maximised : {true, false}) {
    SCOPED_TRACE(maximised ? "maximised" : "normal");
    form_->FConfig.ChildMaximized = maximised;
    showTools(false);
    TMDIChild* child = open();
    ASSERT_NE(child, nullptr);
    const Placed alone = measure(child);
    Close(child);

    showTools(true);
    child = open();
    ASSERT_NE(child, nullptr);
    const Placed beside = measure(child);
    if (!maximised) {
      expectSame(beside, alone);
      Close(child);
      continue;
    }
    // Wholly in the free part, and in its middle.
    SCOPED_TRACE(::testing::Message() << "free " << freeLeft << " .. " << freeRight << ", page " << beside.page.left()
                                      << ", " << beside.page.top() << " .. " << beside.page.right() << ", "
                                      << beside.page.bottom() << " at " << beside.zoom);
    EXPECT_GE(beside.page.left(), freeLeft);
    EXPECT_LE(beside.page.right(), freeRight);
    EXPECT_GE(beside.page.top(), beside.view.top() + ruler);
    EXPECT_LE(beside.page.bottom(), beside.view.top() + beside.view.height());
    EXPECT_NEAR(beside.page.center().x(), (freeLeft + freeRight) / 2.0, 1.0);
    EXPECT_NEAR(beside.page.center().y(), beside.view.top() + (ruler + beside.view.height()) / 2.0, 1.0);
    // Fitted there, not merely made small: a step of the zoom list down from the fit.
    EXPECT_LT(beside.zoom, alone.zoom);
    EXPECT_GT(beside.page.width(), (freeRight - freeLeft) / 2.0);

    // View > Fit fits the whole view, whatever floats over it.
    ASSERT_TRUE(form_->FindAction(L"ActionViewFit")->Execute());
    const Placed fitted = measure(child);
    showTools(false);
    ASSERT_TRUE(form_->FindAction(L"ActionViewFit")->Execute());
    expectSame(fitted, measure(child));
    Close(child);

    // A window that leaves no part of the view large enough for a page changes nothing.
    showTools(true);
    const QRect brush = FormBrush->Window()->geometry();
    FormBrush->Window()->setGeometry(workspace);
    Pump();
    child = open();
    ASSERT_NE(child, nullptr);
    expectSame(measure(child), alone);
    Close(child);
    FormBrush->Window()->setGeometry(brush);
    Pump();
  }
}

// The state goes into the settings with the other window states: a run that ends with a maximised
// document window starts the next run's windows maximised, and one that ends normal, normal.
TEST_F(DocumentWindowPlacement, TheStateCarriesOverToTheNextRun) {
  for (const bool maximised : {true, false}) {
    SCOPED_TRACE(maximised);
    StartRun();
    TMDIChild* child = form_->NewDocument(kPageWidth, kPageHeight, 600, reru::CMangaLayer::k1bpp, false, 0, -1);
    child->SetWindowState(maximised ? wsMaximized : wsNormal);
    Pump();
    EndRun(true);

    reru::CConfigFile store;
    ASSERT_TRUE(store.Load(TestSettingsFolder() + L"config.xml"));
    std::int32_t state = -1;
    EXPECT_TRUE(store.GetNum(CMainConfig::kChildSection, "WindowState", state));
    EXPECT_EQ(state, maximised ? 1 : 0);

    StartRun();
    EXPECT_EQ(OpenAsFile().state, maximised ? wsMaximized : wsNormal);
    ShowProject();
    EXPECT_EQ(OpenFromProject().state, maximised ? wsMaximized : wsNormal);
    EndRun(true);
  }
}

}  // namespace
