#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "foundation/TextConvert.h"
#include "image/Image32.h"
#include "objects/text/FontList.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"
#include "tests/fileformats/export/ExportFiles.h"
#include "tests/fileformats/psd/PsdTestSupport.h"
#include "tests/foundation/AnsweredReports.h"
#include "tests/foundation/ProgressReports.h"
#include "tests/foundation/ShownReports.h"
#include "tests/objects/text/ScriptedFont.h"
#include "view/LayerCompose.h"

namespace reru {
namespace {

namespace fs = std::filesystem;

// A page document at 72 dpi: white paper (opaque) with one 1-bit layer and a black square.
struct PageSpec {
    int width = 300;
    int height = 400;
    int inkX = 100, inkY = 50, inkSize = 10;
    bool transparent = false;
    int dpi = 72;
};

class ProjectExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (char32_t c = U'0'; c <= U'9'; ++c)
            font_->advances[c] = 8;
        TFontRecord record;
        record.faceName = L"Scripted";
        fonts_.Add(L"Scripted", record);
        fs::create_directories(dir_.P("out"));
        project_.SetPath(dir_.W("book.tvps"));
        project_.SetDpi(72);
        project_.SetWidth(320);
        project_.SetHeight(450);
        project_.SetBegin(1);
        project_.SetNombre(false);
        options_.folder = dir_.W("out");
        options_.fonts = &fonts_;
    }

    std::unique_ptr<CMangaEngine> NewPage(const PageSpec& spec)
    {
        std::unique_ptr<CMangaEngine> engine = LumbraManager::GetInstance()->CreateEngine();
        engine->NewDocument(spec.width, spec.height, CMangaLayer::k1bpp);
        engine->SetDpi(spec.dpi);
        engine->SetCheckerBG(spec.transparent);
        engine->GetLayer(0)->GetTile1().FillRect(spec.inkX, spec.inkY, spec.inkSize, spec.inkSize, 1);
        return engine;
    }

    // Saves a page document under the name and gives the page that name.
    void SavePage(int index, const std::string& name, const PageSpec& spec = {})
    {
        std::unique_ptr<CMangaEngine> engine = NewPage(spec);
        ASSERT_TRUE(SaveTvp(*engine, dir_.W(name), {}));
        project_.GetPage(index)->filename = Utf8ToWide(name);
    }

    bool Exists(const std::string& name) const { return fs::exists(dir_.P("out/" + name)); }

    // A page with a tone under a grey mask through every export (the test of that name).
    void ExportAToneUnderAGreyMask(bool inFolder);

    std::vector<std::string> OutFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.P("out")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A PNG or JPEG read back, with its colour type (JPEG: -1).
    CImage32 ReadPicture(const std::string& name, int* colorType = nullptr)
    {
        const std::wstring path = dir_.W("out/" + name);
        if (colorType != nullptr) {
            CPngDecoder decoder;
            *colorType = decoder.Open(path) ? decoder.ColorType() : -1;
        }
        CImage32 image;
        int dpi = 0;
        const std::wstring extension = name.substr(name.size() - 4) == ".png" ? L".png" : L".jpg";
        EXPECT_TRUE(LoadImageFile(image, path, extension, dpi)) << name;
        return image;
    }

    std::unique_ptr<CMangaEngine> ReadPsd(const std::string& name)
    {
        std::unique_ptr<CMangaEngine> engine = LumbraManager::GetInstance()->CreateEngine();
        EXPECT_TRUE(LoadPsd(dir_.W("out/" + name), engine.get(), nullptr, nullptr)) << name;
        return engine;
    }

    test::CScriptedFontScope font_;
    CFontList fonts_;
    psdtest::TempFolder dir_;
    CMangaProjectView project_;
    TProjectExportOptions options_;
};

