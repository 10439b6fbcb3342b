#include <gtest/gtest.h>

#include "forms/helpers/UnitSizeEdit.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"

namespace {

// A size dialog's four controls with the unit lists of the forms.
// The application object must exist before the form member is made.
struct WithApp {
    WithApp() { FormsApp(); }
};

struct SizeDialog : WithApp {
    SizeDialog()
    {
        for (TComboBox* list : {widthUnit, heightUnit}) {
            list->SetParent(&form);
            for (const wchar_t* item : {L"pixel", L"cm", L"inch", L"%"})
                list->AddItem(item);
        }
        widthEdit->SetParent(&form);
        heightEdit->SetParent(&form);
        size.Attach(widthEdit, widthUnit, heightEdit, heightUnit);
    }
    // The user picks a unit from the width list.
    void ChooseWidthUnit(int unit, int dpi)
    {
        widthUnit->SetItemIndex(unit);
        size.UnitXChanged(dpi);
    }

    TForm form{nullptr};
    TEdit* widthEdit = new TEdit(&form);
    TEdit* heightEdit = new TEdit(&form);
    TComboBox* widthUnit = new TComboBox(&form);
    TComboBox* heightUnit = new TComboBox(&form);
    CUnitSizeEdit size;
};

} // namespace

TEST(UnitSizeEdit, SwitchingUnitsShowsTheSameWidth)
{
    SizeDialog d;
    d.size.Set(0, 0, 700, 300, 350);
    EXPECT_EQ(d.widthEdit->Text(), L"700");
    EXPECT_EQ(d.heightEdit->Text(), L"300");
    struct Case {
        double pixels;
        int unit;
        const wchar_t* shown;
    } cases[] = {{700, 1, L"5.08"}, {700, 2, L"2"}, {700, 3, L"100"}, {800, 1, L"5.81"}, {800, 2, L"2.29"}};
    for (const Case& c : cases) {
        d.size.Set(0, 0, c.pixels, 300, 350);
        d.ChooseWidthUnit(c.unit, 350);
        EXPECT_EQ(d.widthEdit->Text(), c.shown) << c.pixels << " " << c.unit;
        EXPECT_EQ(d.size.Width(), c.pixels);
        EXPECT_EQ(d.size.UnitOf(CUnitSizeEdit::kWidth), c.unit);
    }

    // Choosing the unit already shown changes nothing.
    d.size.Set(0, 0, 700, 300, 350);
    d.ChooseWidthUnit(2, 350);
    d.widthEdit->SetText(L"typed");
    d.ChooseWidthUnit(2, 350);
    EXPECT_EQ(d.widthEdit->Text(), L"typed");
}

TEST(UnitSizeEdit, TypedValuesAreTakenInTheShownUnit)
{
    SizeDialog d;
    d.size.Set(0, 0, 700, 400, 350);
    d.ChooseWidthUnit(3, 350);
    d.widthEdit->SetText(L"50");
    d.size.EditXChanged(350);
    EXPECT_EQ(d.size.Width(), 350.0);
    EXPECT_EQ(d.size.Base(CUnitSizeEdit::kWidth), 700.0);

    d.ChooseWidthUnit(1, 350);
    d.widthEdit->SetText(L" 2.54 ");
    d.size.EditXChanged(350);
    EXPECT_NEAR(d.size.Width(), 350.0, 1e-9);
    // Text that is not a number in full keeps the width.
    for (const wchar_t* bad : {L"", L"abc", L"3cm", L"1e999"}) {
        d.widthEdit->SetText(bad);
        d.size.EditXChanged(350);
        EXPECT_NEAR(d.size.Width(), 350.0, 1e-9) << bad;
    }
    // An input method's full-width digits and point, and a decimal comma, are the same number.
    for (const wchar_t* typed : {L"５．０８", L"\u3000５．０８\u3000", L"5,08", L"５，０８"}) {
        d.widthEdit->SetText(L"1");
        d.size.EditXChanged(350);
        d.widthEdit->SetText(typed);
        d.size.EditXChanged(350);
        EXPECT_NEAR(d.size.Width(), 700.0, 0.1) << std::wstring(typed).size();
    }

    // The height in percent of a base set in percent shows 100.
    d.size.SetY(3, 50, 350);
    EXPECT_EQ(d.heightEdit->Text(), L"100");
    EXPECT_EQ(d.size.Height(), 200.0);
}

TEST(UnitSizeEdit, ResolutionKeepsThePhysicalSize)
{
    SizeDialog d;
    d.size.Set(0, 0, 700, 700, 350);
    d.ChooseWidthUnit(2, 350);
    EXPECT_EQ(d.widthEdit->Text(), L"2");
    d.size.ResolutionChanged(400);
    EXPECT_EQ(d.size.Width(), 800.0);
    EXPECT_EQ(d.widthEdit->Text(), L"2");
    // The height is shown in pixels and stays.
    EXPECT_EQ(d.size.Height(), 700.0);
    EXPECT_EQ(d.heightEdit->Text(), L"700");
}

TEST(UnitSizeEdit, SettersRoundAndUnitSwitchesTruncatePixels)
{
    SizeDialog d;
    d.size.Set(0, 0, 100.6, 10, 72);
    EXPECT_EQ(d.widthEdit->Text(), L"101");
    d.ChooseWidthUnit(1, 72);
    d.ChooseWidthUnit(0, 72);
    EXPECT_EQ(d.widthEdit->Text(), L"100");
    d.size.SetPixelsX(-0.5, 72);
    EXPECT_EQ(d.widthEdit->Text(), L"-1");
    d.size.Refresh(0);
    d.size.SetUnitX(1, 0);   // no resolution: physical sizes show 0
    EXPECT_EQ(d.widthEdit->Text(), L"0");

    // Without controls the setters do nothing.
    CUnitSizeEdit loose;
    loose.SetX(1, 5, 300);
    EXPECT_EQ(loose.Width(), 512.0);
    EXPECT_EQ(loose.FormatValue(10, 300, 7, 0), L"");
    EXPECT_EQ(loose.ToPixels(10, 300, 7, 0), 10.0);
}
