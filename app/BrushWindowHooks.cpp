#include "app/BrushWindowHooks.h"

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/ShellHooks.h"
#include "app/ToolWindowPlaces.h"
#include "app/childwin.h"
#include "app/main.h"
#include "brush/ScriptGlobals.h"
#include "document/MangaAlign.h"
#include "foundation/MsgBox.h"
#include "foundation/WaitCursor.h"
#include "i18n/messages/MessageTables.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/PatternPasteSource.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/PatternPasteRun.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "view/MangaView.h"

namespace {

TMDIChild* Active() { return MainForm != nullptr ? MainForm->ActiveChild() : nullptr; }

// What the tool windows' host already answers (the tool state, the settings, the active
// document, keys and wheel) comes from it; the rest is the main window's and the windows above.
class TAppBrushWindowHost : public IBrushWindowHost {
 public:
  reru::CMangaControl& Control() override { return ToolWindowHost().Control(); }
  reru::CMangaSystem& System() override { return ToolWindowHost().System(); }
  reru::CMangaAlign* Align() override { return ShellHooks().align; }
  reru::CConfigFile* Settings() override { return ToolWindowHost().Settings(); }
  std::wstring SettingsFolder() override { return MainForm != nullptr ? MainForm->FSettingsFolder : std::wstring(); }
  reru::CMangaEngine* Document() override { return ToolWindowHost().Document(); }
  reru::CMangaView* View() override { return ToolWindowHost().View(); }
  reru::CMangaEvent* Event() override { return ToolWindowHost().Event(); }
  bool StrokeInProgress() override { return ToolWindowHost().StrokeInProgress(); }
  void RedrawDocument() override {
    if (TMDIChild* child = Active()) child->Redraw();
  }
  void ClearAndRedraw() override {
    if (TMDIChild* child = Active()) child->ClearAndRedraw();
  }
  void ShowBrushSize(double size) override {
    TMDIChild* child = Active();
    if (child != nullptr && child->Document() != nullptr) child->View().ShowBrushSize(&child->Target(), size);
  }
  void PresentDocument() override {
    TMDIChild* child = Active();
    if (child != nullptr && child->Document() != nullptr) child->View().Present(&child->Target());
  }
  void UpdateForms(std::uint32_t mask) override {
    if (MainForm != nullptr) MainForm->UpdateForms(mask);
  }
  bool CommitPendingEdit() override { return ToolWindowHost().CommitPendingEdit(); }
  void ForwardKeyDown(int key) override { ToolWindowHost().ForwardKeyDown(key); }
  void ForwardKeyUp(int key) override { ToolWindowHost().ForwardKeyUp(key); }
  void MouseWheel(bool down, TShiftState shift, TPoint at) override { ToolWindowHost().MouseWheel(down, shift, at); }
  TRect FrameRect() override { return ToolWindowHost().FrameRect(); }
  int ClampToolWindowTop(int top) override { return ToolWindowHost().ClampToolWindowTop(top); }
  TRect ObjectWindowRect() override {
    // The object window is made before the brush windows, which stack above it: they go by where
    // it stands, frame included, not by where a default would put a window of some other size.
    if (FormObject == nullptr) return IBrushWindowHost::ObjectWindowRect();
    return {FormObject->Left(), FormObject->Top(), FormObject->Left() + FormObject->Width(),
            FormObject->Top() + FormObject->FrameExtraHeight() + FormObject->Height()};
  }
  int FrameStatusBarHeight() override {
    return MainForm != nullptr && MainForm->StatusBar != nullptr ? MainForm->StatusBar->Height() : 0;
  }
  TAction* MainAction(const wchar_t* name) override {
    return MainForm != nullptr ? MainForm->FindAction(name) : nullptr;
  }
  void TranslateCaptions(TForm& form) override { ToolWindowHost().TranslateCaptions(form); }
  void WindowsBelowGiveWay(const TForm& window, const TRect& before) override { LetWindowsBelowGiveWay(window, before); }
  bool IconPicture(const wchar_t* name, reru::CImage32& picture) override {
    const TImage* image = FormResource != nullptr ? FormResource->FindImage(name) : nullptr;
    reru::CImage32 read;
    if (image == nullptr || !image->GetPicture(read)) return false;
    if (!LoadIconPicture(*image, picture, read.Width(), read.Height())) return false;
    DecodeIconImage(picture);
    return true;
  }
  void RefreshToolPanel() override {
    if (FormControl != nullptr) FormControl->UpdateToolPanel();
  }
  void RepaintToolPreviews() override {
    if (FormControl != nullptr) FormControl->RepaintPreviews();
  }
  void SyncPalette(bool clearMarks) override {
    if (FormPalette != nullptr) FormPalette->SyncWithForeground(clearMarks);
  }
  void PastePattern(std::wstring path) override { ::PastePattern(std::move(path)); }
  void ForgetPatternPasteSource() override { reru::PatternPasteSource().ForgetCachedPath(); }
  TRect NavigatorRect() override { return ToolWindowHost().NavigatorRect(); }
};

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The brush engine's word that a brush script was stopped by one of its bounds, as a warning
// naming the brush below the text. A script usually trips its bound at a dab, with the pen still
// down: a modal box then would take the pointer from the stroke, so the warning waits on a short
// timer until the stroke has ended.
class TScriptLimitNotice {
 public:
  void Add(const std::wstring& brushName) {
    pending_.push_back(brushName);
    if (!ToolWindowHost().StrokeInProgress()) {
      Flush();
      return;
    }
    if (timer_ == nullptr) {
      timer_ = std::make_unique<TTimer>(nullptr);
      timer_->SetInterval(100);
      timer_->SetOnTimer([this](TObject*) { Flush(); });
    }
    timer_->SetEnabled(true);
  }

