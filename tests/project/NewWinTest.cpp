/*
 * Drives the new-document dialog through its own event handlers and checks its texts, pixel sizes,
 * settings, lists and painted pictures. The NewDialog fixture gives each test a scratch folder, a
 * settings object, a fixed profile list and a message box that only records; Open then builds the
 * form on top of them. Helpers put a value into a control and call the matching handler, after
 * which the status bar shows the resulting pixel size. Stored settings and template files have to
 * be in place before Open when a test wants the form to start with them. TearDown destroys the
 * form first and then puts the replaced global hooks and the language back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "forms/Dialogs.h"
#include "project/NewWin.h"
#include "tests/document/IccTestProfiles.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/DesktopMessages.h"

namespace {

namespace fs = std::filesystem;

std::wstring W(const fs::path& p) { return reru::Utf8ToWide(p.string()); }

// The stream closes when the function returns, so the file is complete for whatever reads it next.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A document of the size saved as a template.
void SaveTemplate(const fs::path& path, int width, int height) {
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on without
  // the file.
  reru::CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.NewDocument(width, height, 2));
  ASSERT_TRUE(reru::SaveTvp(engine, W(path), {}));
}

// The dialog over a scratch settings folder, in English, with a fixed profile list.
class NewDialog : public ::testing::Test {
 protected:
  // Everything the form may ask for is replaced before any form exists. The old language, profile
  // source and message box are kept in members so that TearDown can restore them.
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    // Process id and test name together keep parallel runs and neighbouring tests out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("tv-newwin-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted earlier run with the same process id may have left, since a stray
    // template or style.xml would change the results.
    fs::remove_all(root_);
    fs::create_directories(root_ / "template");
    WriteBytes(root_ / "srgb.icc", dt::SrgbProfile());
    WriteBytes(root_ / "cmyk.icc", dt::CmykProfile());
    WriteBytes(root_ / "grey.icc", dt::GreyProfile());
    // The lambda uses root_ through this, so it must not stay installed after the fixture is gone.
    // Names and paths are parallel lists: entry 0 of one belongs to entry 0 of the other.
    previousSource_ = SetNewFormProfileSource([this] {
      TNewFormProfiles p;
      p.rgbNames = {L"Test sRGB"};
      p.rgbPaths = {W(root_ / "srgb.icc")};
      p.cmykNames = {L"Test CMYK"};
      p.cmykPaths = {W(root_ / "cmyk.icc")};
      return p;
    });
    // Answers OK at once, so a refusal cannot block the run, and keeps the text for the test to
    // compare.
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return int(plat::kMsgOk);
    });
  }
  void TearDown() override {
    // The form goes while the config and hooks it was opened with are still in place. After that
    // the settings are emptied, because they hold the address of config_, which dies with the
    // fixture.
    form_.reset();
    SetNewFormProfileSource(previousSource_);
    plat::InstallMessageBox(previousBox_);
    SetNewFormSettings({});
    reru::SetLanguage(language_);
    // With an error code the removal reports failure instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Creates the dialog as start-up does and shows it as File > New does.
  TFormNew& Open() {
    // The settings come first because the form reads them while it is created. Both folder paths
    // end in a slash.
    SetNewFormSettings({&config_, W(root_) + L"/", W(root_ / "template") + L"/"});
    // A second Open in one test builds the new form and then destroys the old one, so a reference
    // returned by an earlier Open must not be used any more.
    form_.reset(NewForm<TFormNew>(nullptr));
    form_->Show();
    form_->FormShow(form_.get());
    form_->FormActivate(form_.get());
    return *form_;
  }
  // Setting the text alone does not stand for typing; the key release handler is what
  // recalculates. Key 0 is passed because the text is already in the box. Needs an open form, like
  // the other helpers here.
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
  // Selecting by index is followed by the select handler, which is what fills the size boxes from
  // the preset.
  void ChoosePreset(int index) {
    form_->ComboBoxType->SetItemIndex(index);
    form_->ComboBoxTypeSelect(form_->ComboBoxType);
  }
  void ChooseTemplatePage() {
    form_->PageControl->SetActivePageIndex(1);
    form_->PageControlChange(form_->PageControl);
  }
  // The simple text of the status bar carries the pixel size on the size page and for a selected
  // template, so most size checks go through it.
  std::wstring Status() const { return form_->StatusBar->SimpleText(); }

  fs::path root_;
  // Settings refer to this object by address. Tests therefore assign a fresh value to it rather
  // than using another object.
  reru::CConfigFile config_;
  std::unique_ptr<TFormNew> form_;
  std::vector<std::wstring> messages_;
  TNewFormProfileSource previousSource_;
  plat::MessageBoxImpl previousBox_;
  int language_ = 0;
};

// --- Presets, units and resolution --------------------------------------------------------------

TEST_F(NewDialog, TheSizeBoxesKeepTheInputMethodAway) {
  TFormNew& f = Open();
  EXPECT_FALSE(TakesInputMethod(f.EditWidth));
  EXPECT_FALSE(TakesInputMethod(f.EditHeight));
}

TEST_F(NewDialog, PresetsFillCentimetreTextsAndThePixelSizeAtTheResolution) {
  TFormNew& f = Open();
  ASSERT_EQ(f.ComboBoxType->Count(), 23);
  EXPECT_EQ(f.ComboBoxType->Item(0), L"Pro Manga");
  EXPECT_EQ(f.ComboBoxType->Item(4), L"Japanese Letter");
  EXPECT_EQ(f.ComboBoxType->Item(9), L"A4 ( 21.0 x 29.7 cm )");
  EXPECT_EQ(f.ComboBoxType->Item(22), L"B8 ( 6.4 x 9.1 cm )");
  // Pixels are centimetres x dpi / 2.54 with the fraction cut off. Preset 9 at 350 dpi: 21.0 x 350
  // / 2.54 = 2893.7 gives 2893, and 29.7 gives 4092.5, so 4092.
  const struct {
    int preset;
    const wchar_t* dpi;
    const wchar_t* width;
    const wchar_t* height;
    const wchar_t* status;
  } cases[] = {
      {0, L"600", L"25.8", L"36.4", L"6094 * 8598 pixel"},
      {0, L"350", L"25.8", L"36.4", L"3555 * 5015 pixel"},
      {1, L"600", L"21.0", L"29.8", L"4960 * 7039 pixel"},
      {3, L"600", L"42.0", L"29.8", L"9921 * 7039 pixel"},
      {9, L"350", L"21.0", L"29.7", L"2893 * 4092 pixel"},
      {14, L"300", L"103.0", L"145.6", L"12165 * 17196 pixel"},
      {22, L"600", L"6.4", L"9.1", L"1511 * 2149 pixel"},
  };
  for (const auto& c : cases) {
    // Resolution before preset: the preset is converted at the current resolution, and a
    // resolution typed afterwards would clear the preset index checked below.
    SetDpi(c.dpi);
    ChoosePreset(c.preset);
    EXPECT_EQ(f.EditWidth->Text(), c.width) << c.preset;
    EXPECT_EQ(f.EditHeight->Text(), c.height) << c.preset;
    EXPECT_EQ(f.ComboBoxX->ItemIndex(), 1);
    EXPECT_EQ(f.ComboBoxY->ItemIndex(), 1);
    EXPECT_EQ(Status(), c.status) << c.preset << " at " << reru::WideToUtf8(c.dpi);
    EXPECT_EQ(f.ComboBoxType->ItemIndex(), c.preset);
  }
  std::wstring w, h;
  // Valid presets run from 0 to 22. One past either end falls back to 10.0 x 10.0 instead of
  // reading outside the table.
  TFormNew::GetPresetSize(23, w, h);
  EXPECT_EQ(w + L" " + h, L"10.0 10.0");
  TFormNew::GetPresetSize(-1, w, h);
  EXPECT_EQ(w + L" " + h, L"10.0 10.0");
}

TEST_F(NewDialog, ResolutionKeepsCentimetreTextsAndPixelAxesKeepTheirPixels) {
  TFormNew& f = Open();
  // The form starts at 2000 x 2000 with both axes in pixels, so a new resolution has nothing to
  // convert.
  EXPECT_EQ(Status(), L"2000 * 2000 pixel");
  SetDpi(L"1200");
  EXPECT_EQ(f.EditWidth->Text(), L"2000");
  EXPECT_EQ(Status(), L"2000 * 2000 pixel");

  SetDpi(L"600");
  ChoosePreset(0);
  // With centimetre axes the texts stay and the pixels follow: 25.8 x 1200 / 2.54 = 12188.98 gives
  // 12188. Typing a resolution also drops the preset, even though the paper size is the same.
  SetDpi(L"1200");
  EXPECT_EQ(f.EditWidth->Text(), L"25.8");
  EXPECT_EQ(f.EditHeight->Text(), L"36.4");
  EXPECT_EQ(Status(), L"12188 * 17196 pixel");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);

  // A resolution that is not a whole number changes nothing.
  for (const wchar_t* text : {L"", L"12x", L"600.5", L"abc"}) {
    // A number followed by other characters, such as 12x, counts as no number at all; it is not
    // read as 12.
    SetDpi(text);
    EXPECT_EQ(Status(), L"12188 * 17196 pixel") << reru::WideToUtf8(text);
    EXPECT_EQ(f.EditWidth->Text(), L"25.8");
  }
}

TEST_F(NewDialog, TypingConvertsFromTheAxisUnitAndClearsThePreset) {
  TFormNew& f = Open();
  ChoosePreset(9);
  TypeWidth(L"21.0");  // unchanged value, still no preset any more
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  EXPECT_EQ(Status(), L"4960 * 7015 pixel");
  // 30 cm at the starting 600 dpi is 30 x 600 / 2.54 = 7086.6, cut to 7086. The height keeps the
  // 7015 it got from the preset's 29.7 cm.
  TypeWidth(L"30");
  EXPECT_EQ(Status(), L"7086 * 7015 pixel");
  // Text that cannot be read leaves the last good pixel size standing while the user is still
  // typing.
  TypeHeight(L"not a size");
  EXPECT_EQ(Status(), L"7086 * 7015 pixel");
  // Without a resolution a typed size is not converted.
  ChoosePreset(0);
  SetDpi(L"x");
  // The preset is cleared although nothing was converted: the pixels are still those of preset 0
  // at 600 dpi.
  TypeWidth(L"10");
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  EXPECT_EQ(Status(), L"6094 * 8598 pixel");
}

TEST_F(NewDialog, UnitChangeShowsTheSamePixelsInTheNewUnit) {
  TFormNew& f = Open();
  // 2000 px at 600 dpi is 3.333 inch or 8.467 cm, shown with two decimals. The last step shows
  // that the pixels are kept apart from the text: converting the shown 3.33 inch back would give
  // 1998, not 2000.
  const struct {
    int unit;
    const wchar_t* text;
  } cases[] = {{1, L"8.47"}, {2, L"3.33"}, {0, L"2000"}};
  for (const auto& c : cases) {
    f.ComboBoxX->SetItemIndex(c.unit);
    f.ComboBoxXSelect(f.ComboBoxX);
    EXPECT_EQ(f.EditWidth->Text(), c.text) << c.unit;
    EXPECT_EQ(Status(), L"2000 * 2000 pixel");
  }
  // No resolution: nothing to convert with, so the list keeps the unit the text is in.
  SetDpi(L"?");
  f.ComboBoxY->SetItemIndex(1);
  f.ComboBoxYSelect(f.ComboBoxY);
  EXPECT_EQ(f.ComboBoxY->ItemIndex(), 0);
  EXPECT_EQ(f.EditHeight->Text(), L"2000");
}

// --- Recent styles ----------------------------------------------------------------------------

TEST(NewDialogStyles, LinesShowUnitsAndResolution) {
  // The style fields are width, height, the unit of each axis and the dpi, with unit 0 for pixel,
  // 1 for centimetre and 2 for inch. Pixels are cut to whole numbers (2000.9 shows 2000), the
  // other units are rounded to two decimals (11.126 shows 11.13).
  const struct {
    reru::TMangaStyle style;
    const wchar_t* text;
  } cases[] = {
      {{21.0, 29.7, 1, 1, 350}, L"21.00 cm * 29.70 cm (350 dpi)"},
      {{2000, 2000, 0, 0, 600}, L"2000 pixel * 2000 pixel (600 dpi)"},
      {{2000.9, 10, 0, 2, 72}, L"2000 pixel * 10.00 inch (72 dpi)"},
      {{8.5, 11.126, 2, 1, 300}, L"8.50 inch * 11.13 cm (300 dpi)"},
  };
  for (const auto& c : cases) EXPECT_EQ(TFormNew::StyleText(c.style), c.text);
}

TEST_F(NewDialog, CreatingRecordsOneStylePerSizeNewestFirstAtMostThirtyTwo) {
  TFormNew& f = Open();
  TNewDocumentChoice choice;
  // TakeSizeChoice does two jobs: it fills the choice and records the size as a recent style.
  // Taking the same size twice must still leave one entry.
  ASSERT_TRUE(f.TakeSizeChoice(choice));
  ASSERT_TRUE(f.TakeSizeChoice(choice));
  EXPECT_EQ(f.styles.Count(), 1);
  // Widths 100 to 132 join the first 2000, making 34 different sizes. With room for 32 the two
  // oldest, 2000 and 100, fall out, which leaves 132 at the front and 101 at the back.
  for (int i = 0; i < 33; ++i) {
    TypeWidth(std::to_wstring(100 + i).c_str());
    ASSERT_TRUE(f.TakeSizeChoice(choice));
  }
  ASSERT_EQ(f.styles.Count(), 32);
  EXPECT_EQ(f.styles.Styles().front().width, 132);
  EXPECT_EQ(f.styles.Styles().back().width, 101);
  // The list box shows the styles only after FillStyleList; recording one does not refresh it
  // here.
  f.FillStyleList();
  ASSERT_EQ(f.ListBoxStyle->Count(), 32);
  EXPECT_EQ(f.ListBoxStyle->Item(0), L"132 pixel * 2000 pixel (600 dpi)");
}

TEST_F(NewDialog, AStyleClickAppliesItAndDeleteRemovesTheSelectedOne) {
  TFormNew& f = Open();
  // The newest style goes to the front, so index 1 below is this first one, at 350 dpi.
  f.styles.Add({21.0, 29.7, 1, 1, 350});
  f.styles.Add({800, 600, 0, 0, 72});
  f.FillStyleList();
  // A preset is selected beforehand so that its clearing by the style click can be seen.
  f.ComboBoxType->SetItemIndex(3);
  f.ListBoxStyle->SetItemIndex(1);
  f.ListBoxStyleClick(f.ListBoxStyle);
  EXPECT_TRUE(f.ButtonDelete->Enabled());
  EXPECT_EQ(f.ComboBoxDpi->Text(), L"350");
  EXPECT_EQ(f.ComboBoxX->ItemIndex(), 1);
  EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
  EXPECT_EQ(Status(), L"2893 * 4092 pixel");

  // Key 46 is Delete. Removing a style also refreshes the list and switches the delete button off,
  // without a call to FillStyleList from here.
  std::uint16_t key = 46;
  f.ListBoxStyleKeyDown(f.ListBoxStyle, key, {});
  ASSERT_EQ(f.styles.Count(), 1);
  EXPECT_EQ(f.ListBoxStyle->Item(0), L"800 pixel * 600 pixel (72 dpi)");
  EXPECT_FALSE(f.ButtonDelete->Enabled());
  // Another key, or no selection, deletes nothing.
  key = 45;
  // A valid selection is set so that only the wrong key can be the reason nothing is deleted. Next
  // the selection is taken away, so that only its absence can stop the button.
  f.ListBoxStyle->SetItemIndex(0);
  f.ListBoxStyleKeyDown(f.ListBoxStyle, key, {});
  f.ListBoxStyle->SetItemIndex(-1);
  f.ButtonDeleteClick(f.ButtonDelete);
  EXPECT_EQ(f.styles.Count(), 1);
}

// --- OK on the size page ----------------------------------------------------------------------

TEST_F(NewDialog, TheChoiceCarriesWholePixelsLayerKindBackgroundAndPreset) {
  TFormNew& f = Open();
  SetDpi(L"350");
  ChoosePreset(9);
  // List position and layer kind are not the same number: the fourth entry stands for kind 4, and
  // 3 is not used.
  const int kinds[] = {0, 1, 2, 4};
  for (int layer = 0; layer < 4; ++layer) {
    f.ComboBoxLayer->SetItemIndex(layer);
    // Alternates the background between index 0, not filled, and index 1, filled.
    f.ComboBoxAlpha->SetItemIndex(layer % 2);
    TNewDocumentChoice c;
    ASSERT_TRUE(f.TakeSizeChoice(c));
    EXPECT_EQ(c.width, 2893);
    EXPECT_EQ(c.height, 4092);
    EXPECT_EQ(c.dpi, 350);
    EXPECT_EQ(c.layerKind, kinds[layer]);
    EXPECT_EQ(c.fill, layer % 2 == 1);
    EXPECT_EQ(c.preset, 9);
  }
  // The four choices differ only in layer and background, which are not part of a style, so they
  // share one entry.
  EXPECT_EQ(f.styles.Count(), 1);
  EXPECT_EQ(TFormNew::StyleText(f.styles.Styles().front()), L"21.00 cm * 29.70 cm (350 dpi)");
}

// OK names the box whose text is no number and keeps the dialog open; nothing is made or kept.
TEST_F(NewDialog, TextsThatAreNoNumbersAreRefusedByNameAndRecordNothing) {
  // Some of these texts hold the letter O in place of a zero. 350.0 is refused too, since the
  // resolution has to be written as a whole number. dpiWritten tells whether SaveSettings may
  // store a resolution: an unreadable one leaves the key out.
  const struct {
    const wchar_t* dpi;
    const wchar_t* width;
    const wchar_t* height;
    bool dpiWritten;
    const wchar_t* message;
  } cases[] = {
      {L"6OO", L"2000", L"2000", false,
       L"Please type a whole number into \"Resolution\" (\"6OO\" is not a whole number)"},
      {L"350.0", L"2000", L"2000", false,
       L"Please type a whole number into \"Resolution\" (\"350.0\" is not a whole number)"},
      {L"600", L"20OO", L"2000", true, L"Please type a number into \"Width\" (\"20OO\" is not a number)"},
      {L"600", L"2000", L"", true, L"Please type a number into \"Height\" (\"\" is not a number)"},
      {L"600", L"ａｂｃ", L"2000", true, L"Please type a number into \"Width\" (\"ａｂｃ\" is not a number)"},
  };
  for (const auto& c : cases) {
    // Starts each round without stored keys; otherwise a Dpi left from an earlier round would hide
    // that this one wrote none.
    config_ = reru::CConfigFile();
    messages_.clear();
    TFormNew& f = Open();
    // The texts are set without key releases, so it is the check at OK that has to find them
    // unreadable.
    f.ComboBoxDpi->SetText(c.dpi);
    f.EditWidth->SetText(c.width);
    f.EditHeight->SetText(c.height);
    TNewDocumentChoice choice;
    // Called directly, then again by way of the OK button. One message in total is expected for
    // both, so only one of the two paths speaks to the user.
    EXPECT_FALSE(f.TakeSizeChoice(choice));
    EXPECT_EQ(f.styles.Count(), 0);
    f.BitBtnOkClick(f.BitBtnOk);
    EXPECT_EQ(f.ModalResult(), mrNone) << reru::WideToUtf8(c.width);
    ASSERT_EQ(messages_.size(), 1u) << reru::WideToUtf8(c.width);
    EXPECT_EQ(messages_[0], c.message);
    f.SaveSettings();
    std::int32_t dpi = 0;
    EXPECT_EQ(config_.GetNum("NewWindow", "Dpi", dpi), c.dpiWritten) << reru::WideToUtf8(c.dpi);
  }
}

// An input method's full-width digits and point make the same page as ASCII ones.
TEST_F(NewDialog, FullWidthSizesMakeThePage) {
  TFormNew& f = Open();
  SetDpi(L"６００");
  f.ComboBoxX->SetItemIndex(0);
  f.ComboBoxXSelect(f.ComboBoxX);
  f.ComboBoxY->SetItemIndex(1);
  f.ComboBoxYSelect(f.ComboBoxY);
  TypeWidth(L"３００");
  // The text is 2.54 between two ideographic spaces, which have to be skipped. At 600 dpi, 2.54 cm
  // is exactly one inch and so 600 pixels.
  TypeHeight(L"\u3000２．５４\u3000");
  EXPECT_EQ(Status(), L"300 * 600 pixel");
  f.BitBtnOkClick(f.BitBtnOk);
  EXPECT_EQ(f.ModalResult(), mrOk);
  EXPECT_TRUE(messages_.empty());
  TNewDocumentChoice choice;
  ASSERT_TRUE(f.TakeSizeChoice(choice));
  EXPECT_EQ(choice.width, 300);
  EXPECT_EQ(choice.height, 600);
  EXPECT_EQ(choice.dpi, 600);
}

// Text can reach a box without a key release (a paste with the mouse, a drop): OK takes what
// the boxes show, and a box left as shown keeps its exact size.
TEST_F(NewDialog, OkTakesTheSizeTheBoxesShowHoweverItGotThere) {
  TFormNew& f = Open();
  SetDpi(L"600");
  f.ComboBoxX->SetItemIndex(0);
  f.ComboBoxXSelect(f.ComboBoxX);
  f.ComboBoxY->SetItemIndex(0);
  f.ComboBoxYSelect(f.ComboBoxY);
  TypeWidth(L"300");
  TypeHeight(L"2000");
  // The height shown in centimetres, rounded: untouched, it still stands for 2000 pixels.
  f.ComboBoxY->SetItemIndex(1);
  f.ComboBoxYSelect(f.ComboBoxY);
  // No key release follows, so the pixel size on record is still that of 300 when OK is clicked;
  // OK has to read the box again.
  f.EditWidth->SetText(L"420");
  f.BitBtnOkClick(f.BitBtnOk);
  EXPECT_EQ(f.ModalResult(), mrOk);
  TNewDocumentChoice choice;
  ASSERT_TRUE(f.TakeSizeChoice(choice));
  EXPECT_EQ(choice.width, 420);
  EXPECT_EQ(choice.height, 2000);
  // A size the document cannot have is refused however it was put in.
  f.SetModalResult(mrNone);
  messages_.clear();
  f.EditWidth->SetText(L"40000");
  f.BitBtnOkClick(f.BitBtnOk);
  EXPECT_EQ(f.ModalResult(), mrNone);
  EXPECT_FALSE(messages_.empty());
}

TEST_F(NewDialog, OkRefusesAPageTheDocumentCannotHaveAndStaysOpen) {
  TFormNew& f = Open();
  // Each side must come to 1 to 32760 whole pixels. 0.9 is cut to 0 and refused. At 1200 dpi, 700
  // cm would be 330708 pixels, while 69.3 cm gives 32740 and fits. A resolution of 0 turns any
  // centimetre size into no pixels.
  const struct {
    const wchar_t* dpi;
    const wchar_t* width;
    int unit;
    bool accepted;
  } cases[] = {
      {L"600", L"0", 0, false},       {L"600", L"0.9", 0, false},  {L"600", L"-5", 0, false},
      {L"600", L"32761", 0, false},   {L"600", L"1e12", 0, false}, {L"0", L"21", 1, false},
      {L"1200", L"700", 1, false},    {L"600", L"1", 0, true},     {L"600", L"32760", 0, true},
      {L"1200", L"69.3", 1, true},
  };
  for (const auto& c : cases) {
    messages_.clear();
    f.SetModalResult(mrNone);
    SetDpi(c.dpi);
    // The unit is chosen before the width is typed, because choosing a unit rewrites the text of
    // the box.
    f.ComboBoxX->SetItemIndex(c.unit);
    f.ComboBoxXSelect(f.ComboBoxX);
    TypeWidth(c.width);
    f.BitBtnOkClick(f.BitBtnOk);
    EXPECT_EQ(f.ModalResult(), c.accepted ? mrOk : mrNone) << reru::WideToUtf8(c.width);
    ASSERT_EQ(messages_.size(), c.accepted ? 0u : 1u) << reru::WideToUtf8(c.width);
    if (!c.accepted) {
      // The message names the upper limit, which tells this range refusal from the one for texts
      // that are no numbers.
      EXPECT_NE(messages_[0].find(L"32760"), std::wstring::npos);
    }
  }
  // Clicking OK, even when accepted, records no style; only TakeSizeChoice does.
  EXPECT_EQ(f.styles.Count(), 0);
}

// A size the document cannot have, typed into either box and taken with Enter, is refused with the
// range message naming it; the desktop activates the dialog again once the message has gone, and
// the box typed into keeps the keyboard with its text selected (the dialog's activation gives it to
// the width box).
TEST_F(NewDialog, TheBoxOfASizeTheDocumentCannotHaveKeepsTheKeyboard) {
  TFormNew& f = Open();
  f.Hide();
  // The box is given as a member pointer so that one table can cover both axes. In the last row
  // full-width characters are typed, while the message names the size with ASCII ones.
  const struct {
    TEdit* TFormNew::*box;
    const char* typed;
    const wchar_t* size;
  } cases[] = {
      {&TFormNew::EditWidth, "-5", L"-5 * 2000"},
      {&TFormNew::EditHeight, "0", L"2000 * 0"},
      {&TFormNew::EditHeight, "40000", L"2000 * 40000"},
      {&TFormNew::EditHeight, "－５", L"2000 * -5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both boxes go back to a valid size first, so the refusal can only come from the box under
    // test.
    TypeWidth(L"2000");
    TypeHeight(L"2000");
    const QString typed = QString::fromUtf8(c.typed);
    forms_test::ExpectRefusedKeepingTheBox(forms_test::TypeAndPressEnter(f, *(f.*c.box), typed),
                                           forms_test::ImageSizeRefusal(c.size), typed);
  }
}

// --- Settings ---------------------------------------------------------------------------------

TEST_F(NewDialog, SettingsAreReadAtCreationAndWrittenInTheirOrder) {
  // Sizes are stored in pixels whatever the unit. With UnitX 1 the width box shows 4200 / 350 x
  // 2.54 = 30.48 cm; UnitY is not stored, so the height stays in pixels.
  config_.SetNum("NewWindow", "Width", 4200);
  config_.SetNum("NewWindow", "Height", 3000);
  config_.SetNum("NewWindow", "Dpi", 350);
  config_.SetNum("NewWindow", "Layer", 1);
  config_.SetNum("NewWindow", "Alpha", 1);
  config_.SetNum("NewWindow", "ColorR", 16);
  config_.SetNum("NewWindow", "ColorG", 32);
  config_.SetNum("NewWindow", "ColorB", 48);
  config_.SetNum("NewWindow", "UnitX", 1);
  TFormNew& f = Open();
  EXPECT_EQ(f.ComboBoxDpi->Text(), L"350");
  EXPECT_EQ(f.ComboBoxLayer->ItemIndex(), 1);
  EXPECT_EQ(f.ComboBoxAlpha->ItemIndex(), 1);
  // The three stored parts 16, 32 and 48 are 0x10, 0x20 and 0x30, put together under a full alpha
  // byte.
  EXPECT_EQ(f.bgColor, 0xFF102030u);
  EXPECT_EQ(f.ComboBoxX->ItemIndex(), 1);
  EXPECT_EQ(f.EditWidth->Text(), L"30.48");
  EXPECT_EQ(f.ComboBoxY->ItemIndex(), 0);
  EXPECT_EQ(f.EditHeight->Text(), L"3000");
  EXPECT_EQ(Status(), L"4200 * 3000 pixel");

  reru::CConfigFile fresh;
  // Emptied in place, because the form writes to this very object. What is found afterwards can
  // only come from SaveSettings.
  config_ = fresh;
  f.SaveSettings();
  int section = -1;
  ASSERT_TRUE(config_.FindSection("NewWindow", section));
  std::vector<std::string> keys;
  for (const reru::CConfigValue& v : config_.Sections()[size_t(section)]) keys.push_back(v.key);
  const std::vector<std::string> order = {"UnitX",  "UnitY",  "Width",  "Height",
                                          "Dpi",    "Layer",  "Alpha",  "ColorR",
                                          "ColorG", "ColorB", "RGBProfile", "CMYKProfile"};
  // Comparing the whole list catches an extra, missing or moved key alike.
  EXPECT_EQ(keys, order);
  std::int32_t n = 0;
  EXPECT_TRUE(config_.GetNum("NewWindow", "Width", n));
  // The saved width is the pixel count, not the 30.48 shown in the box.
  EXPECT_EQ(n, 4200);
  EXPECT_TRUE(config_.GetNum("NewWindow", "UnitX", n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(config_.GetNum("NewWindow", "ColorG", n));
  EXPECT_EQ(n, 32);
}

TEST_F(NewDialog, OutOfRangeStoredChoicesKeepTheDefaults) {
  // One value too high, one negative and one unknown unit: each is ignored on its own and its list
  // stays at the starting entry.
  config_.SetNum("NewWindow", "Layer", 9);
  config_.SetNum("NewWindow", "Alpha", -1);
  config_.SetNum("NewWindow", "UnitX", 7);
  TFormNew& f = Open();
  EXPECT_EQ(f.ComboBoxLayer->ItemIndex(), 2);
  EXPECT_EQ(f.ComboBoxAlpha->ItemIndex(), 0);
  EXPECT_EQ(f.ComboBoxX->ItemIndex(), 0);
  EXPECT_EQ(f.EditWidth->Text(), L"2000");
}

TEST_F(NewDialog, StylesLiveInStyleXmlAcrossRuns) {
  {
    // The inner scope ends the life of this reference, since the next Open destroys the form
    // behind it.
    TFormNew& f = Open();
    TNewDocumentChoice c;
    ASSERT_TRUE(f.TakeSizeChoice(c));
    SetDpi(L"350");
    ChoosePreset(9);
    ASSERT_TRUE(f.TakeSizeChoice(c));
    // Writes the styles to disk too; the second form has to get them from there.
    f.SaveSettings();
  }
  ASSERT_TRUE(fs::exists(root_ / "style.xml"));
  TFormNew& again = Open();
  again.FillStyleList();
  ASSERT_EQ(again.ListBoxStyle->Count(), 2);
  EXPECT_EQ(again.ListBoxStyle->Item(0), L"21.00 cm * 29.70 cm (350 dpi)");
  EXPECT_EQ(again.ListBoxStyle->Item(1), L"2000 pixel * 2000 pixel (600 dpi)");
}

// --- Templates --------------------------------------------------------------------------------

TEST_F(NewDialog, TemplateListHoldsTheFolderDocumentsAndTheOkRules) {
  // Only documents directly in the folder count, with the extension matched in either case: the
  // text file and the one in the subfolder must not be listed.
  SaveTemplate(root_ / "template" / "page.tvp", 300, 200);
  SaveTemplate(root_ / "template" / "WIDE.TVP", 640, 120);
  WriteBytes(root_ / "template" / "note.txt", {'x'});
  fs::create_directories(root_ / "template" / "sub");
  SaveTemplate(root_ / "template" / "sub" / "inner.tvp", 10, 10);
  TFormNew& f = Open();
  ChooseTemplatePage();
  std::vector<std::wstring> names;
  for (int i = 0; i < f.ListBoxTemplate->Count(); ++i) names.push_back(f.ListBoxTemplate->Item(i));
  // Sorting makes the check independent of the order in which the folder is read. Capital W sorts
  // before small p.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"WIDE.TVP", L"page.tvp"}));

  EXPECT_FALSE(f.BitBtnOk->Enabled());
  EXPECT_EQ(Status(), L"Create new from the .tvp file in the template folder");
  EXPECT_EQ(f.GetTemplatePath(), L"");
  // A double click acts as OK, but with nothing selected it must not close the dialog.
  f.ListBoxTemplateDblClick(f.ListBoxTemplate);
  EXPECT_EQ(f.ModalResult(), mrNone);
  // The profile choice is switched off on the template page and comes back with the size page at
  // the end.
  EXPECT_FALSE(f.GroupBoxRGB->Enabled());

  for (int i = 0; i < f.ListBoxTemplate->Count(); ++i) {
    f.ListBoxTemplate->SetItemIndex(i);
    f.ListBoxTemplateClick(f.ListBoxTemplate);
    const bool page = f.ListBoxTemplate->Item(i) == L"page.tvp";
    EXPECT_EQ(Status(), page ? L"300 * 200 pixel" : L"640 * 120 pixel");
    // The thumbnail keeps the page's proportions inside the 121 x 153 preview.
    EXPECT_EQ(f.templateThumb.Width(), 121);
    // 300 x 200 fits as 121 x 80.67 and 640 x 120 as 121 x 22.69; both heights are cut.
    EXPECT_EQ(f.templateThumb.Height(), page ? 80 : 22);
  }
  EXPECT_TRUE(f.BitBtnOk->Enabled());
  // The loop ended with item 1 selected, so that is the path expected here.
  EXPECT_EQ(f.GetTemplatePath(), W(root_ / "template" / f.ListBoxTemplate->Item(1)));
  f.ListBoxTemplateDblClick(f.ListBoxTemplate);
  EXPECT_EQ(f.ModalResult(), mrOk);

  // Every activation lists the folder anew and drops the selection.
  SaveTemplate(root_ / "template" / "later.tvp", 50, 50);
  f.FormActivate(&f);
  EXPECT_EQ(f.ListBoxTemplate->Count(), 3);
  EXPECT_EQ(f.ListBoxTemplate->ItemIndex(), -1);
  EXPECT_FALSE(f.BitBtnOk->Enabled());

  ChooseTemplatePage();
  f.PageControl->SetActivePageIndex(0);
  f.PageControlChange(f.PageControl);
  EXPECT_TRUE(f.BitBtnOk->Enabled());
  EXPECT_TRUE(f.GroupBoxRGB->Enabled());
}

TEST_F(NewDialog, DamagedOrVanishedTemplatesShowAnEmptyPreviewAndKeepTheLastSize) {
  SaveTemplate(root_ / "template" / "good.tvp", 300, 200);
  // A real document cut short in its pack.
  SaveTemplate(root_ / "cut.tvp", 400, 400);
  const auto full = fs::file_size(root_ / "cut.tvp");
  fs::copy_file(root_ / "cut.tvp", root_ / "template" / "cut.tvp");
  fs::resize_file(root_ / "template" / "cut.tvp", full / 2);
  for (const auto& sample : fs::directory_iterator(fs::path(TV_PROJECT_CORPUS) / "templates"))
    fs::copy_file(sample.path(), root_ / "template" / sample.path().filename());

  TFormNew& f = Open();
  ChooseTemplatePage();
  ASSERT_GE(f.ListBoxTemplate->Count(), 6);
  int good = -1;
  for (int i = 0; i < f.ListBoxTemplate->Count(); ++i)
    if (f.ListBoxTemplate->Item(i) == L"good.tvp") good = i;
  ASSERT_GE(good, 0);
  for (int i = 0; i < f.ListBoxTemplate->Count(); ++i) {
    if (i == good) continue;
    // The good template is selected before each damaged one, so there is a size to keep and a
    // thumbnail to get rid of. The status must still show 300 * 200, while the preview must not
    // show the old page.
    f.ListBoxTemplate->SetItemIndex(good);
    f.ListBoxTemplateClick(f.ListBoxTemplate);
    f.ListBoxTemplate->SetItemIndex(i);
    f.ListBoxTemplateClick(f.ListBoxTemplate);
    const std::string name = reru::WideToUtf8(f.ListBoxTemplate->Item(i));
    EXPECT_EQ(Status(), L"300 * 200 pixel") << name;
    // Nothing but the backdrop.
    for (int y = 0; y < f.preview.Height(); y += 7)
      for (int x = 0; x < f.preview.Width(); x += 7)
        ASSERT_EQ(f.preview.GetPixel(x, y), 0xFF707070u) << name << " " << x << "," << y;
  }

  // A file that went away after the listing is not read and gives no path.
  f.ListBoxTemplate->SetItemIndex(good);
  // The list still holds the name, so both the click and GetTemplatePath have to cope with a file
  // that is no longer there.
  fs::remove(root_ / "template" / "good.tvp");
  f.ListBoxTemplateClick(f.ListBoxTemplate);
  EXPECT_EQ(f.GetTemplatePath(), L"");
}

TEST_F(NewDialog, TheTemplateButtonOpensTheFolder) {
  std::vector<std::string> opened;
  // The opener holds a reference to the local vector. It is taken out again before the first
  // ASSERT, which could leave the test early.
  plat::SetUrlOpener([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  TFormNew& f = Open();
  f.ButtonTemplateClick(f.ButtonTemplate);
  plat::SetUrlOpener({});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (root_ / "template").string() + "/");
}

// --- Profiles ---------------------------------------------------------------------------------

TEST_F(NewDialog, ProfileListsAndRememberedProfilesAreCheckedAtTheFirstShow) {
  // A remembered profile is kept only if it can be read and has the colour space of its own slot.
  // A refused one leaves an empty path, and the RGB label shows dashes.
  const struct {
    fs::path rgb;
    fs::path cmyk;
    bool rgbKept;
    bool cmykKept;
  } cases[] = {
      {root_ / "srgb.icc", root_ / "cmyk.icc", true, true},
      {root_ / "cmyk.icc", root_ / "srgb.icc", false, false},  // other colour space
      {root_ / "grey.icc", root_ / "missing.icc", false, false},
      {root_ / "template", root_ / "srgb.icc", false, false},  // a folder, not a profile
  };
  for (const auto& c : cases) {
    config_ = reru::CConfigFile();
    // Stored before Open, which creates the form and shows it for the first time.
    config_.SetStr("NewWindow", "RGBProfile", W(c.rgb));
    config_.SetStr("NewWindow", "CMYKProfile", W(c.cmyk));
    TFormNew& f = Open();
    EXPECT_EQ(f.rgbProfile.empty(), !c.rgbKept) << c.rgb;
    EXPECT_EQ(f.cmykProfile.empty(), !c.cmykKept) << c.cmyk;
    EXPECT_EQ(f.LabelProfileRGB->Caption(), c.rgbKept ? L"Test sRGB" : L"-----");
    // Two fixed entries come before the one name from the profile source. The lists stay at entry
    // 0 even when a remembered profile is kept; the label is where its name appears.
    ASSERT_EQ(f.ComboBoxProfileRGB->Count(), 3);
    EXPECT_EQ(f.ComboBoxProfileRGB->Item(0), L"[ Select RGB Profile ]");
    EXPECT_EQ(f.ComboBoxProfileRGB->Item(1), L"* Do not Color Management");
    EXPECT_EQ(f.ComboBoxProfileRGB->Item(2), L"Test sRGB");
    EXPECT_EQ(f.ComboBoxProfileCMYK->Item(0), L"[ Select CMYK Profile ]");
    EXPECT_EQ(f.ComboBoxProfileCMYK->ItemIndex(), 0);
  }
}

TEST_F(NewDialog, ChoosingProfilesSetsOrClearsThePathAndTheDocumentGetsThem) {
  TFormNew& f = Open();
  // Entry 2 is the first real profile, so the source's path 0 belongs to it.
  f.ComboBoxProfileRGB->SetItemIndex(2);
  f.ComboBoxProfileRGBSelect(f.ComboBoxProfileRGB);
  f.ComboBoxProfileCMYK->SetItemIndex(2);
  f.ComboBoxProfileCMYKSelect(f.ComboBoxProfileCMYK);
  EXPECT_EQ(f.rgbProfile, W(root_ / "srgb.icc"));
  EXPECT_EQ(f.LabelProfileRGB->Caption(), L"Test sRGB");
  EXPECT_FALSE(f.cmykProfile.empty());

  reru::CMangaEngine document(nullptr, nullptr);
  ASSERT_TRUE(document.NewDocument(10, 10, 2));
  // Choosing only sets paths in the form; the document receives the profiles through this call.
  EXPECT_TRUE(f.ApplyProfiles(document));
  EXPECT_EQ(document.GetCMS()->GetRgbProfileName(), "Test sRGB");
  EXPECT_TRUE(document.GetCMS()->HasProfile(reru::CMangaEngineCMS::kCmyk));

  // Index 0 changes nothing; index 1 forgets the profile, also for the next run.
  f.ComboBoxProfileRGB->SetItemIndex(0);
  f.ComboBoxProfileRGBSelect(f.ComboBoxProfileRGB);
  EXPECT_FALSE(f.rgbProfile.empty());
  f.ComboBoxProfileRGB->SetItemIndex(1);
  f.ComboBoxProfileRGBSelect(f.ComboBoxProfileRGB);
  EXPECT_TRUE(f.rgbProfile.empty());
  EXPECT_EQ(f.LabelProfileRGB->Caption(), L"-----");
  f.SaveSettings();
  // The marker would survive if nothing were read, so this shows that the key is written for a
  // cleared profile as well.
  std::wstring stored = L"?";
  EXPECT_TRUE(config_.GetStr("NewWindow", "RGBProfile", stored));
  EXPECT_EQ(stored, L"");

  // A profile file removed after it was chosen puts nothing into the document.
  fs::remove(root_ / "cmyk.icc");
  reru::CMangaEngine other(nullptr, nullptr);
  ASSERT_TRUE(other.NewDocument(10, 10, 2));
  EXPECT_FALSE(f.ApplyProfiles(other));
  EXPECT_FALSE(other.GetCMS()->HasProfile(reru::CMangaEngineCMS::kCmyk));
}

// --- Pictures ---------------------------------------------------------------------------------

TEST_F(NewDialog, PreviewShowsThePageProportionsBackgroundAndCentimetreGrid) {
  TFormNew& f = Open();
  ASSERT_EQ(f.preview.Width(), 121);
  ASSERT_EQ(f.preview.Height(), 153);
  // 2000 x 1000 px at 600 dpi: the page fits as 121 x 60 at (0, 46), 8.47 x 4.23 cm.
  TypeHeight(L"1000");
  f.ComboBoxAlpha->SetItemIndex(1);
  f.bgColor = 0xFFFF0000;
  // The background index and colour were set directly, without a handler, so the pictures have to
  // be painted by hand.
  f.PaintPreview();
  EXPECT_EQ(f.preview.GetPixel(60, 20), 0xFF707070u);
  EXPECT_EQ(f.preview.GetPixel(60, 45), 0xFF707070u);
  EXPECT_EQ(f.preview.GetPixel(60, 106), 0xFF707070u);
  EXPECT_EQ(f.preview.GetPixel(5, 50), 0xFFFF0000u);
  // Grid lines every 236.2 px x 0.0605 = 14.29 preview pixels, blue at a quarter.
  for (int x : {0, 14, 28, 42}) EXPECT_NE(f.preview.GetPixel(x, 50), 0xFFFF0000u) << x;
  // The page colour has no blue, so the 0x40 here, about a quarter of 255, comes from the grid
  // line alone.
  EXPECT_EQ(f.preview.GetPixel(0, 50) & 0xFF, 0x40u);
  EXPECT_EQ(f.preview.GetPixel(20, 50), 0xFFFF0000u);
  // The grid starts at the top edge of the page, not of the preview: 46, then 60.29, 74.57 and
  // 88.86, cut to whole rows.
  for (int y : {46, 60, 74, 88}) EXPECT_NE(f.preview.GetPixel(20, y), 0xFFFF0000u) << y;

  // Transparent: a checkerboard, and no grid without a resolution.
  f.ComboBoxAlpha->SetItemIndex(0);
  f.ComboBoxDpi->SetText(L"none");
  f.PaintPreview();
  EXPECT_EQ(f.preview.GetPixel(20, 50), 0xFFFFFFFFu);
  EXPECT_EQ(f.preview.GetPixel(28, 50), 0xFFE0E0E0u);
  // This corner lay on two grid lines before; plain white shows that they are gone.
  EXPECT_EQ(f.preview.GetPixel(0, 46), 0xFFFFFFFFu);

  // The swatch: the colour inside a half-black outline.
  f.ComboBoxAlpha->SetItemIndex(1);
  f.PaintPreview();
  // PaintPreview draws the swatch as well. Half black over red leaves 0x7F of the 0xFF at the
  // edge.
  EXPECT_EQ(f.swatch.GetPixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(f.swatch.GetPixel(0, 0), 0xFF7F0000u);
}

TEST_F(NewDialog, TheSwatchClickChoosesTheBackgroundColour) {
  TFormNew& f = Open();
  // Stands in for the colour dialog: it sees the current colour, sets the new one and answers
  // whether the user accepted. TColor holds red in its lowest byte while bgColor holds blue there,
  // so 0x00332211 turns into 0xFF112233.
  SetColorDialogScript([](TColor& c) {
    EXPECT_EQ(c, 0xFFFFFF);
    c = 0x00332211;  // blue 0x33, green 0x22, red 0x11
    return true;
  });
  f.PaintBoxColorMouseDown(f.PaintBoxColor, mbRight, {}, 3, 3);
  EXPECT_EQ(f.bgColor, 0xFF112233u);
  // Accepting a colour also switches the background to filled.
  EXPECT_EQ(f.ComboBoxAlpha->ItemIndex(), 1);
  // Back to not filled, to see that a cancelled dialog changes neither the colour nor this choice,
  // although the script has overwritten its argument.
  f.ComboBoxAlpha->SetItemIndex(0);
  SetColorDialogScript([](TColor& c) {
    c = 0;
    return false;
  });
  f.PaintBoxColorMouseDown(f.PaintBoxColor, mbLeft, {}, 3, 3);
  // The fixture does not reset this script, so it is taken out here before later tests run.
  SetColorDialogScript({});
  EXPECT_EQ(f.bgColor, 0xFF112233u);
  EXPECT_EQ(f.ComboBoxAlpha->ItemIndex(), 0);
}

}  // namespace
