#pragma once
// The main menu on a real document window: the frame ready for commands, the menus' later
// windows and dialogs answered by the test, and switches for what the menus ask of the document
// window (a floating transform, the progress window).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuHooks.h"
#include "document/MangaAlign.h"
#include "tests/app/CommandFixture.h"

// A floating transform as the test sets it.
class TFakeFloating : public IFloatingTransform {
 public:
  bool active = false;
  bool freeTransform = false;
  bool perspective = false;
  bool mesh = false;
  bool IsActive(reru::CMangaView&) override { return active; }
  bool IsFreeTransform(reru::CMangaView&) override { return active && freeTransform; }
  bool IsPerspective(reru::CMangaView&) override { return active && perspective; }
  bool IsMesh(reru::CMangaView&) override { return active && mesh; }
};

// The progress window, and what the frame's refreshes ask of the panels.
class TFakePanels : public IChildPanels {
 public:
  bool progress = false;
  int afterEdits = 0;
  int undoButtons = 0;
  bool ProgressVisible() override { return progress; }
  void UpdateAfterEdit() override { ++afterEdits; }
  void RefreshUndoButtons() override { ++undoButtons; }
};

// Tool windows the test makes, and records of what reached the later panels.
class TRecordingWindows : public IMenuWindows {
 public:
  std::array<TForm*, kToolWindowCount> forms{};
  std::array<bool, kToolWindowCount> remembered{};
  bool projectPages = false;
  int picker = -1;
  bool paletteLocked = false;
  int pattern = -1;
  bool objectRecord = false;
  bool debugLog = false;
  std::vector<std::string> calls;

  TForm* ToolWindow(TToolWindowId id) override { return forms[static_cast<int>(id)]; }
  bool* RememberedVisible(TToolWindowId id) override {
    return forms[static_cast<int>(id)] != nullptr ? &remembered[static_cast<int>(id)] : nullptr;
  }
  bool ProjectHasPages() override { return projectPages; }
  int ColorPickerType() override { return picker; }
  bool PaletteLocked() override { return paletteLocked; }
  bool HasDebugLog() override { return debugLog; }
  void SetDebugLogVisible(bool visible) override { calls.push_back(visible ? "debug on" : "debug off"); }
  void FilterDialog(int id) override { calls.push_back("filter " + std::to_string(id)); }
  void CopyObjects() override { calls.push_back("copy objects"); }
  void CutObjects() override { calls.push_back("cut objects"); }
  void PasteObjects() override { calls.push_back("paste objects"); }
  void RefreshCutMarks() override { calls.push_back("cut marks"); }
  bool HasObjectRecord() override { return objectRecord; }
  int SelectedPattern() override { return pattern; }
  void LayerPanelCommand(TLayerPanelCommand command) override {
    calls.push_back("layer " + std::to_string(static_cast<int>(command)));
  }
};

// Each dialog answers through its function; one without a function answers Cancel.
class TScriptedMenuDialogs : public IMenuDialogs {
 public:
  std::function<bool(TSelectModeRequest&)> selectMode;
  std::function<bool(std::array<bool, kToolWindowCount>&)> tabSettings;
  std::function<bool(reru::CMangaEngine&)> background;
  std::function<bool(reru::CMangaEngineCMS&)> colorManagement;
  bool SelectMode(TSelectModeRequest& r) override { return selectMode && selectMode(r); }
  bool TabSettings(std::array<bool, kToolWindowCount>& h) override { return tabSettings && tabSettings(h); }
  bool BackgroundColor(reru::CMangaEngine& d) override { return background && background(d); }
  bool ColorManagement(reru::CMangaEngineCMS& s) override { return colorManagement && colorManagement(s); }
};

class MenuFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto floating = std::make_unique<TFakeFloating>();
    floating_ = floating.get();
    ShellHooks().floating = std::move(floating);
    auto panels = std::make_unique<TFakePanels>();
    panels_ = panels.get();
    ShellHooks().childPanels = std::move(panels);
    auto windows = std::make_unique<TRecordingWindows>();
    windows_ = windows.get();
    InstallMenuWindows(std::move(windows));
    auto dialogs = std::make_unique<TScriptedMenuDialogs>();
    menuDialogs_ = dialogs.get();
    InstallMenuDialogs(std::move(dialogs));
  }
  void TearDown() override {
    // The snap state is shared by every document of the process.
    reru::CMangaAlign& align = *ShellHooks().align;
    align.SetSnapMode(reru::SnapNone);
    align.SetGridMode(reru::GridModeNone);
    align.SetEditMode(false);
    align.curve.clear();
    align.curveClosed = 0;
    for (TForm*& form : windows_->forms) {
      if (form != nullptr) TObject::Free(form);
      form = nullptr;
    }
    CommandFixture::TearDown();
  }
  // A document window whose only layer has the kind (a raster kind) or whose current layer is a
  // vector layer or a folder above a 32-bit layer.
  TMDIChild* OpenLayer(int kind, int width = 120, int height = 80) {
    TMDIChild* child = OpenDocument(width, height);
    reru::CMangaEngine& document = *child->Document();
    if (kind == reru::CMangaLayer::k1bpp || kind == reru::CMangaLayer::k8bpp) {
      document.NewDocument(width, height, kind);
      document.SetCurrentLayer(0);
    } else if (kind == reru::CMangaLayer::kVector || kind == reru::CMangaLayer::kFolder) {
      int index = 0;
      if (kind == reru::CMangaLayer::kVector)
        document.AddVectorLayer(index, false);
      else
        document.AddFolder(index, false);
      document.SetCurrentLayer(index);
    }
    return child;
  }
  bool Enabled(const wchar_t* item) { return form_->FindMenuItem(item)->Enabled(); }
  bool Checked(const wchar_t* item) { return form_->FindMenuItem(item)->Checked(); }
  std::wstring Caption(const wchar_t* item) { return form_->FindMenuItem(item)->Caption(); }
  void Open(const wchar_t* menu) {
    TMenuItem* item = form_->FindMenuItem(menu);
    item->OnClick(item);
  }
  bool Run(const wchar_t* action) { return form_->FindAction(action)->Execute(); }
  // A tool window as the test's own form.
  TForm* MakeWindow(TToolWindowId id, bool visible) {
    TForm* form = NewForm<TForm>(nullptr);
    form->SetBounds(0, 0, 100, 100);
    form->SetVisible(visible);
    windows_->forms[static_cast<int>(id)] = form;
    windows_->remembered[static_cast<int>(id)] = visible;
    return form;
  }

  TFakeFloating* floating_ = nullptr;
  TFakePanels* panels_ = nullptr;
  TRecordingWindows* windows_ = nullptr;
  TScriptedMenuDialogs* menuDialogs_ = nullptr;
};
