// The layer pick and the object tool's hints through the window's own events: the tool chosen on
// the toolbar and the tool options, the A key held over the canvas, clicks on the page, and the
// help line in the main window's status bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/ObjectWin.h"
#include "tests/app/StartUpWindowsCleanUp.h"

#include "app/About3.h"
#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/about.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaVector.h"
#include "foundation/MangaTool.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "input/MangaEvent.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "platform/Keys.h"
#include "project/NewWin.h"
#include "view/MangaView.h"
#include "tests/app/MainFormFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

const std::wstring kSelectHint =
    L"Add a vertex with the Shift key, Delete a vertex with the Ctrl key, Adjust a thickness with "
    L"Ctrl+Alt+drag right/left";
const std::wstring kAddHint = L"Click between vertexes to add a vertex";
const std::wstring kDeleteHint = L"Click a vertex to delete";
const std::wstring kTransformHint = L"Drag to transform a line";
const std::wstring kDivideHint = L"Drag to split, Split without margin with the Ctrl key, Free angle with the Shift key";

// The selected indices of a list, bottom up ("0 2").
template <typename List>
std::string SelectedIndices(const List& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i)
    if (list.IsSelected(i)) out += (out.empty() ? "" : " ") + std::to_string(i);
  return out;
}

class LayerPickHints : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormToolbar, nullptr);
    ASSERT_NE(FormControl, nullptr);
    form_->Show();
    form_->FReady = true;
  }
  void TearDown() override {
    plat::ReleaseAllKeys();
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    FreeStartUpWindows();
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
  }

  // A left click on a tool bar button, as its picture receives it.
  static void ClickToolButton(int index) {
    QWidget* buttons = FormToolbar->PaintBoxButtons->ClientWidget();
    const int size = TFormToolbar::kIconSize;
    const QPoint at((index % 2) * size + size / 2, (index / 2) * size + size / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), QPointF(buttons->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(buttons, &e);
    }
  }

  // A left click on a mode of the tool options.
  static void ClickRadio(TRadioButton* radio) {
    QWidget* w = radio->Widget();
    const QPoint at(8, w->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    }
  }

  // The window's canvas point (x, y) on its picture.
  QPoint At(double x, double y) const {
    const reru::NPOINT p = child_->View().CanvasToScreen(x, y);
    return QPoint(int(p.x), int(p.y));
  }
  void Mouse(QEvent::Type type, QPoint p, bool held) {
    QWidget* box = child_->PaintBox->ClientWidget();
    const Qt::MouseButton button = held ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(p), QPointF(box->mapToGlobal(p)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(box, &e);
  }
  // The pointer comes to the point with no button held, as it does before a click.
  void Hover(double x, double y) { Mouse(QEvent::MouseMove, At(x, y), false); }
  // A click at the canvas point with the A key held over the window.
  void PickAt(double x, double y) {
    QWidget* box = child_->PaintBox->ClientWidget();
    box->setFocus();
    Hover(x, y);
    plat::SetKeyDown('A', true);
    QTest::keyPress(box, Qt::Key_A);
    Mouse(QEvent::MouseButtonPress, At(x, y), true);
    Mouse(QEvent::MouseButtonRelease, At(x, y), true);
    plat::SetKeyDown('A', false);
    QTest::keyRelease(box, Qt::Key_A);
    Hover(x + 1, y);
  }
  std::wstring HelpLine() const { return form_->StatusBar->Panel(1).Text; }

  TMDIChild* child_ = nullptr;
};

