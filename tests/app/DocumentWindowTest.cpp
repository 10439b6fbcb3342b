// The document window: caption and status texts, placement, geometry reset, the close question
// and the transform panels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ChildHooks.h"
#include "forms/Menus.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "imaging/MangaSystem.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewInfo.h"
#include "tests/app/ChildFixture.h"

#include <QComboBox>
#include <QScrollBar>

namespace {

// Opens document windows inside a main form and checks what they show, how they lie and what they
// let the user do. A test sets up the document, form_->FConfig or a fake service in ShellHooks(),
// calls the window's handlers directly or through the Qt widget, then reads captions, panels and
// config back. Fakes are moved into ShellHooks(), so a test that reads one later keeps a raw
// pointer taken before the move. State that reaches past one window, such as the language, the
// rulers and the current tool, is put back at the end of the tests that change it.
class DocumentWindowTest : public ChildFixture {};

TEST_F(DocumentWindowTest, CaptionAndStatusPanelsDescribeTheDocumentAndZoom) {
  struct Case {
    const wchar_t* name;
    bool fullPath;
    double zoom;
    bool mirrored;
    const wchar_t* caption;
    const wchar_t* zoomPanel;
  };
  // A name without a folder is shown once even when full paths are on; a name with one gives the
  // file name, then the whole path. 0.9999 * 100 is 99.99, which must read 99%.
  const Case cases[] = {
      {L"Untitled", false, 1.0, false, L"Untitled ( 100% )", L"100%"},
      // Truncated, never rounded up.
      {L"Untitled", false, 0.9999, false, L"Untitled ( 99% )", L"99%"},
      {L"Untitled", true, 2.0, true, L"Untitled ( 200% )", L"200% (Invert)"},
      {L"/home/u/art/page 1.tvp", false, 1.0, false, L"page 1.tvp ( 100% )", L"100%"},
      {L"/home/u/art/page 1.tvp", true, 0.5, false, L"page 1.tvp - /home/u/art/page 1.tvp ( 50% )", L"50%"},
  };
  TMDIChild* child = OpenDocument(2000, 1000);
  for (const Case& c : cases) {
    child->Document()->SetName(c.name);
    form_->FConfig.DisplayFullPath = c.fullPath;
    reru::CMangaViewInfo* info = child->View().GetInfo();
    info->SetZoom(c.zoom);
    if (info->IsMirrored() != c.mirrored) info->SetMirror(c.mirrored);
    child->UpdateCaption();
    EXPECT_EQ(child->Caption(), c.caption) << c.caption;
    // The status panels take the English texts of the window's table.
    const std::wstring invert = child->MessageTextU(6);
    // The table holds the English mirror suffix, so for a mirrored view the text is cut at " ("
    // and message 6 is put in its place: "200% (Invert)" becomes "200%" plus that message.
    std::wstring expected = c.zoomPanel;
    if (c.mirrored) expected = expected.substr(0, expected.find(L" (")) + invert;
    EXPECT_EQ(child->StatusBar->Panel(0).Text, expected) << c.caption;
  }
  EXPECT_EQ(child->StatusBar->Panel(1).Text, L"2000 * 1000 pixel");
  // 2000 px at 600 dpi are 8.4666 cm.
  EXPECT_EQ(child->StatusBar->Panel(2).Text, L"8.47 * 4.23 cm");
  EXPECT_EQ(child->StatusBar->Panel(3).Text, L"600dpi");
  // A new resolution changes the dpi and the centimetres but not the pixels: 2000 / 350 * 2.54 is
  // 14.51 and 1000 / 350 * 2.54 is 7.26. UpdateCaption has to run before the panels are read
  // again.
  child->Document()->SetDpi(350);
  child->UpdateCaption();
  EXPECT_EQ(child->StatusBar->Panel(3).Text, L"350dpi");
  EXPECT_EQ(child->StatusBar->Panel(2).Text, L"14.51 * 7.26 cm");
}

TEST_F(DocumentWindowTest, ALargeDocumentShowsBothScrollBarsAndTheTransformPanelLiesAboveThem) {
  TMDIChild* child = OpenDocument(2000, 1500);
  // The argument picks the panel: false is the free transform, true is the mesh.
  child->ShowTransformPanel(false);
  Pump();
  for (TScrollBar* bar : {child->ScrollBarX, child->ScrollBarY}) {
    EXPECT_TRUE(bar->Visible());
    EXPECT_TRUE(bar->Enabled());
    // A range larger than the page is what leaves the thumb somewhere to go.
    EXPECT_GT(bar->Max(), bar->PageSize());
  }
  // Bottom up: status bar, horizontal bar, then the panel.
  EXPECT_EQ(child->StatusBar->Top() + child->StatusBar->Height(), child->ClientHeight());
  // Each bottom edge must equal the next top edge exactly, so neither a gap nor an overlap passes.
  EXPECT_EQ(child->ScrollBarX->Top() + child->ScrollBarX->Height(), child->StatusBar->Top());
  EXPECT_EQ(child->PanelTransform->Top() + child->PanelTransform->Height(), child->ScrollBarX->Top());
  EXPECT_EQ(child->PanelTransform->Height(), 64);
  EXPECT_EQ(child->StatusBar->Panel(1).Text, L"2000 * 1500 pixel");
  // Scrolling by the bar moves the view.
  const double before = child->View().GetInfo()->GetScrollX();
  // Triggering the action on the Qt widget takes the same way as a user's click, so the link from
  // the bar to the view is tested along with the bar itself.
  static_cast<QScrollBar*>(child->ScrollBarX->Widget())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_NE(child->View().GetInfo()->GetScrollX(), before);
  // Under a real display the window can be looked at for a while (screenshots).
  if (const char* hold = std::getenv("TOVRIN_SHOT_HOLD_MS")) {
    form_->SetBounds(0, 0, 1400, 880);
    child->SetBounds(0, 0, 900, 640);
    Pump(std::atoi(hold));
  }
}

TEST_F(DocumentWindowTest, APageClickOnTheWindowsScrollBarsMovesByThirtyTwoPixelsNotAPage) {
  TMDIChild* child = OpenDocument(2000, 1500);
  Pump();
  for (TScrollBar* bar : {child->ScrollBarX, child->ScrollBarY}) {
    // LargeChange is the click step and PageSize the visible part; the two are separate values,
    // and the second must be the larger here or the test would not tell them apart.
    EXPECT_EQ(bar->LargeChange(), 32);
    EXPECT_GT(bar->PageSize(), 32);
    auto* q = static_cast<QScrollBar*>(bar->Widget());
    // Starting 100 above the minimum keeps the steps off the lower end: 100 + 32 is 132, and a
    // single step back of 16 gives 116.
    bar->SetPosition(bar->Min() + 100);
    q->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->Position(), bar->Min() + 132);
    q->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->Position(), bar->Min() + 116);
  }
  // The view follows the bar's page click.
  const double before = child->View().GetInfo()->GetScrollX();
  static_cast<QScrollBar*>(child->ScrollBarX->Widget())->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_NE(child->View().GetInfo()->GetScrollX(), before);
}