uint32_t Be32(const psdtest::Bytes& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The composite of a document read back, as 0xAARRGGBB over white.
uint32_t Composite(CMangaEngine& engine, int x, int y) { return engine.PickColor(x, y); }

TEST(ProjectExportNames, NumbersArePaddedToThreeOrFourDigits)
{
    struct Case {
        int number;
        bool four;
        const wchar_t* extension;
        const wchar_t* name;
    };
    const Case cases[] = {
        {7, false, L".psd", L"007.psd"},   {1234, false, L".psd", L"1234.psd"}, {7, true, L".png", L"0007.png"},
        {42, false, L".jpg", L"042.jpg"},  {42, true, L".png", L"0042.png"},    {999, false, L".psd", L"999.psd"},
        {999, true, L".psd", L"0999.psd"}, {1000, true, L".psd", L"1000.psd"},  {0, false, L".png", L"000.png"},
        {12345, true, L".png", L"12345.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportFileName(c.number, c.four, c.extension), c.name) << c.number;
    EXPECT_EQ(ExportFilePath(L"/tmp/x", 7, false, L".psd"), L"/tmp/x/007.psd");
    EXPECT_EQ(ExportFilePath(L"/tmp/x/", 7, true, L".psd"), L"/tmp/x/0007.psd");
}

TEST_F(ProjectExportTest, TheOverwriteCheckLooksForThePaddedNameOfEveryPage)
{
    project_.SetPageCount(5);
    const std::vector<std::wstring> web = {L".png", L".jpg"};
    const std::vector<std::wstring> psd = {L".psd"};
    EXPECT_FALSE(ExportFilesExist(project_, options_.folder, false, psd));
    // Unpadded and foreign names never match; nor a number past the last page.
    for (const char* name : {"5.psd", "05.psd", "006.psd", "005.tif"})
        exptest::WriteAll(dir_.P("out/" + std::string(name)).string(), {1});
    EXPECT_FALSE(ExportFilesExist(project_, options_.folder, false, psd));
    EXPECT_FALSE(ExportFilesExist(project_, options_.folder, false, web));
    // Any page counts, also one outside the range chosen later.
    exptest::WriteAll(dir_.P("out/005.psd").string(), {1});
    EXPECT_TRUE(ExportFilesExist(project_, options_.folder, false, psd));
    EXPECT_FALSE(ExportFilesExist(project_, options_.folder, true, psd));
    exptest::WriteAll(dir_.P("out/0003.jpg").string(), {1});
    EXPECT_TRUE(ExportFilesExist(project_, options_.folder, true, web));
    EXPECT_FALSE(ExportFilesExist(project_, options_.folder, false, web));
    project_.SetBegin(10);
    EXPECT_FALSE(ExportFilesExist(project_, options_.folder, false, psd));
}

TEST_F(ProjectExportTest, PagesAreLoadedFromTheirFilesOrAsBlankPaper)
{
    project_.SetPageCount(4);
    EXPECT_EQ(FirstPageWithFile(project_), 0);
    SavePage(2, "c.tvp", {.width = 123, .height = 77});
    SavePage(3, "d.tvp");
    EXPECT_EQ(FirstPageWithFile(project_), 2);

    auto engine = LumbraManager::GetInstance()->CreateEngine();
    ASSERT_TRUE(LoadPage(project_, 2, *engine, options_));
    EXPECT_EQ(engine->GetWidth(), 123);
    EXPECT_EQ(engine->GetHeight(), 77);

    // A page without a file: the project's paper size and resolution, one 1-bit layer.
    project_.SetDpi(350);
    engine = LumbraManager::GetInstance()->CreateEngine();
    ASSERT_TRUE(LoadPage(project_, 0, *engine, options_));
    EXPECT_EQ(engine->GetWidth(), 320);
    EXPECT_EQ(engine->GetHeight(), 450);
    EXPECT_EQ(engine->GetDpi(), 350);
    ASSERT_EQ(engine->GetLayers().Count(), 1);
    EXPECT_TRUE(engine->GetLayer(0)->Is1bpp());

    // Missing, damaged, foreign and escaping files are not loaded; the load report sees reads.
    int reports = 0;
    options_.loadReport = [&](const CTVROpenInfo&) { ++reports; };
    exptest::WriteAll(dir_.P("junk.tvp").string(), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'a', 'g', 'e'});
    auto bytes = exptest::ReadAll(dir_.P("d.tvp").string());
    bytes.resize(bytes.size() / 2);
    exptest::WriteAll(dir_.P("half.tvp").string(), bytes);
    fs::copy_file(dir_.P("d.tvp"), dir_.P("d.png"));
    for (const wchar_t* name : {L"gone.tvp", L"junk.tvp", L"half.tvp", L"d.png", L"../d.tvp"}) {
        project_.GetPage(1)->filename = name;
        engine = LumbraManager::GetInstance()->CreateEngine();
        EXPECT_FALSE(LoadPage(project_, 1, *engine, options_)) << WideToUtf8(name);
    }
    EXPECT_FALSE(LoadPage(project_, 4, *engine, options_));
    EXPECT_FALSE(LoadPage(project_, -1, *engine, options_));
    project_.GetPage(1)->filename = L"D.TVP";
    fs::copy_file(dir_.P("d.tvp"), dir_.P("D.TVP"));
    const int before = reports;
    EXPECT_TRUE(LoadPage(project_, 1, *engine, options_));
    EXPECT_EQ(reports, before + 1);
}

TEST_F(ProjectExportTest, EveryPageReadIsReportedOnTheCallingThreadAndADamagedOneIsListed)
{
    // The load reports reach the caller on its own thread (they may show a window), one for each
    // page whose file was read, the damaged one too; the printed pages keep their order around a
    // damaged page and a page of blank paper.
    project_.SetPageCount(6);
    for (int i = 0; i < 6; ++i)
        SavePage(i, "p" + std::to_string(i) + ".tvp", {.width = 200 + 10 * i, .height = 150});
    auto bytes = exptest::ReadAll(dir_.P("p3.tvp").string());
    bytes.resize(bytes.size() / 2);
    exptest::WriteAll(dir_.P("p3.tvp").string(), bytes);
    project_.GetPage(4)->filename.clear(); // blank paper between read pages
    options_.includeEmpty = true;
    options_.firstNumber = 1;
    options_.lastNumber = 6;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<bool> onCaller;
    options_.loadReport = [&](const CTVROpenInfo&) { onCaller.push_back(std::this_thread::get_id() == caller); };
    std::vector<int> widths;
    const TProjectExportResult result = PrintProject(project_, options_, {}, [&](const TPrintedPage& page) {
        widths.push_back(page.ink->Width());
        return true;
    });
    EXPECT_EQ(result.unreadable, std::vector<int>{4});
    EXPECT_EQ(result.written, 5);
    // Pages in order: the damaged page 4 left out, page 5 blank paper of the project's size.
    EXPECT_EQ(widths, (std::vector<int>{200, 210, 220, 320, 250}));
    // Every page with a file was reported (the damaged one too), all on the caller's thread.
    EXPECT_EQ(onCaller, std::vector<bool>(5, true));
}

TEST_F(ProjectExportTest, SpreadPartnersAndEmptyPagesFollowTheOutputRules)
{
    // Page 2 holds a spread with page 3; page 4 has no file.
    project_.SetPageCount(5);
    for (int i : {0, 1, 2, 4})
        SavePage(i, "p" + std::to_string(i + 1) + ".tvp");
    project_.GetPage(1)->spread = true;
    options_.firstNumber = 1;
    options_.lastNumber = 5;
    TProjectWebOptions web;
    web.boxWidth = 60;
    web.boxHeight = 80;
    TProjectExportResult result = ExportProjectWeb(project_, options_, web);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"001.png", "002.png", "005.png"}));

    // Included, the empty page becomes blank paper of the project's size without a number.
    project_.SetNombre(true);
    project_.GetPage(3)->hasGuide = true;
    options_.includeEmpty = true;
    options_.firstNumber = 3;
    options_.lastNumber = 4;
    result = ExportProjectPsd(project_, options_, {});
    EXPECT_EQ(result.written, 1);
    ASSERT_TRUE(Exists("004.psd"));
    EXPECT_FALSE(Exists("003.psd"));
    auto blank = ReadPsd("004.psd");
    EXPECT_EQ(blank->GetWidth(), 320);
    EXPECT_EQ(blank->GetHeight(), 450);
    for (int y = 0; y < 450; y += 7)
        for (int x = 0; x < 320; x += 7)
            ASSERT_EQ(Composite(*blank, x, y), 0xFFFFFFFFu) << x << "," << y;

    // Both pages of a pair flagged (a project file that was not tidied): neither is lost.
    project_.GetPage(2)->spread = true;
    EXPECT_TRUE(IsOutputPage(project_, 1, false));
    EXPECT_TRUE(IsOutputPage(project_, 2, false));
    project_.GetPage(2)->spread = false;
    EXPECT_FALSE(IsOutputPage(project_, 2, true));
    EXPECT_FALSE(IsOutputPage(project_, 3, false));
    EXPECT_TRUE(IsOutputPage(project_, 3, true));

    // A range that ends before it starts exports nothing; printing ignores the range.
    options_.firstNumber = 4;
    options_.lastNumber = 2;
    EXPECT_EQ(ExportProjectPsd(project_, options_, {}).written, 0);
    // The widest range takes every output page.
    options_.firstNumber = std::numeric_limits<int>::min();
    options_.lastNumber = std::numeric_limits<int>::max();
    EXPECT_EQ(ExportProjectPsd(project_, options_, {}).written, 4);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"001.png", "001.psd", "002.png", "002.psd", "004.psd",
                                                    "005.png", "005.psd"}));
    std::vector<int> printed;
    result = PrintProject(project_, options_, {}, [&](const TPrintedPage& page) {
        printed.push_back(page.ink->Width());
        return true;
    });
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(printed, (std::vector<int>{300, 300, 320, 300}));
}

