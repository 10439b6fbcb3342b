#pragma once
// Frees the windows that the registered creators made at start-up (the tool windows, the
// new-image dialog, the about boxes and the brush windows) and withdraws the creators and the
// window hosts, so that the next test starts with none of them.
// Include it before any Qt header, as BrushWindowsCleanUp.h.

#include <initializer_list>

#include "tests/app/BrushWindowsCleanUp.h"

#include "app/About3.h"
#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/about.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "project/NewWin.h"

inline void FreeStartUpWindows() {
  for (TForm* form : std::initializer_list<TForm*>{FormObject, FormLayer, FormControl, FormToolbar, FormResource,
                                                   FormNew, FormLast, AboutBox, AboutBox3}) {
    if (form != nullptr) TObject::Free(form);
  }
  FreeBrushWindows();
  ClearFormCreators();
  InstallToolWindowHost(nullptr);
  InstallBrushWindowHost(nullptr);
}
