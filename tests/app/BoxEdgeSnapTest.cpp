// The 3D box snap end to end: a 3D guide (stage and box) on a vector layer, a
// 32-bit layer above it, the brush snapping to the guide. Once the page is drawn and the navigator
// has drawn it too (more than once), a mouse stroke laid along an edge of the box comes out along
// that edge as the page shows it, with the camera as new and turned about the vertical.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tests/app/StartUpWindowsCleanUp.h"

#include "app/FormRegistry.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "edit/LayerCommands.h"
#include "input/state/MangaControl.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "panels/tools/NaviWin.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "tests/app/ChildFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// An edge of the box on the page; axis 0 vertical, 1 along the box's width, 2 along its depth.
struct TEdge {
  reru::CVector2<double> a, b;
  int axis = 0;
  double Length() const { return std::hypot(b.x - a.x, b.y - a.y); }
};

// Angle of a direction in degrees, folded into [0, 180): a line has no sense of travel.
double LineAngle(double dx, double dy) {
  double a = std::atan2(dy, dx) / kDegree;
  while (a < 0.0) a += 180.0;
  while (a >= 180.0) a -= 180.0;
  return a;
}

double AngleBetween(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 180.0 - d);
}

class BoxEdgeSnapTest : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormNavi, nullptr);
    FormNavi->Show();
    UseRealControllerAndPen();
    plat::InstallTickSource([this] { return now_; });
  }
  void TearDown() override {
    ShellHooks().align->SetSnapMode(reru::SnapNone);
    reru::CMangaControl& control = *ShellHooks().control;
    control.GetStroke().Clear();
    control.SetBrushInfo(nullptr);
    plat::InstallTickSource(nullptr);
    plat::ReleaseAllKeys();
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    FreeStartUpWindows();
    ChildFixture::TearDown();
  }

  // An 800 x 600 page: the guide on a vector layer, with the camera turned by `turn` about the
  // vertical, and a 32-bit layer above it that strokes draw on; the brush snaps to the guide.
  TMDIChild* Page(double turn) {
    TMDIChild* child = OpenDocument(800, 600);
    reru::CMangaEngine& document = *child->Document();
    int index = document.GetLayers().ActiveIndex();
    reru::CMangaLayer* vectors = document.AddVectorLayer(index, false);
    guide_ = document.InsertVector(vectors, 0);
    guide_->Set3D(L"3D");
    guide_->SetPosition(80, 60);
    reru::AddStage3D(*guide_->GetObjects3D());
    reru::CCamera3D& camera = guide_->GetScene3D().GetCamera();
    camera.ry = turn;
    camera.UpdateEye();
    document.AddLayer32(index, false);
    document.SetCurrentLayer(index);
    ink_ = document.GetCurrentLayer();
    child->ItemSnap3DClick(child);
    EXPECT_EQ(ShellHooks().align->GetSnapMode(), reru::SnapPerspective3D);
    child->ClearAndRedraw();
    Pump();
    return child;
  }

  // The twelve edges of the box as the page shows them, in canvas pixels: its corners through
  // the scene's camera onto the guide's rectangle.
  std::vector<TEdge> BoxEdges() const {
    reru::CScene3D scene = guide_->GetScene3D();
    const reru::NRECT r = guide_->GetRect();
    scene.SetTarget(reru::NRECT(0, 0, r.width, r.height));
    const reru::CObject3D& box = *guide_->GetObjects3D()->ActiveItem();
    const reru::TMatrix4 m = scene.ObjectMatrix(box) * scene.ViewMatrix();
    const reru::CVertices3D& corners = box.GetVertices();
    std::vector<TEdge> edges;
    for (int i = 0; i < corners.Count(); ++i) {
      for (int j = i + 1; j < corners.Count(); ++j) {
        const reru::TVector3& p = *corners.Get(i);
        const reru::TVector3& q = *corners.Get(j);
        if ((p.x == q.x) + (p.y == q.y) + (p.z == q.z) != 2) continue;
        const reru::CVector2<double> a = scene.Project(m.TransformPoint(p));
        const reru::CVector2<double> b = scene.Project(m.TransformPoint(q));
        edges.push_back({{a.x + r.x, a.y + r.y}, {b.x + r.x, b.y + r.y}, p.y != q.y ? 0 : p.x != q.x ? 1 : 2});
      }
    }
    return edges;
  }

  // The navigator draws the page, as it does after every change the windows are told of.
  void NavigatorDraws() {
    const int before = FormNavi->view.RenderCount();
    for (int i = 0; i < 3; ++i) FormNavi->Relayout(true);
    EXPECT_EQ(FormNavi->view.RenderCount(), before + 3);
  }

  static QPoint At(TMDIChild* child, const reru::CVector2<double>& c) {
    const reru::NPOINT s = child->View().CanvasToScreen(c.x, c.y);
    return QPoint(int(std::lround(s.x)), int(std::lround(s.y)));
  }
  void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    now_ += 8;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A mouse drag from a fifth to four fifths of the edge.
  void StrokeAlong(TMDIChild* child, const TEdge& edge) {
    QWidget* box = child->PaintBox->ClientWidget();
    const auto along = [&](double t) {
      return reru::CVector2<double>(edge.a.x + t * (edge.b.x - edge.a.x), edge.a.y + t * (edge.b.y - edge.a.y));
    };
    const int steps = 24;
    Mouse(box, QEvent::MouseButtonPress, At(child, along(0.2)));
    for (int i = 1; i <= steps; ++i) Mouse(box, QEvent::MouseMove, At(child, along(0.2 + 0.6 * i / steps)));
    Mouse(box, QEvent::MouseButtonRelease, At(child, along(0.8)));
  }

  // The direction of the ink on the stroke layer (its main axis), in degrees; -1 without ink.
  double InkAngle() const {
    const reru::CImageTile32& plane = ink_->GetTile32();
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < plane.Height(); ++y) {
      for (int x = 0; x < plane.Width(); ++x) {
        const double w = double(plane.GetPixel(x, y) >> 24);
        if (w == 0) continue;
        n += w;
        sx += w * x;
        sy += w * y;
        sxx += w * x * x;
        syy += w * y * y;
        sxy += w * x * y;
      }
    }
    if (n == 0) return -1.0;
    const double cxx = sxx / n - (sx / n) * (sx / n);
    const double cyy = syy / n - (sy / n) * (sy / n);
    const double cxy = sxy / n - (sx / n) * (sy / n);
    const double axis = 0.5 * std::atan2(2.0 * cxy, cxx - cyy);
    return LineAngle(std::cos(axis), std::sin(axis));
  }

  void ClearInk() {
    ink_->GetTile32().Fill(0);
    ink_->Update();
    child_->Document()->TakeLayerBackup();
  }

  std::uint32_t now_ = 100000;
  reru::CMangaVector* guide_ = nullptr;
  reru::CMangaLayer* ink_ = nullptr;
  TMDIChild* child_ = nullptr;
};