class CommandCounter : public IChildPanels {
 public:
  // Counts the refreshes that follow a command, so a test can see both a missing one and a doubled
  // one.
  void UpdateAfterCommand() override { ++commands; }
  int commands = 0;
};

TEST_F(DocumentWindowTest, TheFramesZoomKeepsTheViewCentreAndRefreshesAfterTheCommand) {
  auto panels = std::make_unique<CommandCounter>();
  // The hook takes ownership in the move below, so the pointer has to be taken first; it stays
  // valid as long as the hook holds this object.
  CommandCounter* counter = panels.get();
  ShellHooks().childPanels = std::move(panels);
  TMDIChild* child = OpenDocument(2000, 1500);
  reru::CMangaView& view = child->View();
  // With the view scrolled off its start position, a zoom that forgot to correct the scroll would
  // move the centre and be noticed.
  view.GetInfo()->SetScroll(100, -50);
  const reru::NPOINT centre = view.CenterToCanvas();
  form_->SetZoom(2.0);
  EXPECT_EQ(view.GetInfo()->Zoom(), 2.0);
  const reru::NPOINT after = view.CenterToCanvas();
  // Half a canvas pixel of tolerance leaves room for rounding in the scroll position.
  EXPECT_NEAR(after.x, centre.x, 0.5);
  EXPECT_NEAR(after.y, centre.y, 0.5);
  EXPECT_EQ(child->Caption(), L"Untitled ( 200% )");
  EXPECT_EQ(counter->commands, 1);
}

TEST_F(DocumentWindowTest, FitToWindowShowsTheWholeCanvasLeavingRoomForTheRulers) {
  TMDIChild* child = OpenDocument(2000, 1500);
  reru::CMangaView& view = child->View();
  reru::CMangaSystem& system = *ShellHooks().system;
  // The ruler setting belongs to the shared system object and not to the window, so it is
  // remembered here and put back at the end.
  const bool rulers = system.RulerShow();
  for (bool on : {false, true}) {
    system.SetRulerShow(on);
    // Zooming far in first makes sure the expected zoom comes from FitToWindow and not from the
    // round before.
    view.GetInfo()->SetZoom(3.0);
    child->FitToWindow();
    // Rulers take 20 pixels from each direction, and the tighter direction decides. A view of 820
    // x 620 with rulers leaves 800 x 600, so both ratios are 0.4 and the zoom is 0.99 * 0.4 =
    // 0.396.
    const double vw = view.ViewWidth() - (on ? 20 : 0);
    const double vh = view.ViewHeight() - (on ? 20 : 0);
    EXPECT_DOUBLE_EQ(view.GetInfo()->Zoom(), 0.99 * std::min(vw / 2000, vh / 1500)) << on;
    // The whole canvas is in the view.
    const reru::NPOINT topLeft = view.CanvasToScreen(0, 0);
    const reru::NPOINT bottomRight = view.CanvasToScreen(2000, 1500);
    // The corners are compared with the full view, rulers included; the one percent held back in
    // the zoom leaves a small margin around the canvas.
    EXPECT_GE(topLeft.x, 0) << on;
    EXPECT_GE(topLeft.y, 0) << on;
    EXPECT_LE(bottomRight.x, view.ViewWidth()) << on;
    EXPECT_LE(bottomRight.y, view.ViewHeight()) << on;
  }
  system.SetRulerShow(rulers);
}