TEST_F(ProjectExportTest, PsdFilesAreMergedPagesWithNumbersAndASmallThumbnail)
{
    project_.SetPageCount(2);
    SavePage(0, "a.tvp", {.width = 700, .height = 950});
    SavePage(1, "b.tvp", {.width = 700, .height = 950, .transparent = true});
    project_.SetNombre(true);
    project_.nombreInfo.nombrePos = 0;
    // Guides of 22 x 31 cm: at 72 dpi 623.6 x 878.7 pixels.
    for (int i = 0; i < 2; ++i) {
        project_.GetPage(i)->hasGuide = true;
        project_.GetPage(i)->guide.outerWidth = 22;
        project_.GetPage(i)->guide.outerHeight = 31;
    }
    options_.firstNumber = 1;
    options_.lastNumber = 2;
    const psdtest::Bytes source = psdtest::ReadAll(dir_.P("a.tvp"));
    for (const bool grey : {true, false}) {
        TProjectPsdOptions psd;
        psd.grey8 = grey;
        const TProjectExportResult result = ExportProjectPsd(project_, options_, psd);
        EXPECT_TRUE(result.Succeeded());
        EXPECT_EQ(result.written, 2);
        for (const char* name : {"001.psd", "002.psd"}) {
            auto page = ReadPsd(name);
            EXPECT_EQ(page->GetWidth(), 700);
            EXPECT_EQ(page->GetHeight(), 950);
            EXPECT_EQ(page->GetDpi(), 72);
            EXPECT_EQ(page->GetLayers().Count(), 1);
            // The page's ink, and the number "1" or "2" at the centre, 14 pixels high, its
            // bottom on the frame's lower edge (475 + 439 = 914).
            EXPECT_EQ(Composite(*page, 105, 55) & 0xFFFFFFu, 0u) << name;
            EXPECT_EQ(Composite(*page, 5, 5), 0xFFFFFFFFu) << name;
            EXPECT_EQ(Composite(*page, 350 - 4 + 1, 914 - 14 + 2) & 0xFFFFFFu, 0u) << name;
            EXPECT_EQ(Composite(*page, 350 - 4 + 1, 914 + 2), 0xFFFFFFFFu) << name;

            const psdtest::Parsed parsed = psdtest::Parse(psdtest::ReadAll(dir_.P("out/" + std::string(name))));
            // A single grey or colour image where it loses nothing: the opaque page; the
            // transparent one keeps its transparency in a layered RGB file.
            const bool opaquePage = std::string(name) == "001.psd";
            EXPECT_EQ(parsed.mode, grey && opaquePage ? 1 : 3) << name;
            EXPECT_EQ(parsed.records.empty(), opaquePage) << name;
            const psdtest::Bytes* thumbnail = parsed.Resource(1036);
            ASSERT_NE(thumbnail, nullptr);
            // 700 x 950 fitted into 112 x 112.
            ASSERT_GE(thumbnail->size(), 12u);
            EXPECT_EQ(Be32(*thumbnail, 4), 82u);
            EXPECT_EQ(Be32(*thumbnail, 8), 112u);
        }
    }
    // The page documents themselves are never changed.
    EXPECT_EQ(psdtest::ReadAll(dir_.P("a.tvp")), source);
}

TEST_F(ProjectExportTest, WebBoxesAreClampedAndCutSpreadsFitATwiceAsWideBox)
{
    project_.SetPageCount(3);
    SavePage(0, "tall.tvp", {.width = 60, .height = 6000, .inkX = 0, .inkY = 0});
    SavePage(1, "wide.tvp", {.width = 6000, .height = 60, .inkX = 0, .inkY = 0});
    // Each page alone: the pages of one export share one size.
    auto exportPage = [&](int number, const TProjectWebOptions& web) {
        options_.firstNumber = number;
        options_.lastNumber = number;
        return ExportProjectWeb(project_, options_, web).Succeeded();
    };
    TProjectWebOptions web;
    web.boxWidth = 0;
    web.boxHeight = 9999;
    ASSERT_TRUE(exportPage(1, web));
    // A 1 x 5000 box: the tall page is 1 x 100.
    EXPECT_EQ(ReadPicture("001.png").Width(), 1);
    EXPECT_EQ(ReadPicture("001.png").Height(), 100);
    web.boxWidth = 9999;
    ASSERT_TRUE(exportPage(2, web));
    // A 5000 x 5000 box.
    EXPECT_EQ(ReadPicture("002.png").Width(), 5000);
    EXPECT_EQ(ReadPicture("002.png").Height(), 50);

    // Page 2 holds a spread: its guide spans two 10 cm pages and 1 cm, 595 x 283 pixels, cut
    // from the middle of the document and fitted into 200 x 100 rather than 100 x 100.
    SavePage(1, "spread.tvp", {.width = 800, .height = 400});
    CMangaPage& spread = *project_.GetPage(1);
    spread.spread = true;
    spread.hasGuide = true;
    spread.guide.open = true;
    spread.guide.outerWidth = 10;
    spread.guide.outerHeight = 10;
    spread.guide.cutSize = 1;
    options_.firstNumber = 2;
    web.boxWidth = 100;
    web.boxHeight = 100;
    web.cut = true;
    ASSERT_TRUE(ExportProjectWeb(project_, options_, web).Succeeded());
    CImage32 picture = ReadPicture("002.png");
    EXPECT_EQ(picture.Width(), 200);
    EXPECT_EQ(picture.Height(), 95);
    EXPECT_FALSE(Exists("003.png"));
    // Without cutting the whole spread document is fitted into the box as it is.
    web.cut = false;
    ASSERT_TRUE(ExportProjectWeb(project_, options_, web).Succeeded());
    const CImage32 whole = ReadPicture("002.png");
    EXPECT_EQ(whole.Width(), 100);
    EXPECT_EQ(whole.Height(), 50);
}

