// The brush part's test whether a stroke may begin at a press.

#include "input/MangaEventBrush.h"

#include "document/KeyNames.h"
#include "document/MangaAlign.h"
#include "foundation/MessageTable.h"
#include "foundation/SystemServices.h"
#include "input/MangaEvent.h"
#include "platform/Keys.h"

namespace reru {

namespace {

constexpr int kVkA = 0x41;
// Message "key is being pressed." of the shared table.
constexpr int kKeyHeldMessage = 3;

} // namespace

bool CMangaEventBrush::CanBegin()
{
    // A press near the curve guide may be meant for the guide: Ctrl edits it,
    // and a guide that is missing or was just edited has nothing to follow yet.
    if (const CMangaAlign* align = event_->GetAlign(); align && align->GetSnapMode() == SnapCurve) {
        if (IsKeyDown(plat::kVkControl) || align->curve.empty() ||
            GetTickMs() - align->curveEditTick < kCurveSettleMs)
            return false;
    }
    std::wstring held;
    for (int key : {plat::kVkSpace, plat::kVkMenu, plat::kVkShift, plat::kVkNonConvert, kVkA}) {
        if (IsKeyDown(key))
            held += L"[" + GetKeyName(key) + L"]";
    }
    if (held.empty())
        return true;
    event_->KeyHintText() = held + L" " + GetMessageText(kKeyHeldMessage);
    return false;
}

} // namespace reru
