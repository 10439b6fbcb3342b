// The key predicates over the window's key sequence.

#include "input/KeyState.h"

#include "foundation/KeySequence.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "platform/Keys.h"

namespace reru {

namespace {

constexpr uint16_t kVkShift = plat::kVkShift;
constexpr uint16_t kVkControl = plat::kVkControl;
constexpr uint16_t kVkAlt = plat::kVkMenu;
constexpr uint16_t kVkSpace = plat::kVkSpace;
constexpr int kVkEscape = 0x1B;
constexpr int kVkA = 0x41;
constexpr int kVkZ = 0x5A;

} // namespace

// The touch bar's modifier, read afresh from the tool record on each question; 0 stands for none.
int32_t CKeyState::Override() const { return tool_ ? tool_->GetModifierOverride() : 0; }

bool CKeyState::NoKey() const { return !keys_ || keys_->NoneDown(); }

bool CKeyState::Only(int vk) const { return keys_ && keys_->IsOnly(vk); }

// Shift has to be the one key down: with Space and Shift held, Only fails and just the override
// can still make this true.
bool CKeyState::ShiftLike() const { return Only(kVkShift) || Override() == CMangaTool::kOverrideShift; }

bool CKeyState::CtrlLike() const { return Only(kVkControl) || Override() == CMangaTool::kOverrideCtrl; }

bool CKeyState::NoKeyOrModifier() const { return NoKey() || ShiftLike() || CtrlLike(); }

bool CKeyState::NoKeyOrModifiers() const
{
    // Shift and Ctrl together fail ShiftLike and CtrlLike, since each wants its key alone, so the
    // pair needs its own test.
    return NoKeyOrModifier() || (keys_ && keys_->IsExactly({kVkShift, kVkControl}));
}

// True means neither Shift nor Ctrl acts alone. Other keys may be held, and without an override
// the pair Shift and Ctrl gives true as well.
bool CKeyState::NoModifier() const { return !ShiftLike() && !CtrlLike(); }

bool CKeyState::AltCtrl() const { return keys_ && keys_->IsExactly({kVkAlt, kVkControl}); }

bool CKeyState::OnlyZ() const { return Only(kVkZ); }

bool CKeyState::OnlyA() const { return Only(kVkA); }

bool CKeyState::OnlySpace() const { return Only(kVkSpace); }

bool CKeyState::RotateKeys() const
{
    return Only(plat::kVkNonConvert) ||
        (keys_ && (keys_->IsExactly({kVkSpace, kVkShift}) || keys_->IsExactly({kVkSpace, kVkAlt})));
}

bool CKeyState::OnlyAltPick() const { return Only(kVkAlt); }

bool CKeyState::OnlyAltStamp() const { return Only(kVkAlt); }

bool CKeyState::SpaceCtrlAlt() const { return keys_ && keys_->IsExactly({kVkSpace, kVkControl, kVkAlt}); }

// The exact match keeps this apart from SpaceCtrlAlt: pressing Alt on top of Space and Ctrl turns
// this false and that one true.
bool CKeyState::SpaceCtrl() const { return keys_ && keys_->IsExactly({kVkSpace, kVkControl}); }

bool CKeyState::OnlyShift() const { return Only(kVkShift); }

bool CKeyState::EscapeDown() { return IsKeyDown(kVkEscape); }

} // namespace reru
