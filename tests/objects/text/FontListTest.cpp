/*
 * Checks the order, character sets and lookups of the font list against a scripted font service
 * with five fixed families. Most tests fill a list through Enumerate and then read it by index or
 * by name. The last one goes round the service and hands records straight to Add and to the
 * enumeration callback, where duplicates and font types can be controlled one at a time.
 */
#include "objects/text/FontList.h"

#include <gtest/gtest.h>

#include "tests/objects/text/ScriptedFont.h"

namespace reru {
namespace {

std::vector<std::wstring> Names(const CFontList& list)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.GetName(i));
    return names;
}

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first flag is false only for the bitmap face, which never gets listed. The second
        // marks the families that are treated as Japanese and gain an @ face.
        font_->families = {
            {L"DejaVu Sans", true, false},
            {L"IPAGothic", true, true},
            {L"Fixed", false, false}, // bitmap only
            {L"WenQuanYi Micro Hei", true, true},
            {L"ipagothic", true, false}, // differs only in case: another face
        };
    }
    test::CScriptedFontScope font_;
};

TEST_F(FontListTest, JapaneseFacesFirstEachFollowedByItsVerticalFace)
{
    CFontList list;
    list.Enumerate(true);
    // Two Japanese families with two faces each, then the two others, make 6. Within each group
    // the service order is kept.
    const std::vector<std::wstring> expected{L"IPAGothic", L"@IPAGothic", L"WenQuanYi Micro Hei",
                                             L"@WenQuanYi Micro Hei", L"DejaVu Sans", L"ipagothic"};
    EXPECT_EQ(Names(list), expected);
    EXPECT_EQ(list.Count(), 6);
    // A Japanese face keeps the character set of its first report.
    EXPECT_EQ(list.GetCharSet(L"IPAGothic"), 128);
    EXPECT_EQ(list.GetCharSet(L"@IPAGothic"), 128);
    EXPECT_EQ(list.GetCharSet(L"DejaVu Sans"), 0);
    EXPECT_EQ(list.GetCharSet(L"ipagothic"), 0);

    // Enumerating again starts from empty.
    list.Enumerate(true);
    EXPECT_EQ(list.Count(), 6);
}

TEST_F(FontListTest, WithoutJapaneseFirstTheServiceOrderHoldsAndFacesReportAnsi)
{
    CFontList list;
    list.Enumerate(false);
    const std::vector<std::wstring> expected{L"DejaVu Sans", L"IPAGothic", L"@IPAGothic", L"WenQuanYi Micro Hei",
                                             L"@WenQuanYi Micro Hei", L"ipagothic"};
    EXPECT_EQ(Names(list), expected);
    // The argument changes more than the order: the plain face now reports 0 instead of 128, while
    // its @ face still reports 128.
    EXPECT_EQ(list.GetCharSet(L"IPAGothic"), 0);
    EXPECT_EQ(list.GetCharSet(L"@IPAGothic"), 128);
}

TEST_F(FontListTest, LookupsOutsideTheListGiveTheNeutralAnswers)
{
    CFontList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetName(0), L"");
    list.Enumerate(true);
    // 99 is neither a valid index nor the -1 of a failed lookup, so the call has to write the
    // result itself.
    int index = 99;
    EXPECT_TRUE(list.FindFont(L"@IPAGothic", index));
    EXPECT_EQ(index, 1);
    // Names are compared with case, so IPAGOTHIC does not find IPAGothic.
    for (const wchar_t* name : {L"IPAGOTHIC", L"Fixed", L"", L"MS Gothic"}) {
        EXPECT_FALSE(list.FindFont(name, index)) << name;
        EXPECT_EQ(index, -1);
        EXPECT_EQ(list.GetCharSet(name), 0) << name;
    }
    EXPECT_EQ(list.GetName(-1), L"");
    EXPECT_EQ(list.GetName(list.Count()), L"");
    EXPECT_EQ(list.GetName(list.Count() - 1), L"ipagothic");
}

TEST_F(FontListTest, AddKeepsTheFirstRecordAndTheCallbackListsOnlyOutlineAndDeviceFaces)
{
    CFontList list;
    EXPECT_TRUE(list.Add(L"Face", TFontRecord{L"Face", L"Face", 128}));
    // A name already present is refused and its record left alone, so the character set stays 128,
    // not 0.
    EXPECT_FALSE(list.Add(L"Face", TFontRecord{L"Face", L"Face", 0}));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetCharSet(L"Face"), 128);

    const TFontRecord record{L"Logical", L"Logical Full", 0};
    struct Case {
        int type;
        const wchar_t* listedAs; // null: not listed
    };
    // A TrueType face is listed under the record's second name, a device face under its first.
    // Other type values list nothing.
    const Case cases[] = {{CFontList::kTrueTypeFontType, L"Logical Full"},
                          {CFontList::kDeviceFontType, L"Logical"},
                          {CFontList::kRasterFontType, nullptr},
                          {0, nullptr},
                          {7, nullptr}};
    for (const Case& c : cases) {
        CFontList one;
        // The result is 1 for skipped faces too, so it does not tell whether anything was added.
        EXPECT_EQ(CFontList::EnumCallback(record, c.type, &one), 1);
        if (c.listedAs) {
            ASSERT_EQ(one.Count(), 1) << c.type;
            EXPECT_EQ(one.GetName(0), c.listedAs);
        } else {
            EXPECT_EQ(one.Count(), 0) << c.type;
        }
    }
    // Without a list to fill, the callback must still return 1.
    EXPECT_EQ(CFontList::EnumCallback(record, CFontList::kTrueTypeFontType, nullptr), 1);
}

} // namespace
} // namespace reru
