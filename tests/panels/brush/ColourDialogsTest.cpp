/*
 * Tests the background colour dialog and the colour management dialog against a document held by
 * the recording host. The brush windows are not made; each test builds its form with Make, and
 * TearDown frees it. For the profile tests, ICC files are written into temporary folders before
 * the form exists, and the form sorts what it finds into an RGB and a CMYK path list. The combo
 * boxes put two fixed entries ahead of those paths, so path n is item n + 2. Tests that change
 * profiles or switches call LoadFromCMS first, then read the result from both the document's CMS
 * and the form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/MangaEngineCMS.h"
#include "foundation/TextConvert.h"
#include "panels/brush/BgColorWin.h"
#include "panels/brush/ColorManagementWin.h"
#include "platform/MessageBox.h"
#include "forms/Dialogs.h"
#include "tests/document/IccTestProfiles.h"
#include "tests/panels/brush/BrushWindowsFixture.h"

namespace {

// Binary mode keeps the profile bytes untouched. The folder has to exist already: a stream does
// not create one, and a failed write is not reported here.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The colour dialogs alone, over the brush windows' recording host.
class ColourDialogs : public bw::BrushWindows {
 protected:
  // The base's window pointers stay null, which its DestroyForms skips.
  bool MakeForms() override { return false; }
  // The forms go first, while the host and the document it owns are still there; the base TearDown
  // then removes the host and the settings folder. The message handler captures this fixture, so
  // it is replaced before the fixture ends.
  void TearDown() override {
    for (TForm* form : forms_) TObject::Free(form);
    plat::InstallMessageBox(previousBox_);
    SetFileDialogScript({});
    bw::BrushWindows::TearDown();
  }
  // The form is remembered for TearDown, which frees it, so a test must not free it as well.
  template <class T>
  T* Make() {
    T* form = NewForm<T>(FormsApp());
    forms_.push_back(form);
    return form;
  }
  // Message boxes are recorded and answered OK.
  void RecordMessages() {
    // Call this once per test: a second call would store the recording handler as the previous
    // one, and TearDown would put that back.
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return int(plat::kMsgOk);
    });
  }
  // The file dialog answers with this file.
  void PickFile(const std::filesystem::path& path) {
    // The path is copied into the script, which runs only when a dialog is opened later. The
    // script stays in force, so one pick can serve several button clicks.
    SetFileDialogScript([path](TFileDialogRequest& r) {
      r.Files = {path.wstring()};
      return true;
    });
  }
  std::vector<TForm*> forms_;
  std::vector<std::wstring> messages;
  plat::MessageBoxImpl previousBox_;
};

TEST_F(ColourDialogs, EachReleaseRecoloursTheCanvasAndRestoreInitialUndoesThem) {
  bw::Document& doc = OpenDocument();
  doc.engine.BgColor() = 0xFF123457u;
  auto* form = Make<TFormBgColor>();
  // Hands over the colour that RestoreInitial goes back to at the end. In 0x123457 red is 0x12, or
  // 18, and blue is 0x57, or 87.
  form->Prepare(doc.engine.BgColor());
  // The labels show the document's exact colour.
  EXPECT_EQ(form->LabelR->Caption(), L"R : 18");
  EXPECT_EQ(form->LabelB->Caption(), L"B : 87");
  const int gx = form->PaintBoxGrad->Left(), gy = form->PaintBoxGrad->Top();
  const reru::NRECT square = form->picker.SquareRect();
  host_->calls.clear();

  for (int step = 0; step < 2; ++step) {
    // The presses land 10, 20 and then 50, 50 inside the square, and each release is 5 further on,
    // so the two rounds choose at different places.
    const int x = gx + square.x + 10 + 40 * step, y = gy + square.y + 20 + 30 * step;
    const std::uint32_t before = doc.engine.BgColor();
    form->FormMouseDown(form, mbLeft, TShiftState() << ssLeft, x, y);
    form->FormMouseMove(form, TShiftState() << ssLeft, x + 5, y + 5);
    // Dragging moves the marker only; the canvas waits for the release.
    EXPECT_EQ(doc.engine.BgColor(), before);
    // Only the releases of earlier rounds have redrawn: none in the first round, one in the
    // second.
    EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "redraw document"), step);
    form->FormMouseUp(form, mbLeft, TShiftState(), x + 5, y + 5);
    // The canvas colour is always expected opaque, so the alpha is set here before comparing.
    const std::uint32_t chosen = form->picker.GetColor() | 0xFF000000u;
    EXPECT_EQ(doc.engine.BgColor(), chosen);
    EXPECT_EQ(form->chipImage.GetPixel(10, 10), chosen);
    EXPECT_EQ(form->chipImage.GetPixel(0, 5), 0xFFFF0000u);
    EXPECT_EQ(form->chipImage.GetPixel(1, 5), 0xFFFF0000u);
    EXPECT_EQ(form->LabelR->Caption(), L"R : " + std::to_wstring((chosen >> 16) & 0xFF));
    EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "redraw document"), step + 1);
  }
  // Without this check the restore below could pass on a colour that had never changed.
  EXPECT_NE(doc.engine.BgColor(), 0xFF123457u);
  form->RestoreInitial();
  // The restore goes back past both releases to the colour given to Prepare, not just to the one
  // before the last release.
  EXPECT_EQ(doc.engine.BgColor(), 0xFF123457u);
  EXPECT_EQ(host_->calls.back(), "redraw document");
}

// The colour management dialog with profiles in the settings folder's "icc_profile".
class ProfileDialog : public ColourDialogs {
 protected:
  // The files must be there before the form is built, as it gathers the lists then. b-srgb.icc is
  // written before a-srgb-copy.icm, so a list in order of creation would fail.
  void BeforeForms() override {
    icc_ = Folder() / "icc_profile";
    std::filesystem::create_directories(icc_);
    WriteFile(icc_ / "b-srgb.icc", dt::SrgbProfile());
    WriteFile(icc_ / "a-srgb-copy.icm", dt::SrgbProfile());
    WriteFile(icc_ / "c-display.icc", dt::DisplayProfile());
    WriteFile(icc_ / "printer.icc", dt::CmykProfile());
    WriteFile(icc_ / "grey.icc", dt::GreyProfile());
    // Half a valid profile: the start is genuine, but the data ends too early.
    std::vector<uint8_t> cut = dt::SrgbProfile();
    cut.resize(cut.size() / 2);
    WriteFile(icc_ / "truncated.icc", cut);
    WriteFile(icc_ / "notes.icc", {'h', 'e', 'l', 'l', 'o'});
    // The content is a good profile, so only the extension can keep it out of the lists.
    WriteFile(icc_ / "ignored.txt", dt::SrgbProfile());
  }
  // The list entries that come from the test's folder, in order.
  std::vector<std::wstring> Ours(const std::vector<std::wstring>& paths) const {
    // The machine's own colour folders may add profiles to the lists, so only paths starting with
    // the test folder are kept, in list order. A file in a sub-folder would pass this filter too.
    std::vector<std::wstring> ours;
    for (const std::wstring& p : paths)
      if (p.rfind(icc_.wstring(), 0) == 0) ours.push_back(std::filesystem::path(p).filename().wstring());
    return ours;
  }
  std::filesystem::path icc_;
};

TEST_F(ProfileDialog, ListsReadableProfilesByFileNameAndSkipsTheRest) {
  auto* form = Make<TFormColorManagement>();
  // The form is built here with no document open; the lists do not need one. The grey profile is
  // readable but belongs in neither list.
  EXPECT_EQ(Ours(form->profiles.rgbPaths), (std::vector<std::wstring>{L"a-srgb-copy.icm", L"b-srgb.icc", L"c-display.icc"}));
  EXPECT_EQ(Ours(form->profiles.cmykPaths), (std::vector<std::wstring>{L"printer.icc"}));
  EXPECT_EQ(form->ComboBoxIntent->Item(2), L"Relative Colorimetric");
  EXPECT_EQ(form->ComboBoxRGB->Item(0), L"[ Select RGB Profile ]");
  EXPECT_EQ(form->ComboBoxRGB->Item(1), L"* Remove Profile");
  EXPECT_EQ(form->ComboBoxCMYK->Item(0), L"[ Select CMYK Profile ]");
}

// The user's colour folder ($XDG_DATA_HOME/icc) stands for the system's colour folders, which
// are read with their sub-folders, where packages install their profiles; the settings folder's
// own "icc_profile" is read without.
class SubFolderProfileDialog : public ProfileDialog {
 protected:
  void BeforeForms() override {
    ProfileDialog::BeforeForms();
    const char* data = std::getenv("XDG_DATA_HOME");
    hadData_ = data != nullptr;
    // Copied, because the pointer from getenv may no longer hold once setenv changes the variable.
    if (hadData_) oldData_ = data;
    ::setenv("XDG_DATA_HOME", Folder().c_str(), 1);
    colour_ = Folder() / "icc";
    for (const char* sub : {"ghostscript", "vendor/print"}) std::filesystem::create_directories(colour_ / sub);
    WriteFile(colour_ / "top.icc", dt::SrgbProfile());
    WriteFile(colour_ / "ghostscript" / "srgb.icc", dt::SrgbProfile());
    WriteFile(colour_ / "ghostscript" / "default_cmyk.icc", dt::CmykProfile());
    WriteFile(colour_ / "vendor" / "print" / "coated.icm", dt::CmykProfile());
    // A good profile one level down in the settings folder's own directory, which must stay out of
    // the list.
    std::filesystem::create_directories(icc_ / "kept apart");
    WriteFile(icc_ / "kept apart" / "inner.icc", dt::SrgbProfile());
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the old value must return for later tests.
    // A variable that was not set is removed, since an empty one is not the same as none.
    if (hadData_) ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    ProfileDialog::TearDown();
  }
  // The list entries that come from the colour folder, relative to it, in order.
  std::vector<std::string> InColourFolder(const std::vector<std::wstring>& paths) const {
    // The slash added to the prefix matters: the settings folder's "icc_profile" also begins with
    // "icc" and would otherwise match.
    std::vector<std::string> found;
    for (const std::wstring& p : paths)
      if (p.rfind(colour_.wstring() + L"/", 0) == 0)
        found.push_back(std::filesystem::path(p).lexically_relative(colour_).generic_string());
    return found;
  }
  std::filesystem::path colour_;
  bool hadData_ = false;
  std::string oldData_;
};

TEST_F(SubFolderProfileDialog, ListsTheProfilesOfTheColourFoldersSubFolders) {
  auto* form = Make<TFormColorManagement>();
  EXPECT_EQ(InColourFolder(form->profiles.rgbPaths), (std::vector<std::string>{"ghostscript/srgb.icc", "top.icc"}));
  // default_cmyk.icc stands before coated.icm, so the order follows the path with its folder and
  // not the bare file name.
  EXPECT_EQ(InColourFolder(form->profiles.cmykPaths),
            (std::vector<std::string>{"ghostscript/default_cmyk.icc", "vendor/print/coated.icm"}));
  // The colour folders' profiles come before those of the settings folder, which keeps its list.
  ASSERT_FALSE(form->profiles.cmykPaths.empty());
  EXPECT_EQ(form->profiles.cmykPaths.back(), (icc_ / "printer.icc").wstring());
  // Ours would let "inner.icc" through if it had been listed, so three entries show that the
  // sub-folder was not read.
  EXPECT_EQ(Ours(form->profiles.rgbPaths), (std::vector<std::wstring>{L"a-srgb-copy.icm", L"b-srgb.icc", L"c-display.icc"}));
  // Each is an item of its list, after the two fixed ones, and loads its own file.
  EXPECT_EQ(form->ComboBoxCMYK->Count(), 2 + int(form->profiles.cmykPaths.size()));
  bw::Document& doc = OpenDocument();
  reru::CMangaEngineCMS& cms = *doc.engine.GetCMS();
  form->LoadFromCMS(cms);
  const auto& cmyk = form->profiles.cmykPaths;
  const auto coated = std::find(cmyk.begin(), cmyk.end(), (colour_ / "vendor" / "print" / "coated.icm").wstring());
  // Stops here if the file is not listed; the end position would give an index beyond the last
  // item.
  ASSERT_NE(coated, cmyk.end());
  form->ComboBoxCMYK->SetItemIndex(2 + int(coated - cmyk.begin()));
  form->ComboBoxCMYKSelect(form);
  EXPECT_TRUE(cms.HasProfile(reru::CMangaEngineCMS::kCmyk));
  // The label shows the description stored in the profile, not its file name.
  EXPECT_EQ(form->LabelCMYK->Caption(), L"Test CMYK");
}

TEST_F(ProfileDialog, EachListItemLoadsItsOwnFileAndRemoveClearsTheProfile) {
  bw::Document& doc = OpenDocument();
  reru::CMangaEngineCMS& cms = *doc.engine.GetCMS();
  const std::vector<uint8_t> display = dt::DisplayProfile();
  // Given to the CMS before the form loads from it, so that the display label has a name to show.
  ASSERT_TRUE(cms.SetMonitorProfile(display.data(), display.size()));
  auto* form = Make<TFormColorManagement>();
  form->LoadFromCMS(cms);
  EXPECT_EQ(form->LabelRGB->Caption(), L"-----");
  EXPECT_EQ(form->LabelDisplay->Caption(), L"Test display");
  EXPECT_FALSE(form->CheckBoxColorProfile->Enabled());

  // The two copies of the same description are two items, each its own file.
  const auto& paths = form->profiles.rgbPaths;
  // Found by full path, since profiles from the machine may stand before it. With none of those,
  // b-srgb.icc is path 1 and so item 3.
  const int item = 2 + int(std::find(paths.begin(), paths.end(), (icc_ / "b-srgb.icc").wstring()) - paths.begin());
  // A path that was not found gives item - 2 equal to the size, which fails here before the index
  // is used.
  ASSERT_LT(item - 2, int(paths.size()));
  form->ComboBoxRGB->SetItemIndex(item);
  form->ComboBoxRGBSelect(form);
  EXPECT_TRUE(cms.HasProfile(reru::CMangaEngineCMS::kRgb));
  EXPECT_EQ(form->LabelRGB->Caption(), L"Test sRGB");
  EXPECT_TRUE(form->CheckBoxColorProfile->Enabled());
  // The box goes back to its prompt after loading; the label, not the box, shows which profile is
  // in use.
  EXPECT_EQ(form->ComboBoxRGB->ItemIndex(), 0);
  EXPECT_NE(std::find(host_->calls.begin(), host_->calls.end(), "clear and redraw"), host_->calls.end());

  form->ComboBoxRGB->SetItemIndex(1);
  form->ComboBoxRGBSelect(form);
  EXPECT_FALSE(cms.HasProfile(reru::CMangaEngineCMS::kRgb));
  EXPECT_EQ(form->LabelRGB->Caption(), L"-----");
  EXPECT_FALSE(form->CheckBoxColorProfile->Enabled());

  // The CMYK list the same way.
  form->ComboBoxCMYK->SetItemIndex(2 + int(form->profiles.cmykPaths.size()) - 1);
  // The chosen item is the last in the box. The settings folder's profiles come at the end, so it
  // is printer.icc.
  form->ComboBoxCMYKSelect(form);
  EXPECT_TRUE(cms.HasProfile(reru::CMangaEngineCMS::kCmyk));
  form->ComboBoxCMYK->SetItemIndex(1);
  form->ComboBoxCMYKSelect(form);
  EXPECT_FALSE(cms.HasProfile(reru::CMangaEngineCMS::kCmyk));
  EXPECT_EQ(form->LabelCMYK->Caption(), L"-----");
}

TEST_F(ProfileDialog, TheLoadButtonsWarnOnlyOfTheOtherKind) {
  bw::Document& doc = OpenDocument();
  reru::CMangaEngineCMS& cms = *doc.engine.GetCMS();
  auto* form = Make<TFormColorManagement>();
  form->LoadFromCMS(cms);
  RecordMessages();

  PickFile(icc_ / "printer.icc");
  form->ButtonRGBClick(form);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"ICC Profile is not RGB Color Space");
  EXPECT_FALSE(cms.HasProfile(reru::CMangaEngineCMS::kRgb));
  // A refused file is not put in the other slot either, although it would fit there.
  EXPECT_FALSE(cms.HasProfile(reru::CMangaEngineCMS::kCmyk));

  // Grey, damaged, truncated, not a profile, missing: nothing said, nothing changed.
  for (const char* name : {"grey.icc", "truncated.icc", "notes.icc", "missing.icc"}) {
    // Each file is offered to both buttons. The grey one is a whole profile of a third kind, and
    // "missing.icc" is never written.
    PickFile(icc_ / name);
    form->ButtonRGBClick(form);
    form->ButtonCMYKClick(form);
  }
  // Still the one message from the printer profile above.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(cms.HasProfile(reru::CMangaEngineCMS::kRgb));
  EXPECT_FALSE(cms.HasProfile(reru::CMangaEngineCMS::kCmyk));

  PickFile(icc_ / "b-srgb.icc");
  form->ButtonCMYKClick(form);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], L"ICC Profile is not CMYK Color Space");
  // The same picked file, refused by the CMYK button, is accepted by this one.
  form->ButtonRGBClick(form);
  EXPECT_TRUE(cms.HasProfile(reru::CMangaEngineCMS::kRgb));
  EXPECT_EQ(form->LabelRGB->Caption(), L"Test sRGB");
  // A file loaded this way is not added to the lists.
  EXPECT_EQ(Ours(form->profiles.rgbPaths).size(), 3u);
}

TEST_F(ProfileDialog, SwitchesApplyAtOnceAndShowingWithoutAMonitorProfileWarns) {
  bw::Document& doc = OpenDocument();
  reru::CMangaEngineCMS& cms = *doc.engine.GetCMS();
  auto* form = Make<TFormColorManagement>();
  form->LoadFromCMS(cms);
  RecordMessages();
  // This test gives the CMS no monitor profile, which is what the message is about.
  form->FormShow(form);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"It is necessary to adjust the color of the display and link the ICC profile to the display");

  form->ComboBoxIntent->SetItemIndex(3);
  // Setting the index is followed by a call to the select handler, whereas the check boxes below
  // reach the CMS through SetChecked alone.
  form->ComboBoxIntentSelect(form);
  EXPECT_EQ(cms.GetIntent(), 3);
  form->CheckBoxBlackPoint->SetChecked(false);
  EXPECT_FALSE(cms.GetBlackPoint());
  form->CheckBoxColorProfile->SetChecked(true);
  EXPECT_TRUE(cms.IsEnabled());
  // The CMYK view can be switched once colour management is on.
  EXPECT_TRUE(form->CheckBoxCMYK->Enabled());
  form->CheckBoxCMYK->SetChecked(true);
  EXPECT_TRUE(cms.IsCmykView());
  // Loading the settings again changes none of them.
  form->LoadFromCMS(cms);
  // LoadFromCMS fills the same boxes whose changes are written to the CMS, so these checks catch a
  // load that writes other values back.
  EXPECT_TRUE(cms.IsEnabled());
  EXPECT_FALSE(cms.GetBlackPoint());
  EXPECT_EQ(cms.GetIntent(), 3);
}

}  // namespace
