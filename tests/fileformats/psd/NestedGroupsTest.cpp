// Groups nested deeper than five levels: editors close them with the nested form of the section
// block ("lsdk"), which is the same setting as the ordinary one. The file of peers/ was made by
// GIMP (see peers/README.md); the program must open it with the tree and the page GIMP shows, and
// save it back with that tree.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/RasterFastThread.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/TextConvert.h"
#include "image/Image32.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using psdtest::Channel;
using psdtest::PeerFile;
using psdtest::Record;
using psdtest::Spec;
using reru::CMangaLayer;

struct Opened {
    std::unique_ptr<reru::CMangaEngine> engine;
    bool ok = false;
};

Opened Open(const std::wstring& path)
{
    Opened o;
    o.engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    o.ok = reru::LoadPsd(path, o.engine.get(), nullptr, nullptr);
    return o;
}

Opened Open(const Bytes& file)
{
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("in.psd"), file);
    return Open(dir.W("in.psd"));
}

int Depth(const reru::CMangaEngine& e, const CMangaLayer& layer)
{
    int depth = 0;
    for (const CMangaLayer* up = e.GetLayerById(layer.GetParentId()); up; up = e.GetLayerById(up->GetParentId()))
        ++depth;
    return depth;
}

// The layers as GIMP lists them: top to bottom, each folder followed by what it holds, one line
// each with its depth, kind, name, visibility and opacity.
std::vector<std::string> Tree(const reru::CMangaEngine& e)
{
    std::vector<std::string> lines;
    for (int i = e.GetLayers().Count() - 1; i >= 0; --i) {
        const CMangaLayer& layer = *e.GetLayer(i);
        lines.push_back(std::to_string(Depth(e, layer)) + (layer.IsFolder() ? " group " : " layer ") +
                        reru::WideToUtf8(layer.GetName()) + (layer.Visible() ? "" : " hidden") +
                        (layer.GetAlpha() == 255 ? "" : " " + std::to_string(layer.GetAlpha())));
    }
    return lines;
}

// What GIMP lists for nested-gimp.psd (print-tree.scm): opacity 50.196 is 128 of 255.
const std::vector<std::string> kGimpTree = {
    "0 layer Top",
    "0 group Group 1",
    "1 layer Layer 1",
    "1 group Group 2",
    "2 layer Layer 2",
    "2 group Group 3",
    "3 layer Layer 3 128",
    "3 group Group 4",
    "4 layer Layer 4",
    "4 group Group 5",
    "5 layer Layer 5",
    "5 group Group 6",
    "6 layer Layer 6",
    "6 group Hidden hidden",
    "7 layer Inside hidden",
    "6 group Group 7",
    "7 layer Layer 7 hidden",
    "7 group Group 8",
    "8 layer Layer 8",
    "8 group Group 9",
    "9 layer Layer 9",
    "9 group Group 10",
    "10 layer Layer 10",
    "10 layer Layer 10b",
    "0 layer Paper",
};

// The page as GIMP shows it (nested-shown.png): the same where layers are whole; over the
// half-transparent "Layer 3" (8 x 8 at 6, 2) the page's blend may round one step the other way.
void ExpectGimpPage(reru::CMangaEngine& e)
{
    reru::CImage32 shown;
    int dpi = 0;
    ASSERT_TRUE(reru::LoadImageFile(shown, PeerFile("nested-shown.png"), L".png", dpi));
    ASSERT_EQ(shown.Width(), 40);
    ASSERT_EQ(shown.Height(), 24);
    reru::CImageTile32 page;
    ASSERT_TRUE(page.Resize(40, 24));
    reru::TRasterInfo raster;
    raster.background = 0;
    reru::CRasterFastThread::Run(&page, nullptr, &e, raster, nullptr);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const int allowed = x >= 6 && x < 14 && y >= 2 && y < 10 ? 1 : 0;
            const uint32_t got = page.GetPixel(x, y);
            const uint32_t want = shown.GetPixel(x, y);
            for (int shift : {0, 8, 16, 24})
                EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)), allowed)
                    << x << "," << y << std::hex << " " << got << " " << want;
        }
}

