// The say over whole-file writes that the running program's settings saving uses: what a scope's
// function sees, what it holds back, and that only its own thread and its own lifetime count.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <tinyxml.h>

#include "foundation/ConfigFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/WriteFilter.h"
#include "tests/foundation/TempFolder.h"

namespace {

std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(WriteFilter, AScopeSeesEachWriteAndHoldsBackWhatItRefuses)
{
    tvtest::TempFolder dir;
    ASSERT_TRUE(reru::WriteFileSafely(dir.W("a.txt"), "old", 3));
    std::vector<std::pair<std::wstring, std::string>> seen;
    {
        reru::CWriteFilterScope scope([&](const std::wstring& path, const std::string& bytes) {
            seen.emplace_back(path, bytes);
            return bytes != "same";
        });
        EXPECT_TRUE(reru::WriteFilterActive());
        // Held back: reported as done, the old file untouched, no temporary file left.
        EXPECT_TRUE(reru::WriteFileSafely(dir.W("a.txt"), "same", 4));
        EXPECT_EQ(Read(dir.P("a.txt")), "old");
        EXPECT_TRUE(reru::WriteFileSafely(dir.W("a.txt"), "new", 3));
        EXPECT_EQ(Read(dir.P("a.txt")), "new");
        // An XML document shows its rendered bytes.
        TiXmlDocument doc;
        doc.InsertEndChild(TiXmlElement("Tovrin"));
        EXPECT_TRUE(reru::SaveXmlDocument(doc, dir.W("b.xml")));
        // Another thread writes as ever.
        std::thread other([&] { EXPECT_TRUE(reru::WriteFileSafely(dir.W("c.txt"), "same", 4)); });
        other.join();
    }
    EXPECT_FALSE(reru::WriteFilterActive());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(dir.W("a.txt"), std::string("same")));
    EXPECT_EQ(seen[1].second, "new");
    EXPECT_EQ(seen[2].first, dir.W("b.xml"));
    EXPECT_NE(seen[2].second.find("<Tovrin"), std::string::npos);
    EXPECT_NE(Read(dir.P("b.xml")).find("<Tovrin"), std::string::npos);
    EXPECT_EQ(Read(dir.P("c.txt")), "same");
    // With the scope gone every write goes ahead again.
    EXPECT_TRUE(reru::WriteFileSafely(dir.W("a.txt"), "same", 4));
    EXPECT_EQ(Read(dir.P("a.txt")), "same");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.P()))
        ++files;
    EXPECT_EQ(files, 3);
}

TEST(WriteFilter, AnInnerScopeGivesTheOuterOneBackWhenItEnds)
{
    tvtest::TempFolder dir;
    int outer = 0;
    int inner = 0;
    reru::CWriteFilterScope a([&](const std::wstring&, const std::string&) { ++outer; return false; });
    {
        reru::CWriteFilterScope b([&](const std::wstring&, const std::string&) { ++inner; return false; });
        reru::WriteFileSafely(dir.W("x"), "1", 1);
    }
    reru::WriteFileSafely(dir.W("x"), "2", 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.P("x")));
}

} // namespace
