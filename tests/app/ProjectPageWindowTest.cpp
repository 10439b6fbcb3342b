// A page opened or made from the project window gets a document window as any new document
// does (the stored place and size, a zoom that fits), but never under the project window, which
// stays on top of the document windows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ChildHooks.h"
#include "app/ProjectWindowHost.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "project/ProjectWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "tests/foundation/TempFolder.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"
// Qt last: its keyword macros must not reach the engine headers.
#include "tests/app/MainFormFixture.h"

#include <QMainWindow>
#include <QMdiArea>

namespace {

constexpr int kPageWidth = 3000;
constexpr int kPageHeight = 4200;

class ProjectPageWindow : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    form_->FReady = true;
    // The stored place of new document windows.
    form_->FConfig.ChildPlacementUnset = false;
    form_->FConfig.ChildLeft = 0;
    form_->FConfig.ChildTop = 0;
    form_->FConfig.ChildWidth = 800;
    form_->FConfig.ChildHeight = 600;
    InstallProjectWindowHost();
    project_ = NewForm<TFormProject>(nullptr);
    reru::CMangaProjectView& model = project_->Model();
    model.SetNombre(false);
    model.SetPageCount(2);
    model.SetBegin(1);
    model.SetPath(folder_.W("comic.tvps"));
    std::unique_ptr<reru::CMangaEngine> page = reru::LumbraManager::GetInstance()->CreateEngine();
    page->NewDocument(kPageWidth, kPageHeight, reru::CMangaLayer::k1bpp);
    ASSERT_TRUE(reru::SaveTvp(*page, folder_.W("0001.tvp"), {}));
    model.GetPage(0)->filename = L"0001.tvp";
    ASSERT_TRUE(model.Save());
  }
  void TearDown() override {
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    TObject::Free(project_);
    InstallProjectWindowHost(nullptr);
    MainFormFixture::TearDown();
  }
  // Shows the project window with its frame at (x, y) of the frame's workspace.
  void ShowProjectAt(int x, int y) {
    project_->Show();
    const QPoint at = form_->MdiArea()->viewport()->mapToGlobal(QPoint(x, y));
    QMainWindow* window = project_->Window();
    window->resize(230, 360);
    window->move(at);
    Pump();
  }
  TMDIChild* OpenPage() {
    project_->Model().SetCurrentIndex(0);
    project_->OpenOrCreatePage(0);
    Pump();
    return form_->ActiveChild();
  }
  // The whole page shows in the window's view.
  static void ExpectTheZoomFits(TMDIChild& child) {
    reru::CMangaView& view = child.View();
    const double zoom = view.GetInfo()->Zoom();
    EXPECT_LT(zoom, 1.0);
    EXPECT_LE(zoom * kPageWidth, view.ViewWidth());
    EXPECT_LE(zoom * kPageHeight, view.ViewHeight());
  }

  tvtest::TempFolder folder_;
  TFormProject* project_ = nullptr;
};

// The project window over the left of the workspace: the page's window starts right of it and
// keeps the stored right edge; the zoom fits that window.
TEST_F(ProjectPageWindow, APageOpensBesideTheProjectWindowWithAZoomThatFits) {
  ShowProjectAt(0, 0);
  const TRect cover = ShellHooks().childFiles->ProjectWindowArea();
  ASSERT_GE(cover.Width(), 230);
  ASSERT_EQ(cover.Left, 0);
  TMDIChild* child = OpenPage();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Document()->GetName(), folder_.W("0001.tvp"));
  EXPECT_EQ(child->Left(), cover.Right);
  EXPECT_EQ(child->Top(), 0);
  EXPECT_EQ(child->Left() + child->Width(), 800);
  EXPECT_EQ(child->Height(), 600);
  ExpectTheZoomFits(*child);

  // Opened again it is only brought forward; a second page's window cascades, still beside it.
  EXPECT_EQ(OpenPage(), child);
  EXPECT_EQ(form_->MDIChildCount(), 1);
  TMDIChild* other = form_->NewDocument(500, 500, 600, 0, false, 0, -1);
  ASSERT_NE(other, nullptr);
  EXPECT_GE(other->Left(), cover.Right);
  EXPECT_GT(other->Top(), 0);
}

// Where the project window leaves more room on its left, the window keeps that part; without a
// shown project window, or clear of it, the stored place holds as it is.
TEST_F(ProjectPageWindow, TheWindowKeepsItsStoredPlaceWhereNothingCoversIt) {
  ShowProjectAt(500, 100);
  TMDIChild* child = OpenPage();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Left(), 0);
  EXPECT_EQ(child->Width(), 500);
  ExpectTheZoomFits(*child);
  TObject::Free(child);
  Pump();

  project_->Hide();
  Pump();
  EXPECT_EQ(ShellHooks().childFiles->ProjectWindowArea().Width(), 0);
  child = OpenPage();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Left(), 0);
  EXPECT_EQ(child->Width(), 800);
  TObject::Free(child);
  Pump();

  ShowProjectAt(820, 0);
  child = OpenPage();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Left(), 0);
  EXPECT_EQ(child->Width(), 800);
}

}  // namespace