 private:
  void Flush() {
    if (ToolWindowHost().StrokeInProgress()) return;
    if (timer_ != nullptr) timer_->SetEnabled(false);
    std::vector<std::wstring> names;
    names.swap(pending_);
    for (const std::wstring& name : names) reru::MsgBox(nullptr, BrushMessageText(26) + name, 2, 0);
  }

  std::vector<std::wstring> pending_;
  std::unique_ptr<TTimer> timer_;
};

void ShowScriptLimit(const std::wstring& brushName) {
  // Never destroyed: a timer torn down after the application object at exit would reach for an
  // event loop that is gone.
  static TScriptLimitNotice* notice = new TScriptLimitNotice;
  notice->Add(brushName);
}

}  // namespace

void InstallBrushWindowHooks() {
  InstallBrushWindowHost(std::make_unique<TAppBrushWindowHost>());
  reru::SetScriptLimitHandler(ShowScriptLimit);
}

bool WriteBrushWindowState(int row) {
  const TToolWindowStateRow& r = kToolWindowStateRows[row];
  if (Is(r.form, "TFormBrush")) {
    if (FormBrush == nullptr) return true;
    if (Is(r.target, "BrushWindow")) FormBrush->SaveSettings();
    if (Is(r.target, "brush.xml")) FormBrush->SaveBrushList();
    if (Is(r.target, "brush_size.xml")) FormBrush->SaveBrushSizes();
    return true;
  }
  if (Is(r.form, "TFormBrushControl")) {
    if (FormBrushControl != nullptr) FormBrushControl->SaveSettings();
    return true;
  }
  if (Is(r.form, "TFormColor")) {
    if (FormColor != nullptr) FormColor->SaveSettings();
    return true;
  }
  if (Is(r.form, "TFormPalette")) {
    if (FormPalette != nullptr) FormPalette->SaveSettings();
    return true;
  }
  return false;
}

void HideBrushWindows() {
  for (TForm* form : std::initializer_list<TForm*>{FormBrush, FormBrushControl, FormColor, FormPalette}) {
    if (form != nullptr) form->Hide();
  }
}

void ShowActiveDocumentInBrushWindows() {
  if (FormColor != nullptr) FormColor->Redraw();
  if (FormPalette != nullptr) FormPalette->Redraw();
  if (FormBrush != nullptr) FormBrush->Redraw();
  if (FormBrushControl != nullptr) {
    FormBrushControl->Redraw();
    FormBrushControl->RefreshStatus();
  }
}

void ApplySelectedBrushAtStart() {
  if (FormBrush == nullptr) return;
  FormBrush->ApplyBrush();
  FormBrush->RefreshCaption();
}

void FillPaletteLabels(const std::array<std::wstring, 6>& labels) {
  if (FormPalette != nullptr) FormPalette->RebuildPageCombo(labels);
}

void BrushListDragScroll() {
  if (FormBrush != nullptr) FormBrush->AutoScrollDrag();
}
