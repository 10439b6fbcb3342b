// Every change of a layer's properties shows on the page at once, by every way the user makes it:
// the layer property dialog (live and at OK or Cancel), the halftone dialog (its live preview and
// its OK or Cancel), the layer panel's own controls and its Convert menu. The page draws through
// the display caches the running program has on (the scrolled blocks, the margin around the
// view); a change whose redraw came from them showed the layer as it was before, as a halftone
// applied in Layer > Property stayed flat grey until the document was reopened.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/FormRegistry.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "forms/Buttons.h"
#include "foundation/MessageTable.h"
#include "image/ImageViewWin32.h"
#include "input/state/MangaControl.h"
#include "panels/tools/LayerHalftoneWin.h"
#include "panels/tools/LayerPropertyWin.h"
#include "panels/tools/LayerWin.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"
#include "tests/app/StartUpWindowsCleanUp.h"
#include "tests/app/MainFormFixture.h"
#include "tests/app/DisplayCaches.h"

#include <QTimer>

namespace {

using reru::CMangaLayer;

// The page's grey area and the colour square that covers part of it, in canvas pixels.
constexpr int kGreyX = 20, kGreyY = 20, kGreyW = 200, kGreyH = 120;
constexpr int kSquareX = 120, kSquareY = 50, kSquareW = 90, kSquareH = 60;

class LayerPropertyRedrawTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormLayer, nullptr);
    ASSERT_NE(FormLayerProperty, nullptr);
    ASSERT_NE(FormLayerHalftone, nullptr);
    form_->Show();
    form_->FReady = true;
    FormLayer->Show();
  }
  void TearDown() override {
    for (TMDIChild* child : children_) TObject::Free(child);
    Pump();
    FreeStartUpWindows();
    reru::SetLanguage(language_);
    MainFormFixture::TearDown();
  }

  // A 240 x 160 page of white paper at 100 %, the active one: an empty colour layer at the bottom, an 8-bit layer
  // holding a grey area ("Tone") and a colour layer with a green square over part of it ("Paint").
  TMDIChild* OpenPage() {
    TMDIChild* page = form_->NewDocumentWindow(L"Untitled");
    children_.push_back(page);
    EXPECT_TRUE(page->NewDocument(240, 160));
    page->SetBounds(0, 0, 520, 400);
    page->Show();
    page->SetFocus();
    Pump();
    EXPECT_EQ(form_->ActiveChild(), page);
    reru::CMangaEngine& document = *page->Document();
    // White paper, so that the screen's dots show as black and white.
    document.SetCheckerBG(false);
    document.BgColor() = 0xFFFFFFFFu;
    int index = 0;
    CMangaLayer* tone = document.AddLayer8(index, false, 0);
    tone->SetName(L"Tone");
    tone->GetTile8().FillRect(kGreyX, kGreyY, kGreyW, kGreyH, 128);
    tone->Update();
    CMangaLayer* paint = document.AddLayer32(index, false);
    paint->SetName(L"Paint");
    paint->GetTile32().FillRect(kSquareX, kSquareY, kSquareW, kSquareH, 0xFF20A040u);
    paint->Update();
    page->View().GetInfo()->SetZoom(1.0);
    page->View().CenterCanvas();
    FormLayer->FormResize(FormLayer);
    FormLayer->UpdateControls();
    page->ClearAndRedraw();
    Pump();
    return page;
  }
  static int IndexOf(TMDIChild* page, const std::wstring& name) {
    const reru::CMangaEngine& document = *page->Document();
    for (int i = 0; i < document.GetLayers().Count(); ++i)
      if (document.GetLayer(i)->GetName() == name) return i;
    return -1;
  }
  static CMangaLayer* Layer(TMDIChild* page, const std::wstring& name) {
    return page->Document()->GetLayer(IndexOf(page, name));
  }
  // The layer becomes the current one, as a click on its row makes it.
  void MakeCurrent(TMDIChild* page, const std::wstring& name) {
    page->Document()->SetCurrentLayer(IndexOf(page, name));
    page->Document()->GetLayers().SelectSingle(IndexOf(page, name));
    FormLayer->UpdateControls();
    FormLayer->RedrawList();
  }
  // A screen set on the layer as a document that was saved with one opens.
  static void Screen(TMDIChild* page, int type, int lines) {
    CMangaLayer* tone = Layer(page, L"Tone");
    tone->SetHalftone(type, lines, true);
    tone->UpdateHalftone();
    page->ClearAndRedraw();
  }

  // What the page shows: the window's picture.
  static reru::CImage32 Shown(TMDIChild* page) { return reru::CImage32(page->Picture()); }
  // What the page shows once it is drawn anew from the document, with every cache dropped.
  static reru::CImage32 DrawnAnew(TMDIChild* page) {
    page->ClearAndRedraw();
    Pump();
    return Shown(page);
  }
  static int Different(const reru::CImage32& a, const reru::CImage32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return n;
  }
  // The window pixel of a canvas pixel.
  static std::uint32_t PageAt(TMDIChild* page, int x, int y) {
    const reru::NPOINT p = page->View().CanvasToScreen(x + 0.5, y + 0.5);
    return page->Picture().GetPixel(int(p.x), int(p.y)) & 0xFFFFFFu;
  }
  // The distinct colours the page shows over the part of the grey area the square leaves free.
  static std::vector<std::uint32_t> GreyAreaColours(TMDIChild* page) {
    std::vector<std::uint32_t> colours;
    for (int y = kGreyY + 4; y < kGreyY + kGreyH - 4; ++y)
      for (int x = kGreyX + 4; x < kSquareX - 4; ++x) {
        const std::uint32_t c = PageAt(page, x, y);
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
      }
    return colours;
  }

  // The next modal dialog gets this treatment once it shows, as the user would act on it.
  static void Answer(std::function<void()> act) {
    QTimer::singleShot(0, [act = std::move(act)] { act(); });
  }
  // A press and release on the property dialog's opacity slider at a value.
  static void DragPropertyOpacityTo(double value) {
    TFormLayerProperty& d = *FormLayerProperty;
    const reru::NRECT& r = d.opacityBar.Rect();
    const int x = r.x + int(d.opacityBar.ValueToPixel(value));
    const int y = r.y + r.height / 2;
    d.FormMouseDown(&d, mbLeft, TShiftState(), x, y);
    d.FormMouseMove(&d, TShiftState(), x, y);
    d.FormMouseUp(&d, mbLeft, TShiftState(), x, y);
  }
  // Layer > Property on the named layer, the dialog answered by `inDialog`.
  static void PropertyDialog(TMDIChild* page, const std::wstring& name, std::function<void()> inDialog) {
    Answer(std::move(inDialog));
    FormLayer->EditLayerProperty(IndexOf(page, name));
  }
  // The halftone dialog of the object window's information page on the named layer.
  static void HalftoneDialog(TMDIChild* page, const std::wstring& name, std::function<void()> inDialog) {
    Answer(std::move(inDialog));
    FormLayer->EditHalftone(IndexOf(page, name));
  }

  std::vector<TMDIChild*> children_;
  int language_ = 0;
};

