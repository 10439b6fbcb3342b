#include "objects/DialogNumbers.h"

#include <algorithm>
#include <cmath>

#include "foundation/TypedNumber.h"
#include "objects/Object3DNumbers.h"
#include "panels/brush/FormParts.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

namespace reru {

bool ReadFiniteReal(const std::wstring& text, double& value)
{
    double v = 0;
    if (!ReadReal(text, v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadUpDownEdit(const TUpDown& upDown, const TEdit& edit, int& value)
{
    // One beyond the int range is still a whole number: the control clamps it.
    int v = 0;
    if (!ReadTypedWholeSaturated(edit.Text(), v))
        return false;
    value = std::clamp(v, std::min(upDown.Min, upDown.Max), std::max(upDown.Min, upDown.Max));
    return true;
}

} // namespace reru
