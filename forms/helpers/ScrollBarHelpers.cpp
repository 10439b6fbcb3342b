#include "forms/helpers/ScrollBarHelpers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "forms/ListCtrls.h"

namespace reru {

void ScrollBarSetRange(TScrollBar* bar, int count, int itemSize, int visible)
{
    if (!bar)
        return;
    // A huge list is capped rather than wrapping to a negative length.
    const int64_t total = std::clamp<int64_t>(int64_t(count) * itemSize, 0, std::numeric_limits<int>::max() - 1);
    if (visible < total) {
        bar->SetParams(bar->Position(), 0, int(total), visible + 1);
        bar->SetSmallChange(itemSize / 3);
        // A page click moves by one item, whatever the height of the list.
        bar->SetLargeChange(itemSize);
        if (!bar->Enabled())
            bar->SetEnabled(true);
    } else {
        bar->SetPosition(0);
        if (bar->Enabled())
            bar->SetEnabled(false);
    }
}

int ScrollBarPosition(const TScrollBar* bar) { return bar ? bar->Position() : 0; }

int ScrollBarPage(const TScrollBar* bar) { return bar ? bar->PageSize() : 0; }

void ScrollBarClampPosition(TScrollBar* bar)
{
    if (!bar || !bar->Enabled())
        return;
    const int last = bar->Max() - ScrollBarPage(bar);
    if (bar->Position() > last)
        bar->SetPosition(last);
}

void ScrollBarSetPosition(TScrollBar* bar, int position)
{
    if (!bar || !bar->Enabled())
        return;
    bar->SetPosition(std::min(position, bar->Max() - ScrollBarPage(bar)));
}

} // namespace reru