TEST_F(BoxEdgeSnapTest, AStrokeAlongABoxEdgeFollowsTheEdgeOnceTheNavigatorHasDrawn) {
  const struct {
    const char* camera;
    double turn;
  } cameras[] = {{"as new", 0.0}, {"turned 51 degrees", 51.0 * kDegree}};
  const char* const axes[] = {"vertical", "width", "depth"};
  for (const auto& camera : cameras) {
    child_ = Page(camera.turn);
    ASSERT_FALSE(guide_->GetScene3D().GetVanishingPoints().empty()) << camera.camera << ": the page found them";
    const std::vector<TEdge> edges = BoxEdges();
    ASSERT_EQ(edges.size(), 12u) << camera.camera;
    for (int axis = 0; axis < 3; ++axis) {
      // The longest edge of the direction as the page shows it.
      const TEdge* edge = nullptr;
      for (const TEdge& e : edges)
        if (e.axis == axis && (edge == nullptr || e.Length() > edge->Length())) edge = &e;
      ASSERT_NE(edge, nullptr) << axes[axis];
      ASSERT_GT(edge->Length(), 60.0) << camera.camera << ", " << axes[axis];

      NavigatorDraws();
      ClearInk();
      StrokeAlong(child_, *edge);
      const double want = LineAngle(edge->b.x - edge->a.x, edge->b.y - edge->a.y);
      const double got = InkAngle();
      ASSERT_GE(got, 0.0) << camera.camera << ", " << axes[axis] << ": no ink";
      EXPECT_LT(AngleBetween(got, want), 0.5) << camera.camera << ", " << axes[axis] << " edge: drawn at " << got
                                              << " degrees, the edge runs at " << want;
    }
    TObject::Free(child_);
    Pump();
  }
}

}  // namespace
