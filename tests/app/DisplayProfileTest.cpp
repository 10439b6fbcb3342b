// The display's profile in a document window's colour management: the desktop's own when it names
// one that can be read, sRGB otherwise; and what that makes possible on a desktop without a
// colour service: colour management, the CMYK soft proof and the CMYK PSD export.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/MangaEngineCMS.h"
#include "foundation/TextConvert.h"
#include "image/DisplayProfile.h"
#include "panels/brush/ColorManagementWin.h"
#include "forms/Dialogs.h"
#include "tests/app/CommandFixture.h"
#include "tests/document/IccTestProfiles.h"
#include "tests/foundation/TempFolder.h"

namespace {

// What the desktop names as the display's profile in the current test.
std::wstring& DesktopProfile() {
  static std::wstring path;
  return path;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The description the colour engine gives its own sRGB profile.
std::string SrgbDescription() {
  const std::vector<std::uint8_t> bytes = dt::SaveProfile(cmsCreate_sRGBProfile());
  int kind = -1;
  std::string description;
  reru::CMangaEngineCMS::ProbeProfile(bytes.data(), bytes.size(), kind, description);
  return description;
}

class DisplayProfileTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    reru::SetDisplayProfileFinder([](std::wstring& path) {
      path = DesktopProfile();
      return true;
    });
    Desktop(L"");
  }
  void TearDown() override {
    SetFileDialogScript(nullptr);
    Desktop(L"");
    reru::SetDisplayProfileFinder(nullptr);
    CommandFixture::TearDown();
  }
  // The desktop names this file as the display's profile (none when empty).
  static void Desktop(const std::wstring& path) {
    DesktopProfile() = path;
    reru::FindDisplayProfile();
  }
  void Run(const wchar_t* action) { form_->FindAction(action)->Execute(); }

  tvtest::TempFolder folder_;
};

TEST_F(DisplayProfileTest, TheDesktopsReadableProfileElseSrgbBecomesTheMonitorProfile) {
  WriteFile(folder_.P("display.icc"), dt::DisplayProfile());
  WriteFile(folder_.P("notes.icc"), {'n', 'o', 't', 'e', 's'});
  const std::string srgb = SrgbDescription();
  ASSERT_FALSE(srgb.empty());
  const struct {
    const char* name;
    std::wstring desktop;
    std::string monitor;
  } cases[] = {
      {"no desktop profile", L"", srgb},
      {"the desktop's profile", folder_.W("display.icc"), "Test display"},
      {"a missing file", folder_.W("gone.icc"), srgb},
      {"a file that is no profile", folder_.W("notes.icc"), srgb},
  };
  for (const auto& c : cases) {
    Desktop(c.desktop);
    TMDIChild* child = OpenDocument(8, 8);
    reru::CMangaEngineCMS& cms = *child->Document()->GetCMS();
    ASSERT_TRUE(cms.HasProfile(reru::CMangaEngineCMS::kMonitor)) << c.name;
    EXPECT_EQ(cms.GetMonitorProfileName(), c.monitor) << c.name;

    // The colour management dialog names it and has nothing to warn of.
    auto* dialog = NewForm<TFormColorManagement>(App());
    messages_.clear();
    dialog->LoadFromCMS(cms);
    dialog->FormShow(dialog);
    EXPECT_EQ(dialog->LabelDisplay->Caption(), reru::Utf8ToWide(c.monitor)) << c.name;
    EXPECT_TRUE(messages_.empty()) << c.name;
    TObject::Free(dialog);
    TObject::Free(child);
    Pump();
  }
}

TEST_F(DisplayProfileTest, WithoutADesktopProfileTheCmykProofAndTheCmykExportWork) {
  TMDIChild* child = OpenDocument(6, 4);
  reru::CMangaEngine& document = *child->Document();
  reru::CImageTile32& pixels = document.GetCurrentLayer()->GetTile32();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) pixels.SetPixel(x, y, 0xFFFF0000u);
  reru::CMangaEngineCMS& cms = *document.GetCMS();
  const std::vector<std::uint8_t> rgb = dt::SrgbProfile();
  const std::vector<std::uint8_t> cmyk = dt::CmykProfile();
  ASSERT_TRUE(cms.SetRgbProfile(rgb.data(), rgb.size()));
  ASSERT_TRUE(cms.SetCmykProfile(cmyk.data(), cmyk.size()));
  cms.RebuildTransforms();

  // View > Display with Color Profile, then View > CMYK Soft Proof.
  Run(L"ActionViewCMS");
  EXPECT_TRUE(cms.IsEnabled());
  Run(L"ActionViewCMSCMYK");
  EXPECT_TRUE(cms.IsCmykView());

  const std::filesystem::path target = folder_.P("print.psd");
  SetFileDialogScript([&target](TFileDialogRequest& r) {
    r.Files = {target.wstring()};
    return true;
  });
  Run(L"ActionFileRasterCMYK");
  EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : reru::WideToUtf8(messages_[0]));
  const std::vector<std::uint8_t> psd = ReadFile(target);
  ASSERT_GT(psd.size(), 26u + 4u * 6u * 4u);
  auto be16 = [&psd](std::size_t at) { return psd[at] << 8 | psd[at + 1]; };
  EXPECT_EQ(std::string(psd.begin(), psd.begin() + 4), "8BPS");
  EXPECT_EQ(be16(12), 4);  // channels
  EXPECT_EQ(be16(22), 8);  // depth
  EXPECT_EQ(be16(24), 4);  // CMYK
  // The four planes close the file, each ink stored as 255 minus the ink: red is mostly magenta
  // and yellow, without cyan or black.
  const std::size_t plane = 6 * 4;
  const std::size_t first = psd.size() - 4 * plane;
  for (std::size_t i = 0; i < plane; ++i) {
    EXPECT_GT(psd[first + i], 230) << "cyan " << i;
    EXPECT_LT(psd[first + plane + i], 64) << "magenta " << i;
    EXPECT_LT(psd[first + 2 * plane + i], 64) << "yellow " << i;
    EXPECT_GT(psd[first + 3 * plane + i], 230) << "black " << i;
  }
}

}  // namespace
