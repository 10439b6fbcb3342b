/*
 * Drives the new project dialog through its own handlers and checks what it shows, what it writes
 * into a project and what it refuses. Each test gets a fresh form in English, with message boxes
 * recorded instead of shown. A test prepares the form for a new project or for an existing one's
 * properties, sets texts and calls the matching handler, then presses OK or stores. Storing does
 * not need OK first, so the tests can check how the store itself treats texts that OK would
 * refuse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "platform/MessageBox.h"
#include "project/NewProjectWin.h"
#include "project/engine/MangaProjectView.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/DesktopMessages.h"
#include "tests/forms/FormsTestApp.h"

namespace {

// The dialog in English, its message boxes recorded.
class NewProjectDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    // Each box is answered with OK at once, so a refusal never waits for a click. The recorder
    // holds this fixture's address and has to be taken out again before the fixture goes.
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return int(plat::kMsgOk);
    });
    // The language and the recorder are set before the form exists, so they hold for whatever it
    // does from its construction on.
    form_.reset(NewForm<TFormNewProject>(nullptr));
    form_->Show();
  }
  // The form goes first, while the recorder is still in place. The language and the message box
  // handler outlive the fixture, so both are put back for the next test.
  void TearDown() override {
    form_.reset();
    plat::InstallMessageBox(previousBox_);
    reru::SetLanguage(language_);
  }

  // As File > New Project prepares it.
  TFormNewProject& OpenNew() {
    form_->PrepareNewProject(L"New Project");
    return *form_;
  }
  // Sets the text and then calls the key-up handler directly, since no key event is sent. Tests
  // that set a text without this helper check only what OK or the store reads from the box.
  void SetDpi(const wchar_t* text) {
    form_->ComboBoxDpi->SetText(text);
    std::uint16_t key = 0;
    form_->ComboBoxDpiKeyUp(form_->ComboBoxDpi, key, {});
  }
  void TypeWidth(const wchar_t* text) {
    form_->EditWidth->SetText(text);
    std::uint16_t key = 0;
    form_->EditWidthKeyUp(form_->EditWidth, key, {});
  }
  void TypeHeight(const wchar_t* text) {
    form_->EditHeight->SetText(text);
    std::uint16_t key = 0;
    form_->EditHeightKeyUp(form_->EditHeight, key, {});
  }
  void ChoosePreset(int index) {
    form_->ComboBoxType->SetItemIndex(index);
    form_->ComboBoxTypeSelect(form_->ComboBoxType);
  }
  // OK as the user presses it: true when the dialog would close.
  bool PressOk() {
    // Clears the result of an earlier press; otherwise a refused OK after an accepted one would
    // still read as mrOk.
    form_->SetModalResult(mrNone);
    form_->BitBtnOkClick(form_->BitBtnOk);
    return form_->ModalResult() == mrOk;
  }
  std::wstring Status() const { return form_->StatusBar->SimpleText(); }

  std::unique_ptr<TFormNewProject> form_;
  // The texts of the boxes raised so far, in order; a test that presses OK repeatedly clears them
  // before each press.
  std::vector<std::wstring> messages_;
  plat::MessageBoxImpl previousBox_;
  int language_ = 0;
};

TEST_F(NewProjectDialog, TheSizeBoxesKeepTheInputMethodAway) {
  EXPECT_FALSE(TakesInputMethod(form_->EditWidth));
  EXPECT_FALSE(TakesInputMethod(form_->EditHeight));
}

TEST_F(NewProjectDialog, TheDefaultsMakeEightEmptyProPagesAt600Dpi) {
  TFormNewProject& f = OpenNew();
  EXPECT_EQ(f.Caption(), L"New Project");
  EXPECT_TRUE(f.ComboBoxPageNum->Enabled());
  EXPECT_TRUE(f.LabelPageNum->Enabled());
  ASSERT_EQ(f.ComboBoxFeed->Count(), 2);
  EXPECT_EQ(f.ComboBoxFeed->Item(0), L"Right Side (Bind)");
  EXPECT_EQ(f.ComboBoxFeed->Item(1), L"Left Side (Bind)");
  ASSERT_EQ(f.ComboBoxType->Count(), 2);
  EXPECT_EQ(f.ComboBoxType->Item(0), L"Pro ( 25.8 x 36.4 cm )");
  EXPECT_EQ(f.ComboBoxType->Item(1), L"Doujin ( 21.0 x 29.8 cm )");
  ASSERT_EQ(f.ComboBoxLayer->Count(), 4);
  EXPECT_EQ(f.ComboBoxLayer->Item(0), L"1bpp (Monochrome)");
  EXPECT_EQ(f.ComboBoxLayer->Item(3), L"Vector");
  EXPECT_EQ(f.EditWidth->Text(), L"25.8");
  EXPECT_EQ(f.EditHeight->Text(), L"36.4");
  // 25.8 cm / 2.54 * 600 dpi is 6094.49 and 36.4 cm gives 8598.43; the fractions are dropped.
  EXPECT_EQ(Status(), L"6094 * 8598 pixel");

  ASSERT_TRUE(PressOk());
  EXPECT_TRUE(messages_.empty());
  reru::CMangaProjectView project;
  f.StoreToProject(true, project);
  ASSERT_EQ(project.GetPageCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(project.GetPage(i)->HasFile()) << i;
  EXPECT_EQ(project.GetBegin(), 1);
  EXPECT_EQ(project.GetDir(), 0);
  EXPECT_DOUBLE_EQ(project.GetWidth(), 25.8);
  EXPECT_DOUBLE_EQ(project.GetHeight(), 36.4);
  EXPECT_EQ(project.GetUnitX(), 1);
  EXPECT_EQ(project.GetUnitY(), 1);
  EXPECT_EQ(project.GetDpi(), 600);
  EXPECT_EQ(project.GetType(), 0);
  EXPECT_EQ(project.GetLayerKind(), 0);
  EXPECT_FALSE(project.GetNombre());
  EXPECT_EQ(project.GetWidthPixel(), 6094);
  EXPECT_EQ(project.GetHeightPixel(), 8598);
  EXPECT_EQ(f.GetBinding(), 0);
  EXPECT_FALSE(f.GetNombre());
}

// A new resolution changes the pixel size but not the centimetres. The preset is deselected (-1)
// even though the paper size still matches it, and -1 is also what the project stores as its type.
TEST_F(NewProjectDialog, ResolutionKeepsTheCentimetreTextsAndClearsThePreset) {
  TFormNewProject& f = OpenNew();
  SetDpi(L"300");
  EXPECT_EQ(Status(), L"3047 * 4299 pixel");
  EXPECT_EQ(f.EditWidth->Text(), L"25.8");
  EXPECT_EQ(f.EditHeight->Text(), L"36.4");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  // Choosing from the list works the same way.
  f.ComboBoxDpi->SetText(L"1200");
  f.ComboBoxDpiSelect(f.ComboBoxDpi);
  // This pair tells truncating from rounding: 25.8 / 2.54 * 1200 is 12188.98 and 36.4 / 2.54 *
  // 1200 is 17196.85, so rounding would show 12189 and 17197.
  EXPECT_EQ(Status(), L"12188 * 17196 pixel");
  // A resolution that is no whole number changes nothing.
  for (const wchar_t* text : {L"", L"12x", L"600.5"}) {
    SetDpi(text);
    EXPECT_EQ(Status(), L"12188 * 17196 pixel") << reru::WideToUtf8(text);
  }
  // The loop left 600.5 in the box, and the store would skip a resolution it cannot read, so a
  // readable one is typed first.
  SetDpi(L"300");
  reru::CMangaProjectView project;
  f.StoreToProject(true, project);
  EXPECT_EQ(project.GetDpi(), 300);
  EXPECT_DOUBLE_EQ(project.GetWidth(), 25.8);
  EXPECT_EQ(project.GetType(), -1);
  // The next new project starts again with the first preset, at the resolution kept.
  f.PrepareNewProject(L"New Project");
  // Preparing again selects the first preset but leaves the 300 dpi typed above, hence half the
  // pixels of the 600 dpi default.
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), 0);
  EXPECT_EQ(Status(), L"3047 * 4299 pixel");
}

TEST_F(NewProjectDialog, PresetsAndTypedSizesFollowTheAxisUnits) {
  TFormNewProject& f = OpenNew();
  ChoosePreset(1);
  EXPECT_EQ(f.EditWidth->Text(), L"21.0");
  EXPECT_EQ(f.EditHeight->Text(), L"29.8");
  // 21.0 / 2.54 * 600 is 4960.63 and 29.8 / 2.54 * 600 is 7039.37, both cut to whole pixels.
  EXPECT_EQ(Status(), L"4960 * 7039 pixel");

  // Typing a size deselects the preset and leaves the other axis alone: 20 / 2.54 * 600 is 4724.4,
  // while the height stays at 7039.
  TypeWidth(L"20");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  EXPECT_EQ(Status(), L"4724 * 7039 pixel");
  f.ComboBoxY->SetItemIndex(0);
  // Changing an axis from centimetres to pixels (unit 0) converts its text, so 29.8 becomes 7039
  // and the page keeps its size. From here on the height is a pixel count that the resolution does
  // not scale.
  f.ComboBoxYSelect(f.ComboBoxY);
  EXPECT_EQ(f.EditHeight->Text(), L"7039");
  TypeHeight(L"5000");
  EXPECT_EQ(Status(), L"4724 * 5000 pixel");

  reru::CMangaProjectView project;
  f.StoreToProject(true, project);
  EXPECT_EQ(project.GetType(), -1);
  // The project keeps each number in its own axis unit, 20 centimetres beside 5000 pixels; only
  // the pixel getters bring both to one measure.
  EXPECT_DOUBLE_EQ(project.GetWidth(), 20);
  EXPECT_DOUBLE_EQ(project.GetHeight(), 5000);
  EXPECT_EQ(project.GetUnitX(), 1);
  EXPECT_EQ(project.GetUnitY(), 0);
  EXPECT_EQ(project.GetWidthPixel(), 4724);
  EXPECT_EQ(project.GetHeightPixel(), 5000);

  std::wstring w, h;
  const struct {
    int index;
    const wchar_t* text;
  } papers[] = {{0, L"25.8 36.4"}, {1, L"21.0 29.8"}, {2, L"10.0 10.0"}, {-1, L"10.0 10.0"}};
  // Indexes 2 and -1 lie outside the two presets and give 10.0 x 10.0.
  for (const auto& p : papers) {
    TFormNewProject::GetPaperSize(p.index, w, h);
    EXPECT_EQ(w + L" " + h, p.text) << p.index;
  }
}

// The count is read before the first page: a count that is no whole number also keeps a readable
// first page from being stored, while a bad first page does not hold back the count.
TEST_F(NewProjectDialog, PageCountAndFirstPageTexts) {
  TFormNewProject& f = OpenNew();
  const struct {
    const wchar_t* count;
    const wchar_t* begin;
    int pages;  // after the store, starting from 3 pages
    int first;  // begin after the store, starting from 5
  } cases[] = {
      {L"abc", L"2", 3, 5},    // no count: neither pages nor first page change
      {L"", L"2", 3, 5},
      {L"8.5", L"2", 3, 5},
      {L"0", L"2", 0, 2},      // a project without pages
      {L" 12 ", L"x", 12, 5},  // a first page that is no number stays
      {L"+4", L"-3", 4, -3},
  };
  for (const auto& c : cases) {
    reru::CMangaProjectView project;
    // The starting 3 and 5 match no text in the table, so a value left alone cannot be mistaken
    // for one that was written.
    project.SetPageCount(3);
    project.SetBegin(5);
    f.ComboBoxPageNum->SetText(c.count);
    f.ComboBoxPageBegin->SetText(c.begin);
    f.StoreToProject(true, project);
    EXPECT_EQ(project.GetPageCount(), c.pages) << reru::WideToUtf8(c.count);
    EXPECT_EQ(project.GetBegin(), c.first) << reru::WideToUtf8(c.count);
  }
}

// Width, height and resolution are stored in that order up to the first unreadable text. With 20,
// x and 300 the width becomes 20, but the height stays 2 and the resolution 72, although 300 could
// be read.
TEST_F(NewProjectDialog, TheFirstSizeTextThatIsNoNumberStopsTheSizeFields) {
  TFormNewProject& f = OpenNew();
  const struct {
    const wchar_t* width;
    const wchar_t* height;
    const wchar_t* dpi;
    double storedWidth, storedHeight;
    int storedDpi;
  } cases[] = {
      {L"abc", L"30", L"300", 1, 2, 72},
      {L"20", L"x", L"300", 20, 2, 72},
      {L"20", L"30", L"300.5", 20, 30, 72},
      {L"20", L"30", L"300", 20, 30, 300},
  };
  for (const auto& c : cases) {
    reru::CMangaProjectView project;
    project.SetWidth(1);
    project.SetHeight(2);
    project.SetDpi(72);
    f.EditWidth->SetText(c.width);
    f.EditHeight->SetText(c.height);
    f.ComboBoxDpi->SetText(c.dpi);
    f.StoreToProject(true, project);
    EXPECT_DOUBLE_EQ(project.GetWidth(), c.storedWidth) << reru::WideToUtf8(c.width);
    EXPECT_DOUBLE_EQ(project.GetHeight(), c.storedHeight) << reru::WideToUtf8(c.height);
    EXPECT_EQ(project.GetDpi(), c.storedDpi) << reru::WideToUtf8(c.dpi);
    // The selections are stored whatever the texts.
    EXPECT_EQ(project.GetUnitX(), 1);
    EXPECT_EQ(project.GetLayerKind(), 0);
  }
}

TEST_F(NewProjectDialog, PropertiesShowTheProjectAndKeepItsPages) {
  reru::CMangaProjectView project;
  project.SetPageCount(5);
  project.SetBegin(3);
  project.SetDir(1);
  project.SetNombre(true);
  // The axes use different units on purpose: 1000 is already pixels, while 3.5 inches (unit 2) at
  // 300 dpi make 1050 pixels.
  project.SetUnitX(0);
  project.SetUnitY(2);
  project.SetWidth(1000);
  project.SetHeight(3.5);
  project.SetDpi(300);
  project.SetType(-1);
  project.SetLayerKind(2);
  form_->PrepareProperties(L"Project Settings", project);
  TFormNewProject& f = *form_;
  EXPECT_EQ(f.Caption(), L"Project Settings");
  EXPECT_FALSE(f.ComboBoxPageNum->Enabled());
  EXPECT_FALSE(f.LabelPageNum->Enabled());
  EXPECT_EQ(f.ComboBoxPageNum->Text(), L"5");
  EXPECT_EQ(f.ComboBoxPageBegin->Text(), L"3");
  EXPECT_EQ(f.ComboBoxFeed->ItemIndex(), 1);
  EXPECT_TRUE(f.CheckBoxNombre->Checked());
  EXPECT_EQ(f.ComboBoxX->ItemIndex(), 0);
  EXPECT_EQ(f.ComboBoxY->ItemIndex(), 2);
  EXPECT_EQ(f.EditWidth->Text(), L"1000");
  EXPECT_EQ(f.EditHeight->Text(), L"3.5");
  EXPECT_EQ(f.ComboBoxDpi->Text(), L"300");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  EXPECT_EQ(f.ComboBoxLayer->ItemIndex(), 2);
  EXPECT_EQ(Status(), L"1000 * 1050 pixel");

  // Whatever the disabled count shows, the pages stay; the rest is written.
  f.ComboBoxPageNum->SetText(L"-7");
  f.ComboBoxPageBegin->SetText(L"10");
  f.ComboBoxFeed->SetItemIndex(0);
  f.CheckBoxNombre->SetChecked(false);
  ASSERT_TRUE(PressOk());
  // False stores as properties: the page count is left out, so the -7 in the disabled box neither
  // stops OK nor reaches the project.
  f.StoreToProject(false, project);
  EXPECT_EQ(project.GetPageCount(), 5);
  EXPECT_EQ(project.GetBegin(), 10);
  EXPECT_EQ(project.GetDir(), 0);
  EXPECT_FALSE(project.GetNombre());
  EXPECT_DOUBLE_EQ(project.GetHeight(), 3.5);
  EXPECT_EQ(project.GetUnitY(), 2);
}

// Values a project file could not keep are refused with the dialog left open.
TEST_F(NewProjectDialog, OkRefusesWhatAProjectCannotHold) {
  TFormNewProject& f = OpenNew();
  const std::wstring count = L"The page count must be between 0 and 9999";
  const std::wstring begin = L"The first page number must be between -9999 and 9999";
  const std::wstring paper = L"Width and height of the page must be between 1 and 32760 pixels";
  const std::wstring dpi = L"The resolution must be between 1 and 10000 dpi";
  // The first three rows sit on the accepted limits or within them. The rows with several bad
  // texts show the order of the checks: count, first page, width, resolution. The three
  // resolutions out of range would also put 25.8 cm outside the paper limits, at 0, below 0 and
  // above 100000 pixels, yet the resolution's message is expected, so it is judged before the
  // paper size.
  const struct {
    const wchar_t* count;
    const wchar_t* begin;
    const wchar_t* width;
    int unitX;
    const wchar_t* dpi;
    std::wstring message;  // empty: accepted
  } cases[] = {
      {L"8", L"1", L"25.8", 1, L"600", L""},
      {L"0", L"-9999", L"25.8", 1, L"600", L""},
      {L"9999", L"9999", L"32760", 0, L"10000", L""},
      // Texts that are no numbers are refused by the name of their box, the first one first.
      {L"abc", L"x", L"y", 1, L"z", L"Please type a whole number into \"Page Num\" (\"abc\" is not a whole number)"},
      {L"8", L"x", L"y", 1, L"z", L"Please type a whole number into \"Begin Page\" (\"x\" is not a whole number)"},
      {L"8", L"1", L"y", 1, L"z", L"Please type a number into \"Width\" (\"y\" is not a number)"},
      {L"8", L"1", L"25.8", 1, L"z", L"Please type a whole number into \"Resolution\" (\"z\" is not a whole number)"},
      {L"8", L"1", L"25.8", 1, L"600.5", L"Please type a whole number into \"Resolution\" (\"600.5\" is not a whole number)"},
      // An input method's full-width digits and point are numbers.
      {L"８", L"\u3000１\u3000", L"２５．８", 1, L"６００", L""},
      {L"１００００", L"1", L"25.8", 1, L"600", count},
      {L"-1", L"1", L"25.8", 1, L"600", count},
      {L"10000", L"1", L"25.8", 1, L"600", count},
      {L"8", L"10000", L"25.8", 1, L"600", begin},
      {L"8", L"-10000", L"25.8", 1, L"600", begin},
      {L"8", L"1", L"25.8", 1, L"0", dpi},
      {L"8", L"1", L"25.8", 1, L"-600", dpi},
      {L"8", L"1", L"25.8", 1, L"10001", dpi},
      {L"8", L"1", L"0", 1, L"600", paper},
      {L"8", L"1", L"0.5", 0, L"600", paper},
      {L"8", L"1", L"-3", 0, L"600", paper},
      {L"8", L"1", L"32761", 0, L"600", paper},
      {L"8", L"1", L"139", 1, L"600", paper},  // 32834 pixels
      {L"8", L"1", L"1e300", 2, L"600", paper},
  };
  // A height of 100 pixels is in range at any resolution, so a paper message can only come from
  // the row's width.
  f.ComboBoxY->SetItemIndex(0);
  f.EditHeight->SetText(L"100");
  for (const auto& c : cases) {
    messages_.clear();
    f.ComboBoxPageNum->SetText(c.count);
    f.ComboBoxPageBegin->SetText(c.begin);
    f.ComboBoxX->SetItemIndex(c.unitX);
    f.ComboBoxDpi->SetText(c.dpi);
    f.EditWidth->SetText(c.width);
    const bool closes = PressOk();
    EXPECT_EQ(closes, c.message.empty()) << reru::WideToUtf8(c.count) << " " << reru::WideToUtf8(c.width);
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      // Exactly one box per press: the check stops at the first problem. It has to be an ASSERT,
      // as the next line reads the first entry.
      ASSERT_EQ(messages_.size(), 1u) << reru::WideToUtf8(c.width);
      EXPECT_EQ(messages_[0], c.message);
    }
  }
  // In the properties mode the page count is not the dialog's to refuse.
  reru::CMangaProjectView project;
  project.SetPageCount(2);
  // This also replaces the texts of the last refused row with the project's values, leaving the -1
  // below as the only value out of range.
  f.PrepareProperties(L"Project Settings", project);
  f.ComboBoxPageNum->SetText(L"-1");
  messages_.clear();
  EXPECT_TRUE(PressOk());
  EXPECT_TRUE(messages_.empty());
}

// A value beyond what a project file keeps is refused with its box keeping the keyboard and its
// text selected, for the correction.
TEST_F(NewProjectDialog, TheBoxOfAValueBeyondItsRangeKeepsTheKeyboard) {
  TFormNewProject& f = OpenNew();
  const struct {
    TControl* box;
    const wchar_t* text;
  } cases[] = {
      {f.ComboBoxPageNum, L"-1"}, {f.ComboBoxPageBegin, L"10000"}, {f.ComboBoxDpi, L"０"},
      {f.EditWidth, L"-3"},       {f.EditHeight, L"0"},
  };
  // With both axes in pixels, -3 and 0 are out of range by themselves, whatever the resolution.
  f.ComboBoxX->SetItemIndex(0);
  f.ComboBoxY->SetItemIndex(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(reru::WideToUtf8(c.box->Name));
    // All five boxes get acceptable values again before one is spoiled, so the refusal can only
    // concern the box under test.
    f.ComboBoxPageNum->SetText(L"8");
    f.ComboBoxPageBegin->SetText(L"1");
    f.ComboBoxDpi->SetText(L"600");
    f.EditWidth->SetText(L"100");
    f.EditHeight->SetText(L"100");
    // The table holds edits and combo boxes under their common base, so the cast finds the class
    // whose SetText applies.
    if (auto* edit = dynamic_cast<TEdit*>(c.box)) edit->SetText(c.text);
    if (auto* combo = dynamic_cast<TComboBox*>(c.box)) combo->SetText(c.text);
    // Starts the keyboard in the page count box, so that for the other four boxes only the refusal
    // can have moved it.
    f.ComboBoxPageNum->SetFocus();
    messages_.clear();
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(messages_.size(), 1u);
    QWidget* focus = forms_test::KeyTarget(f.Window());
    // The keyboard may sit in a child of the control, such as a combo box's inner line edit, so a
    // descendant counts too.
    EXPECT_TRUE(focus == c.box->Widget() || c.box->Widget()->isAncestorOf(focus));
    // The whole text is selected exactly as typed, the full-width zero included, so the next key
    // replaces it.
    EXPECT_EQ(forms_test::LineEditOf(c.box->Widget())->selectedText().toStdWString(), c.text);
  }
}

// The columns follow the language numbers: 0 Japanese, 1 English, 2 Chinese. The text is looked up
// on each call, so it follows SetLanguage although the form was built in English. The limits
// written in these texts have to agree with those OK enforces.
TEST_F(NewProjectDialog, RefusalTextsInEachLanguage) {
  const struct {
    int row;
    const wchar_t* text[3];
  } rows[] = {
      {8,
       {L"ページ数は 0 ～ 9999 の範囲で指定してください",
        L"The page count must be between 0 and 9999", L"页数必须在 0 到 9999 之间"}},
      {9,
       {L"開始ページは -9999 ～ 9999 の範囲で指定してください",
        L"The first page number must be between -9999 and 9999",
        L"起始页码必须在 -9999 到 9999 之间"}},
      {10,
       {L"用紙サイズは幅・高さとも 1 ～ 32760 pixel の範囲で指定してください",
        L"Width and height of the page must be between 1 and 32760 pixels",
        L"页面的宽度和高度必须在 1 到 32760 像素之间"}},
      {11,
       {L"解像度は 1 ～ 10000 dpi の範囲で指定してください",
        L"The resolution must be between 1 and 10000 dpi", L"分辨率必须在 1 到 10000 dpi 之间"}},
  };
  for (int language = 0; language < 3; ++language) {
    reru::SetLanguage(language);
    for (const auto& r : rows) EXPECT_EQ(NewProjectMessageText(r.row), r.text[language]) << r.row;
  }
}

}  // namespace