TEST_F(ProjectExportTest, ACutIsCentredOnThePageInGreyAndColourPngAndJpeg)
{
    // A 10 x 10 cm guide is 283 x 283 pixels; on a 400 x 300 page it starts at (59, 9), so the
    // square at (100, 50) lands at (41, 41). A box of the cut's size keeps every pixel.
    project_.SetPageCount(1);
    SavePage(0, "a.tvp", {.width = 400, .height = 300, .transparent = true});
    CMangaPage& page = *project_.GetPage(0);
    page.hasGuide = true;
    page.guide.outerWidth = 10;
    page.guide.outerHeight = 10;
    options_.firstNumber = 1;
    options_.lastNumber = 1;
    TProjectWebOptions web;
    web.boxWidth = 283;
    web.boxHeight = 283;
    web.cut = true;
    struct Case {
        bool grey, jpeg;
        int colorType;
        const char* name;
    };
    for (const Case c : {Case{true, false, 0, "001.png"}, Case{false, false, 2, "001.png"},
                         Case{true, true, -1, "001.jpg"}, Case{false, true, -1, "001.jpg"}}) {
        web.grey8 = c.grey;
        web.jpeg = c.jpeg;
        ASSERT_TRUE(ExportProjectWeb(project_, options_, web).Succeeded()) << c.grey << c.jpeg;
        int colorType = 0;
        const CImage32 picture = ReadPicture(c.name, &colorType);
        EXPECT_EQ(colorType, c.colorType) << c.grey << c.jpeg;
        ASSERT_EQ(picture.Width(), 283);
        ASSERT_EQ(picture.Height(), 283);
        // Lossy JPEG: compare the level, not the exact bytes. The page's transparent paper is
        // white in every format.
        auto level = [&](int x, int y) { return int(picture.GetPixel(x, y) & 0xFF); };
        EXPECT_LT(level(45, 45), 40) << c.name;
        EXPECT_GT(level(39, 45), 215) << c.name;
        EXPECT_GT(level(45, 53), 215) << c.name;
        EXPECT_GT(level(200, 200), 215) << c.name;
        if (!c.jpeg) {
            EXPECT_EQ(picture.GetPixel(41, 41), 0xFF000000u);
            EXPECT_EQ(picture.GetPixel(50, 50), 0xFF000000u);
            EXPECT_EQ(picture.GetPixel(40, 41), 0xFFFFFFFFu);
            EXPECT_EQ(picture.GetPixel(51, 50), 0xFFFFFFFFu);
            EXPECT_EQ(picture.GetPixel(200, 200), 0xFFFFFFFFu);
        }
    }
}

// Every single page of one web export has the size of the first in the range: pages cut to their
// guide, blank paper and a page of another shape alike. A 10 x 14 cm guide is 283 x 396 pixels at
// 72 dpi, 365 x 512 in a 512 box; the 300 x 400 page fits into that as 365 x 486, 13 rows down.
TEST_F(ProjectExportTest, EveryPageOfAWebExportHasOneSize)
{
    project_.SetPageCount(4);
    SavePage(0, "a.tvp", {.width = 320, .height = 450});
    SavePage(2, "c.tvp", {.width = 300, .height = 400, .inkX = 0, .inkY = 0, .inkSize = 400});
    SavePage(3, "d.tvp", {.width = 320, .height = 450});
    for (int i : {0, 3}) {
        project_.GetPage(i)->hasGuide = true;
        project_.GetPage(i)->guide.outerWidth = 10;
        project_.GetPage(i)->guide.outerHeight = 14;
    }
    options_.includeEmpty = true;
    options_.firstNumber = 1;
    options_.lastNumber = 4;
    TProjectWebOptions web;
    web.boxWidth = 512;
    web.boxHeight = 512;
    web.cut = true;
    ASSERT_TRUE(ExportProjectWeb(project_, options_, web).Succeeded());
    for (const char* name : {"001.png", "002.png", "003.png", "004.png"}) {
        const CImage32 picture = ReadPicture(name);
        EXPECT_EQ(picture.Width(), 365) << name;
        EXPECT_EQ(picture.Height(), 512) << name;
    }
    const CImage32 blank = ReadPicture("002.png");
    for (int y = 0; y < 512; y += 9)
        for (int x = 0; x < 365; x += 9)
            ASSERT_EQ(blank.GetPixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    const CImage32 other = ReadPicture("003.png");
    for (const int x : {0, 180, 364}) {
        EXPECT_EQ(other.GetPixel(x, 12), 0xFFFFFFFFu) << x;
        EXPECT_EQ(other.GetPixel(x, 13), 0xFF000000u) << x;
        EXPECT_EQ(other.GetPixel(x, 498), 0xFF000000u) << x;
        EXPECT_EQ(other.GetPixel(x, 499), 0xFFFFFFFFu) << x;
    }
    // A page of the export's shape is written as it is written alone.
    const auto inExport = exptest::ReadAll(dir_.P("out/004.png").string());
    options_.firstNumber = 4;
    ASSERT_TRUE(ExportProjectWeb(project_, options_, web).Succeeded());
    EXPECT_EQ(exptest::ReadAll(dir_.P("out/004.png").string()), inExport);
}

// The whole chunk (length, type, data and CRC) of the first chunk of that type in a PNG file; empty
// when there is none.
psdtest::Bytes PngChunk(const psdtest::Bytes& file, const char* type)
{
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = Be32(file, at);
        if (std::equal(type, type + 4, file.begin() + std::ptrdiff_t(at + 4)))
            return psdtest::Bytes(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + 12 + length));
        at += 12 + length;
    }
    return {};
}

