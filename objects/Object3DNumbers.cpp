/*
 * Puts the editor's limits on top of the shared number parsers; ReadSize and ReadCount write value
 * only once the number has passed.
 */
#include "objects/Object3DNumbers.h"

#include <cmath>

#include "foundation/NumberText.h"
#include "foundation/TypedNumber.h"
#include "panels/brush/FormParts.h"

namespace reru {

bool ReadReal(const std::wstring& text, double& value)
{
    return ReadTypedReal(text, value);
}

bool ReadSize(const std::wstring& text, double& value)
{
    double v = 0;
    // NaN compares false with v <= 0, so the isfinite test is what refuses it.
    if (!ReadReal(text, v) || !std::isfinite(v) || v <= 0)
        return false;
    value = v;
    return true;
}

bool ReadCount(const std::wstring& text, int& value)
{
    int v = 0;
    if (!ParseDialogInt(text, v) || v < kMinDivision || v > kMaxDivision)
        return false;
    value = v;
    return true;
}

std::wstring NumberWithDecimals(double value, int decimals)
{
    return RealToWStrPrec(value, decimals);
}

std::wstring PlaneCellLabel(double side, int division)
{
    // Keeps zero out of the divisor below; a side of 273 in 3 cells gives 91.
    if (division <= 0)
        return L"";
    return NumberWithDecimals(side / division, 2) + L" cm";
}

} // namespace reru
