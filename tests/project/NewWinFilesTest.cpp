/*
 * Checks the two file readers behind the new-document dialog, ReadTemplatePreview and
 * ReadProfileKind, directly on files and without a form. Damaged samples come from the corpus
 * folder through Samples, while good files are written into a temporary folder and read back. Both
 * readers report success by their return value and hand results out through reference arguments,
 * so several checks preload those arguments to see what a refusal leaves alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "image/Image32.h"
#include "project/NewWinFiles.h"
#include "tests/document/IccTestProfiles.h"

namespace {

namespace fs = std::filesystem;

std::wstring W(const fs::path& p) { return reru::Utf8ToWide(p.string()); }

// The iterator gives entries in no fixed order and throws if the folder is missing, so callers may
// count or loop over the result but not rely on positions.
std::vector<fs::path> Samples(const char* kind) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(TV_PROJECT_CORPUS) / kind))
    files.push_back(entry.path());
  return files;
}

TEST(NewDialogFiles, DamagedTemplatesGiveAnEmptyFittedPictureAndKeepTheSize) {
  const std::vector<fs::path> samples = Samples("templates");
  // With an empty corpus the loop below would pass without checking anything.
  ASSERT_GE(samples.size(), 5u);
  for (const fs::path& sample : samples) {
    reru::CImage32 fitted(3, 3);
    // 77 and 88 are markers: still there after the call, they show that a refusal wrote no size.
    int width = 77, height = 88;
    EXPECT_FALSE(ReadTemplatePreview(W(sample), 121, 153, fitted, width, height)) << sample;
    EXPECT_EQ(width, 77);
    EXPECT_EQ(height, 88);
    EXPECT_EQ(fitted.Width(), 121) << sample;
    EXPECT_EQ(fitted.Height(), 121) << sample;
    EXPECT_EQ(fitted.GetPixel(60, 60) >> 24, 0u) << sample;
  }
  reru::CImage32 fitted(1, 1);
  int width = 1, height = 1;
  EXPECT_FALSE(ReadTemplatePreview(L"/nonexistent/page.tvp", 121, 153, fitted, width, height));
}

TEST(NewDialogFiles, ATemplateGivesItsCanvasSizeAndAThumbnailOfItsProportions) {
  const fs::path folder = fs::temp_directory_path() / ("tv-newfiles-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The page is scaled by the smaller of 121/width and 153/height. For 300 x 200 that is 0.403,
  // giving 121 x 80.67; for 200 x 600 it is 0.255, giving 51 x 153.
  const struct {
    int width, height, fittedWidth, fittedHeight;
  } cases[] = {{300, 200, 121, 80}, {200, 600, 51, 153}, {1000, 1000, 121, 121}};
  for (const auto& c : cases) {
    reru::CMangaEngine engine(nullptr, nullptr);
    ASSERT_TRUE(engine.NewDocument(c.width, c.height, 2));
    engine.SetCheckerBG(false);
    const fs::path path = folder / "t.tvp";
    ASSERT_TRUE(reru::SaveTvp(engine, W(path), {}));
    reru::CImage32 fitted(1, 1);
    int width = 0, height = 0;
    ASSERT_TRUE(ReadTemplatePreview(W(path), 121, 153, fitted, width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // One pixel of slack lets 80.67 come out as 80 or 81.
    EXPECT_NEAR(fitted.Width(), c.fittedWidth, 1) << c.width << "x" << c.height;
    EXPECT_NEAR(fitted.Height(), c.fittedHeight, 1) << c.width << "x" << c.height;
    EXPECT_EQ(fitted.GetPixel(fitted.Width() / 2, fitted.Height() / 2) >> 24, 0xFFu);
  }
  fs::remove_all(folder);
}

TEST(NewDialogFiles, OnlyWholeReadableRgbOrCmykProfilesAreTaken) {
  for (const fs::path& sample : Samples("profiles")) {
    int kind = -1;
    std::wstring description;
    EXPECT_FALSE(ReadProfileKind(W(sample), kind, description)) << sample;
  }
  const fs::path folder = fs::temp_directory_path() / ("tv-newprofiles-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool taken;
    int kind;
  } cases[] = {
      {"srgb.icc", dt::SrgbProfile(), true, 0},
      {"cmyk.icc", dt::CmykProfile(), true, 1},
      {"grey.icc", dt::GreyProfile(), false, -1},
      {"empty.icc", {}, false, -1},
  };
  for (const auto& c : cases) {
    {
      // The inner scope closes the stream, so the bytes are written out before ReadProfileKind
      // opens the file.
      std::ofstream out(folder / c.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    }
    int kind = -1;
    std::wstring description;
    EXPECT_EQ(ReadProfileKind(W(folder / c.name), kind, description), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(kind, c.kind);
      EXPECT_FALSE(description.empty());
    }
  }
  // Cut short: the profile's own size no longer matches.
  std::vector<uint8_t> cut = dt::SrgbProfile();
  cut.resize(cut.size() / 2);
  {
    std::ofstream out(folder / "cut.icc", std::ios::binary);
    out.write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
  }
  int kind = -1;
  std::wstring description;
  EXPECT_FALSE(ReadProfileKind(W(folder / "cut.icc"), kind, description));
  // A path that exists but is a folder must be refused as well.
  EXPECT_FALSE(ReadProfileKind(W(folder), kind, description));
  fs::remove_all(folder);
}

}  // namespace
