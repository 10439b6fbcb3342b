#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectFile.h"
#include "project/engine/ProjectLimits.h"
#include "tests/foundation/ResourceUse.h"

namespace reru {
namespace {

namespace fs = std::filesystem;

std::wstring W(const fs::path& p) { return Utf8ToWide(p.string()); }

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ProjectFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("tv-project-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }
    // A project file of the given body under the root element.
    fs::path Project(const std::string& rootAttributes, const std::string& body)
    {
        const fs::path p = folder_ / "p.tvps";
        WriteAll(p, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Project " + rootAttributes + ">" + body +
                        "</Project>\n");
        return p;
    }
    fs::path folder_;
};

TEST_F(ProjectFileTest, AFreshProjectWritesEveryAttributeInItsOrder)
{
    CMangaProjectView model;
    model.SetPageCount(1);
    model.SetPath(W(folder_ / "new.tvps"));
    ASSERT_TRUE(model.Save());
    EXPECT_EQ(ReadAll(folder_ / "new.tvps"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<Project begin=\"1\" dir=\"0\" nombre=\"true\" width=\"1024\" height=\"1024\" unitx=\"0\" "
              "unity=\"0\" dpi=\"600\" type=\"-1\" nombreFont=\"\" nombrePos=\"0\" nombreSize=\"14\" "
              "nombreAdjustX=\"0\" nombreAdjustY=\"0\" nombreEdgeEnabled=\"false\" nombreEdgePixel=\"2\">\n"
              "    <Page filename=\"\" spread=\"false\" nombrePos=\"-1\" nombreAdjustX=\"0\" nombreAdjustY=\"0\" "
              "nombreDisabled=\"false\" />\n"
              "</Project>\n");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ProjectFileTest, WhatIsWrittenReadsBack)
{
    CMangaProjectView model;
    model.SetBegin(3);
    model.SetDir(1);
    model.SetNombre(false);
    model.SetWidth(25.8);
    model.SetHeight(36.4);
    model.SetUnitX(1);
    model.SetUnitY(1);
    model.SetDpi(350);
    model.SetType(0);
    model.nombreInfo.nombreFont = L"IPAゴシック \"<&>\"";
    model.nombreInfo.nombrePos = 2;
    model.nombreInfo.nombreSize = 10.5;
    model.nombreInfo.nombreAdjustX = -4;
    model.nombreInfo.nombreAdjustY = 7;
    model.nombreInfo.nombreEdgeEnabled = true;
    model.nombreInfo.nombreEdgePixel = 5;
    model.SetPageCount(3);
    model.GetPage(0)->filename = L"0003.tvp";
    model.GetPage(1)->spread = true;
    model.GetPage(1)->nombrePos = 3;
    model.GetPage(1)->nombreAdjustX = 2;
    model.GetPage(1)->nombreAdjustY = -2;
    model.GetPage(1)->nombreDisabled = true;
    model.SetPath(W(folder_ / "p.tvps"));
    ASSERT_TRUE(model.Save());
    // The third page is empty and still written.
    const std::string text = ReadAll(folder_ / "p.tvps");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);

    CMangaProjectView read;
    bool missing = false;
    ASSERT_TRUE(read.Load(W(folder_ / "p.tvps"), missing));
    EXPECT_TRUE(missing); // 0003.tvp does not exist
    EXPECT_EQ(read.GetBegin(), 3);
    EXPECT_EQ(read.GetDir(), 1);
    EXPECT_FALSE(read.GetNombre());
    EXPECT_EQ(read.GetWidth(), 25.8);
    EXPECT_EQ(read.GetHeight(), 36.4);
    EXPECT_EQ(read.GetUnitX(), 1);
    EXPECT_EQ(read.GetDpi(), 350);
    EXPECT_EQ(read.GetType(), 0);
    EXPECT_EQ(read.nombreInfo.nombreFont, model.nombreInfo.nombreFont);
    EXPECT_EQ(read.nombreInfo.nombrePos, 2);
    EXPECT_EQ(read.nombreInfo.nombreSize, 10.5);
    EXPECT_EQ(read.nombreInfo.nombreAdjustX, -4);
    EXPECT_EQ(read.nombreInfo.nombreAdjustY, 7);
    EXPECT_TRUE(read.nombreInfo.nombreEdgeEnabled);
    EXPECT_EQ(read.nombreInfo.nombreEdgePixel, 5);
    ASSERT_EQ(read.GetPageCount(), 3);
    EXPECT_EQ(read.GetCurrentIndex(), 0);
    EXPECT_EQ(read.GetPath(), W(folder_ / "p.tvps"));
    EXPECT_FALSE(read.GetPage(0)->HasFile());
    const CMangaPage& page = *read.GetPage(1);
    EXPECT_TRUE(page.spread);
    EXPECT_EQ(page.nombrePos, 3);
    EXPECT_EQ(page.nombreAdjustX, 2);
    EXPECT_EQ(page.nombreAdjustY, -2);
    EXPECT_TRUE(page.nombreDisabled);
}

TEST_F(ProjectFileTest, AValueThatDoesNotConvertStopsTheProjectAttributesButNotThePages)
{
    CMangaProjectView model;
    model.SetDir(1);
    model.SetDpi(300);
    bool missing = true;
    ASSERT_TRUE(model.Load(W(Project("begin=\"abc\" dir=\"0\" dpi=\"72\"", "<Page/><Page spread=\"yes\"/>")), missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(model.GetBegin(), 1);
    EXPECT_EQ(model.GetDir(), 1);
    EXPECT_EQ(model.GetDpi(), 300);
    ASSERT_EQ(model.GetPageCount(), 2);
    EXPECT_FALSE(model.GetPage(1)->spread);

    // Out of bounds or not finite counts as not converting; earlier values stay read.
    struct Case {
        const char* attributes;
        int begin, dir, dpi;
        double width;
    };
    const Case cases[] = {
        {"begin=\"2\" dir=\"1\" dpi=\"72.9\"", 2, 1, 72, 1024},
        {"begin=\"2\" dir=\"2\" dpi=\"72\"", 2, 0, 600, 1024},
        {"begin=\"99999\" dir=\"1\"", 1, 0, 600, 1024},
        {"begin=\"5\" width=\"nan\" dpi=\"72\"", 5, 0, 600, 1024},
        {"begin=\"5\" width=\"inf\" dpi=\"72\"", 5, 0, 600, 1024},
        {"width=\"0\" dpi=\"72\"", 1, 0, 600, 1024},
        {"width=\"-3\" dpi=\"72\"", 1, 0, 600, 1024},
        {"width=\"1e300\" dpi=\"72\"", 1, 0, 600, 1024},
        {"width=\"12.5\" dpi=\"1e300\" type=\"2\"", 1, 0, 600, 12.5},
        {"width=\"12.5\" dpi=\"-600\"", 1, 0, 600, 12.5},
        {"width=\"12.5\" dpi=\"0.5\"", 1, 0, 600, 12.5},
        {"dpi=\" 72\"", 1, 0, 600, 1024},
        {"begin=\"4294967297\" dir=\"1\"", 1, 0, 600, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        CMangaProjectView fresh;
        ASSERT_TRUE(fresh.Load(W(Project(c.attributes, "")), missing));
        EXPECT_EQ(fresh.GetBegin(), c.begin);
        EXPECT_EQ(fresh.GetDir(), c.dir);
        EXPECT_EQ(fresh.GetDpi(), c.dpi);
        EXPECT_EQ(fresh.GetWidth(), c.width);
        EXPECT_EQ(fresh.GetType(), -1);
        EXPECT_EQ(fresh.GetCurrentIndex(), -1);
    }

    // A page stops at its own bad value and the next page reads whole.
    CMangaProjectView pages;
    ASSERT_TRUE(pages.Load(W(Project("", "<Page nombreDisabled=\"true\" nombrePos=\"9\" nombreAdjustX=\"3\"/>"
                                         "<Page nombrePos=\"1\" nombreAdjustX=\"3\" nombreAdjustY=\"x\"/>")),
                           missing));
    ASSERT_EQ(pages.GetPageCount(), 2);
    EXPECT_TRUE(pages.GetPage(0)->nombreDisabled);
    EXPECT_EQ(pages.GetPage(0)->nombrePos, -1);
    EXPECT_EQ(pages.GetPage(0)->nombreAdjustX, 0);
    EXPECT_EQ(pages.GetPage(1)->nombrePos, 1);
    EXPECT_EQ(pages.GetPage(1)->nombreAdjustX, 3);
    EXPECT_EQ(pages.GetPage(1)->nombreAdjustY, 0);
}

TEST_F(ProjectFileTest, AFailedLoadLeavesTheModelAsItWas)
{
    CMangaProjectView model;
    model.SetPageCount(2);
    model.GetPage(0)->filename = L"keep.tvp";
    model.SetBegin(5);
    model.SetCurrentIndex(1);
    model.SetPath(L"/somewhere/old.tvps");

    const std::string damaged[] = {
        "",
        "<?xml version=\"1.0\"?><Project begin=\"2\"><Page/>",         // cut short
        "<?xml version=\"1.0\"?><Pages begin=\"2\"><Page/></Pages>",   // another root
        "<?xml version=\"1.0\"?><Project begin=\"2\"><Page></Project>", // broken nesting
        "not xml at all",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        WriteAll(folder_ / "bad.tvps", bytes);
        bool missing = true;
        EXPECT_FALSE(model.Load(W(folder_ / "bad.tvps"), missing));
        EXPECT_FALSE(missing);
        ASSERT_EQ(model.GetPageCount(), 2);
        EXPECT_EQ(model.GetPage(0)->filename, L"keep.tvp");
        EXPECT_EQ(model.GetBegin(), 5);
        EXPECT_EQ(model.GetCurrentIndex(), 1);
        EXPECT_EQ(model.GetPath(), L"/somewhere/old.tvps");
    }
    bool missing = false;
    EXPECT_FALSE(model.Load(W(folder_ / "none.tvps"), missing));
    EXPECT_FALSE(model.Load(W(folder_), missing)); // a folder
    EXPECT_EQ(model.GetPageCount(), 2);

    // A file past the size bound and one with too many pages are not read at all.
    WriteAll(folder_ / "big.tvps", "<Project>" + std::string(kMaxProjectFileBytes, ' ') + "</Project>");
    EXPECT_FALSE(model.Load(W(folder_ / "big.tvps"), missing));
    std::string many = "<Project>";
    for (int i = 0; i <= kMaxProjectPages; ++i)
        many += "<Page/>";
    many += "</Project>";
    WriteAll(folder_ / "many.tvps", many);
    EXPECT_FALSE(model.Load(W(folder_ / "many.tvps"), missing));
    // A million pages: refused by its size before anything is parsed.
    std::string million = "<Project>";
    million.reserve(8u << 20);
    for (int i = 0; i < 1000000; ++i)
        million += "<Page/>";
    million += "</Project>";
    WriteAll(folder_ / "million.tvps", million);
    EXPECT_FALSE(model.Load(W(folder_ / "million.tvps"), missing));
    EXPECT_EQ(model.GetPageCount(), 2);
}

TEST_F(ProjectFileTest, AFileWithoutPagesHasNoCurrentPage)
{
    CMangaProjectView model;
    bool missing = true;
    ASSERT_TRUE(model.Load(W(Project("begin=\"2\"", "")), missing));
    EXPECT_EQ(model.GetCurrentIndex(), -1);
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_EQ(model.GetBegin(), 2);
    EXPECT_FALSE(missing);
}

TEST_F(ProjectFileTest, SpreadFlagsOfBothPartnersKeepOnlyTheFirst)
{
    // begin 1: rows {0}, {1, 2}, {3, 4}. Page 0 has no partner: its flag stays as the file has it.
    CMangaProjectView model;
    bool missing = false;
    ASSERT_TRUE(model.Load(W(Project("begin=\"1\"", "<Page spread=\"true\"/><Page spread=\"true\"/>"
                                                    "<Page spread=\"true\"/><Page/><Page spread=\"true\"/>")),
                           missing));
    ASSERT_EQ(model.GetPageCount(), 5);
    EXPECT_TRUE(model.GetPage(0)->spread);
    EXPECT_TRUE(model.GetPage(1)->spread);
    EXPECT_FALSE(model.GetPage(2)->spread);
    EXPECT_FALSE(model.GetPage(3)->spread);
    EXPECT_TRUE(model.GetPage(4)->spread);

    // begin 2 pairs {0, 1}, {2, 3}.
    ASSERT_TRUE(model.Load(W(Project("begin=\"2\"", "<Page spread=\"true\"/><Page spread=\"true\"/>"
                                                    "<Page/><Page spread=\"true\"/>")),
                           missing));
    EXPECT_TRUE(model.GetPage(0)->spread);
    EXPECT_FALSE(model.GetPage(1)->spread);
    EXPECT_TRUE(model.GetPage(3)->spread);
}

TEST_F(ProjectFileTest, PageDocumentsGiveThumbnailsAndMissingOnesAreReported)
{
    {
        CMangaEngine engine(nullptr, nullptr);
        ASSERT_TRUE(engine.NewDocument(300, 600, 2));
        ASSERT_TRUE(SaveTvp(engine, W(folder_ / "0001.tvp"), {}));
    }
    fs::create_directories(folder_ / "sub");
    fs::copy_file(folder_ / "0001.tvp", folder_ / "sub" / "0002.tvp");
    const std::string outsideName = "tv-outside-" + std::to_string(::getpid());
    const fs::path outsideFolder = folder_.parent_path() / outsideName;
    fs::create_directories(outsideFolder);
    fs::copy_file(folder_ / "0001.tvp", outsideFolder / "0003.tvp", fs::copy_options::overwrite_existing);
    WriteAll(folder_ / "junk.tvp", "not a document");

    CMangaProjectView model;
    bool missing = false;
    const std::string outside = (outsideFolder / "0003.tvp").string();
    ASSERT_TRUE(model.Load(W(Project("", "<Page filename=\"0001.tvp\"/><Page filename=\"sub\\0002.tvp\"/>"
                                         "<Page filename=\"../" + outsideName + "/0003.tvp\"/>"
                                         "<Page filename=\"" + outside + "\"/>"
                                         "<Page filename=\"junk.tvp\"/><Page filename=\"deleted.tvp\"/>")),
                           missing));
    EXPECT_TRUE(missing);
    ASSERT_EQ(model.GetPageCount(), 6);
    for (int i : {0, 1}) {
        const CMangaPage& page = *model.GetPage(i);
        EXPECT_TRUE(page.HasFile()) << i;
        EXPECT_EQ(page.pixelWidth, 300) << i;
        EXPECT_EQ(page.pixelHeight, 600) << i;
        EXPECT_EQ(page.pageDpi, 600) << i;
        EXPECT_FALSE(page.hasGuide) << i;
        // The picture is read when the page view first needs it, fitted into the 64-pixel box of
        // the 70-pixel rows with the canvas's proportions.
        EXPECT_EQ(page.thumbnail, nullptr) << i;
        const CImage32* thumbnail = model.PageThumbnail(i);
        ASSERT_NE(thumbnail, nullptr) << i;
        EXPECT_EQ(thumbnail->Height(), 64) << i;
        EXPECT_EQ(thumbnail->Width(), 32) << i;
    }
    // Two documents, two pictures; the unreadable document gives a dot.
    EXPECT_NE(model.GetPage(0)->thumbnail, model.GetPage(1)->thumbnail);
    EXPECT_EQ(model.PageThumbnail(4)->Width(), 1);
    EXPECT_EQ(model.PageThumbnail(2), nullptr);
    EXPECT_EQ(model.GetPage(1)->filename, L"sub/0002.tvp");
    // Names that leave the folder count as missing pages, like a deleted one.
    EXPECT_FALSE(model.GetPage(2)->HasFile());
    EXPECT_FALSE(model.GetPage(3)->HasFile());
    EXPECT_FALSE(model.GetPage(5)->HasFile());
    // A file that is there but unreadable keeps its name and the defaults.
    EXPECT_EQ(model.GetPage(4)->filename, L"junk.tvp");
    EXPECT_EQ(model.GetPage(4)->pixelWidth, 1);

    // The next save drops the names of the missing pages.
    ASSERT_TRUE(model.Save());
    const std::string text = ReadAll(folder_ / "p.tvps");
    EXPECT_EQ(text.find("deleted"), std::string::npos);
    EXPECT_EQ(text.find(outsideName), std::string::npos);
    EXPECT_NE(text.find("filename=\"sub/0002.tvp\""), std::string::npos);

    // A larger row height reads the held thumbnails again from their documents.
    model.SetThumbSize(150);
    model.RebuildThumbnails();
    ASSERT_NE(model.GetPage(0)->thumbnail, nullptr);
    EXPECT_EQ(model.GetPage(0)->thumbnail->Height(), 138);
    EXPECT_EQ(model.GetPage(0)->thumbnail->Width(), 69);
    fs::remove_all(outsideFolder);
}

// A page name that stays in the folder by its parts but reaches a document elsewhere through a
// symbolic link (the file itself, or a folder on its way) is no page of the project: it loads as
// a missing page and an export cannot read it. Links that stay inside, and a project folder that
// is itself reached through a link, are followed as before.
TEST_F(ProjectFileTest, PagesThroughSymbolicLinksMustStayInsideTheFolder)
{
    const fs::path outside = folder_.string() + "-outside";
    fs::remove_all(outside);
    fs::create_directories(outside / "docs");
    {
        CMangaEngine engine(nullptr, nullptr);
        ASSERT_TRUE(engine.NewDocument(300, 600, 2));
        ASSERT_TRUE(SaveTvp(engine, W(outside / "docs" / "secret.tvp"), {}));
        ASSERT_TRUE(SaveTvp(engine, W(folder_ / "0001.tvp"), {}));
    }
    fs::create_symlink(outside / "docs" / "secret.tvp", folder_ / "0002.tvp");
    fs::create_symlink(outside / "docs", folder_ / "linked");
    fs::create_symlink("0001.tvp", folder_ / "again.tvp");
    fs::create_directories(folder_ / "sub");
    fs::create_symlink("../../" + outside.filename().string() + "/docs/secret.tvp", folder_ / "sub" / "up.tvp");
    fs::create_symlink(folder_, outside / "project");

    const std::string pages = "<Page filename=\"0001.tvp\"/><Page filename=\"0002.tvp\"/>"
                              "<Page filename=\"linked/secret.tvp\"/><Page filename=\"again.tvp\"/>"
                              "<Page filename=\"sub/up.tvp\"/>";
    Project("", pages);
    for (const fs::path& path : {folder_ / "p.tvps", outside / "project" / "p.tvps"}) {
        SCOPED_TRACE(path.string());
        CMangaProjectView model;
        bool missing = false;
        ASSERT_TRUE(model.Load(W(path), missing));
        EXPECT_TRUE(missing);
        ASSERT_EQ(model.GetPageCount(), 5);
        const std::wstring folder = W(path.parent_path()) + L"/";
        EXPECT_EQ(model.GetPagePath(0), folder + L"0001.tvp");
        EXPECT_EQ(model.GetPagePath(3), folder + L"again.tvp");
        EXPECT_EQ(model.GetPage(3)->pixelWidth, 300);
        for (int i : {1, 2, 4}) {
            EXPECT_FALSE(model.GetPage(i)->HasFile()) << i;
            EXPECT_EQ(model.GetPage(i)->pixelWidth, 1) << i;
        }
        // Were the names kept, the model would still not hand out their paths.
        for (int i : {1, 2, 4})
            model.GetPage(i)->filename = i == 1 ? L"0002.tvp" : i == 2 ? L"linked/secret.tvp" : L"sub/up.tvp";
        for (int i : {1, 2, 4}) {
            EXPECT_EQ(model.GetPagePath(i), L"") << i;
            CMangaEngine page(nullptr, nullptr);
            EXPECT_FALSE(LoadPage(model, i, page, TProjectExportOptions{})) << i;
        }
        CMangaEngine page(nullptr, nullptr);
        EXPECT_TRUE(LoadPage(model, 3, page, TProjectExportOptions{}));
    }
    fs::remove_all(outside);
}

class ScrollTo : public IProjectScrollBar {
public:
    int GetPosition() const override { return position; }
    void SetRange(int, int, int) override {}
    void ClampPosition() override {}
    int position = 0;
};

// A project naming one page document 9999 times opens and shows its first rows within 2 s of
// processor time and 256 MiB: the document is read once, and every page shows the one picture at
// the size of the view.
TEST_F(ProjectFileTest, OnePageNamedByEveryPageIsReadOnceAndSharedByAll)
{
    {
        CMangaEngine engine(nullptr, nullptr);
        ASSERT_TRUE(engine.NewDocument(1024, 1024, 2));
        ASSERT_TRUE(SaveTvp(engine, W(folder_ / "0001.tvp"), {}));
    }
    std::string pages;
    for (int i = 0; i < kMaxProjectPages; ++i)
        pages += "<Page filename=\"0001.tvp\"/>";
    Project("", pages);

    const tvtest::ResourceMeter meter;
    CMangaProjectView model;
    ScrollTo scroll;
    model.SetScrollBar(&scroll);
    bool missing = true;
    ASSERT_TRUE(model.Load(W(folder_ / "p.tvps"), missing));
    model.Resize(300, 800);
    model.Draw();
    scroll.position = 5000 * model.GetThumbSize();
    model.Draw();
    EXPECT_LT(meter.Seconds(), 2.0);
    EXPECT_LT(meter.PeakGrowth(), 256 * tvtest::kMiB);

    EXPECT_FALSE(missing);
    ASSERT_EQ(model.GetPageCount(), kMaxProjectPages);
    const CImage32* shown = model.PageThumbnail(kMaxProjectPages - 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), model.GetThumbBox());
    EXPECT_EQ(model.PageThumbnail(0), shown);
    EXPECT_EQ(model.GetPage(5000)->pixelWidth, 1024);
}

// The pages of a document that gives no picture share one dot, also after the row height changed
// (each used to get a picture of its own, scaled up from the dot).
TEST_F(ProjectFileTest, PagesOfAnUnreadableDocumentShareOneDot)
{
    WriteAll(folder_ / "junk.tvp", "not a document");
    Project("", "<Page filename=\"junk.tvp\"/><Page filename=\"junk.tvp\"/><Page filename=\"./junk.tvp\"/>");
    CMangaProjectView model;
    bool missing = false;
    ASSERT_TRUE(model.Load(W(folder_ / "p.tvps"), missing));
    const CImage32* dot = model.PageThumbnail(0);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->Width(), 1);
    EXPECT_EQ(model.PageThumbnail(1), dot);
    model.PageThumbnail(2);
    for (const int rows : {150, 70}) {
        model.SetThumbSize(rows);
        model.RebuildThumbnails();
        ASSERT_NE(model.GetPage(0)->thumbnail, nullptr);
        EXPECT_EQ(model.GetPage(1)->thumbnail, model.GetPage(0)->thumbnail) << rows;
        EXPECT_EQ(model.GetPage(0)->thumbnail->Width(), 1) << rows;
        EXPECT_EQ(model.GetPage(2)->thumbnail->Width(), 1) << rows;
    }
}

// Pages nobody looks at hold no picture: scrolling through a project of many documents keeps the
// pictures of the rows near the view only.
TEST_F(ProjectFileTest, PicturesOfRowsFarOutOfSightAreLetGo)
{
    std::string pages;
    {
        CMangaEngine engine(nullptr, nullptr);
        ASSERT_TRUE(engine.NewDocument(200, 300, 2));
        ASSERT_TRUE(SaveTvp(engine, W(folder_ / "0.tvp"), {}));
        for (int i = 0; i < 300; ++i) {
            const std::string name = std::to_string(i) + ".tvp";
            if (i > 0)
                fs::copy_file(folder_ / "0.tvp", folder_ / name);
            pages += "<Page filename=\"" + name + "\"/>";
        }
    }
    Project("", pages);
    CMangaProjectView model;
    ScrollTo scroll;
    model.SetScrollBar(&scroll);
    bool missing = true;
    ASSERT_TRUE(model.Load(W(folder_ / "p.tvps"), missing));
    model.Resize(300, 700);  // ten rows of 70 pixels
    const auto held = [&] {
        int n = 0;
        for (int i = 0; i < model.GetPageCount(); ++i)
            n += model.GetPage(i)->thumbnail != nullptr ? 1 : 0;
        return n;
    };
    int most = 0;
    for (scroll.position = 0; scroll.position < model.GetRowCount() * model.GetThumbSize(); scroll.position += 350) {
        model.Draw();
        most = std::max(most, held());
    }
    // The rows shown and three view heights either side: at most 70 rows of two pages.
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 140);
    // The last rows are shown with their own pictures.
    const NRECT& last = model.GetPage(299)->rect;
    EXPECT_GT(last.width, 0);
    EXPECT_NE(model.GetPage(299)->thumbnail, nullptr);
    EXPECT_EQ(model.GetPage(0)->thumbnail, nullptr);
}

TEST_F(ProjectFileTest, AFailedSaveLeavesTheOldFile)
{
    CMangaProjectView model;
    model.SetPageCount(1);
    EXPECT_FALSE(model.Save()); // no path yet
    model.SetPath(W(folder_ / "p.tvps"));
    ASSERT_TRUE(model.Save());
    const std::string before = ReadAll(folder_ / "p.tvps");

    model.SetPageCount(4);
    model.SetPath(W(folder_ / "missing-folder" / "p.tvps"));
    EXPECT_FALSE(model.Save());

    if (::geteuid() != 0) {
        // A folder that takes no new files: the temporary cannot be made, the old file stays.
        model.SetPath(W(folder_ / "p.tvps"));
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(model.Save());
        fs::permissions(folder_, fs::perms::owner_all);
        EXPECT_EQ(ReadAll(folder_ / "p.tvps"), before);
    }
}

TEST_F(ProjectFileTest, TheOpenRoutineLoadsAndReportsMissingPages)
{
    CMangaProjectView model;
    bool missing = false;
    EXPECT_TRUE(LoadProjectFile(model, W(Project("", "<Page filename=\"gone.tvp\"/>")), missing));
    EXPECT_TRUE(missing);
    EXPECT_FALSE(LoadProjectFile(model, W(folder_ / "none.tvps"), missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(model.GetPageCount(), 1);
}

TEST(ProjectFileParse, ParsesBytesOverTheGivenSettings)
{
    TMangaProjectFile file;
    file.dpi = 350;
    file.nombreInfo.nombreFont = L"Keep";
    ASSERT_TRUE(ParseProjectText("<Project begin=\"-3\" nombreFont=\"\"><Page filename=\"a\\b.tvp\"/></Project>", file));
    EXPECT_EQ(file.begin, -3);
    EXPECT_EQ(file.dpi, 350);
    EXPECT_EQ(file.nombreInfo.nombreFont, L"Keep");
    ASSERT_EQ(file.pages.size(), 1u);
    EXPECT_EQ(file.pages[0]->filename, L"a/b.tvp");
    // Bytes that are not UTF-8 read as replacement characters.
    ASSERT_TRUE(ParseProjectText("<Project nombreFont=\"A\xff\xfe" "B\"/>", file));
    EXPECT_EQ(file.nombreInfo.nombreFont, L"A\uFFFD\uFFFDB");
    // Markup past its bound is refused before the parser sees it.
    EXPECT_FALSE(ParseProjectText("<Project>" + std::string(kMaxProjectMarkup, '=') + "</Project>", file));
    EXPECT_EQ(file.begin, -3);
}

} // namespace
} // namespace reru