// A web PNG carries the page's resolution scaled as its pixels were: a 600 dpi page at half size
// is 300 dpi (11811 pixels per metre), at 333 of its 1000 pixels 199.8 dpi (7866, where a
// resolution rounded to whole dots per inch first would give 7874).
TEST_F(ProjectExportTest, WebPngsCarryThePagesResolutionScaledWithThePicture)
{
    project_.SetPageCount(1);
    SavePage(0, "a.tvp", {.width = 1000, .height = 1400, .dpi = 600});
    options_.firstNumber = 1;
    options_.lastNumber = 1;
    const psdtest::Bytes half = {0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x2E,
                                 0x23, 0x00, 0x00, 0x2E, 0x23, 0x01, 0x78, 0xA5, 0x3F, 0x76};
    const psdtest::Bytes third = {0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x1E,
                                  0xBA, 0x00, 0x00, 0x1E, 0xBA, 0x01, 0x6E, 0x47, 0x09, 0x6C};
    struct Case {
        bool grey;
        int box, width, height;
        const psdtest::Bytes* chunk;
    };
    for (const Case c : {Case{true, 500, 500, 700, &half}, Case{false, 500, 500, 700, &half},
                         Case{true, 333, 333, 466, &third}, Case{false, 333, 333, 466, &third}}) {
        SCOPED_TRACE(c.box * 10 + c.grey);
        TProjectWebOptions web;
        web.grey8 = c.grey;
        web.boxWidth = c.box;
        web.boxHeight = 5000;
        ASSERT_TRUE(ExportProjectWeb(project_, options_, web).Succeeded());
        const CImage32 picture = ReadPicture("001.png");
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        EXPECT_EQ(PngChunk(exptest::ReadAll(dir_.P("out/001.png").string()), "pHYs"), *c.chunk);
    }
}

TEST_F(ProjectExportTest, UnreadablePagesAreSkippedAndTheOthersStillOutput)
{
    project_.SetPageCount(5);
    SavePage(0, "a.tvp");
    SavePage(4, "e.tvp");
    project_.GetPage(1)->filename = L"gone.tvp";
    exptest::WriteAll(dir_.P("junk.tvp").string(), {1, 2, 3});
    project_.GetPage(2)->filename = L"junk.tvp";
    fs::copy_file(dir_.P("a.tvp"), dir_.P("a.png"));
    project_.GetPage(3)->filename = L"a.png";
    options_.firstNumber = 1;
    options_.lastNumber = 5;
    const TProjectExportResult result = ExportProjectPsd(project_, options_, {});
    EXPECT_EQ(result.unreadable, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"001.psd", "005.psd"}));
}

// The user cancels while a page's document is read (the page's first report is its stage, the
// next one comes from the read, which still reads the document whole): the export is cancelled,
// the page is not listed as unreadable, and nothing is written. The same when the page's layer
// lost its pixels, which makes the page one that cannot be output.
TEST_F(ProjectExportTest, APageWhoseReadIsCancelledIsNoUnreadablePage)
{
    for (const bool lostPixels : {false, true}) {
        const char* what = lostPixels ? "a page whose layer lost its pixels" : "a whole page";
        project_.SetPageCount(2);
        SavePage(0, "a.tvp");
        SavePage(1, "b.tvp");
        if (lostPixels) {
            // A second layer whose pixels are there: the read tells how far it is while it reads
            // them, and the user's cancel comes then, within the page's read.
            std::unique_ptr<CMangaEngine> page = NewPage({});
            int added = 0;
            CMangaLayer* second = page->AddLayer1(added, true);
            ASSERT_NE(second, nullptr);
            second->GetTile1().FillRect(20, 20, 200, 300, 1);
            ASSERT_TRUE(SaveTvp(*page, dir_.W("a.tvp"), {}));
            // The description names a chunk the pack lacks; a name of the same length keeps the
            // container's sizes.
            exptest::Bytes bytes = exptest::ReadAll(dir_.P("a.tvp").string());
            const std::string named = "bin=\"layer0img\"";
            const std::string lacking = "bin=\"layer7img\"";
            const auto at = std::search(bytes.begin(), bytes.end(), named.begin(), named.end());
            ASSERT_NE(at, bytes.end());
            std::copy(lacking.begin(), lacking.end(), at);
            exptest::WriteAll(dir_.P("a.tvp").string(), bytes);
            std::unique_ptr<CMangaEngine> read = LumbraManager::GetInstance()->CreateEngine();
            CTVROpenInfo info;
            ASSERT_TRUE(LoadTvpFile(*read, dir_.W("a.tvp"), nullptr, info, nullptr));
            ASSERT_EQ(info.missingData.size(), 1u);
        }
        options_.firstNumber = 1;
        options_.lastNumber = 2;
        const tvtest::CAnsweredReports cancel(1);
        options_.progress = cancel.Func();
        const TProjectExportResult result = ExportProjectPsd(project_, options_, {});
        EXPECT_TRUE(result.cancelled) << what;
        EXPECT_TRUE(result.unreadable.empty()) << what;
        EXPECT_TRUE(result.failed.empty()) << what;
        EXPECT_EQ(result.written, 0) << what;
        EXPECT_TRUE(OutFiles().empty()) << what;
    }
}

// Exports of blank pages, a few or more than a hundred, as PSD files or web pictures: the window
// counts the export and shows its clock from the first page read to the last file written. (Past
// a hundred pages its bar once stood at 0 % the whole time, each page's share of it rounded down
// to a whole percent of nothing.)
TEST_F(ProjectExportTest, ABlankPageExportCountsWithItsClock)
{
    options_.includeEmpty = true;
    for (const int pages : {40, 200}) {
        for (const bool web : {false, true}) {
            SCOPED_TRACE(std::to_string(pages) + (web ? " web pictures" : " PSD files"));
            project_.SetPageCount(pages);
            options_.firstNumber = 1;
            options_.lastNumber = pages;
            TProjectExportResult result;
            {
                const tvtest::CShownReports window;
                options_.progress = GetProgressCallback();
                TProjectWebOptions small;
                small.boxWidth = 32;
                small.boxHeight = 32;
                result = web ? ExportProjectWeb(project_, options_, small) : ExportProjectPsd(project_, options_, {});
                EXPECT_TRUE(window.NeverLostItsClock());
                EXPECT_TRUE(window.ShowedAPercentage());
                // The bar follows the files written, which the workers finish in bursts of the
                // scheduler's choosing: on two busy processors 40 pages showed 18 steps.
                EXPECT_GE(window.BarAdvances(), 8);
            }
            EXPECT_TRUE(result.Succeeded());
            EXPECT_EQ(result.pages, pages);
            EXPECT_EQ(result.written, pages);
            fs::remove_all(dir_.P("out"));
            fs::create_directories(dir_.P("out"));
        }
    }
}

