#include "app/ToolWindowHooks.h"

#include <cstring>
#include <memory>

#include "app/OpenHooks.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"

namespace {

TMDIChild* Active() { return MainForm != nullptr ? MainForm->ActiveChild() : nullptr; }

class TAppToolWindowHost : public IToolWindowHost {
 public:
  reru::CMangaControl& Control() override { return *ShellHooks().control; }
  reru::CMangaSystem& System() override { return *ShellHooks().system; }
  reru::CConfigFile* Settings() override {
    return MainForm != nullptr ? &MainForm->FConfig.ConfigFile : nullptr;
  }
  int ClampToolWindowTop(int top) override {
    return MainForm != nullptr ? MainForm->ClampToolWindowTop(top) : IToolWindowHost::ClampToolWindowTop(top);
  }
  reru::CMangaEngine* Document() override {
    TMDIChild* child = Active();
    return child != nullptr ? child->Document() : nullptr;
  }
  reru::CMangaView* View() override {
    TMDIChild* child = Active();
    return child != nullptr && child->Document() != nullptr ? &child->View() : nullptr;
  }
  reru::CMangaEvent* Event() override {
    TMDIChild* child = Active();
    return child != nullptr && child->Document() != nullptr ? &child->Event() : nullptr;
  }
  bool StrokeInProgress() override {
    TMDIChild* child = Active();
    return child != nullptr && ShellHooks().childInput->State(*child).drawing;
  }
  bool Processing() override {
    TMDIChild* child = Active();
    return child != nullptr && ShellHooks().childInput->Processing(*child);
  }
  bool FloatingActive() override {
    reru::CMangaView* view = View();
    return view != nullptr && ShellHooks().floating->IsActive(*view);
  }
  void ClearAndRedraw() override {
    if (TMDIChild* child = Active()) child->ClearAndRedraw();
  }
  void UpdateCaption() override {
    if (TMDIChild* child = Active()) ShellHooks().childInput->UpdateCaption(*child);
  }
  bool CommitPendingEdit() override { return OpenServices().CommitPendingEdit(); }
  void UpdateAfterEdit() override { ShellHooks().childPanels->UpdateAfterEdit(); }
  void ForwardKeyDown(int virtualKey) override {
    if (MainForm != nullptr) MainForm->ForwardKeyDown(virtualKey);
  }
  void ForwardKeyUp(int virtualKey) override {
    if (MainForm != nullptr) MainForm->ForwardKeyUp(virtualKey);
  }
  void MouseWheel(bool down, TShiftState shift, TPoint at) override {
    TMDIChild* child = Active();
    if (child == nullptr) return;
    bool handled = false;
    if (down) {
      child->FormMouseWheelDown(child, shift, at, handled);
    } else {
      child->FormMouseWheelUp(child, shift, at, handled);
    }
  }
};

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

class TToolWindows : public IToolWindows {
 public:
  void WriteState(int row, reru::CConfigFile& config, const std::wstring& folder) override {
    const char* form = kToolWindowStateRows[row].form;
    if (Is(form, "TFormToolbar") && FormToolbar != nullptr) {
      FormToolbar->SaveSettings();
    } else if (Is(form, "TFormControl") && FormControl != nullptr) {
      FormControl->SaveSettings();
    } else {
      IToolWindows::WriteState(row, config, folder);
    }
  }
  void HideAll() override {
    if (FormToolbar != nullptr) FormToolbar->Hide();
    if (FormControl != nullptr) FormControl->Hide();
  }
  void SelectTool(int index) override {
    if (FormToolbar != nullptr) {
      FormToolbar->SelectTool(index, false);
    } else {
      IToolWindows::SelectTool(index);
    }
  }
  void DisablePressureOptions() override {
    if (FormControl != nullptr) FormControl->DisablePressureOptions();
  }
  void StartTimers() override {
    if (FormControl != nullptr) FormControl->TimerUpdate->SetEnabled(true);
  }
  void ResetPositions() override {
    if (FormToolbar != nullptr) FormToolbar->PlaceDefault();
    if (FormControl != nullptr) FormControl->PlaceDefault();
  }
  void ShowActiveDocument(TMDIChild* /*child*/) override {
    if (FormToolbar != nullptr) FormToolbar->PaintButtons();
    if (FormControl != nullptr) {
      FormControl->RepaintPreviews();
      FormControl->UpdateFillWidthDpi();
    }
  }
  void ShowPenEndTool(bool eraserEnd) override {
    if (FormToolbar == nullptr) return;
    if (eraserEnd) {
      FormToolbar->SwitchToEraserEnd();
    } else {
      FormToolbar->RestoreFromEraserEnd();
    }
  }
};

class TToolRefresh : public IFormRefresh {
 public:
  void Refresh(TRefreshTarget target, TMDIChild* activeChild) override {
    switch (target) {
      case TRefreshTarget::ToolbarRepaint:
        if (FormToolbar != nullptr) FormToolbar->PaintButtons();
        if (FormControl != nullptr) FormControl->RepaintPreviews();
        break;
      case TRefreshTarget::ToolbarReselect:
        if (FormToolbar != nullptr) FormToolbar->ReselectCurrent();
        ToolWindowHost().BrushUpdateMode();
        break;
      case TRefreshTarget::ToolOptionsPreview:
        if (FormControl != nullptr) FormControl->RepaintPreviews();
        break;
      default: IFormRefresh::Refresh(target, activeChild); break;
    }
  }
};

class TToolChildPanels : public IChildPanels {
 public:
  void RefreshToolOptions() override {
    if (FormControl == nullptr) return;
    // Not while the document is busy with a whole-document operation or a filter previews.
    IToolWindowHost& host = ToolWindowHost();
    if (host.Processing() || host.FilterPreviewing()) return;
    FormControl->UpdateToolPanel();
  }
  int ToolBarWidth() override { return FormToolbar != nullptr ? FormToolbar->Width() : 0; }
};

}  // namespace

void InstallToolWindowHooks() {
  InstallToolWindowHost(std::make_unique<TAppToolWindowHost>());
  TShellHooks& hooks = ShellHooks();
  hooks.toolWindows = std::make_unique<TToolWindows>();
  hooks.refresh = std::make_unique<TToolRefresh>();
  hooks.childPanels = std::make_unique<TToolChildPanels>();
}
