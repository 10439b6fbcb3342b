#pragma once
// Frees the brush and colour windows (the brush property dialog too), the pattern dialogs, the palette window, the snap bar, the undo panel and the
// progress window that the registered creators made.
// Include it before any Qt header: Qt's keyword macros ("slots") would rename members of the
// brush headers.

#include <initializer_list>

#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushDesignWin.h"
#include "panels/brush/BrushSizeListWin.h"
#include "panels/brush/BrushSizeWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/MoveItemWin.h"
#include "panels/brush/TextureNameWin.h"
#include "panels/brush/TexturePropertyWin.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/PalettePropWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/UndoWin.h"

inline void FreeBrushWindows() {
  for (TForm* form : std::initializer_list<TForm*>{FormMoveItem, FormTextureName, FormTextureProperty}) {
    if (form != nullptr) TObject::Free(form);
  }
  for (TForm* form : std::initializer_list<TForm*>{FormBrushSize, FormBrushSizeList, FormBrushDesign, FormPaletteProp,
                                                   FormBrushControl, FormBrush, FormPalette, FormColor,
                                                   FormUndo, FormAlign, FormProgress}) {
    if (form != nullptr) TObject::Free(form);
  }
}