// The percentages an export told, each with the pages printed when it was told.
struct TTold {
    double percent;
    int printed;
};
std::vector<TTold> g_told;
std::atomic<int> g_printed{0};
bool RecordTold(TProgressInfo info)
{
    g_told.push_back({info.percent, g_printed.load()});
    return true;
}

// The pages are read and flattened ahead while the pages before them are printed (or written) on a
// thread of their own, and printing may well be the slower part: the percentage follows the pages
// printed, not the pages read. (It once stood at 45 % with none of twelve pages printed, and at
// 66 % with five.)
TEST_F(ProjectExportTest, ThePercentageFollowsThePagesPrinted)
{
    constexpr int kPages = 12;
    project_.SetPageCount(kPages);
    for (int i = 0; i < kPages; ++i)
        SavePage(i, "p" + std::to_string(i) + ".tvp");
    // The printer takes its first page only once every page has been read: the reading runs as far
    // ahead as it can.
    std::atomic<int> read{0};
    options_.loadReport = [&read](const CTVROpenInfo&) { ++read; };
    g_told.clear();
    g_printed = 0;
    TProjectExportResult result;
    {
        // The operation's bracket, so that the parts of the reads that run on other threads keep
        // away from the test's clock.
        const tvtest::CShownReports window;
        options_.progress = &RecordTold;
        result = PrintProject(project_, options_, {}, [&read](const TPrintedPage&) {
            while (read.load() < kPages)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++g_printed;
            return true;
        });
    }
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.written, kPages);
    ASSERT_FALSE(g_told.empty());
    // The furthest ahead of the pages printed it ever was, in pages.
    double ahead = -1.0;
    for (const TTold& told : g_told)
        ahead = std::max(ahead, told.percent * kPages / 100.0 - told.printed);
    EXPECT_LE(ahead, 1.0 + 1e-9);
    // The bar still moved while the pages were read: the page in hand counts for its part.
    EXPECT_GT(g_told.back().percent, 0.0);
}

// A page's output that takes three times as long as reading and flattening its page, and does its
// work in ten steps, each once the export has told another percentage (or after a while, for the
// test to fail).
std::atomic<int> g_toldCount{0};
std::atomic<int> g_ended{0};
bool RecordToldWithEnded(TProgressInfo info)
{
    g_told.push_back({info.percent, g_ended.load()});
    ++g_toldCount;
    return true;
}

class CSteppedOutput : public CPageOutput {
public:
    uint64_t Bytes() const override { return 1; }
    double Cost() const override { return 3.0; }
    double Done() const override { return steps_.load() / 10.0; }
    bool Run() override
    {
        for (int step = 1; step <= 10; ++step) {
            const int told = g_toldCount.load();
            for (int i = 0; i < 5000 && g_toldCount.load() == told; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            steps_ = step;
        }
        ++g_ended;
        return true;
    }

private:
    std::atomic<int> steps_{0};
};

// Several pages are written at once, and writing a large picture takes longer than making it: the
// bar moves while the pages in hand are written, by each one's share of the work, and never shows
// fewer pages than were written. (A web export once stood at 4 % for 14 of its 26 seconds, until
// its first pages were written all at once, and then trailed the files in the folder by four to
// eight pages.)
TEST_F(ProjectExportTest, TheBarMovesWhileThePagesInHandAreWritten)
{
    constexpr int kPages = 2;
    project_.SetPageCount(kPages);
    options_.includeEmpty = true;
    TExportPageStep step;
    step.blank = [](int, int) -> std::unique_ptr<CPageOutput> { return std::make_unique<CSteppedOutput>(); };
    g_told.clear();
    g_toldCount = 0;
    g_ended = 0;
    TProjectExportResult result;
    {
        // Every report reaches the function: the throttle's clock moves on at each look.
        const tvtest::CSteppingTicks clock(200);
        options_.progress = &RecordToldWithEnded;
        result = ForEachOutputPage(project_, options_, 0, kPages - 1, step, EOutputOrder::kAnyOrder);
    }
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.written, kPages);
    std::vector<double> beforeAnyEnded;
    for (const TTold& told : g_told) {
        EXPECT_GE(told.percent * kPages / 100.0, told.printed - 1e-9);
        if (told.printed == 0 && (beforeAnyEnded.empty() || told.percent != beforeAnyEnded.back()))
            beforeAnyEnded.push_back(told.percent);
    }
    // Handed on, each page counts the quarter of its work the loop did; then its output's steps.
    ASSERT_FALSE(beforeAnyEnded.empty());
    EXPECT_GE(beforeAnyEnded.size(), 10u);
    EXPECT_LE(beforeAnyEnded.front(), 25.0 + 1e-9);
    EXPECT_GT(beforeAnyEnded.back(), 60.0);
    EXPECT_TRUE(std::is_sorted(beforeAnyEnded.begin(), beforeAnyEnded.end()));
}

// The percentages a web export told, each with whether its picture was in the folder by then.
std::vector<std::pair<double, bool>> g_toldWithFile;
fs::path g_picture;
bool RecordToldWithFile(TProgressInfo info)
{
    g_toldWithFile.push_back({info.percent, fs::exists(g_picture)});
    return true;
}