TEST_F(DocumentWindowTest, TheStatusBarHasTheFivePanelsOfTheLayout) {
  TMDIChild* child = OpenDocument();
  ASSERT_EQ(child->StatusBar->PanelCount(), 5);
  // Fixed widths in pixels; the test of the longest texts relies on the same five numbers.
  const int widths[] = {80, 110, 110, 60, 50};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(child->StatusBar->Panel(i).Width, widths[i]);
  EXPECT_FALSE(child->PanelTransform->Visible());
  EXPECT_FALSE(child->PanelMesh->Visible());
  // The view is the client area less the two scroll bars and the status bar.
  EXPECT_EQ(child->View().ViewWidth(), child->ClientWidth() - child->ScrollBarY->Width());
  EXPECT_EQ(child->View().ViewHeight(),
            child->ClientHeight() - child->ScrollBarX->Height() - child->StatusBar->Height());
  // A bottom panel lies over the canvas and leaves the view as it was.
  const int height = child->View().ViewHeight();
  child->ShowTransformPanel(false);
  // The layout is run again with the panel open, so a layout that subtracted the panel's height
  // would change the view and fail below.
  child->LayoutView(false);
  EXPECT_TRUE(child->PanelTransform->Visible());
  EXPECT_EQ(child->View().ViewHeight(), height);
  EXPECT_EQ(child->LabelTransform->Caption(), child->MessageTextU(30));
  EXPECT_EQ(child->ComboBoxFilter->Count(), 3);
  EXPECT_EQ(child->ComboBoxAnchor->Count(), 2);
}

TEST_F(DocumentWindowTest, TheStatusPanelsShowTheirLongestTextsWholeInEveryLanguageAtTheirWidths) {
  struct Case {
    int width, height, dpi;
    double zoom;
  };
  // The mirrored zoom was cut to "66% (Invert"; the 1240 x 1759 page to "1240 * 1759 pixe"; the
  // longest zoom and document size; a wide page at a low resolution has a long size in cm.
  const Case cases[] = {{1240, 1759, 150, 0.66}, {1200, 900, 600, 64.0}, {32760, 32760, 72, 64.0},
                        {30000, 40, 72, 1.0}};
  const int widths[] = {80, 110, 110, 60, 50};
  // The language is global, so it is saved before the loop and set back after it. The checks in
  // between are of the EXPECT kind, which do not leave the test early and so cannot skip that
  // step.
  const int language = reru::GetLanguage();
  for (int lang = 0; lang < 3; ++lang) {
    reru::SetLanguage(lang);
    for (const Case& c : cases) {
      TMDIChild* child = OpenDocument(c.width, c.height);
      child->Document()->SetDpi(c.dpi);
      reru::CMangaViewInfo* info = child->View().GetInfo();
      info->SetZoom(c.zoom);
      // Mirroring adds the suffix to the zoom text, which makes panel 0 as long as it can get for
      // the given zoom.
      if (!info->IsMirrored()) info->SetMirror(true);
      child->UpdateCaption();
      TStatusBar* bar = child->StatusBar;
      for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->Panel(i).Width, widths[i]);
      // Without the suffix the fit check on panel 0 would pass on a text that is too short to
      // prove anything.
      EXPECT_NE(bar->Panel(0).Text.find(child->MessageTextU(6)), std::wstring::npos);
      // The texts of the first four panels are checked; the fifth is held to its width alone. The
      // longest size in centimetres comes from 30000 pixels at 72 dpi, which is 1058.33 cm.
      for (int i = 0; i < 4; ++i) {
        const std::wstring& text = bar->Panel(i).Text;
        // ShownText gives what is drawn after any shortening, so equality means nothing was cut.
        // The width check after it compares the measured text with the room inside the panel.
        EXPECT_EQ(bar->ShownText(i), text) << "language " << lang << ", panel " << i << ", page " << c.width;
        EXPECT_LE(bar->TextWidth(text), bar->TextRoom(i)) << "language " << lang << ", panel " << i;
      }
    }
  }
  reru::SetLanguage(language);
}

TEST_F(DocumentWindowTest, TheMainStatusPanelShowsRangeTextsWholeOrVisiblyShortenedAtItsWidth) {
  TMDIChild* child = OpenDocument(1200, 900);
  reru::CMangaEventMouse& mouse = *child->Event().GetMouse();
  // The range text is tested with the rectangle selection as the current tool. The tool is global,
  // and the brush is chosen again at the end.
  reru::GetMangaTool().SetSelectRect();
  struct Case {
    double x0, y0, x1, y1;
    // The numbers alone are searched for, because the words around them change with the language.
    const wchar_t* part;  // a part of the text that must be there
    bool whole;           // the text must show whole
  };
  // The range is the distance between the two points without a sign: 945 - 48 is 897, and 714 -
  // 1065 gives 351. In the last case 32000 + 1234 is 33234 and 31999 + 987 is 32986.
  const Case cases[] = {
      // The drag that was cut to "Size ( (".
      {48, 1065, 945, 714, L"( 897, 351 )", true},
      {1048, 1065, 4945, 7014, L"( 3897, 5949 )", true},
      // Five digits and a drag that began outside the page: shortened, with the ellipsis.
      {-1234, -987, 32000, 31999, L"( 33234, 32986 )", false},
  };
  const int language = reru::GetLanguage();
  for (int lang = 0; lang < 3; ++lang) {
    reru::SetLanguage(lang);
    TStatusBar* bar = form_->StatusBar;
    // The panels are fitted again after each change of language, and the first must still come out
    // at 250.
    form_->FitStatusPanels();
    EXPECT_EQ(bar->Panel(0).Width, 250);
    for (const Case& c : cases) {
      // Setting the two snapped points directly stands in for a drag; no mouse events are sent.
      // The range text is then rebuilt before the panel is read.
      mouse.pressSnapped.Set(c.x0, c.y0);
      mouse.currentSnapped.Set(c.x1, c.y1);
      child->Event().UpdateRangeText();
      child->UpdateCaption();
      const std::wstring text = bar->Panel(0).Text;
      EXPECT_NE(text.find(c.part), std::wstring::npos) << "language " << lang;
      const std::wstring shown = bar->ShownText(0);
      EXPECT_LE(bar->TextWidth(shown), bar->TextRoom(0)) << "language " << lang;
      // A text that is allowed to be shortened may still fit in some language, so the ellipsis is
      // asked for only when the shown text differs from the full one.
      if (c.whole || shown == text) {
        EXPECT_EQ(shown, text) << "language " << lang << ", to " << c.x1;
      } else {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), L'\u2026') << "language " << lang;
        // Without its last character, the ellipsis, the shown text must be an exact beginning of
        // the full one.
        EXPECT_EQ(text.compare(0, shown.size() - 1, shown, 0, shown.size() - 1), 0);
      }
    }
  }
  reru::SetLanguage(language);
  reru::GetMangaTool().SetBrush();
}