TEST(PsdNestedGroups, GimpFileOpensWithTheTreeAndPageGimpShows)
{
    const Opened o = Open(PeerFile("nested-gimp.psd"));
    ASSERT_TRUE(o.ok);
    reru::CMangaEngine& e = *o.engine;
    EXPECT_EQ(Tree(e), kGimpTree);
    for (int i = 0; i < e.GetLayers().Count(); ++i)
        EXPECT_NE(e.GetLayer(i)->GetName(), L"</Layer group>") << i;
    // The innermost layers sit ten folders deep, each folder in the one before.
    const CMangaLayer* inner = e.GetLayer(2);
    ASSERT_EQ(inner->GetName(), L"Layer 10");
    std::wstring chain;
    for (const CMangaLayer* up = e.GetLayerById(inner->GetParentId()); up; up = e.GetLayerById(up->GetParentId())) {
        EXPECT_TRUE(up->IsFolder());
        chain = up->GetName() + L"/" + chain;
    }
    EXPECT_EQ(chain, L"Group 1/Group 2/Group 3/Group 4/Group 5/Group 6/Group 7/Group 8/Group 9/Group 10/");
    ExpectGimpPage(e);
}

// Saved back, the file holds the same tree, every group closed by a divider, and opens as it was.
TEST(PsdNestedGroups, GimpFileSavedBackKeepsItsTree)
{
    Opened o = Open(PeerFile("nested-gimp.psd"));
    ASSERT_TRUE(o.ok);
    psdtest::TempFolder dir;
    ASSERT_TRUE(reru::SavePsd(dir.W("again.psd"), o.engine.get(), nullptr, nullptr, nullptr, nullptr));
    const psdtest::Parsed p = psdtest::Parse(psdtest::ReadAll(dir.P("again.psd")));
    ASSERT_TRUE(p.ok);
    int dividers = 0, folders = 0, open = 0, deepest = 0;
    for (const psdtest::ParsedRecord& r : p.records) {
        dividers += r.section == 3;
        folders += r.section == 1 || r.section == 2;
        open += r.section == 3 ? 1 : r.section == 1 || r.section == 2 ? -1 : 0;
        EXPECT_GE(open, 0);
        deepest = std::max(deepest, open);
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(dividers, 11);
    EXPECT_EQ(folders, 11);
    EXPECT_EQ(deepest, 10);
    EXPECT_EQ(p.records.size(), 36u);

    Opened again = Open(dir.W("again.psd"));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(Tree(*again.engine), kGimpTree);
    ExpectGimpPage(*again.engine);
}

// One 1 x 1 layer of a grey.
Record Grey(uint8_t v, const std::string& name)
{
    Record r;
    r.bottom = 1;
    r.right = 1;
    r.name = name;
    r.channels = {Channel{0, 0, {v}}, Channel{1, 0, {v}}, Channel{2, 0, {v}}, Channel{-1, 0, {255}}};
    return r;
}

Record Section(int type, const std::string& tag, const std::string& name, const std::string& key = "")
{
    Record r;
    r.name = name;
    r.section = type;
    r.sectionTag = tag;
    r.sectionKey = key;
    r.channels = {Channel{0, 0, {}}, Channel{1, 0, {}}, Channel{2, 0, {}}, Channel{-1, 0, {}}};
    return r;
}

// A folder closed by the nested form is a folder like any other, in either form of the block; a
// record holding both forms takes the later one, as other readers do.
TEST(PsdNestedGroups, TheNestedSectionFormIsTheSameSetting)
{
    struct Case {
        const char* what;
        Record divider, folder;
        int mode;   // the folder's
        bool open;  // the folder's
    };
    Record both = Section(3, "lsct", "</Layer group>");
    both.section = 1;  // the ordinary form says folder, the nested one after it divider
    psdtest::Writer nested;
    nested.Str("8BIMlsdk");
    nested.Be32(4);
    nested.Be32(3);
    both.blocks = nested.b;
    Record closed = Section(1, "lsdk", "F", "scrn");
    psdtest::Writer later;
    later.Str("8BIMlsct");
    later.Be32(4);
    later.Be32(2);
    closed.blocks = later.b;
    const Case cases[] = {
        {"nested divider, 4 bytes", Section(3, "lsdk", "</Layer group>"), Section(1, "lsct", "F"), 1, true},
        {"nested divider with its key", Section(3, "lsdk", "</Layer group>", "norm"), Section(2, "lsct", "F", "mul "),
         2, false},
        {"nested folder record", Section(3, "lsct", "</Layer group>"), Section(1, "lsdk", "F", "diff"), 10, true},
        {"both forms, the nested one later", both, Section(1, "lsdk", "F"), 1, true},
        {"both forms, the ordinary one later", Section(3, "lsdk", "</Layer group>"), closed, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spec s;
        s.records = {Grey(1, "below"), c.divider, Grey(2, "inside"), c.folder, Grey(3, "above")};
        const Opened o = Open(psdtest::Build(s));
        ASSERT_TRUE(o.ok);
        const reru::CMangaEngine& e = *o.engine;
        EXPECT_EQ(Tree(e), (std::vector<std::string>{"0 layer above", "0 group F", "1 layer inside", "0 layer below"}));
        const CMangaLayer* folder = e.GetLayer(2);
        EXPECT_EQ(folder->GetMode(), c.mode);
        EXPECT_EQ(folder->IsFolderOpen(), c.open);
        EXPECT_EQ(e.GetLayer(1)->GetTile32().GetPixel(0, 0), 0xFF020202u);
    }
}

// GIMP's way with deep groups: every divider below the fifth level in the nested form. A file of
// more records than a document holds layers opens when its layers and groups fit, however deep
// they nest.
TEST(PsdNestedGroups, ManyDeepGroupsOpenWithinTheLayerLimit)
{
    constexpr int kChains = 28, kDepth = 10;
    Spec s;
    int painted = 0;
    for (int c = 0; c < kChains; ++c) {
        // Records go from the bottom up: the outermost group's divider first.
        for (int k = 1; k <= kDepth; ++k)
            s.records.push_back(Section(3, k > 5 ? "lsdk" : "lsct", "</Layer group>", "norm"));
        s.records.push_back(Grey(uint8_t(++painted), "deepest"));
        for (int k = kDepth; k >= 1; --k) {
            s.records.push_back(Grey(uint8_t(++painted), "L"));
            s.records.push_back(Grey(uint8_t(++painted), "L"));
            s.records.push_back(Section(1, "lsct", "G" + std::to_string(k), "norm"));
        }
    }
    const int layers = kChains * (1 + 3 * kDepth);
    ASSERT_GT(s.records.size(), size_t(reru::CMangaEngine::kMaxLayers));
    ASSERT_LE(layers, reru::CMangaEngine::kMaxLayers);
    const Opened o = Open(psdtest::Build(s));
    ASSERT_TRUE(o.ok);
    const reru::CMangaEngine& e = *o.engine;
    ASSERT_EQ(e.GetLayers().Count(), layers);
    for (int i = 0; i < layers; ++i) {
        const CMangaLayer& layer = *e.GetLayer(i);
        ASSERT_NE(layer.GetName(), L"</Layer group>") << i;
        const int inChain = i % (1 + 3 * kDepth);
        // The deepest layer first, then two layers and the folder of each level going out.
        const int depth = inChain == 0 ? kDepth : kDepth - (inChain - 1) / 3 - (inChain % 3 == 0 ? 1 : 0);
        EXPECT_EQ(Depth(e, layer), depth) << i;
        EXPECT_EQ(layer.IsFolder(), inChain != 0 && inChain % 3 == 0) << i;
    }
}

} // namespace