// A web picture fitted and coded on the output's thread, a large one, which takes longer to write
// than its page takes to read and flatten: the bar moves by the rows fitted and coded while it is
// written. The page's read and flattening fill the bar up to the half (the loop's share of the
// first page, the writing's cost not yet known) and the file's end fills it: whatever lies between
// was told by the picture's own progress. (Left uncounted, the bar stood at the half until the
// file was written.)
TEST_F(ProjectExportTest, AWebPictureBeingWrittenMovesTheBar)
{
    project_.SetPageCount(1);
    SavePage(0, "big.tvp", {.width = 2400, .height = 3200});
    options_.firstNumber = 1;
    options_.lastNumber = 1;
    g_picture = dir_.P("out/001.png");
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        fs::remove(g_picture);
        TProjectWebOptions web;
        web.boxWidth = 5000;
        web.boxHeight = 5000;
        web.grey8 = grey;
        g_toldWithFile.clear();
        TProjectExportResult result;
        {
            // Every report reaches the function: the throttle's clock moves on at each look.
            const tvtest::CSteppingTicks clock(200);
            options_.progress = &RecordToldWithFile;
            result = ExportProjectWeb(project_, options_, web);
        }
        EXPECT_TRUE(result.Succeeded());
        EXPECT_EQ(result.written, 1);
        std::vector<double> whileWritten;
        for (const auto& [percent, written] : g_toldWithFile)
            if (!written && percent > 50.0 + 1e-9 && percent < 100.0 - 1e-9)
                whileWritten.push_back(percent);
        EXPECT_FALSE(whileWritten.empty());
        EXPECT_TRUE(std::is_sorted(whileWritten.begin(), whileWritten.end()));
        ASSERT_FALSE(g_toldWithFile.empty());
        EXPECT_EQ(g_toldWithFile.back().first, 100.0);
    }
}

// A window on the screen whose Cancel the user clicks once the first page is being printed and
// every page has been read; it keeps the status line it showed at each paint from the click on.
class CCancelWhilePrinting : public CProgressWindowBase {
public:
    CCancelWhilePrinting() : previous_(InstallProgressWindow(this)) {}
    ~CCancelWhilePrinting() override { InstallProgressWindow(previous_); }
    CCancelWhilePrinting(const CCancelWhilePrinting&) = delete;
    CCancelWhilePrinting& operator=(const CCancelWhilePrinting&) = delete;

    bool IsWindowVisible() const override { return true; }
    void ShowWindow() override {}
    void HideWindow() override {}
    void SetCancelEnabled(bool) override {}
    int BarMaximum() const override { return 100; }
    void SetBarPosition(int) override {}
    std::wstring StatusText() const override { return status_; }
    void SetStatusText(const std::wstring& text) override { status_ = text; }
    void RefreshWindow() override
    {
        if (!IsCancelled())
            return;
        shown_.push_back(status_);
        ++paintsSinceCancel;
    }
    void PumpMessages() override
    {
        if (printing.load() && read.load() == pages && !IsCancelled())
            CancelClick();
    }

    const std::vector<std::wstring>& ShownSinceCancel() const { return shown_; }

    std::atomic<bool> printing{false};
    std::atomic<int> read{0};
    int pages = 0;
    std::atomic<int> paintsSinceCancel{0};

private:
    CProgressWindowBase* previous_;
    std::wstring status_;
    std::vector<std::wstring> shown_;
};

// Cancel clicked while a large page is printed: the print stops after that page, which takes a
// while. The window says so at once, and its clock keeps running until the page ends (it once
// stood still, its events unheard, until then).
TEST_F(ProjectExportTest, ACancelledPrintKeepsItsClockUntilThePageUnderWayEnds)
{
    project_.SetPageCount(3);
    for (int i = 0; i < 3; ++i)
        SavePage(i, "p" + std::to_string(i) + ".tvp");
    TProjectExportResult result;
    std::vector<std::wstring> shown;
    {
        const tvtest::CSteppingTicks clock(200);
        CCancelWhilePrinting window;
        window.pages = 3;
        // Past the reads: what still runs after the click is the page being printed alone.
        options_.loadReport = [&window](const CTVROpenInfo&) { ++window.read; };
        BeginProgress(true);
        SetProgressCancelNotice(L"Stops after this page");
        options_.progress = GetProgressCallback();
        result = PrintProject(project_, options_, {}, [&window](const TPrintedPage&) {
            window.printing = true;
            // The page is long to print: it ends once the window has been painted a few times
            // since the click (or, when it is not, after a while, for the test to fail).
            for (int i = 0; i < 10000 && window.paintsSinceCancel.load() < 4; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        });
        EndProgress();
        shown = window.ShownSinceCancel();
    }
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.written, 1);
    ASSERT_GE(shown.size(), 4u);
    // Said at the click, and then again with the time brought up to date.
    const std::wstring notice = L"Stops after this page (";
    for (const std::wstring& status : shown)
        EXPECT_EQ(status.substr(0, notice.size()), notice) << WideToUtf8(status);
    EXPECT_NE(shown.front(), shown.back());
}

TEST_F(ProjectExportTest, WriteFailuresAreReportedAndLeaveNoPartialFile)
{
    project_.SetPageCount(3);
    SavePage(0, "a.tvp", {.width = 700, .height = 950});
    SavePage(1, "b.tvp", {.width = 700, .height = 950});
    SavePage(2, "c.tvp", {.width = 700, .height = 950});
    options_.firstNumber = 1;
    options_.lastNumber = 3;
    // A folder where page 2's file would go: no writer can put a file there.
    fs::create_directory(dir_.P("out/002.png"));
    TProjectWebOptions web;
    TProjectExportResult result = ExportProjectWeb(project_, options_, web);
    EXPECT_EQ(result.failed, (std::vector<int>{2}));
    EXPECT_TRUE(result.unreadable.empty());
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"001.png", "002.png", "003.png"}));
    EXPECT_TRUE(fs::is_directory(dir_.P("out/002.png")));
    // Why, as the system said it, for the command to tell.
    EXPECT_TRUE(result.writeError.Known());
    EXPECT_EQ(result.writeError.target, dir_.P("out/002.png").string());

    // A disk that fills up: every PSD fails, the old files stay as they were, no temporary file.
    const exptest::Bytes old = {'o', 'l', 'd'};
    exptest::WriteAll(dir_.P("out/001.psd").string(), old);
    {
        exptest::FileSizeLimit limit(2000);
        result = ExportProjectPsd(project_, options_, {});
    }
    EXPECT_EQ(result.failed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(result.written, 0);
    // The first page's refusal is the one told.
    EXPECT_EQ(result.writeError.code, EFBIG);
    EXPECT_EQ(result.writeError.target, dir_.P("out/001.psd").string());
    EXPECT_EQ(exptest::ReadAll(dir_.P("out/001.psd").string()), old);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"001.png", "001.psd", "002.png", "003.png"}));

    // A print routine that fails on one page.
    int calls = 0;
    result = PrintProject(project_, options_, {}, [&](const TPrintedPage&) { return ++calls != 2; });
    EXPECT_EQ(result.failed, (std::vector<int>{2}));
    EXPECT_EQ(result.written, 2);
    EXPECT_FALSE(result.writeError.Known());
}