TEST_F(DocumentWindowTest, NewWindowsCascadeInThreeStepsFromTheStoredPlace) {
  // With this flag off the stored place and size below are the ones to be used.
  form_->FConfig.ChildPlacementUnset = false;
  form_->FConfig.ChildLeft = 10;
  form_->FConfig.ChildTop = 20;
  form_->FConfig.ChildWidth = 300;
  form_->FConfig.ChildHeight = 250;
  const int step = form_->MDICascadeStep();
  // With a step of 0 all four windows would lie on one spot and the comparisons below would hold
  // without any cascade, so the test stops here in that case.
  ASSERT_GT(step, 0);
  std::vector<TPoint> places;
  for (int i = 0; i < 4; ++i) {
    TMDIChild* child = form_->NewDocumentWindow(L"");
    places.push_back(TPoint{child->Left(), child->Top()});
    EXPECT_EQ(child->Width(), 300);
    EXPECT_EQ(child->Height(), 250);
  }
  EXPECT_EQ(places[0], (TPoint{10, 20}));
  EXPECT_EQ(places[1], (TPoint{10 + step, 20 + step}));
  EXPECT_EQ(places[2], (TPoint{10 + 2 * step, 20 + 2 * step}));
  // The fourth window starts over at the stored place. With a step of 20 the row is (10, 20), (30,
  // 40), (50, 60), (10, 20).
  EXPECT_EQ(places[3], places[0]);
}

class ToolBarOf : public IChildPanels {
 public:
  // Gives the geometry reset a tool bar of a chosen width without building a real one.
  explicit ToolBarOf(int width) : width_(width) {}
  int ToolBarWidth() override { return width_; }

 private:
  int width_;
};

// The reset takes the frame width less the tool bar less 492, and the frame height less 125, each
// held at 200 or more; the place goes back to 0, 0.
TEST_F(DocumentWindowTest, AGeometryResetNeverGoesBelow200) {
  struct Case {
    int frameWidth, frameHeight, toolBar;
    int width, height;
  };
  // The last row lands exactly on the limit from above: 893 - 201 - 492 and 325 - 125 are both
  // 200.
  const Case cases[] = {
      {600, 900, 150, 200, 775},   // 600 - 150 - 492 would be -42
      {1400, 900, 150, 758, 775},
      {1400, 300, 0, 908, 200},    // 300 - 125 would be 175
      {893, 325, 201, 200, 200},
  };
  for (const Case& c : cases) {
    ShellHooks().childPanels = std::make_unique<ToolBarOf>(c.toolBar);
    form_->SetBounds(0, 0, c.frameWidth, c.frameHeight);
    Pump();
    // A left edge other than 0 has to be stored first, or the check for 0 could pass without the
    // reset doing anything.
    form_->FConfig.ChildLeft = 33;
    TMDIChild::ResetChildGeometry();
    EXPECT_EQ(form_->FConfig.ChildLeft, 0);
    EXPECT_EQ(form_->FConfig.ChildTop, 0);
    // The expected value is worked out from the size the form really has, since a window system
    // may refuse the size asked for. The fixed numbers of the table are compared only when the
    // requested size was granted.
    EXPECT_EQ(form_->FConfig.ChildWidth, std::max(200, form_->Width() - c.toolBar - 492)) << c.frameWidth;
    EXPECT_EQ(form_->FConfig.ChildHeight, std::max(200, form_->Height() - 125)) << c.frameHeight;
    if (form_->Width() == c.frameWidth) {
      EXPECT_EQ(form_->FConfig.ChildWidth, c.width);
    }
    if (form_->Height() == c.frameHeight) {
      EXPECT_EQ(form_->FConfig.ChildHeight, c.height);
    }
  }
}

// --- Close question ----------------------------------------------------------------------------

class RecordingFiles : public IChildFiles {
 public:
  // Reports through two channels: the return value says whether the file was saved, and the
  // reference says whether the user gave up. Both false means a save that failed.
  bool SaveInPlace(TMDIChild&, const std::wstring& path, bool, bool, bool& cancelled) override {
    calls.push_back(L"save " + path);
    cancelled = cancel;
    return saves;
  }
  bool SaveAs(TMDIChild&, bool& cancelled) override {
    calls.push_back(L"save as");
    cancelled = cancel;
    return saves;
  }
  // The id is widened character by character; the test builds its expected string in the same way,
  // so the two can be compared directly.
  void DeleteAutoSave(const std::string& id) override { calls.push_back(L"delete " + std::wstring(id.begin(), id.end())); }
  std::vector<std::wstring> calls;
  bool saves = false;
  bool cancel = false;
};