// The issue as the user met it: an 8-bit layer holding a grey area, Layer > Property, Halftone
// Apply, 60 lines, Dot, OK. The page shows the dots at once, as a page drawn anew shows them.
TEST_F(LayerPropertyRedrawTest, AHalftoneAppliedInLayerPropertyShowsItsDotsAtOnce) {
  const TDisplayCachesAsRunning caches;
  TMDIChild* page = OpenPage();
  MakeCurrent(page, L"Tone");
  ASSERT_EQ(GreyAreaColours(page).size(), 1u) << "flat grey before";
  PropertyDialog(page, L"Tone", [] {
    TFormLayerProperty& d = *FormLayerProperty;
    d.CheckBoxHalftone->SetChecked(true);
    d.CheckBoxHalftoneClick(d.CheckBoxHalftone);
    d.ComboBoxHalftoneLine->SetText(L"60");
    d.ComboBoxHalftoneType->SetItemIndex(0);
    d.BitBtnOk->Click();
  });
  Pump();
  const CMangaLayer* tone = Layer(page, L"Tone");
  ASSERT_EQ(tone->GetHalftoneType(), 1);
  ASSERT_EQ(tone->GetHalftoneLine(), 60);
  // Dots: black and white, nothing of the grey.
  const std::vector<std::uint32_t> colours = GreyAreaColours(page);
  EXPECT_EQ(colours.size(), 2u);
  EXPECT_NE(std::find(colours.begin(), colours.end(), 0x000000u), colours.end());
  EXPECT_NE(std::find(colours.begin(), colours.end(), 0xFFFFFFu), colours.end());
  const reru::CImage32 shown = Shown(page);
  EXPECT_EQ(Different(shown, DrawnAnew(page)), 0);
  // Zooming in and back to 100 % shows them too.
  page->ZoomTo(2.0);
  page->ZoomTo(1.0);
  Pump();
  EXPECT_EQ(GreyAreaColours(page).size(), 2u);
}

