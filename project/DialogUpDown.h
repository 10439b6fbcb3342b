#pragma once
// An up-down control follows the whole number typed into its edit, as the platform's own
// control does: a number is clamped into the control's range, any other text leaves the
// position as it was.

class TEdit;
class TUpDown;

void FollowEdit(TUpDown& upDown, const TEdit& edit);
