/*
 * Checks the scroll bar helpers, which turn an item count, item height and view height into a
 * pixel range, and the folder chooser, which returns the picked path ready for a file name to be
 * appended. The bar is moved through Qt's own slider actions or the helpers; the folder picker is
 * a lambda installed for the test.
 */
#include <gtest/gtest.h>

#include <QScrollBar>

#include "forms/helpers/BrowseForFolder.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "platform/FolderPicker.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "tests/forms/FormsTestApp.h"

TEST(ScrollBarHelpers, APageClickOnAListMovesByOneItem)
{
    FormsApp();
    TForm form(nullptr);
    auto* bar = new TScrollBar(&form, sbVertical);
    bar->SetParent(&form);
    // 40 items of 30 pixels in 250: the page is 251, a page click still moves one item.
    reru::ScrollBarSetRange(bar, 40, 30, 250);
    // The click distance is the item height of 30, kept apart from the page of 251 that sizes the
    // range.
    EXPECT_EQ(bar->LargeChange(), 30);
    auto* q = static_cast<QScrollBar*>(bar->Widget());
    q->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(reru::ScrollBarPosition(bar), 30);
    q->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step adds 10 to the 30 reached by the page click.
    EXPECT_EQ(reru::ScrollBarPosition(bar), 40);
    EXPECT_EQ(reru::ScrollBarPage(bar), 251);
}

TEST(ScrollBarHelpers, ListsThatFitDisableTheBar)
{
    FormsApp();
    TForm form(nullptr);
    auto* bar = new TScrollBar(&form, sbVertical);
    bar->SetParent(&form);

    // 20 items of 20 pixels in 250: the bar scrolls 400 pixels with a page of 251.
    reru::ScrollBarSetRange(bar, 20, 20, 250);
    EXPECT_TRUE(bar->Enabled());
    EXPECT_EQ(bar->Max(), 400);
    EXPECT_EQ(reru::ScrollBarPage(bar), 251);
    reru::ScrollBarSetPosition(bar, 1000);
    // The furthest position is the range less the page: 400 - 251 = 149, so 1000 is cut to that.
    EXPECT_EQ(reru::ScrollBarPosition(bar), 149);
    reru::ScrollBarSetPosition(bar, 30);
    EXPECT_EQ(reru::ScrollBarPosition(bar), 30);

    // The list shrinks: the position is clamped to the new end.
    bar->SetPosition(149);
    // The range falls to 16 * 20 = 320, which leaves 149 beyond the new end of 69.
    reru::ScrollBarSetRange(bar, 16, 20, 250);
    reru::ScrollBarClampPosition(bar);
    EXPECT_EQ(reru::ScrollBarPosition(bar), 320 - 251);

    // 10 items of 20 pixels fit in 250.
    reru::ScrollBarSetRange(bar, 10, 20, 250);
    EXPECT_FALSE(bar->Enabled());
    EXPECT_EQ(reru::ScrollBarPosition(bar), 0);
    // 200 pixels of items leave nothing to scroll, so a position set on the disabled bar stays 0.
    reru::ScrollBarSetPosition(bar, 5);
    EXPECT_EQ(reru::ScrollBarPosition(bar), 0);

    // Absurd counts do not wrap into a negative range.
    reru::ScrollBarSetRange(bar, 1 << 30, 1 << 10, 250);
    // 2^30 items of 2^10 pixels make 2^40, far beyond a 32-bit int.
    EXPECT_TRUE(bar->Enabled());
    EXPECT_GT(bar->Max(), 250);
}

TEST(BrowseForFolder, ChosenFoldersEndWithASeparator)
{
    // A separator is added where one is missing and not doubled for "/" or "/tmp/x/"; a cancelled
    // pick gives an empty string even though the picker filled in a path.
    struct Case {
        const char* chosen;
        bool ok;
        const wchar_t* expected;
    } cases[] = {{"/work", true, L"/work/"}, {"/", true, L"/"}, {"/tmp/x/", true, L"/tmp/x/"}, {"/tmp", false, L""}};
    for (const Case& c : cases) {
        std::wstring title;
        plat::SetFolderPicker([&](const plat::FolderRequest& r, std::filesystem::path& out) {
            title = r.title;
            out = c.chosen;
            return c.ok;
        });
        EXPECT_EQ(reru::BrowseForFolder(), c.expected) << c.chosen;
        EXPECT_EQ(title, L"フォルダを選択してください");
    }
    // The picker refers to the loop's locals, so it is removed; with none installed the result is
    // empty, as for a cancel.
    plat::SetFolderPicker(nullptr);
    EXPECT_EQ(reru::BrowseForFolder(), L"");
}