TEST_F(ProjectExportTest, PrintedPagesAreGreyInkWithTheirNumbersInPageOrder)
{
    project_.SetPageCount(3);
    SavePage(0, "a.tvp", {.width = 700, .height = 950});
    SavePage(1, "b.tvp", {.width = 700, .height = 950});
    project_.SetNombre(true);
    project_.GetPage(1)->hasGuide = true;
    project_.GetPage(1)->guide.outerWidth = 22;
    project_.GetPage(1)->guide.outerHeight = 31;
    options_.includeEmpty = true;
    std::vector<int> ink, numbers;
    std::vector<std::wstring> names;
    const TProjectExportResult result = PrintProject(project_, options_, {}, [&](const TPrintedPage& page) {
        EXPECT_EQ(page.dpi, 72);
        numbers.push_back(page.number);
        names.push_back(page.name);
        ink.push_back(page.ink->GetPixel(105, 55));
        ink.push_back(page.ink->GetPixel(350 - 4 + 1, 914 - 14 + 2));
        return true;
    });
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(names, (std::vector<std::wstring>{dir_.W("a.tvp"), dir_.W("b.tvp"), L""}));
    // Page 1 has no guide and so no number; page 2 has its number; page 3 is blank paper.
    EXPECT_EQ(ink, (std::vector<int>{255, 0, 255, 255, 0, 0}));
}

// A tone layer of half coverage (black) half hidden by a grey mask: its dots come out at half
// strength, a quarter of the paper's white gone. Every export that ignores the halftone shows that
// average (alpha 64 of black: 191), as the screen's dots and the exports with screens show it;
// whether the mask is the tone's own or that of a folder the tone is in.
TEST_F(ProjectExportTest, AToneUnderAGreyMaskIsLightGreyInEveryExport)
{
    for (const bool inFolder : {false, true}) {
        SCOPED_TRACE(inFolder ? "a folder's mask" : "the tone's own mask");
        ExportAToneUnderAGreyMask(inFolder);
    }
}

void ProjectExportTest::ExportAToneUnderAGreyMask(bool inFolder)
{
    constexpr int kSide = 256;
    std::unique_ptr<CMangaEngine> engine = NewPage({.width = kSide, .height = kSide, .inkSize = 0});
    int index = 0;
    CMangaLayer* tone = engine->AddLayer8(index, false, 0);
    tone->GetTile8().FillRect(0, 0, kSide, kSide, 128);
    tone->SetColor(0xFF000000);
    tone->SetHalftone(1, 30, true);
    tone->UpdateHalftone();
    if (inFolder) {
        // A folder of its own (not passing its members through) holds the tone.
        CMangaLayer* folder = engine->AddFolder(index, false);
        folder->SetMode(1);
        tone->SetParentId(folder->GetId());
    }
    engine->AddLayer8(index, false, 1)->GetTile8().FillRect(0, 0, kSide, kSide, 128);
    ASSERT_TRUE(SaveTvp(*engine, dir_.W("tone.tvp"), {}));
    project_.SetPageCount(1);
    project_.GetPage(0)->filename = L"tone.tvp";
    options_.firstNumber = 1;
    options_.lastNumber = 1;

    // The grey level of every pixel averaged, with the smallest and largest.
    struct Levels {
        double mean = 0;
        int low = 255, high = 0;
    };
    const auto levels = [](auto level) {
        Levels l;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int v = level(x, y);
                l.mean += v;
                l.low = std::min(l.low, v);
                l.high = std::max(l.high, v);
            }
        l.mean /= kSide * kSide;
        return l;
    };
    CImage32 screen(kSide, kSide);
    screen.Fill(0xFFFFFFFF);
    BuildPageLevels(*engine);
    ComposeLayers(*engine, screen, TLayerComposeArgs{});
    const double shown = levels([&](int x, int y) { return int(screen.GetPixel(x, y) & 0xFF); }).mean;
    EXPECT_NEAR(shown, 191.5, 1.0);

    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "ignoring halftone" : "with halftone");
        std::vector<std::pair<std::string, Levels>> outputs;
        TProjectPrintOptions print;
        print.ignoreHalftone = ignore;
        ASSERT_TRUE(PrintProject(project_, options_, print, [&](const TPrintedPage& page) {
                        outputs.emplace_back("print", levels([&](int x, int y) {
                                                 return 255 - int(page.ink->GetPixel(x, y));
                                             }));
                        return true;
                    }).Succeeded());
        for (const bool grey : {true, false}) {
            const std::string depth = grey ? " grey" : " colour";
            TProjectWebOptions web;
            web.ignoreHalftone = ignore;
            web.grey8 = grey;
            web.boxWidth = kSide;
            web.boxHeight = kSide;
            ASSERT_TRUE(ExportProjectWeb(project_, options_, web).Succeeded());
            const CImage32 picture = ReadPicture("001.png");
            outputs.emplace_back("web" + depth,
                                 levels([&](int x, int y) { return int(picture.GetPixel(x, y) & 0xFF); }));
            TProjectPsdOptions psd;
            psd.ignoreHalftone = ignore;
            psd.grey8 = grey;
            ASSERT_TRUE(ExportProjectPsd(project_, options_, psd).Succeeded());
            auto merged = ReadPsd("001.psd");
            outputs.emplace_back("psd" + depth,
                                 levels([&](int x, int y) { return int(Composite(*merged, x, y) & 0xFF); }));
        }
        for (const auto& [name, l] : outputs) {
            EXPECT_NEAR(l.mean, shown, 1.0) << name;
            if (ignore) {
                EXPECT_EQ(l.low, 191) << name;
                EXPECT_EQ(l.high, 191) << name;
            }
        }
    }
}

} // namespace
} // namespace reru
