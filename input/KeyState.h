#pragma once

// The key predicates every canvas tool asks. They read the newest snapshot
// of the document window's key sequence, not the live keyboard: a key counts
// as held from the window's key-down to its key-up, so a key pressed while
// another window had the focus does not count. Escape alone is asked from
// the live keyboard. The tool record's modifier override (the touch bar's
// Shift and Ctrl buttons) counts as the modifier held.

#include <cstdint>

namespace reru {

class CKeySequence;
class CMangaTool;

class CKeyState {
public:
    // Either may be null: no sequence holds no key, no tool no override.
    CKeyState(const CKeySequence* keys, const CMangaTool* tool) : keys_(keys), tool_(tool) {}

    bool NoKeyOrModifier() const;
    bool NoKeyOrModifiers() const;
    bool NoModifier() const;
    bool ShiftLike() const;
    bool CtrlLike() const;
    bool AltCtrl() const;
    bool OnlyZ() const;
    bool OnlyA() const;
    bool OnlySpace() const;
    bool RotateKeys() const;
    bool OnlyAltPick() const;
    bool OnlyAltStamp() const;
    bool SpaceCtrlAlt() const;
    bool SpaceCtrl() const;
    // Shift alone on the keys; the override does not count.
    bool OnlyShift() const;
    static bool EscapeDown();

    bool NoKey() const;
    bool Only(int vk) const;

private:
    int32_t Override() const;

    const CKeySequence* keys_;
    const CMangaTool* tool_;
};

} // namespace reru
