// Edit > Fill Pattern: the brush palette's paste of its selected pattern.

#include "app/CommandHooks.h"
#include "panels/brush/BrushWin.h"
#include "panels/tools/PatternPasteRun.h"

void ICommandServices::PatternFill(TMDIChild& /*child*/) {
  // The paste works on the active document window, which the command was given.
  if (FormBrush == nullptr) return;
  const int selected = FormBrush->SelectedPattern();
  if (selected < 0 || static_cast<std::size_t>(selected) >= FormBrush->patterns.size()) return;
  PastePattern(FormBrush->patterns[static_cast<std::size_t>(selected)].Path);
}