// The question comes when the document is modified and its history has unsaved steps, or when the
// ask flag is set; either of the first two alone is not enough. No closes at once, Cancel keeps
// the window, and Yes closes only if the save succeeds.
TEST_F(DocumentWindowTest, TheCloseQuestionAsksOnlyForUnsavedWorkAndKeepsTheWindowWhenSavingFails) {
  struct Case {
    const char* what;
    const wchar_t* name;
    int unsaved;
    bool modified;
    bool askFlag;
    int answer;
    bool saves;
    bool cancel;
    bool closes;
    // Two boxes mean the question and then the failure message. A cancelled Save-As stays at one,
    // because the user already knows why nothing was saved.
    int messages;  // boxes shown
    // The save call expected in the record, empty when no save may happen.
    const wchar_t* save;
  };
  const Case cases[] = {
      {"no change, empty history", L"Untitled", 0, false, false, 0, false, false, true, 0, L""},
      {"modified but no history step", L"Untitled", 0, true, false, 0, false, false, true, 0, L""},
      {"history step but saved", L"Untitled", 3, false, false, 0, false, false, true, 0, L""},
      {"changed, answer No", L"Untitled", 3, true, false, plat::kMsgNo, false, false, true, 1, L""},
      {"changed, answer Cancel", L"Untitled", 3, true, false, plat::kMsgCancel, false, false, false, 1, L""},
      {"untitled, Yes, Save-As cancelled", L"Untitled", 3, true, false, plat::kMsgYes, false, true, false, 1,
       L"save as"},
      {"saved file, Yes, save fails", L"/d/a.tvp", 3, true, false, plat::kMsgYes, false, false, false, 2,
       L"save /d/a.tvp"},
      {"saved file, Yes, saved", L"/d/a.tvp", 3, true, false, plat::kMsgYes, true, false, true, 1,
       L"save /d/a.tvp"},
      {"recovered from auto-save", L"Untitled", 0, false, true, plat::kMsgNo, false, false, true, 1, L""},
  };
  for (const Case& c : cases) {
    auto files = std::make_unique<RecordingFiles>();
    RecordingFiles* rec = files.get();
    rec->saves = c.saves;
    rec->cancel = c.cancel;
    ShellHooks().childFiles = std::move(files);
    TMDIChild* child = OpenDocument();
    // Taken right after OpenDocument, while the last controller is still the one of this window.
    TRecordingController* controller = lastController_;
    controller->unsaved = c.unsaved;
    child->Document()->SetName(c.name);
    if (c.modified) child->Document()->MarkModified();
    child->SetAskOnClose(c.askFlag);
    messages_.clear();
    // The answer the next message box will give; the 0 in the rows without a box is never used.
    answer_ = c.answer;
    // Starts as true, so a refusal has to be written by FormCloseQuery itself.
    bool canClose = true;
    child->FormCloseQuery(child, canClose);
    EXPECT_EQ(canClose, c.closes) << c.what;
    EXPECT_EQ(static_cast<int>(messages_.size()), c.messages) << c.what;
    if (!messages_.empty()) {
      // The question names the document in full, with its folder, after an empty line.
      EXPECT_EQ(messages_[0], child->MessageTextU(5) + L"\n\n" + c.name) << c.what;
    }
    if (c.messages == 2) {
      EXPECT_EQ(messages_[1], form_->MessageTextU(46)) << c.what;
    }
    // No recorded call is an empty string, so a row with an empty save text is found nowhere and
    // matches the expected false.
    const bool saved = std::find(rec->calls.begin(), rec->calls.end(), std::wstring(c.save)) != rec->calls.end();
    EXPECT_EQ(saved, *c.save != 0) << c.what;
    // An accepted close removes the window's auto-save set and marks the window closing.
    const std::wstring deleted = L"delete " + std::wstring(child->AutoSaveId().begin(), child->AutoSaveId().end());
    // Checked in both directions: a refused close must leave the auto-save set alone, since the
    // work is still open.
    EXPECT_EQ(std::find(rec->calls.begin(), rec->calls.end(), deleted) != rec->calls.end(), c.closes) << c.what;
    EXPECT_EQ(child->IsClosing(), c.closes) << c.what;
    // The window is destroyed in each round, before the next one replaces the childFiles hook and
    // with it the recorder that rec points to.
    TObject::Free(child);
    Pump();
  }
}

