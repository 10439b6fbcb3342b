/*
 * Moves an up-down to the number typed into its edit.
 */
#include "project/DialogUpDown.h"

#include <algorithm>

#include "panels/brush/FormParts.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

void FollowEdit(TUpDown& upDown, const TEdit& edit) {
  int value = 0;
  if (!ParseDialogInt(edit.Text(), value)) return;
  const int clamped = std::clamp(value, upDown.Min, upDown.Max);
  // With Max 10 and position 10, a typed 50 still sets the position.
  if (clamped != upDown.Position() || clamped != value) upDown.SetPosition(clamped);
}
