/*
 * Drives the project window and its dialogs through their own handlers and checks four results:
 * the model in memory, the project file read back, the calls the fake host recorded and the
 * messages shown. A typical test builds a project with MakeProject, sets with Answer what the user
 * does in the next dialog, then runs the command that shows that dialog. The Answer callback runs
 * inside the command, so it sees changes made live, and its return value is how the dialog ended.
 * Setting a box or list from code does not stand for user input, so the tests call the matching
 * key-up, click or select handler themselves where live behaviour matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "document/MangaEngineOverlay.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "platform/TextService.h"
#include "platform/qt/QtTextService.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/TypedKeys.h"
#include "tests/project/ProjectWindowFixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QtTest/qtestspontaneevent.h>

namespace projecttest {
namespace {

// --- Menu states ---------------------------------------------------------------------------------

TEST_F(ProjectWindow, ThePageMenuFollowsTheCurrentPage) {
  // Input columns describe page index 0 and the project; the bool columns after them are the menu
  // states expected. An ownPos of -1 means that the page follows the project's position, while 0
  // is the centre and 1 the outside.
  struct Case {
    const char* what;
    bool guide;
    bool file;
    bool partnerSpread;
    int pageCount;
    int ownPos;
    int projectPos;
    bool adjustEnabled, disableEnabled, spreadEnabled, createEnabled, removeEnabled;
    bool defaultEnabled, defaultChecked, outsideEnabled, centerEnabled, centerChecked;
  };
  // The position item that equals the project's own position is disabled, because the default item
  // already stands for it. With the project at 1 (outside) and the page at -1, default is checked
  // but disabled, outside is disabled and centre can be chosen. Once the page has its own 0,
  // default becomes enabled and centre is checked.
  const Case cases[] = {
      {"no guide", false, true, false, 4, -1, 0, false, false, true, false, true, false, true, true, false, false},
      {"partner holds the spread", true, false, true, 4, -1, 0, false, true, false, false, true, false, true, true,
       false, false},
      {"single page", true, true, false, 1, -1, 0, true, true, false, false, false, false, true, true, false, false},
      {"project outside", true, true, false, 4, -1, 1, true, true, true, false, true, false, true, false, true, false},
      {"own centre", true, true, false, 4, 0, 1, true, true, true, false, true, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeProject(c.pageCount, 2);  // begin 2: index 0 (page 2) pairs with index 1 (page 3)
    Model().nombreInfo.nombrePos = c.projectPos;
    reru::CMangaPage& page = Page(0);
    page.hasGuide = c.guide;
    page.filename = c.file ? L"0002.tvp" : L"";
    page.nombrePos = c.ownPos;
    // A project of one page has no index 1, so the partner is touched only when there is one.
    if (c.pageCount > 1) Page(1).spread = c.partnerSpread;
    // The item states are worked out when the menu is opened by this click, so the page has to be
    // set up completely before it.
    window_->PageItemClick(window_->PageItem);
    EXPECT_EQ(window_->PageNombreAdjustItem->Enabled(), c.adjustEnabled);
    EXPECT_EQ(window_->PageNombreDisableItem->Enabled(), c.disableEnabled);
    EXPECT_EQ(window_->PageSpreadItem->Enabled(), c.spreadEnabled);
    EXPECT_EQ(window_->PageCreateItem->Enabled(), c.createEnabled);
    // Clearing needs nothing but a linked document, so the expected state is the input column
    // itself.
    EXPECT_EQ(window_->PageClearItem->Enabled(), c.file);
    EXPECT_EQ(window_->PageRemoveItem->Enabled(), c.removeEnabled);
    EXPECT_EQ(window_->PageNombreDefaultItem->Enabled(), c.defaultEnabled);
    EXPECT_EQ(window_->PageNombreDefaultItem->Checked(), c.defaultChecked);
    EXPECT_EQ(window_->PageNombreOutsideItem->Enabled(), c.outsideEnabled);
    EXPECT_EQ(window_->PageNombreCenterItem->Enabled(), c.centerEnabled);
    EXPECT_EQ(window_->PageNombreCenterItem->Checked(), c.centerChecked);
  }
}

// Two different reasons to refuse an adjustment: numbers switched off for the project disable both
// the adjust and the disable item, while a hidden position on one page disables only that page's
// own adjustment.
TEST_F(ProjectWindow, NumbersOffDisableAdjustmentAndHiddenPagesCannotBeAdjusted) {
  MakeProject(4);
  GivePageDocument(0, L"0001.tvp");
  Model().SetNombre(false);
  window_->PageItemClick(window_->PageItem);
  EXPECT_FALSE(window_->PageNombreAdjustItem->Enabled());
  EXPECT_FALSE(window_->PageNombreDisableItem->Enabled());

  Model().SetNombre(true);
  // Position 3 hides the number. The general adjust item stays enabled, and only the page
  // adjustment, which would have no visible number to move, is refused.
  Page(0).nombrePos = 3;
  window_->PageItemClick(window_->PageItem);
  EXPECT_TRUE(window_->PageNombreAdjustItem->Enabled());
  EXPECT_FALSE(window_->PageNombrePageAdjustItem->Enabled());
  EXPECT_TRUE(window_->PageNombreHideItem->Checked());
}

TEST_F(ProjectWindow, TheManageMenuFollowsTheProject) {
  MakeProject(2);
  Model().SetNombre(false);
  // The host reports work in progress, during which the project must not be closed; with numbers
  // off as well, the number settings are disabled in the same menu.
  host_->progress = true;
  // A row height of 150 is the large view, so exactly that size item of the two checked below
  // carries the mark.
  window_->SetRowHeight(150);
  window_->ManageItemClick(window_->ManageItem);
  EXPECT_FALSE(window_->ManageNombreItem->Enabled());
  EXPECT_FALSE(window_->ManageCloseItem->Enabled());
  EXPECT_TRUE(window_->ManageViewLargeItem->Checked());
  EXPECT_FALSE(window_->ManageViewSmallItem->Checked());
  // The exports are connected to their commands.
  EXPECT_TRUE(window_->ManageExportPSDItem->Enabled());
}

// --- Settings ------------------------------------------------------------------------------------

TEST_F(ProjectWindow, WithoutASavedLeftTheWindowTakesItsDefaultPlaceAndNothingElse) {
  // Left is not stored, and that alone makes the window ignore the rest. The stored values all
  // differ from the defaults expected below (width 600 against 230, thumbnail 150 against 70, 3
  // digits against 4), so reading any of them would fail the test.
  reru::CConfigFile& config = toolHost_->config;
  config.SetNum("ProjectWindow", "Top", 500);
  config.SetNum("ProjectWindow", "Width", 600);
  config.SetNum("ProjectWindow", "ProjectThumbSize", 150);
  config.SetNum("ProjectWindow", "ExportDigit", 3);
  config.SetBool("ProjectWindow", "ProjectEmpty", true);
  // Settings are read when the window is built, so the configuration has to be filled before this
  // call.
  CreateWindow();
  EXPECT_FALSE(window_->positionRestored);
  EXPECT_EQ(window_->Left(), 0);
  EXPECT_EQ(window_->Width(), 230);
  EXPECT_EQ(window_->Height(), 360);
  EXPECT_EQ(window_->Top(), 70);  // below the main window's caption and menu
  EXPECT_EQ(Model().GetThumbSize(), 70);
  EXPECT_TRUE(window_->ManageExportDigit4Item->Checked());
  EXPECT_FALSE(window_->ManageExportEmptyItem->Checked());
}

TEST_F(ProjectWindow, StoredSettingsAreTakenOnlyWhenValid) {
  struct Case {
    int thumb;
    int digits;
    int expectedThumb;
    bool threeDigits;
  };
  // A value outside the accepted ones falls back on its own, without spoiling its neighbour:
  // thumbnail 100 becomes 70 while its 3 digits are kept, and 5 digits become 4 while its
  // thumbnail 200 is kept.
  const Case cases[] = {{100, 3, 70, true}, {200, 5, 200, false}, {256, 4, 256, false}, {0, 3, 70, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thumb);
    // The same configuration serves all cases, so each pass overwrites both varying keys before it
    // builds a new window.
    reru::CConfigFile& config = toolHost_->config;
    config.SetNum("ProjectWindow", "Left", 40);
    config.SetNum("ProjectWindow", "Top", 50);
    config.SetNum("ProjectWindow", "Width", 300);
    config.SetNum("ProjectWindow", "Height", 400);
    config.SetNum("ProjectWindow", "ProjectThumbSize", c.thumb);
    config.SetNum("ProjectWindow", "ExportDigit", c.digits);
    CreateWindow();
    EXPECT_TRUE(window_->positionRestored);
    EXPECT_EQ(window_->Left(), 40);
    EXPECT_EQ(window_->Width(), 300);
    EXPECT_EQ(Model().GetThumbSize(), c.expectedThumb);
    EXPECT_EQ(window_->ManageExportDigit3Item->Checked(), c.threeDigits);
    EXPECT_EQ(window_->ManageExportDigit4Item->Checked(), !c.threeDigits);
  }
}

TEST_F(ProjectWindow, SettingsSurviveARestart) {
  // The row height is what is stored as the thumbnail size: 110 set here comes back from
  // GetThumbSize after the restart.
  window_->SetRowHeight(110);
  window_->ManageExportDigit3ItemClick(nullptr);
  // The item starts unchecked, so one click turns the export of empty pages on.
  window_->ManageExportEmptyItemClick(nullptr);
  window_->SetBounds(12, 34, 250, 380);
  // The new window below knows the old one only through the configuration, so the settings must be
  // saved before CreateWindow.
  window_->SaveSettings();
  std::int32_t digits = 0;
  // Reading the stored number directly shows that saving worked, apart from whether the new window
  // reads it correctly.
  ASSERT_TRUE(toolHost_->config.GetNum("ProjectWindow", "ExportDigit", digits));
  EXPECT_EQ(digits, 3);
  CreateWindow();
  EXPECT_EQ(Model().GetThumbSize(), 110);
  EXPECT_TRUE(window_->ManageExportDigit3Item->Checked());
  EXPECT_FALSE(window_->ManageExportDigit4Item->Checked());
  EXPECT_TRUE(window_->ManageExportEmptyItem->Checked());
  EXPECT_EQ(window_->Left(), 12);
  EXPECT_EQ(window_->ExportDigits(), 3);
  EXPECT_TRUE(window_->ExportEmptyPages());
}

TEST_F(ProjectWindow, TheFirstActivationTranslatesTheCaptionsOnce) {
  window_->FormActivate(window_.get());
  window_->FormActivate(window_.get());
  // The whole list is compared, so a second translation by the second activation would show up as
  // an extra entry.
  EXPECT_EQ(toolHost_->translated, std::vector<std::wstring>{L"FormProject"});
}

// --- Opening and creating page documents ---------------------------------------------------------

TEST_F(ProjectWindow, AnEmptyPageProposesItsFourDigitName) {
  MakeProject(8, 1);
  // The name comes from the page number, not the index: with the first page numbered 1, index 6 is
  // page 7 and is offered as "0007".
  Model().SetCurrentIndex(6);
  std::wstring offered;
  Answer([&](TForm&) {
    offered = pageAdd_->EditFilename->Text();
    // Cancelling must leave the page without a document even though a name was already proposed.
    return mrCancel;
  });
  window_->OpenOrCreatePage(6);
  EXPECT_EQ(offered, L"0007");
  EXPECT_FALSE(Page(6).HasFile());
}

TEST_F(ProjectWindow, AnEmptyPageCoveredByItsPartnersSpreadDoesNothing) {
  MakeProject(4, 2);
  Page(1).spread = true;  // page 3 holds the spread of pages 2 and 3
  Model().SetCurrentIndex(0);
  // An answer is set although no dialog may come; the empty shown_ below proves that none was
  // shown.
  Answer([](TForm&) { return mrCancel; });
  window_->OpenOrCreatePage(0);
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(host_->calls.empty());
}

TEST_F(ProjectWindow, AnOpenPageIsFocusedNotOpenedTwice) {
  MakeProject(4);
  GivePageDocument(0, L"0001.tvp");
  // The document already has a window here, so the command must find it by its full path. The
  // single focus call and the unchanged window count rule out a second opening.
  OpenPageWindow(L"0001.tvp");
  window_->OpenOrCreatePage(0);
  EXPECT_EQ(host_->calls, std::vector<std::wstring>{L"focus " + W(root_) + L"/0001.tvp"});
  EXPECT_EQ(host_->windows.size(), 1u);
}

TEST_F(ProjectWindow, OpeningAPageDocumentPlacesItsNumber) {
  MakeProject(4);
  GivePageDocument(0, L"0001.tvp");
  window_->OpenOrCreatePage(0);
  ASSERT_EQ(host_->windows.size(), 1u);
  // The page number is an overlay image of the opened document, so one image means that it was
  // placed.
  EXPECT_EQ(host_->windows[0]->engine.GetOverlayImages()->Count(), 1);
  // The redraw has to be the last call; a number placed after it would not appear until something
  // else repainted the window.
  EXPECT_EQ(host_->calls.back(), L"redraw " + W(root_) + L"/0001.tvp");
}

TEST_F(ProjectWindow, DoubleClickingAPageOpensThePageUnderThePointer) {
  // The view hears of the pointer only while a button is held, so the press itself must tell
  // it which page the double click that follows is on.
  MakeProject(8, 1);
  // The client area is made tall and laid out again so that index 6 has a real rectangle; the
  // coordinates below are taken from that layout.
  window_->SetClientSize(230, 1200);
  window_->FormResize(window_.get());
  const reru::NRECT r = Page(6).rect;
  // An empty rectangle would turn the middle of the page into a meaningless point, so the test
  // stops here instead of clicking somewhere else.
  ASSERT_GT(r.width, 0);
  std::wstring offered;
  Answer([&](TForm&) {
    offered = pageAdd_->EditFilename->Text();
    return mrCancel;
  });
  window_->FormMouseDown(window_.get(), mbLeft, {}, r.x + r.width / 2, r.y + r.height / 2);
  window_->FormMouseUp(window_.get(), mbLeft, {}, r.x + r.width / 2, r.y + r.height / 2);
  // The double click carries only the modifier keys and no coordinates, so the page it acts on is
  // the one the preceding press made current.
  window_->FormDblClick(window_.get(), {});
  EXPECT_EQ(Model().GetCurrentIndex(), 6);
  EXPECT_EQ(offered, L"0007");
}

TEST_F(ProjectWindow, TheCountDialogsKeepTheirCountsWithinOneTo999) {
  MakeProject(3);
  // The dialog reads the pages it describes through this pointer, so it is set before Reset and
  // before the count changes.
  remove_->project = &Model();
  struct Case {
    const wchar_t* typed;
    int position;
  };
  // Numbers are pulled to the nearer limit: "5000" gives 999, while "0" and "-4" give 1. "abc" is
  // no number and leaves the position at 1.
  const Case cases[] = {{L"5000", 999}, {L"0", 1}, {L"-4", 1}, {L"abc", 1}, {L"12", 12}};
  for (const Case& c : cases) {
    // Puts the count back to 1, so that no case starts from the count of the one before it.
    remove_->Reset();
    remove_->EditNum->SetText(c.typed);
    std::uint16_t key = 0;
    // The handler goes by the text in the box and not by the key, so a key code of 0 is enough.
    remove_->EditNumKeyUp(remove_->EditNum, key, {});
    EXPECT_EQ(remove_->UpDown->Position(), c.position) << reru::WideToUtf8(c.typed);
  }
}

TEST_F(ProjectWindow, DoubleClickWithAModifierDoesNothing) {
  MakeProject(4);
  TShiftState ctrl;
  ctrl << ssCtrl;
  // No dialog is prepared with Answer, because a double click with Ctrl held has to end before it
  // reaches the page.
  window_->FormDblClick(window_.get(), ctrl);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProjectWindow, ANewPageIsLinkedOnlyOnceItsDocumentIsSaved) {
  MakeProject(4);
  Model().SetCurrentIndex(2);
  // With the host's saving switched off the new document is made but never reaches the disk.
  // Linking the page anyway would leave the project pointing at a file that does not exist.
  host_->saves = false;
  Answer([&](TForm&) {
    // Tab 0 makes a new document; tab 1 starts from a template and tab 2 takes a document already
    // in the project folder.
    pageAdd_->PageControl->SetActivePageIndex(0);
    // The real button is clicked and its result handed back, so the checks made by the dialog's OK
    // handler take part in the test.
    pageAdd_->BitBtnOk->Click();
    return pageAdd_->ModalResult();
  });
  window_->OpenOrCreatePage(2);
  EXPECT_FALSE(Page(2).HasFile());

  host_->saves = true;
  Answer([&](TForm&) {
    pageAdd_->PageControl->SetActivePageIndex(0);
    pageAdd_->BitBtnOk->Click();
    return pageAdd_->ModalResult();
  });
  window_->OpenOrCreatePage(2);
  EXPECT_EQ(Page(2).filename, L"0003.tvp");
  const std::wstring folder = W(root_);
  // Both attempts are in one list. The first ends at its failed save without a redraw, since no
  // page was linked; the second goes on to the redraw.
  const std::vector<std::wstring> expected = {L"new 1024x1024 600 dpi preset -1", L"save " + folder + L"/0003.tvp",
                                              L"new 1024x1024 600 dpi preset -1", L"save " + folder + L"/0003.tvp",
                                              L"redraw " + folder + L"/0003.tvp"};
  EXPECT_EQ(host_->calls, expected);
  // The link is in the project file at once.
  bool missing = false;
  reru::CMangaProjectView reread;
  ASSERT_TRUE(reread.Load(W(ProjectPath()), missing));
  EXPECT_EQ(reread.GetPage(2)->filename, L"0003.tvp");
}

// What the page-add dialog showed when OK was pressed is what the page gets. The dialog's first
// activation of a showing clears both lists and puts the project's paper back, and the window
// system may deliver it only after OK (late events on a busy machine). Here that activation is
// held back and delivered right after the click, before the project window reads the choice.
// A chosen document that goes away between OK and its use is told, not passed over.
TEST_F(ProjectWindow, ThePageChosenAtOkIsTakenThoughTheDialogIsActivatedAfterIt) {
  MakeProject(5);
  // Kept to show later that the creations really changed the file; otherwise the comparisons that
  // expect no change would prove nothing.
  const std::string before = ReadBytes(ProjectPath());
  fs::create_directories(root_ / "template");
  for (const fs::path& path : {root_ / "template" / "a.tvp", root_ / "template" / "b.tvp", root_ / "0010.tvp",
                               root_ / "0011.tvp"}) {
    // These are real documents of 300 by 200 pixels, because the page's pixel width is later read
    // from the file that gets linked.
    reru::CMangaEngine document(nullptr, nullptr);
    ASSERT_TRUE(document.NewDocument(300, 200, 2));
    ASSERT_TRUE(reru::SaveTvp(document, W(path), {}));
  }
  // Picks a list entry by name and then calls the list's click handler, since setting the index
  // alone does not tell the dialog. The assertion inside leaves only this lambda when it fails;
  // the test itself goes on.
  auto select = [](TFormPageAdd& d, TListBox* list, const std::wstring& name) {
    for (int i = 0; i < list->Count(); ++i)
      if (list->Item(i) == name) list->SetItemIndex(i);
    ASSERT_GE(list->ItemIndex(), 0) << reru::WideToUtf8(name);
    if (list == d.ListBox) {
      d.ListBoxClick(list);
    } else {
      d.ListBoxTemplateClick(list);
    }
  };
  // Shows the dialog, lets `choose` act, presses OK, then lets the late activation in; `afterOk`
  // runs last, before the project window goes on.
  auto create = [&](int index, std::function<void(TFormPageAdd&)> choose, std::function<void()> afterOk) {
    Model().SetCurrentIndex(index);
    Answer([&, choose, afterOk](TForm&) {
      TFormPageAdd& d = *pageAdd_;
      // Clears the result of the previous showing, so that the mrOk expected after the click can
      // only come from this click.
      d.SetModalResult(mrNone);
      // Begins a new showing, which makes the activation sent further down the first one of it,
      // the one that resets the lists.
      d.FormShow(&d);
      choose(d);
      d.BitBtnOk->Click();
      EXPECT_EQ(d.ModalResult(), mrOk);
      QEvent activate(QEvent::WindowActivate);
      // sendEvent delivers the event before it returns, unlike a posted one, so the lists are
      // already cleared when the next lines check them.
      QApplication::sendEvent(d.Window(), &activate);
      // It did reach the dialog: no selection, the project's paper.
      EXPECT_EQ(d.ListBox->ItemIndex(), -1);
      EXPECT_EQ(d.ListBoxTemplate->ItemIndex(), -1);
      EXPECT_TRUE(d.CheckBoxProject->Checked());
      if (afterOk) afterOk();
      // The project window reads the choice only after this return, when the visible controls no
      // longer show it. It must therefore come from what was recorded at OK.
      return d.ModalResult();
    });
    // Calls and messages are cleared before the command, so each comparison after create covers
    // that one page alone.
    host_->calls.clear();
    messages_.clear();
    window_->OpenOrCreatePage(index);
  };
  const std::wstring folder = W(root_) + L"/";

  // The template is opened and then saved under the page's own name: b.tvp becomes 0001.tvp in the
  // project folder, and the page links the copy instead of the template.
  create(0, [&](TFormPageAdd& d) {
    d.PageControl->SetActivePageIndex(1);
    select(d, d.ListBoxTemplate, L"b.tvp");
  }, {});
  EXPECT_EQ(host_->calls, (std::vector<std::wstring>{L"open " + folder + L"template/b.tvp", L"save " + folder + L"0001.tvp",
                                                     L"redraw " + folder + L"0001.tvp"}));
  EXPECT_EQ(Page(0).filename, L"0001.tvp");

  // An existing document is linked as it is and keeps its name, so index 1 gets 0011.tvp and not
  // 0002.tvp. The width of 300 shows that the file was also read.
  create(1, [&](TFormPageAdd& d) {
    d.PageControl->SetActivePageIndex(2);
    select(d, d.ListBox, L"0011.tvp");
  }, {});
  EXPECT_EQ(Page(1).filename, L"0011.tvp");
  EXPECT_EQ(Page(1).pixelWidth, 300);

  // A paper of this page's own, which the activation would have replaced by the project's.
  create(2, [&](TFormPageAdd& d) {
    d.PageControl->SetActivePageIndex(0);
    // Without the project's paper the typed size counts. Each key-up handler has to run for the
    // dialog to take its box, and the host is then asked for 700x500.
    d.CheckBoxProject->SetChecked(false);
    std::uint16_t key = 0;
    d.EditWidth->SetText(L"700");
    d.EditWidthKeyUp(d.EditWidth, key, {});
    d.EditHeight->SetText(L"500");
    d.EditHeightKeyUp(d.EditHeight, key, {});
  }, {});
  ASSERT_FALSE(host_->calls.empty());
  EXPECT_EQ(host_->calls[0], L"new 700x500 600 dpi preset -1");
  EXPECT_EQ(Page(2).filename, L"0003.tvp");
  EXPECT_TRUE(messages_.empty());

  // Gone between OK and its use: the document of the project folder is named in a message and
  // the page stays empty; the template is still asked for, and the opening tells.
  const std::string linked = ReadBytes(ProjectPath());
  EXPECT_NE(linked, before);
  create(3, [&](TFormPageAdd& d) {
    d.PageControl->SetActivePageIndex(2);
    select(d, d.ListBox, L"0010.tvp");
  }, [&] { fs::remove(root_ / "0010.tvp"); });
  EXPECT_FALSE(Page(3).HasFile());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(L"File does not exist"), std::wstring::npos);
  EXPECT_NE(messages_[0].find(folder + L"0010.tvp"), std::wstring::npos);
  EXPECT_EQ(ReadBytes(ProjectPath()), linked);

  create(3, [&](TFormPageAdd& d) {
    d.PageControl->SetActivePageIndex(1);
    select(d, d.ListBoxTemplate, L"a.tvp");
  }, [&] { fs::remove(root_ / "template" / "a.tvp"); });
  // The failed opening is the only call. No save follows it, so nothing can be linked to a page
  // that got no document.
  EXPECT_EQ(host_->calls, std::vector<std::wstring>{L"open " + folder + L"template/a.tvp"});
  EXPECT_FALSE(Page(3).HasFile());
  EXPECT_EQ(ReadBytes(ProjectPath()), linked);
}

TEST_F(ProjectWindow, ASavedPageReloadsItsThumbnailByItsExactPath) {
  MakeProject(2);
  Page(1).filename = L"0002.tvp";
  reru::CMangaEngine document(nullptr, nullptr);
  ASSERT_TRUE(document.NewDocument(300, 200, 2));
  ASSERT_TRUE(reru::SaveTvp(document, W(root_ / "0002.tvp"), {}));
  // Zero serves as a marker: it stays as long as nothing is reloaded and becomes 300, the
  // document's width, once the page is read again.
  Page(1).pixelWidth = 0;
  // This path differs from the page's only in the case of its extension, and that is enough to be
  // taken for another file.
  window_->RefreshPageThumbnail(W(root_) + L"/0002.TVP");
  EXPECT_EQ(Page(1).pixelWidth, 0);
  window_->RefreshPageThumbnail(W(root_) + L"/0002.tvp");
  EXPECT_EQ(Page(1).pixelWidth, 300);
}

// --- Page commands -------------------------------------------------------------------------------

TEST_F(ProjectWindow, TheRemoveDialogShowsWhatACountCovers) {
  MakeProject(6, 3);
  GivePageDocument(0, L"0003.tvp");
  // The dialog is used here without the command that normally shows it, so the test supplies the
  // project itself.
  remove_->project = &Model();
  struct Case {
    int count;
    const wchar_t* label;
    std::vector<std::wstring> files;
  };
  // Page numbers start at 3 in this project, so a count of 4 ends at 3 + 4 - 1 = 6. The list has
  // one line per page, and pages without a document appear as "Uncreated".
  const Case cases[] = {
      {1, L"Delete Page (Only p.3)", {L"0003.tvp"}},
      {4, L"Delete Pages (From p.3 to p.6)", {L"0003.tvp", L"Uncreated", L"Uncreated", L"Uncreated"}},
  };
  for (const Case& c : cases) {
    remove_->EditNum->SetText(std::to_wstring(c.count));
    std::uint16_t key = 0;
    remove_->EditNumKeyUp(remove_->EditNum, key, {});
    EXPECT_EQ(remove_->LabelTarget->Caption(), c.label);
    std::vector<std::wstring> listed;
    for (int i = 0; i < remove_->ListBox->Count(); ++i) listed.push_back(remove_->ListBox->Item(i));
    EXPECT_EQ(listed, c.files);
  }
}

TEST_F(ProjectWindow, RemovingPastTheEndRemovesOnlyThePagesThereAre) {
  MakeProject(6, 1);
  // Index 4 is page 5 of 6, so only two pages remain from here on although 5 will be typed.
  Model().SetCurrentIndex(4);
  std::wstring label;
  int listed = 0;
  Answer([&](TForm&) {
    EXPECT_EQ(remove_->UpDown->Position(), 1);  // always opens with count 1
    remove_->EditNum->SetText(L"5");
    std::uint16_t key = 0;
    remove_->EditNumKeyUp(remove_->EditNum, key, {});
    label = remove_->LabelTarget->Caption();
    listed = remove_->ListBox->Count();
    return mrOk;
  });
  window_->PageRemoveItemClick(nullptr);
  // The label follows the typed count without regard to the end of the project (5 + 5 - 1 = 9),
  // while the list and the removal stop at the last page.
  EXPECT_EQ(label, L"Delete Pages (From p.5 to p.9)");
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(Model().GetPageCount(), 4);
  // The removed pages were the last ones, so the current index 4 no longer exists and moves back
  // to the new last page, index 3.
  EXPECT_EQ(Model().GetCurrentIndex(), 3);
  bool missing = false;
  reru::CMangaProjectView reread;
  ASSERT_TRUE(reread.Load(W(ProjectPath()), missing));
  EXPECT_EQ(reread.GetPageCount(), 4);
}

TEST_F(ProjectWindow, InsertAddsEmptyPagesBeforeTheCurrentOneAndCancelChangesNothing) {
  MakeProject(3);
  GivePageDocument(1, L"0002.tvp");
  Model().SetCurrentIndex(1);
  const std::string before = ReadBytes(ProjectPath());
  Answer([&](TForm&) {
    // A count that differs from the opening value is set before cancelling, so that both a wrong
    // insertion and a count remembered for the next showing would be noticed.
    insert_->UpDown->SetPosition(7);
    return mrCancel;
  });
  window_->PageInsertItemClick(nullptr);
  EXPECT_EQ(Model().GetPageCount(), 3);
  EXPECT_EQ(ReadBytes(ProjectPath()), before);

  Answer([&](TForm&) {
    // The 7 from the cancelled showing is gone; the position and the text of the box are both back
    // at 1.
    EXPECT_EQ(insert_->UpDown->Position(), 1);
    EXPECT_EQ(insert_->EditNum->Text(), L"1");
    insert_->UpDown->SetPosition(2);
    return mrOk;
  });
  window_->PageInsertItemClick(nullptr);
  EXPECT_EQ(Model().GetPageCount(), 5);
  // The two new pages go in before the current one, so the document that was at index 1 is now at
  // 1 + 2 = 3.
  EXPECT_EQ(Page(3).filename, L"0002.tvp");
  EXPECT_NE(ReadBytes(ProjectPath()), before);
}

// How the user ends the insert and remove dialogs after typing a count.
enum class Confirm { kOkButton, kEnter, kTabThenOk };

// Shows the dialog for real: it focuses its box, the count is typed over the "1" there and the
// dialog is confirmed as the user would.
TModalResult TypeCountAndConfirm(TForm& dialog, TEdit* box, TBitBtn* ok, const char* typed, Confirm confirm) {
  // ShowModal does not return until the dialog closes, so the typing is queued beforehand. A zero
  // timer fires as soon as the dialog's event loop runs.
  QTimer::singleShot(0, [&dialog, box, ok, typed, confirm] {
    QWidget* window = dialog.Window();
    dialog.OnActivate(&dialog);  // what activation does: the box gets the focus, its text selected
    EXPECT_EQ(forms_test::KeyTarget(window), box->Widget());
    // Typing replaces the selected "1", but an empty text has no keys to send. Without Delete the
    // "1" would remain and be accepted as a count.
    if (*typed == '\0') forms_test::PressKey(window, Qt::Key_Delete);
    forms_test::TypeKeys(window, QString::fromUtf8(typed));
    switch (confirm) {
      case Confirm::kOkButton: ok->Click(); break;
      case Confirm::kEnter: forms_test::PressKey(window, Qt::Key_Return); break;
      // Leaving the box first makes sure that losing the focus neither changes the typed count nor
      // restores the old one.
      case Confirm::kTabThenOk:
        forms_test::PressKey(window, Qt::Key_Tab);
        EXPECT_NE(forms_test::KeyTarget(window), box->Widget());
        ok->Click();
        break;
    }
    // A refused text leaves the dialog open with mrNone, and ShowModal would then wait forever.
    // mrAbort ends it and tells the caller that OK did not accept the text.
    if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrAbort);
  });
  return dialog.ShowModal();
}

struct TypedCountCase {
  // Encoded as UTF-8, so full-width digits can stand beside ASCII ones; it is converted both for
  // typing and for the expected message.
  const char* typed;
  Confirm confirm;
  int count;  // the count the dialog answers with; 0: OK refuses the text and the dialog stays
};

// Typed counts, clamped to 1 .. 999, full-width digits (an input method's) as ASCII ones; text
// that is no number is refused, never taken as the count the dialog opened with.
const TypedCountCase kTypedCounts[] = {
    {"2", Confirm::kOkButton, 2},    {"3", Confirm::kEnter, 3},       {"3", Confirm::kTabThenOk, 3},
    {"40", Confirm::kOkButton, 40},  {"40", Confirm::kEnter, 40},     {"40", Confirm::kTabThenOk, 40},
    {"1200", Confirm::kEnter, 999},  {"0", Confirm::kOkButton, 1},    {"-3", Confirm::kTabThenOk, 1},
    {" 7 ", Confirm::kEnter, 7},     {"３", Confirm::kEnter, 3},      {"１２", Confirm::kOkButton, 12},
    {"\u3000５\u3000", Confirm::kTabThenOk, 5},
    {"abc", Confirm::kEnter, 0},     {"", Confirm::kOkButton, 0},     {"ａｂｃ", Confirm::kTabThenOk, 0},
    {"3x", Confirm::kEnter, 0},
};

// The refusal of a count that is no number, naming the box by the label beside it.
std::wstring Refusal(const wchar_t* label, const char* typed) {
  // The message quotes the text exactly as typed, including any blanks, so the expected text is
  // built from the untouched input.
  return std::wstring(L"Please type a whole number into \"") + label + L"\" (\"" + reru::Utf8ToWide(typed) +
         L"\" is not a whole number)";
}

std::string Describe(const TypedCountCase& c) {
  return std::string("typed \"") + c.typed + "\", confirmed by " +
         (c.confirm == Confirm::kOkButton ? "OK" : c.confirm == Confirm::kEnter ? "Enter" : "Tab and OK");
}

TEST_F(ProjectWindow, InsertTakesTheTypedCountHoweverItIsConfirmed) {
  for (const TypedCountCase& c : kTypedCounts) {
    MakeProject(2);
    Model().SetCurrentIndex(1);
    TModalResult shown = mrNone;
    Answer([&](TForm& dialog) {
      shown = TypeCountAndConfirm(dialog, insert_->EditNum, insert_->BitBtnOk, c.typed, c.confirm);
      // Handing the real result back makes the command act as it would for a user: mrOk inserts,
      // and mrAbort inserts nothing.
      return shown;
    });
    // Messages add up over the cases, so they are cleared before each command and the comparison
    // sees only its own.
    messages_.clear();
    window_->PageInsertItemClick(nullptr);
    EXPECT_EQ(shown, c.count > 0 ? mrOk : mrAbort) << Describe(c);
    // "1200" is cut to 999 and so gives 2 + 999 = 1001 pages; a refused text has a count of 0 and
    // leaves the 2.
    EXPECT_EQ(Model().GetPageCount(), 2 + c.count) << Describe(c);
    // The label is part of the message: this dialog calls its box "page", while the remove dialog
    // writes "Page".
    EXPECT_EQ(messages_, c.count > 0 ? std::vector<std::wstring>{} : std::vector{Refusal(L"page", c.typed)})
        << Describe(c);
    bool missing = false;
    reru::CMangaProjectView reread;
    ASSERT_TRUE(reread.Load(W(ProjectPath()), missing));
    EXPECT_EQ(reread.GetPageCount(), 2 + c.count) << Describe(c);
  }
}

TEST_F(ProjectWindow, RemoveTakesTheTypedCountHoweverItIsConfirmed) {
  // More pages than the largest count, so that the limit of 999 is what stops the removal and not
  // the end of the project: "1200" leaves 1100 - 999 = 101 pages.
  constexpr int kPages = 1100;
  for (const TypedCountCase& c : kTypedCounts) {
    MakeProject(kPages);
    std::wstring label;
    Answer([&](TForm& dialog) {
      const TModalResult shown = TypeCountAndConfirm(dialog, remove_->EditNum, remove_->BitBtnOk, c.typed, c.confirm);
      // The label is read after the confirmation, which shows the range that was on display when
      // the dialog ended.
      label = remove_->LabelTarget->Caption();
      return shown;
    });
    messages_.clear();
    window_->PageRemoveItemClick(nullptr);
    EXPECT_EQ(Model().GetPageCount(), kPages - c.count) << Describe(c);
    EXPECT_EQ(messages_, c.count > 0 ? std::vector<std::wstring>{} : std::vector{Refusal(L"Page", c.typed)})
        << Describe(c);
    // A refused text has no count to turn into a range, so the label is checked only for accepted
    // ones.
    if (c.count == 0) continue;
    // What the dialog showed before OK was the count it removed.
    const std::wstring shownRange = c.count == 1 ? L"Delete Page (Only p.1)"
                                                 : L"Delete Pages (From p.1 to p." + std::to_wstring(c.count) + L")";
    EXPECT_EQ(label, shownRange) << Describe(c);
  }
}

TEST_F(ProjectWindow, ClearAsksAndKeepsTheDocumentOnDisk) {
  MakeProject(2);
  GivePageDocument(0, L"0001.tvp");
  // The answer to the question is set before the command that asks it. Cancel comes first, so the
  // page still has its document for the second attempt.
  answer_ = plat::kMsgCancel;
  window_->PageClearItemClick(nullptr);
  EXPECT_TRUE(Page(0).HasFile());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Proceed to remove from the project?\n\n0001.tvp");
  answer_ = plat::kMsgOk;
  window_->PageClearItemClick(nullptr);
  EXPECT_FALSE(Page(0).HasFile());
  // Clearing only takes the link out of the project; deleting the document would destroy work that
  // the question never mentioned.
  EXPECT_TRUE(fs::exists(root_ / "0001.tvp"));
}

TEST_F(ProjectWindow, PagePositionCommandsClearTheAdjustmentsAndMoveTheOpenNumber) {
  MakeProject(4);
  GivePageDocument(1, L"0002.tvp");
  Model().SetCurrentIndex(1);
  Model().nombreInfo.nombrePos = 1;
  FakeWindow& open = OpenPageWindow(L"0002.tvp");
  // Places the number in the open window first, so that its position can be compared before and
  // after the commands.
  window_->RefreshNombre(open.form);
  ASSERT_EQ(open.engine.GetOverlayImages()->Count(), 1);
  const int outsideX = open.engine.GetOverlayImages()->Get(0)->GetX();
  // An adjustment belongs to the position it was made for, so choosing another position has to set
  // it back to 0.
  Page(1).nombreAdjustX = 5;
  window_->SetPageNombrePos(2);
  EXPECT_EQ(Page(1).nombrePos, 2);
  EXPECT_EQ(Page(1).nombreAdjustX, 0);
  EXPECT_NE(open.engine.GetOverlayImages()->Get(0)->GetX(), outsideX);
  window_->SetPageNombrePos(-1);  // the project's position
  // Asking for -1 leaves the project's value 1 in the page here, and the number returns to exactly
  // the place it had at first.
  EXPECT_EQ(Page(1).nombrePos, 1);
  EXPECT_EQ(open.engine.GetOverlayImages()->Get(0)->GetX(), outsideX);

  window_->PageNombreDisableItemClick(nullptr);
  EXPECT_TRUE(Page(1).nombreDisabled);
  EXPECT_EQ(open.engine.GetOverlayImages()->Count(), 0);
}

// --- Page-number dialogs -------------------------------------------------------------------------

TEST_F(ProjectWindow, TheAdjustDialogMovesTheOpenNumberLiveAndCancelRestoresIt) {
  MakeProject(4);
  GivePageDocument(1, L"0002.tvp");
  Model().SetCurrentIndex(1);
  // This adjustment is there before the dialog opens, so the test sees both that the dialog starts
  // from it and that Cancel does not lose it.
  Page(1).nombreAdjustY = 3;
  FakeWindow& open = OpenPageWindow(L"0002.tvp");
  window_->RefreshNombre(open.form);
  const int x0 = open.engine.GetOverlayImages()->Get(0)->GetX();
  const std::string before = ReadBytes(ProjectPath());
  int liveX = 0;
  Answer([&](TForm&) {
    EXPECT_EQ(adjust_->UpDownUpper->Position(), 3);
    adjust_->EditInsideMm->SetText(L"5");
    std::uint16_t key = 0;
    adjust_->EditInsideMmKeyUp(adjust_->EditInsideMm, key, {});
    // Measured while the dialog is still open: by the time the command returns, Cancel has already
    // moved the number back.
    liveX = open.engine.GetOverlayImages()->Get(0)->GetX();
    return mrCancel;
  });
  window_->PageNombrePageAdjustItemClick(nullptr);
  // Page 2 is a right page: 5 mm towards the binding at 600 dpi is 118.11 pixels to the left.
  EXPECT_EQ(liveX, x0 - 118);
  EXPECT_EQ(Page(1).nombreAdjustX, 0);
  EXPECT_EQ(Page(1).nombreAdjustY, 3);
  EXPECT_EQ(open.engine.GetOverlayImages()->Get(0)->GetX(), x0);
  EXPECT_EQ(ReadBytes(ProjectPath()), before);

  Answer([&](TForm&) {
    // Only the position is set and no key-up handler is called, so OK has to take the value from
    // the control itself.
    adjust_->UpDownInside->SetPosition(-4);
    return mrOk;
  });
  window_->PageNombrePageAdjustItemClick(nullptr);
  EXPECT_EQ(Page(1).nombreAdjustX, -4);
  EXPECT_NE(ReadBytes(ProjectPath()), before);
}

TEST_F(ProjectWindow, HiddenPositionDisablesBothAdjustments) {
  // Entry 3 is the hidden position. Selecting it from code does not run the select handler, which
  // is why it is called on the next line.
  numbers_->ComboBoxAlign->SetItemIndex(3);
  numbers_->ComboBoxAlignSelect(numbers_->ComboBoxAlign);
  for (TControl* c : std::vector<TControl*>{numbers_->EditInsideMm, numbers_->EditUpperMm, numbers_->UpDownInside,
                                            numbers_->UpDownUpper, numbers_->LabelInside, numbers_->LabelUpper}) {
    EXPECT_FALSE(c->Enabled()) << reru::WideToUtf8(c->Name);
  }
  numbers_->ComboBoxAlign->SetItemIndex(1);
  numbers_->ComboBoxAlignSelect(numbers_->ComboBoxAlign);
  EXPECT_TRUE(numbers_->EditInsideMm->Enabled());
  EXPECT_TRUE(numbers_->LabelUpper->Enabled());
  // The outline width and its unit label follow the check box alone, apart from the position
  // chosen above.
  numbers_->CheckBoxEdge->SetChecked(false);
  numbers_->CheckBoxEdgeClick(numbers_->CheckBoxEdge);
  EXPECT_FALSE(numbers_->ComboBoxEdge->Enabled());
  EXPECT_FALSE(numbers_->LabelPixel->Enabled());
}

// The preview shows the ten digits at 6 points; a face whose digits are wider than the preview at
// that size is shown smaller, all ten whole. They used to run past the preview's right edge. With
// the faces the set-up installs: IPA Gothic's half-width digits fit (about 225 pixels of 281), the
// proportional IPA P Gothic's do not.
TEST_F(ProjectWindow, TheNumberPreviewShowsAllTenDigitsWhateverTheFacesWidth) {
  // The scripted service is kept and put back as soon as both faces are measured. The ink has to
  // come from real glyphs, whose widths the scripted one could not vouch for.
  const std::shared_ptr<plat::TextService> scripted = plat::CurrentTextService();
  plat::InstallQtTextService();
  toolHost_->fonts.Add(L"IPAGothic", {L"IPAGothic", L"IPAGothic", 0});
  toolHost_->fonts.Add(L"IPAPGothic", {L"IPAPGothic", L"IPAPGothic", 0});
  // The faces must be in the font list before the box is filled, because the index found in that
  // list is used below as the index in the box.
  numbers_->FillFontList();
  // The columns and rows where the digits left ink on the grey.
  const auto ink = [this] {
    // Starts inside out, so the first inked pixel sets all four sides. If nothing was drawn, Right
    // stays -1 and the lower limits below fail.
    TRect r{INT_MAX, INT_MAX, -1, -1};
    const reru::CImageViewWin32& p = numbers_->preview;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        // Only the low 24 bits, the colour, are compared with the background; the top byte is
        // masked off.
        if ((p.GetPixel(x, y) & 0xFFFFFF) == 0x808080) continue;
        // Right and Bottom lie one past the last inked pixel, hence the + 1.
        r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
      }
    }
    return r;
  };
  const auto show = [this](const std::wstring& face) {
    int index = -1;
    ASSERT_TRUE(toolHost_->fonts.FindFont(face, index));
    numbers_->ComboBoxFont->SetItemIndex(index);
    numbers_->RenderPreview();
  };
  show(L"IPAGothic");
  const TRect narrow = ink();
  show(L"IPAPGothic");
  const TRect wide = ink();
  // Comes before the expectations, so a failed one cannot leave the real service installed for
  // later tests.
  plat::InstallTextService(scripted);
  // The narrow face at its 6 points, unchanged.
  EXPECT_GT(narrow.Right, 200);
  EXPECT_LT(narrow.Right, TFormProjectExport::kPreviewWidth - 8);
  // The wide one ends inside the preview with the last digit whole, using most of the width.
  EXPECT_LT(wide.Right, TFormProjectExport::kPreviewWidth);
  // The lower limit keeps the digits from being shrunk more than needed: for a preview 281 pixels
  // wide they must reach beyond 224.
  EXPECT_GT(wide.Right, TFormProjectExport::kPreviewWidth * 8 / 10);
  EXPECT_LT(wide.Bottom, TFormProjectExport::kPreviewHeight);
}

TEST_F(ProjectWindow, CancelledNumberSettingsLeaveAllSevenValuesAndTheFile) {
  MakeProject(4);
  GivePageDocument(0, L"0001.tvp");
  // A reference into the model, so the checks inside the callback see what the dialog changes
  // while it is still open.
  reru::CMangaNombreInfo& info = Model().nombreInfo;
  info.nombrePos = 2;
  info.nombreAdjustX = 4;
  info.nombreAdjustY = -2;
  info.nombreSize = 9.5;
  info.nombreFont = L"Other";
  info.nombreEdgePixel = 6;
  info.nombreEdgeEnabled = true;
  // The values go into the file first, so that the later byte comparison is made against these
  // settings.
  ASSERT_TRUE(Model().Save());
  FakeWindow& open = OpenPageWindow(L"0001.tvp");
  window_->RefreshNombre(open.form);
  const int x0 = open.engine.GetOverlayImages()->Get(0)->GetX();
  const std::string before = ReadBytes(ProjectPath());
  std::wstring shownFace;
  Answer([&](TForm&) {
    shownFace = numbers_->ComboBoxFont->Text();
    // The box shows 9 for a size of 9.5. Cancel must still bring back 9.5, so the size cannot be
    // restored from the text on display.
    EXPECT_EQ(numbers_->ComboBoxPt->Text(), L"9");
    EXPECT_EQ(numbers_->ComboBoxEdge->Text(), L"6");
    numbers_->ComboBoxPt->SetText(L"abc");
    std::uint16_t key = 0;
    numbers_->ComboBoxPtKeyUp(numbers_->ComboBoxPt, key, {});
    numbers_->ComboBoxAlign->SetItemIndex(0);
    numbers_->ComboBoxAlignSelect(numbers_->ComboBoxAlign);
    // The position was changed in the model before any confirmation, so Cancel has real work to do
    // and cannot simply skip the saving.
    EXPECT_EQ(info.nombrePos, 0);   // live
    EXPECT_EQ(info.nombreSize, 9.5);  // "abc" is no size
    return mrCancel;
  });
  window_->ManageNombreItemClick(nullptr);
  EXPECT_EQ(shownFace, L"Other");
  EXPECT_EQ(info.nombrePos, 2);
  EXPECT_EQ(info.nombreAdjustX, 4);
  EXPECT_EQ(info.nombreAdjustY, -2);
  EXPECT_EQ(info.nombreSize, 9.5);
  EXPECT_EQ(info.nombreFont, L"Other");
  EXPECT_EQ(info.nombreEdgePixel, 6);
  EXPECT_TRUE(info.nombreEdgeEnabled);
  EXPECT_EQ(ReadBytes(ProjectPath()), before);
  EXPECT_EQ(open.engine.GetOverlayImages()->Get(0)->GetX(), x0);
}

TEST_F(ProjectWindow, AcceptedNumberSettingsAreWrittenAndSizesAFileCannotKeepAreRefused) {
  MakeProject(2);
  const std::string before = ReadBytes(ProjectPath());
  Answer([&](TForm&) {
    // The boxes are filled without calling their handlers, so OK itself has to read all of them
    // before the settings are written.
    numbers_->ComboBoxPt->SetText(L"12.5");
    numbers_->ComboBoxEdge->SetText(L"12");
    numbers_->CheckBoxEdge->SetChecked(true);
    numbers_->ComboBoxAlign->SetItemIndex(1);
    return mrOk;
  });
  window_->ManageNombreItemClick(nullptr);
  EXPECT_EQ(Model().nombreInfo.nombreSize, 12.5);
  EXPECT_EQ(Model().nombreInfo.nombreEdgePixel, 12);
  EXPECT_EQ(Model().nombreInfo.nombrePos, 1);
  EXPECT_NE(ReadBytes(ProjectPath()), before);

  // "nan" and "inf" can be read as floating-point values, so being readable is not enough: a size
  // must also be positive and within what a file can keep.
  for (const wchar_t* size : {L"0", L"-3", L"1e9", L"nan", L"inf"}) {
    double value = 7;
    EXPECT_FALSE(ParseNombreSize(size, value)) << reru::WideToUtf8(size);
    // A refused text leaves the caller's value alone, which lets callers pass in the current size
    // and ignore a failure.
    EXPECT_EQ(value, 7);
  }
  double value = 0;
  EXPECT_TRUE(ParseNombreSize(L" 10.5 ", value));
  EXPECT_EQ(value, 10.5);
}

// While the dialog is open an outline width is taken only as a whole number; OK takes the whole
// part of a decimal one ("3.7" gives 3) and writes it to the file, and still keeps the width for
// a text that is no number or beyond what a file keeps.
TEST_F(ProjectWindow, OkTakesTheWholePartOfADecimalOutlineWidth) {
  struct Case {
    const wchar_t* typed;
    int stored;
  };
  // A stored 5 means the old width was kept. The limit applies to the whole part, so "1000.5"
  // gives 1000 while "1001" is refused; "0.5" gives 0, and "-1.5" is refused because it is
  // negative.
  const Case cases[] = {{L"3.7", 3}, {L" 8.99 ", 8}, {L"0.5", 0}, {L"12", 12}, {L"abc", 5}, {L"1000.5", 1000},
                        {L"1001", 5},  {L"-1.5", 5}, {L"inf", 5}};
  for (const Case& c : cases) {
    MakeProject(2);
    // The starting width of 5 is no whole part of any typed text, so a kept width cannot be
    // mistaken for an accepted one.
    Model().nombreInfo.nombreEdgePixel = 5;
    ASSERT_TRUE(Model().Save());
    Answer([&](TForm&) {
      numbers_->CheckBoxEdge->SetChecked(true);
      numbers_->ComboBoxEdge->SetText(c.typed);
      std::uint16_t key = 0;
      numbers_->ComboBoxEdgeKeyUp(numbers_->ComboBoxEdge, key, {});
      // Typed, a decimal width is no whole number yet: the setting stays.
      if (std::wstring(c.typed).find(L'.') != std::wstring::npos) {
        EXPECT_EQ(Model().nombreInfo.nombreEdgePixel, 5);
      }
      return mrOk;
    });
    window_->ManageNombreItemClick(nullptr);
    EXPECT_EQ(Model().nombreInfo.nombreEdgePixel, c.stored) << reru::WideToUtf8(c.typed);
    bool missing = false;
    reru::CMangaProjectView reread;
    ASSERT_TRUE(reread.Load(W(ProjectPath()), missing));
    EXPECT_EQ(reread.nombreInfo.nombreEdgePixel, c.stored) << reru::WideToUtf8(c.typed);
    EXPECT_TRUE(reread.nombreInfo.nombreEdgeEnabled);
  }
}

// --- Project settings, closing -------------------------------------------------------------------

TEST_F(ProjectWindow, ProjectSettingsKeepThePagesAndRefreshOpenPages) {
  MakeProject(5);
  GivePageDocument(0, L"0001.tvp");
  FakeWindow& open = OpenPageWindow(L"0001.tvp");
  Answer([&](TForm& dialog) {
    EXPECT_EQ(dialog.Caption(), L"Project Settings");
    // The number of pages is fixed once the project exists; the disabled box keeps this dialog
    // from adding or dropping pages.
    EXPECT_FALSE(newProject_->ComboBoxPageNum->Enabled());
    newProject_->ComboBoxPageBegin->SetText(L"11");
    return mrOk;
  });
  window_->ManagePropertyItemClick(nullptr);
  EXPECT_EQ(Model().GetPageCount(), 5);
  EXPECT_EQ(Model().GetBegin(), 11);
  // The test has not called RefreshNombre for this window, so the number in it comes from the
  // settings command refreshing the open pages.
  EXPECT_EQ(open.engine.GetOverlayImages()->Count(), 1);
  bool missing = false;
  reru::CMangaProjectView reread;
  ASSERT_TRUE(reread.Load(W(ProjectPath()), missing));
  EXPECT_EQ(reread.GetBegin(), 11);
}

TEST_F(ProjectWindow, CloseWritesTheFileAndEmptiesTheWindow) {
  MakeProject(3);
  Page(2).spread = true;
  window_->Show();
  window_->ManageCloseItemClick(nullptr);
  EXPECT_FALSE(window_->Visible());
  EXPECT_TRUE(Model().IsEmpty());
  bool missing = false;
  reru::CMangaProjectView reread;
  // The model is already empty here, yet the file still has its 3 pages: writing has to come
  // before emptying, or an empty project would replace the real one.
  ASSERT_TRUE(reread.Load(W(ProjectPath()), missing));
  EXPECT_EQ(reread.GetPageCount(), 3);
}

// The window has no border icons: the desktop cannot close it behind the project's back (which
// used to hide it with its pages still listed); Manage > Close is the way.
TEST_F(ProjectWindow, TheDesktopCannotCloseTheWindowOnlyManageCloseDoes) {
  MakeProject(3);
  window_->Show();
  EXPECT_FALSE(HasCloseBox(window_.get()));
  QCloseEvent request;
  // Marks the event as coming from the window system, as a click on a desktop close button would.
  // It is passed to notify directly because sendEvent would clear that mark again.
  QSpontaneKeyEvent::setSpontaneous(&request);
  QCoreApplication::instance()->notify(window_->Window(), &request);
  // A close event counts as accepted unless a handler ignores it, so this shows that the window
  // refused the request.
  EXPECT_FALSE(request.isAccepted());
  EXPECT_TRUE(window_->Visible());
  EXPECT_EQ(Model().GetPageCount(), 3);
  window_->ManageCloseItemClick(nullptr);
  EXPECT_FALSE(window_->Visible());
  EXPECT_TRUE(Model().IsEmpty());
}

// --- Mended: opening, creating and writing projects ----------------------------------------------

TEST_F(ProjectWindow, AFailedOpenTellsThePathAndKeepsTheShownProject) {
  MakeProject(3);
  GivePageDocument(0, L"0001.tvp");
  const fs::path damaged = root_ / "damaged.tvps";
  // The temporary stream is closed at the end of this statement, so the cut-off text is on disk
  // before it is loaded.
  std::ofstream(damaged) << "<Project begin=\"1\"><Page";
  // Starts as true to show that a failed load resets it; otherwise the caller could ask about
  // absent pages after a file that was never read.
  bool missing = true;
  EXPECT_FALSE(window_->LoadProject(W(damaged), missing));
  EXPECT_FALSE(missing);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + W(damaged));
  window_->ShowLoadedProject();  // the open command shows whatever was loaded: nothing
  EXPECT_EQ(Model().GetPageCount(), 3);
  EXPECT_EQ(Model().GetPath(), W(ProjectPath()));
  EXPECT_EQ(Page(0).filename, L"0001.tvp");
}

TEST_F(ProjectWindow, CancelAfterMissingPagesKeepsThePreviousProjectAndOkShowsTheNewOne) {
  MakeProject(3);
  const std::string before = ReadBytes(ProjectPath());
  // Another project whose second page's document is gone.
  fs::create_directories(root_ / "other");
  const fs::path other = root_ / "other" / "b.tvps";
  {
    reru::CMangaProjectView second;
    second.SetPageCount(2);
    second.SetBegin(5);
    // No document of this name is ever written, so loading finds the page's file absent.
    second.GetPage(1)->filename = L"gone.tvp";
    second.SetPath(W(other));
    ASSERT_TRUE(second.Save());
  }
  bool missing = false;
  // Loading succeeds even with absent pages and only sets the new project aside. ShowLoadedProject
  // puts it in the window and DropLoadedProject discards it, so the shown project stays until the
  // user has decided.
  ASSERT_TRUE(window_->LoadProject(W(other), missing));
  EXPECT_TRUE(missing);
  window_->DropLoadedProject();
  window_->ShowLoadedProject();
  EXPECT_EQ(Model().GetPageCount(), 3);
  EXPECT_EQ(Model().GetPath(), W(ProjectPath()));
  EXPECT_EQ(ReadBytes(ProjectPath()), before);

  // The first copy was dropped, so the project has to be loaded again before it can be shown.
  ASSERT_TRUE(window_->LoadProject(W(other), missing));
  window_->ShowLoadedProject();
  EXPECT_TRUE(window_->Visible());
  EXPECT_EQ(Model().GetPageCount(), 2);
  EXPECT_EQ(Model().GetBegin(), 5);
  EXPECT_EQ(Model().GetPath(), W(other));
  // The page whose document was absent is still there but has become an empty one, so the page
  // count remains 2.
  EXPECT_FALSE(Page(1).HasFile());
  EXPECT_EQ(ReadBytes(ProjectPath()), before);
}

TEST_F(ProjectWindow, ANewProjectIsWrittenWithResetNumbersAndShown) {
  // A size left over from the earlier project; the new one must start from 14 and not take it
  // over.
  Model().nombreInfo.nombreSize = 33;
  // Prepares the dialog for a new project, so it comes before the test's own choices.
  newProject_->PrepareNewProject(L"New Project");
  newProject_->ComboBoxPageNum->SetText(L"6");
  const fs::path path = root_ / "new.tvps";
  ASSERT_TRUE(window_->CreateProject(*newProject_, W(path)));
  EXPECT_TRUE(window_->Visible());
  EXPECT_EQ(Model().GetPageCount(), 6);
  EXPECT_EQ(Model().nombreInfo.nombreSize, 14.0);
  EXPECT_TRUE(fs::exists(path));

  // A folder that cannot take the file: told, and the shown project stays.
  const fs::path blocked = root_ / "missing-folder" / "x.tvps";
  newProject_->ComboBoxPageNum->SetText(L"2");
  EXPECT_FALSE(window_->CreateProject(*newProject_, W(blocked)));
  EXPECT_EQ(messages_.back(), L"Failed to save the file\n\n" + W(blocked));
  EXPECT_EQ(Model().GetPageCount(), 6);
  EXPECT_EQ(Model().GetPath(), W(path));
}

// The first layer's kind of new pages is not in the project file: a new project takes the
// dialog's, an opened one goes on with the kind the window had.
TEST_F(ProjectWindow, TheKindOfNewPagesComesFromTheDialogAndOutlivesAnOpen) {
  MakeProject(3);
  newProject_->PrepareNewProject(L"New Project");
  newProject_->ComboBoxLayer->SetItemIndex(2);
  const fs::path created = root_ / "new.tvps";
  ASSERT_TRUE(window_->CreateProject(*newProject_, W(created)));
  EXPECT_EQ(Model().GetLayerKind(), 2);

  // The project made first, opened again.
  Model().SetLayerKind(3);
  bool missing = true;
  ASSERT_TRUE(window_->LoadProject(W(ProjectPath()), missing));
  window_->ShowLoadedProject();
  EXPECT_EQ(Model().GetPath(), W(ProjectPath()));
  EXPECT_EQ(Model().GetPageCount(), 3);
  EXPECT_EQ(Model().GetLayerKind(), 3);
}

TEST_F(ProjectWindow, AFailedWriteIsToldOncePerCommandAndTheChangeStays) {
  MakeProject(4);
  GivePageDocument(0, L"0001.tvp");
  const std::wstring gone = W(root_ / "removed-folder" / "comic.tvps");
  // Only the path changes, so the next writes fail while the project in memory stays whole.
  Model().SetPath(gone);
  // The disable command writes twice; one message.
  window_->PageNombreDisableItemClick(nullptr);
  EXPECT_TRUE(Page(0).nombreDisabled);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Failed to save the file\n\n" + gone);
  // The next command tells again.
  window_->PageSpreadItemClick(nullptr);
  // The change stays in memory although it could not be written, so a later save to a usable path
  // can still keep it.
  EXPECT_TRUE(Page(0).spread);
  EXPECT_EQ(messages_.size(), 2u);
}

}  // namespace
}  // namespace projecttest