TEST_F(DocumentWindowTest, ClosingIsRefusedWithoutAQuestionWhileAFilterPreviewShowsOrTheDocumentIsBusy) {
  TMDIChild* child = OpenDocument();
  // Unsaved and modified would normally bring up the question, so the empty message list at the
  // end shows that the refusal comes before it.
  lastController_->unsaved = 1;
  child->Document()->MarkModified();
  child->View().GetFilter()->SetPreviewing(true);
  bool canClose = true;
  child->FormCloseQuery(child, canClose);
  EXPECT_FALSE(canClose);
  // The preview is switched off before the document is made busy, so each reason has to refuse the
  // close by itself.
  child->View().GetFilter()->SetPreviewing(false);
  child->Document()->SetResizing(true);
  canClose = true;
  child->FormCloseQuery(child, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_TRUE(messages_.empty());
  child->Document()->SetResizing(false);
}

// --- Transform panels --------------------------------------------------------------------------

class RecordingFloating : public IFloatingTransform {
 public:
  bool IsActive(reru::CMangaView&) override { return true; }
  // Free transform and perspective exclude each other here; one flag drives both answers.
  bool IsFreeTransform(reru::CMangaView&) override { return !perspective; }
  bool IsPerspective(reru::CMangaView&) override { return perspective; }
  bool IsModified(reru::CMangaView&) override {
    // Two flips undo each other, so an odd count is what makes a change.
    return warped || angle != 0 || turned != 0 || flips % 2 != 0;
  }
  double Angle(reru::CMangaView&) override { return angle; }
  void SetAngle(reru::CMangaView&, double a) override { angle = a; }
  // Adds up, whereas SetAngle overwrites; a test can thus tell which of the two a button used.
  void TurnCorners(reru::CMangaView&, double a) override { turned += a; }
  void ToggleFlip(reru::CMangaView&) override { ++flips; }
  void SetMeshPoints(reru::CMangaView&, int x, int y) override { mesh = {x, y}; }
  void MeshPoints(reru::CMangaView&, int& x, int& y) override {
    x = mesh.first;
    y = mesh.second;
  }
  void RestoreAndReset(reru::CMangaView&) override { ++restored; }
  double angle = 0;
  double turned = 0;
  int flips = 0;
  int restored = 0;
  bool perspective = false;
  bool warped = false;  // a mesh differs from the identity from its first moment
  // Points along x and y, not cells; a mesh of 5 points has 4 cells.
  std::pair<int, int> mesh{0, 0};
};

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The new angle is the old one plus or minus 15, brought into the range from 0 up to 360, and a
// small rest above 0 then becomes 0. The snap works on that side alone: 0.5 turns into 0, while
// 359.5 and 1.5 stay.
TEST_F(DocumentWindowTest, TheTurnButtonsStepByFifteenDegreesAndSnapANearlyStraightAngleToZero) {
  auto floating = std::make_unique<RecordingFloating>();
  RecordingFloating* f = floating.get();
  ShellHooks().floating = std::move(floating);
  TMDIChild* child = OpenDocument();
  child->ShowTransformPanel(false);
  struct Case {
    double start;
    bool right;
    bool mirrored;
    double expected;  // degrees
  };
  const Case cases[] = {
      {0, true, false, 15},
      {0, false, false, 345},
      {0, true, true, 345},          // a mirrored view turns the other way
      {14.5 * kDegree, false, false, 359.5},  // -0.5 degrees comes round to 359.5 and stays
      {15.5 * kDegree, false, false, 0},      // 0.5 degrees is straight
      {345.5 * kDegree, true, false, 0},      // 360.5 comes round to 0.5, straight
      {344.5 * kDegree, true, false, 359.5},
      {16.5 * kDegree, false, false, 1.5},
      {350 * kDegree, true, false, 5},
  };
  for (const Case& c : cases) {
    f->angle = c.start;
    child->View().GetInfo()->SetMirror(c.mirrored);
    if (c.right) child->SpeedButtonRightClick(child);
    else child->SpeedButtonLeftClick(child);
    // The fake stores radians and the table holds degrees, hence the division and the small
    // tolerance.
    EXPECT_NEAR(f->angle / kDegree, c.expected, 1e-9) << c.start / kDegree;
    // OK follows IsModified, which is false at an angle of exactly 0. Snapping to 0 therefore also
    // switches the button off, which a rest of half a degree would not.
    EXPECT_EQ(child->BitBtnOk->Enabled(), c.expected != 0);
  }
  child->View().GetInfo()->SetMirror(false);
  // In perspective mode the corners turn instead.
  f->perspective = true;
  // The angle is cleared so that the check below can show that perspective mode leaves it alone
  // and passes the 15 degrees to TurnCorners.
  f->angle = 0;
  child->SpeedButtonRightClick(child);
  EXPECT_NEAR(f->turned, 15 * kDegree, 1e-12);
  EXPECT_EQ(f->angle, 0);
  // Cancel puts the layer back and hides the panel.
  child->BitBtnCancelClick(child);
  EXPECT_EQ(f->restored, 1);
  EXPECT_FALSE(child->PanelTransform->Visible());
}

TEST_F(DocumentWindowTest, BothMeshBoxesAtOneMakeTheOtherTwo) {
  auto floating = std::make_unique<RecordingFloating>();
  RecordingFloating* f = floating.get();
  ShellHooks().floating = std::move(floating);
  TMDIChild* child = OpenDocument();
  child->ShowTransformPanel(true);
  // Item i stands for i + 1 cells and so for i + 2 points: items 3 and 0 give a mesh of 5 by 2
  // points.
  child->ComboBoxMeshX->SetItemIndex(3);
  child->ComboBoxMeshY->SetItemIndex(0);
  child->ComboBoxMeshYSelect(child);
  EXPECT_EQ(f->mesh, std::make_pair(5, 2));
  child->ComboBoxMeshX->SetItemIndex(0);
  // The box the user just changed keeps its value and the other one gives way: with both at item 0
  // the y box moves to item 1, and the mesh becomes 2 by 3 points.
  child->ComboBoxMeshXSelect(child);
  EXPECT_EQ(child->ComboBoxMeshY->ItemIndex(), 1);
  EXPECT_EQ(f->mesh, std::make_pair(2, 3));
  child->ComboBoxMeshY->SetItemIndex(0);
  child->ComboBoxMeshX->SetItemIndex(0);
  // The same clash reported by the y box; now x is the one that moves.
  child->ComboBoxMeshYSelect(child);
  EXPECT_EQ(child->ComboBoxMeshX->ItemIndex(), 1);
  EXPECT_EQ(f->mesh, std::make_pair(3, 2));
}

// The boxes show the mesh the transform starts with, as cells (points - 1); the filter boxes are
// off for a 1-bit layer.
TEST_F(DocumentWindowTest, TheMeshBoxesShowTheMeshAndTheFiltersFollowTheLayerDepth) {
  auto floating = std::make_unique<RecordingFloating>();
  RecordingFloating* f = floating.get();
  ShellHooks().floating = std::move(floating);
  TMDIChild* child = OpenDocument();
  // Each pair holds the points and the expected item indexes, which are two lower. 13 points
  // select item 11, whose label reads 12.
  const std::pair<std::pair<int, int>, std::pair<int, int>> cases[] = {
      {{5, 5}, {3, 3}}, {{13, 2}, {11, 0}}, {{2, 7}, {0, 5}}};
  for (const auto& [points, items] : cases) {
    f->mesh = points;
    child->ShowTransformPanel(true);
    EXPECT_EQ(child->ComboBoxMeshX->ItemIndex(), items.first);
    EXPECT_EQ(child->ComboBoxMeshY->ItemIndex(), items.second);
    EXPECT_EQ(child->ComboBoxMeshX->Item(items.first), std::to_wstring(points.first - 1));
  }
  EXPECT_TRUE(child->ComboBoxFilter2->Enabled());
  child->ShowTransformPanel(false);
  EXPECT_TRUE(child->ComboBoxFilter->Enabled());
  child->View().GetEngine()->GetCurrentLayer()->SetType(reru::CMangaLayer::k1bpp);
  // The panel is shown again after the change of layer type, because its boxes are checked as they
  // stand when it opens.
  child->ShowTransformPanel(false);
  EXPECT_FALSE(child->ComboBoxFilter->Enabled());
  child->ShowTransformPanel(true);
  EXPECT_FALSE(child->ComboBoxFilter2->Enabled());
}

// An untouched mesh cannot be applied: its OK button waits for the first pull on the canvas, and
// that pull fixes the grid.
TEST_F(DocumentWindowTest, TheMeshOkButtonStartsOffAndComesOnAtTheFirstPull) {
  auto floating = std::make_unique<RecordingFloating>();
  RecordingFloating* f = floating.get();
  ShellHooks().floating = std::move(floating);
  TMDIChild* child = OpenDocument();
  f->mesh = {5, 5};
  // IsModified now answers true from the start, so a mesh button that followed it alone would
  // already be on at the check below.
  f->warped = true;
  child->ShowTransformPanel(true);
  EXPECT_FALSE(child->BitBtnOk2->Enabled());
  EXPECT_TRUE(child->ComboBoxMeshX->Enabled());
  EXPECT_TRUE(child->ComboBoxMeshY->Enabled());
  // A whole drag from (40, 40) to (60, 50) through the window's own mouse handlers. It also locks
  // the two mesh boxes.
  child->FormMouseDown(child, mbLeft, TShiftState(), 40, 40);
  child->FormMouseMove(child, TShiftState() << ssLeft, 60, 50);
  child->FormMouseUp(child, mbLeft, TShiftState(), 60, 50);
  EXPECT_TRUE(child->BitBtnOk2->Enabled());
  EXPECT_FALSE(child->ComboBoxMeshX->Enabled());
  EXPECT_FALSE(child->ComboBoxMeshY->Enabled());
  // The free transform's button keeps its own rule.
  f->warped = false;
  child->ShowTransformPanel(false);
  EXPECT_FALSE(child->BitBtnOk->Enabled());
}

// The live preview samples the lifted pixels with the filter the apply will use: the remembered
// one from the panel's first picture on, then the one the user picks in the box.
TEST_F(DocumentWindowTest, TheTransformPreviewSamplesWithTheFilterTheApplyWillUse) {
  TMDIChild* child = OpenDocument();
  const reru::CMangaViewDraw& draw = *child->View().GetDraw();
  // Two different values, so a panel that read the other one's setting would show the wrong
  // filter.
  form_->FConfig.TransformFilter = 2;
  form_->FConfig.MeshFilter = 1;
  form_->BeginTransform(0);
  EXPECT_EQ(child->ComboBoxFilter->ItemIndex(), 2);
  EXPECT_EQ(draw.GetSampling(), 2);
  // The change is made on the Qt widget and no handler is called by hand, so the test also covers
  // the way from the box to the preview and to the stored setting.
  static_cast<QComboBox*>(child->ComboBoxFilter->Widget())->setCurrentIndex(0);
  EXPECT_EQ(draw.GetSampling(), 0);
  EXPECT_EQ(form_->FConfig.TransformFilter, 0);
  child->CancelTransform();
  // 0 starts the free transform and 1 the mesh; the first has to be cancelled before the second
  // begins.
  form_->BeginTransform(1);
  EXPECT_EQ(draw.GetSampling(), 1);
  child->CancelTransform();
}

TEST_F(DocumentWindowTest, TheFilterChoiceIsKeptPerPanel) {
  ShellHooks().floating = std::make_unique<RecordingFloating>();
  TMDIChild* child = OpenDocument();
  child->ShowTransformPanel(false);
  child->ComboBoxFilter->SetItemIndex(0);
  child->ComboBoxFilterSelect(child);
  EXPECT_EQ(form_->FConfig.TransformFilter, 0);
  child->ShowTransformPanel(true);
  child->ComboBoxFilter2->SetItemIndex(1);
  // Both filter boxes share this handler, and the panel on show decides which setting is written;
  // the free transform's value must survive a choice made in the mesh panel.
  child->ComboBoxFilterSelect(child);
  EXPECT_EQ(form_->FConfig.MeshFilter, 1);
  EXPECT_EQ(form_->FConfig.TransformFilter, 0);
  // Item 1 of the anchor box means not turning about the centre, so the flag goes to false.
  child->ComboBoxAnchor->SetItemIndex(1);
  child->ComboBoxAnchorSelect(child);
  EXPECT_FALSE(form_->FConfig.TransformCenter);
}

}  // namespace