// A table of the properties and the ways they are changed. Each change must show on the page at
// once: the page shows what it shows when drawn anew, and that is not what it showed before (or,
// for a way out that puts everything back, it is).
TEST_F(LayerPropertyRedrawTest, EveryLayerPropertyChangeShowsOnThePageAtOnce) {
  const TDisplayCachesAsRunning caches;
  struct Change {
    const char* name;
    const wchar_t* layer;                         // the current layer while it is made
    std::function<void(TMDIChild*)> before;       // what the page holds first, or nothing
    std::function<void(TMDIChild*)> make;
    bool changes = true;                          // false: the page must look as before
  };
  auto property = [](std::function<void(TFormLayerProperty&)> edit) {
    return [edit](TMDIChild* page) {
      const std::wstring name = page->Document()->GetCurrentLayer()->GetName();
      PropertyDialog(page, name, [edit] { edit(*FormLayerProperty); });
    };
  };
  auto halftone = [](bool on, const wchar_t* lines, int typeItem) {
    return [on, lines, typeItem](TFormLayerProperty& d) {
      d.CheckBoxHalftone->SetChecked(on);
      d.CheckBoxHalftoneClick(d.CheckBoxHalftone);
      d.ComboBoxHalftoneLine->SetText(lines);
      d.ComboBoxHalftoneType->SetItemIndex(typeItem);
      d.BitBtnOk->Click();
    };
  };
  auto dots = [](TMDIChild* page) { Screen(page, 1, 60); };
  // A vector layer with an anti-aliased circle on top.
  auto shapes = [](TMDIChild* page) {
    int index = 0;
    CMangaLayer* layer = page->Document()->AddVectorLayer(index, false);
    layer->SetName(L"Shapes");
    reru::CMangaVector& circle = *layer->GetVectors().Add(index);
    circle.GetProp().color = 0xFF2040E0u;
    circle.GetProp().antiAlias = true;
    circle.SetEllipse(40, 40, 100, 80);
    layer->Update();
    page->ClearAndRedraw();
  };
  const Change changes[] = {
      {"Layer Property: halftone applied", L"Tone", nullptr, property(halftone(true, L"60", 0))},
      {"Layer Property: halftone lines", L"Tone", dots, property(halftone(true, L"30", 0))},
      {"Layer Property: halftone pattern", L"Tone", dots, property(halftone(true, L"60", 1))},
      {"Layer Property: halftone taken off", L"Tone", dots, property(halftone(false, L"60", 0))},
      {"Layer Property: opacity", L"Tone", nullptr, property([](TFormLayerProperty& d) {
         DragPropertyOpacityTo(60);
         d.BitBtnOk->Click();
       })},
      {"Layer Property: blend mode", L"Paint", nullptr, property([](TFormLayerProperty& d) {
         d.ComboBoxMode->SetItemIndex(2);
         d.ComboBoxModeSelect(d.ComboBoxMode);
         d.BitBtnOk->Click();
       })},
      {"Layer Property: colour", L"Tone", nullptr, property([](TFormLayerProperty& d) {
         const int x = d.PaintBoxGrad->Left() + 20, y = d.PaintBoxGrad->Top() + 30;
         d.FormMouseDown(&d, mbLeft, TShiftState(), x, y);
         d.FormMouseUp(&d, mbLeft, TShiftState(), x, y);
         d.BitBtnOk->Click();
       })},
      {"Layer Property: edge effect", L"Paint", nullptr, property([](TFormLayerProperty& d) {
         d.ComboBoxEffect->SetItemIndex(1);
         d.ComboBoxEffectSelect(d.ComboBoxEffect);
         d.BitBtnOk->Click();
       })},
      {"Layer Property: anti-aliasing", L"Shapes", shapes, property([](TFormLayerProperty& d) {
         d.ComboBoxAA->SetItemIndex(2);
         d.ComboBoxAASelect(d.ComboBoxAA);
         d.BitBtnOk->Click();
       })},
      {"Layer Property: opacity and screen cancelled", L"Tone", dots,
       property([](TFormLayerProperty& d) {
         DragPropertyOpacityTo(60);
         d.CheckBoxHalftone->SetChecked(false);
         d.BitBtnCancel->Click();
       }),
       false},
      {"Halftone dialog: applied", L"Tone", nullptr,
       [](TMDIChild* page) {
         HalftoneDialog(page, L"Tone", [] {
           TFormLayerHalftone& d = *FormLayerHalftone;
           d.ComboBoxHalftoneLine->SetText(L"60");
           d.CheckBoxHalftone->SetChecked(true);
           d.CheckBoxHalftoneClick(d.CheckBoxHalftone);
           d.BitBtnOk->Click();
         });
       }},
      {"Halftone dialog: lines", L"Tone", dots,
       [](TMDIChild* page) {
         HalftoneDialog(page, L"Tone", [] {
           TFormLayerHalftone& d = *FormLayerHalftone;
           d.ComboBoxHalftoneLine->SetText(L"20");
           d.ComboBoxHalftoneLineSelect(d.ComboBoxHalftoneLine);
           d.BitBtnOk->Click();
         });
       }},
      {"Halftone dialog: taken off, then cancelled", L"Tone", dots,
       [](TMDIChild* page) {
         HalftoneDialog(page, L"Tone", [] {
           TFormLayerHalftone& d = *FormLayerHalftone;
           d.CheckBoxHalftone->SetChecked(false);
           d.CheckBoxHalftoneClick(d.CheckBoxHalftone);
           d.BitBtnCancel->Click();
         });
       },
       false},
      {"Halftone dialog: applied, then cancelled", L"Tone", nullptr,
       [](TMDIChild* page) {
         HalftoneDialog(page, L"Tone", [] {
           TFormLayerHalftone& d = *FormLayerHalftone;
           d.ComboBoxHalftoneLine->SetText(L"40");
           d.CheckBoxHalftone->SetChecked(true);
           d.CheckBoxHalftoneClick(d.CheckBoxHalftone);
           d.BitBtnCancel->Click();
         });
       },
       false},
      {"layer panel: blend mode", L"Paint", nullptr,
       [](TMDIChild*) {
         FormLayer->ComboBoxBlend->SetItemIndex(2);
         FormLayer->ComboBoxBlendSelect(FormLayer->ComboBoxBlend);
       }},
      {"layer panel: opacity", L"Tone", nullptr,
       [](TMDIChild*) {
         const int x = int(FormLayer->opacityBar.ValueToPixel(80)), y = FormLayer->PaintBoxAlpha->Height() / 2;
         FormLayer->PaintBoxAlphaMouseDown(FormLayer->PaintBoxAlpha, mbLeft, TShiftState(), x, y);
         FormLayer->PaintBoxAlphaMouseUp(FormLayer->PaintBoxAlpha, mbLeft, TShiftState(), x, y);
       }},
      {"layer panel: eye", L"Paint", nullptr,
       [](TMDIChild*) {
         // The top row is the colour layer's; its eye is at the row's left.
         const int y = FormLayer->Panel->Height() + 20;
         FormLayer->FormMouseDown(FormLayer, mbLeft, TShiftState(), 10, y);
         FormLayer->FormMouseUp(FormLayer, mbLeft, TShiftState(), 10, y);
       }},
      {"layer panel: clipping", L"Paint", nullptr, [](TMDIChild*) { FormLayer->ToggleClipping(); }},
      {"Color > foreground to layer colour", L"Tone", nullptr,
       [](TMDIChild*) {
         ShellHooks().control->SetForeColor(0xFFC02040u);
         FormLayer->ForeColorToLayerColor();
       }},
      {"Convert: to 1-bit", L"Tone", nullptr, [](TMDIChild*) { FormLayer->Convert1bppItemClick(nullptr); }},
      {"Convert: to colour", L"Tone", dots, [](TMDIChild*) { FormLayer->Convert32bppItemClick(nullptr); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    TMDIChild* page = OpenPage();
    if (c.before) c.before(page);
    MakeCurrent(page, c.layer);
    Pump();
    const reru::CImage32 before = DrawnAnew(page);
    c.make(page);
    Pump();
    const reru::CImage32 shown = Shown(page);
    const reru::CImage32 anew = DrawnAnew(page);
    if (c.changes)
      ASSERT_GT(Different(before, anew), 0) << "the change is one the page can show";
    else
      EXPECT_EQ(Different(before, anew), 0) << "everything put back";
    EXPECT_EQ(Different(shown, anew), 0);
  }
}

// The halftone dialog previews on the page while it is open: the screen under edit shows there,
// as OK will keep it, and Cancel brings back the page of before.
TEST_F(LayerPropertyRedrawTest, TheHalftoneDialogPreviewsItsScreenOnThePage) {
  const TDisplayCachesAsRunning caches;
  TMDIChild* page = OpenPage();
  MakeCurrent(page, L"Tone");
  Screen(page, 1, 60);
  const reru::CImage32 before = DrawnAnew(page);
  const struct {
    const char* name;
    std::function<void(TFormLayerHalftone&)> edit;
  } edits[] = {
      {"lines", [](TFormLayerHalftone& d) {
         d.ComboBoxHalftoneLine->SetText(L"20");
         d.ComboBoxHalftoneLineSelect(d.ComboBoxHalftoneLine);
       }},
      {"pattern", [](TFormLayerHalftone& d) {
         d.ComboBoxHalftoneType->SetItemIndex(2);
         d.ComboBoxHalftoneTypeSelect(d.ComboBoxHalftoneType);
       }},
      {"off", [](TFormLayerHalftone& d) {
         d.CheckBoxHalftone->SetChecked(false);
         d.CheckBoxHalftoneClick(d.CheckBoxHalftone);
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    reru::CImage32 live, liveAnew;
    HalftoneDialog(page, L"Tone", [&] {
      TFormLayerHalftone& d = *FormLayerHalftone;
      e.edit(d);
      live.Copy(page->Picture());
      liveAnew.Copy(DrawnAnew(page));
      d.BitBtnCancel->Click();
    });
    Pump();
    EXPECT_GT(Different(before, live), 0) << "the page previews the change";
    EXPECT_EQ(Different(live, liveAnew), 0) << "the preview is the layer as it is set";
    EXPECT_EQ(Different(Shown(page), before), 0) << "Cancel brings the page back";
    EXPECT_EQ(Different(DrawnAnew(page), before), 0) << "and the layer";
  }
}

}  // namespace