// Layers bottom up: 0 a raster layer with a block of ink and two frame materials, 1 a vector
// layer with a triangle and a line beside it.
TEST_F(LayerPickHints, TheAKeyAndAClickSelectWhatLiesUnderThePointAndTheHintsFollow) {
  child_ = form_->NewDocumentWindow(L"Untitled");
  child_->SetBounds(0, 0, 520, 400);
  Pump();
  auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  engine->NewDocument(200, 100, reru::CMangaLayer::k32bpp);
  reru::CMangaLayer& raster = *engine->GetLayer(0);
  for (int y = 80; y < 95; ++y)
    for (int x = 150; x < 190; ++x) raster.GetTile32().SetPixel(x, y, 0xFF000000u);
  reru::CMangaLayerOverlayProp frame;
  frame.x0 = 140, frame.y0 = 70, frame.x1 = 195, frame.y1 = 98;
  raster.GetOverlay().AddShape(frame, true, false);
  frame.x0 = 10, frame.y0 = 70, frame.x1 = 60, frame.y1 = 98;
  raster.GetOverlay().AddShape(frame, true, true);
  int top = 0;
  reru::CMangaLayer& vector = *engine->GetLayers().Add(top);
  vector.SetEngine(engine.get());
  vector.SetSize(200, 100);
  vector.SetType(reru::CMangaLayer::kVector);
  vector.SetId(engine->GetNextId());
  int index = 0;
  vector.GetVectors().Add(index)->SetPolygon({{20, 10}, {90, 10}, {55, 60}}, false, 1.0);
  vector.GetVectors().Add(index)->SetLine({{110, 40}, {190, 40}}, false, 1.0, 6);
  engine->SetCurrentLayer(0);
  child_->SetEngine(engine.release());
  Pump();
  reru::CMangaEngine& document = *child_->Document();
  reru::CMangaLayerOverlayItems& materials = document.GetLayer(0)->GetOverlay().GetItems();
  reru::CMangaVectors& objects = document.GetLayer(top)->GetVectors();
  ASSERT_EQ(SelectedIndices(objects), "1");
  ASSERT_EQ(SelectedIndices(materials), "1");

  // The object tool in its select mode: on the raster layer it has nothing to say.
  ClickToolButton(10);
  ASSERT_TRUE(reru::GetMangaTool().IsObject());
  ClickRadio(FormControl->RadioButtonVertex);
  ASSERT_TRUE(reru::GetMangaTool().IsObjectVertex());
  Hover(55, 30);
  EXPECT_EQ(HelpLine(), L"");

  // A with a click inside the triangle: the vector layer and the triangle alone.
  PickAt(55, 30);
  EXPECT_EQ(document.GetLayers().ActiveIndex(), top);
  EXPECT_EQ(SelectedIndices(objects), "0");
  EXPECT_EQ(HelpLine(), kSelectHint);

  // The other modes, chosen in the tool options, speak of the triangle.
  ClickRadio(FormControl->RadioButtonVertexAdd);
  Hover(55, 30);
  EXPECT_EQ(HelpLine(), kAddHint);
  ClickRadio(FormControl->RadioButtonVertexDelete);
  Hover(55, 30);
  EXPECT_EQ(HelpLine(), kDeleteHint);
  // A triangle has no line to transform; the line has.
  ClickRadio(FormControl->RadioButtonVertexPick);
  Hover(55, 30);
  EXPECT_EQ(HelpLine(), L"");
  PickAt(150, 40);
  EXPECT_EQ(SelectedIndices(objects), "1");
  EXPECT_EQ(HelpLine(), kTransformHint);

  // The divide tool: A on the ink below takes the raster layer and the frame around the point.
  ClickToolButton(11);
  ASSERT_TRUE(reru::GetMangaTool().IsDivide());
  Hover(170, 88);
  EXPECT_EQ(HelpLine(), kDivideHint);
  PickAt(170, 88);
  EXPECT_EQ(document.GetLayers().ActiveIndex(), 0);
  EXPECT_EQ(SelectedIndices(materials), "0");
  EXPECT_EQ(SelectedIndices(objects), "1");
  EXPECT_EQ(HelpLine(), kDivideHint);
  // Without frames the raster layer gives the divide tool no hint.
  materials.Clear();
  Hover(170, 88);
  EXPECT_EQ(HelpLine(), L"");
}

// Holding A over the canvas names the layers showing at the pointer, the top one marked, in the
// main window's status bar; on a bar with room for it the names are read whole beside the tool's
// help line, in each language's face.
TEST_F(LayerPickHints, HoldingANamesTheLayersUnderThePointerWholeInTheStatusBar) {
  form_->SetBounds(0, 0, 1400, 800);
  child_ = form_->NewDocumentWindow(L"Untitled");
  child_->SetBounds(0, 0, 520, 400);
  Pump();
  auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  engine->NewDocument(200, 100, reru::CMangaLayer::k32bpp);
  int top = 0;
  reru::CMangaLayer& added = *engine->GetLayers().Add(top);
  added.SetEngine(engine.get());
  added.SetSize(200, 100);
  added.SetType(reru::CMangaLayer::k32bpp);
  added.SetId(engine->GetNextId());
  const std::wstring names[] = {L"\u4e0b\u66f8\u304d\u306e\u30ec\u30a4\u30e4\u30fc", L"\u30da\u30f3\u5165\u308c\u306e\u7dda"};
  for (int i = 0; i < 2; ++i) {
    reru::CMangaLayer& layer = *engine->GetLayer(i);
    layer.SetName(names[i]);
    for (int y = 20; y < 80; ++y)
      for (int x = 20; x < 180; ++x) layer.GetTile32().SetPixel(x, y, 0xFF000000u);
  }
  child_->SetEngine(engine.release());
  Pump();
  QWidget* box = child_->PaintBox->ClientWidget();
  box->setFocus();
  const int language = reru::GetLanguage();
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(lang);
    reru::SetLanguage(lang);
    form_->FitStatusPanels();
    Hover(100, 50);
    plat::SetKeyDown('A', true);
    std::uint16_t key = 'A';
    child_->FormKeyDown(child_, key, TShiftState());
    const TStatusBar* bar = form_->StatusBar;
    const std::wstring text = bar->Panel(0).Text;
    EXPECT_NE(text.find(L"[ * " + names[1] + L"]"), std::wstring::npos) << reru::WideToUtf8(text);
    EXPECT_NE(text.find(L"[" + names[0] + L"]"), std::wstring::npos) << reru::WideToUtf8(text);
    EXPECT_FALSE(HelpLine().empty()) << "the brush's help line stays beside the names";
    EXPECT_EQ(bar->ShownText(0), text) << reru::WideToUtf8(bar->ShownText(0));
    EXPECT_EQ(bar->ShownText(1), HelpLine()) << reru::WideToUtf8(bar->ShownText(1));
    plat::SetKeyDown('A', false);
    key = 'A';
    child_->FormKeyUp(child_, key, TShiftState());
    Hover(100, 50);
  }
  reru::SetLanguage(language);
}

}  // namespace