namespace {

// Adds a canvas-sized layer at the top of the stack.
reru::CMangaLayer* AddShownLayer(reru::CMangaEngine& engine, int id, int parent, int kind, int mode) {
  int index = 0;
  reru::CMangaLayer* layer = engine.GetLayers().Add(index);
  layer->SetEngine(&engine);
  // The layer takes the size of the canvas, so its pixel coordinates are canvas coordinates.
  layer->SetSize(engine.GetWidth(), engine.GetHeight());
  layer->SetType(kind);
  layer->SetId(id);
  layer->SetParentId(parent);
  layer->SetMode(mode);
  return layer;
}

}  // namespace

TEST_F(DocumentWindowTest, TheWindowShowsTheLayersOfItsDocumentAtEveryZoom) {
  TMDIChild* child = OpenDocument(1600, 1200);
  reru::CMangaEngine& engine = *child->Document();
  engine.SetCheckerBG(true);
  // A blue square, a half-transparent red band through a pass-through folder, and an 8-bit
  // green disc clipped to the square.
  using L = reru::CMangaLayer;
  reru::CMangaLayer* square = AddShownLayer(engine, 101, -1, L::k32bpp, 1);
  // Covers x from 200 to 999 and y from 200 to 799; the arguments are a corner, then width and
  // height.
  square->GetTile32().FillRect(200, 200, 800, 600, 0xFF2040C0u);
  reru::CMangaLayer* disc = AddShownLayer(engine, 102, -1, L::k8bpp, 1);
  disc->SetClipping(true);
  disc->SetColor(0xFF20C040u);
  // A disc of radius 250 around (900, 700) reaches x = 1150, past the right edge of the square, so
  // part of it has to be clipped away.
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x)
      if ((x - 900) * (x - 900) + (y - 700) * (y - 700) < 250 * 250) disc->GetTile8().SetPixel(x, y, 255);
  // The parent id 110 names a folder that is added two lines further down, so the folder ends up
  // above its child in the stack.
  reru::CMangaLayer* band = AddShownLayer(engine, 103, 110, L::k32bpp, 1);
  band->GetTile32().FillRect(0, 900, 1600, 150, 0xFFE02020u);
  AddShownLayer(engine, 110, -1, L::kFolder, 0)->SetAlpha(128);
  // The pixels were written straight into the tiles, so each layer is updated before anything is
  // drawn from it.
  for (int i = 0; i < engine.GetLayers().Count(); ++i) engine.GetLayer(i)->Update();

  struct Probe {
    double x, y;
    uint32_t colour;
  };
  // Near the centre, so that they lie inside the window at zoom 1 too.
  const Probe probes[] = {{620, 620, 0xFF2040C0u}, {900, 700, 0xFF20C040u}, {1050, 650, 0u}};
  for (double zoom : {0.25, 1.0}) {
    reru::CMangaView& view = child->View();
    view.GetInfo()->SetZoom(zoom);
    // Centring comes after the zoom and before the probes are converted, so that CanvasToScreen
    // gives the places of the picture just drawn.
    view.CenterOn(850, 780);
    child->Redraw();
    Pump();
    for (const Probe& p : probes) {
      const reru::NPOINT at = view.CanvasToScreen(p.x, p.y);
      const uint32_t shown = child->Picture().GetPixel(int(at.x), int(at.y));
      if (p.colour != 0)
        EXPECT_EQ(shown, p.colour) << zoom << " " << p.x;
      else  // the checkerboard
        EXPECT_TRUE(shown == 0xFFF8F8F8u || shown == 0xFFE8E8E8u) << zoom << " " << std::hex << shown;
    }
    // The band is half red over the checkerboard or the square.
    const reru::NPOINT band = view.CanvasToScreen(1050, 950);
    const uint32_t shown = child->Picture().GetPixel(int(band.x), int(band.y));
    // Half of red 0xE0 over a checker of 0xE8 or 0xF8 gives about 228 to 236, above 192. Blue
    // comes to about 132 to 140, below 160, whereas the bare checkerboard would have 232 or more,
    // so a missing band fails the second check.
    EXPECT_GT((shown >> 16) & 0xFF, 0xC0u) << zoom;
    EXPECT_LT(shown & 0xFF, 0xA0u) << zoom;
    if (const char* hold = std::getenv("TOVRIN_SHOT_HOLD_MS")) {
      form_->SetBounds(0, 0, 1400, 880);
      child->SetBounds(0, 0, 1100, 760);
      view.CenterOn(800, 600);
      child->Redraw();
      Pump(std::atoi(hold));
    }
  }
}
