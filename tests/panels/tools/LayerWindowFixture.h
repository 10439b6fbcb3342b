/*
 * Drives the layer panel in tests without a main window. SetUp installs a PanelHost before the
 * three forms are made, so their requests to the application land in that host, and UpdateForms
 * calls straight back into the panel through the global FormLayer. A test opens a document, adds
 * named layers, sends pointer input and then reads the host's vectors, the message box texts or
 * the undo history. TearDown takes things down in the order forms, pump, host, so the forms have a
 * host for as long as they exist.
 */
#pragma once
// The layer panel made as at start-up (icon form, panel, preset dialog) over a recording host
// that plays the main window's part: refresh masks are recorded and the layer panel's rows are
// carried out as UpdateForms would; previews, redraws, imports and the property dialog are
// recorded. A document of named layers can be put in front of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaUndo.h"
#include "panels/tools/CustomLayerWin.h"
#include "panels/tools/LayerWin.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "tests/panels/tools/ToolWindowsFixture.h"

namespace lw {

class PanelHost : public tw::Host {
 public:
  int FrameStatusBarHeight() override { return 22; }
  // The mask bits are tested one by one, so a combined mask does several refreshes in this fixed
  // order: 0x801 redraws the list first and then lays the panel out, with UpdateControls run after
  // both.
  void UpdateForms(std::uint32_t mask) override {
    masks.push_back(mask);
    // The mask is stored before this check, so a refresh asked for while FormLayer is null still
    // shows up in masks.
    if (FormLayer == nullptr) return;
    if (mask & 0x1) {
      FormLayer->RedrawList();
      FormLayer->UpdateControls();
    }
    if (mask & 0x800) {
      FormLayer->FormResize(FormLayer);
      FormLayer->UpdateControls();
    }
    if (mask & 0x100000) {
      FormLayer->ScrollToCurrent();
      FormLayer->UpdateControls();
    }
    if (mask & 0x400000) FormLayer->RenderPreview();
  }
  void RefreshUndoButtons() override { calls.push_back("undo buttons"); }
  void RelayoutAfterResize() override { calls.push_back("relayout"); }
  void RedrawDocument() override { calls.push_back("redraw document"); }
  void ShowLayerPreview(int index) override { previews.push_back(index); }
  void ImportFileAsLayers(const std::wstring& path) override { imports.push_back(path); }
  // The index is recorded in both modes; realDialogs only decides whether the base class then
  // carries the command out.
  void EditLayerProperty(int index) override {
    properties.push_back(index);
    if (realDialogs) IToolWindowHost::EditLayerProperty(index);
  }
  void EditTextLayer(int index) override { textEdits.push_back(index); }
  void RotateLayer90(int kind) override { calls.push_back("rotate " + std::to_string(kind)); }
  void RotateLayerByAngle() override { calls.push_back("rotate by angle"); }
  // The incoming choice is copied to asked before an answer can overwrite it, so a test can check
  // what was proposed. realDialogs takes precedence over halftoneAnswer, and a null halftoneAnswer
  // acts as a cancelled dialog: false is returned and choice stays as it was.
  bool AskHalftone(THalftoneChoice& choice) override {
    asked = choice;
    if (realDialogs) return IToolWindowHost::AskHalftone(choice);
    if (!halftoneAnswer) return false;
    choice = *halftoneAnswer;
    return true;
  }

  std::vector<std::uint32_t> masks;
  std::vector<int> previews;
  std::vector<std::wstring> imports;
  std::vector<int> properties;
  std::vector<int> textEdits;
  // The property and halftone commands show this folder's dialogs instead of being recorded only.
  bool realDialogs = false;
  THalftoneChoice asked;
  std::unique_ptr<THalftoneChoice> halftoneAnswer;
};

class LayerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    plat::ReleaseAllKeys();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    auto host = std::make_unique<PanelHost>();
    // The raw pointer has to be taken before the move, which leaves the local unique_ptr empty.
    host_ = host.get();
    InstallToolWindowHost(std::move(host));
    // The hook runs with the host installed and no form made yet, so an override can prepare what
    // the forms find when they are built.
    BeforeForms();
    resource_ = NewForm<TFormResource>(FormsApp());
    panel_ = NewForm<TFormLayer>(FormsApp());
    custom_ = NewForm<TFormCustomLayer>(FormsApp());
    // The handler captures this, so TearDown must put the previous one back before the fixture is
    // destroyed. boxAnswer is read when a box is shown, so a test may change it between two boxes.
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return boxAnswer;
    });
  }
  void TearDown() override {
    plat::InstallMessageBox(previousBox_);
    TObject::Free(custom_);
    TObject::Free(panel_);
    TObject::Free(resource_);
    Pump();
    InstallToolWindowHost(nullptr);
    plat::ReleaseAllKeys();
    reru::SetLanguage(language_);
  }
  virtual void BeforeForms() {}

  // A document with its first layer renamed; further layers by AddNamed.
  reru::CMangaEngine& OpenDocument(const std::wstring& firstName = L"Layer1") {
    // This replaces a document opened earlier, so engine references and layer pointers taken from
    // that one must not be used afterwards.
    host_->document = std::make_unique<tw::Document>(host_->control);
    Engine().GetLayer(0)->SetName(firstName);
    panel_->FormResize(panel_);
    panel_->UpdateControls();
    return Engine();
  }
  reru::CMangaEngine& Engine() { return host_->document->engine; }
  reru::CMangaUndo& Undo() { return *host_->Undo(); }
  // Gives an empty string when there is no step to undo.
  std::string LastLabel() { return Undo().NextUndo() ? Undo().NextUndo()->label : std::string(); }

  // A kind without a case of its own gets a 32-bit layer. The name is set before FormResize, so
  // the panel is laid out with the final name.
  reru::CMangaLayer* AddNamed(int kind, const std::wstring& name) {
    int index = 0;
    reru::CMangaLayer* layer = nullptr;
    switch (kind) {
      case reru::CMangaLayer::k1bpp: layer = Engine().AddLayer1(index, false); break;
      case reru::CMangaLayer::k8bpp: layer = Engine().AddLayer8(index, false, 0); break;
      case reru::CMangaLayer::kVector: layer = Engine().AddVectorLayer(index, false); break;
      case reru::CMangaLayer::kFolder: layer = Engine().AddFolder(index, false); break;
      default: layer = Engine().AddLayer32(index, false); break;
    }
    layer->SetName(name);
    panel_->FormResize(panel_);
    return layer;
  }
  // With duplicate names the lowest index wins; -1 means that no layer has the name.
  int IndexOf(const std::wstring& name) {
    for (int i = 0; i < Engine().GetLayers().Count(); ++i) {
      if (Engine().GetLayer(i)->GetName() == name) return i;
    }
    return -1;
  }

  // Pointer input in the panel's client coordinates; rows counted from the top of the list.
  int RowY(int row, int offset = 20) const { return panel_->Panel->Height() + row * reru::CMangaViewLayer::RowHeight + offset; }
  // Press and release fall on the same point with no move between them, so this cannot stand in
  // for a drag.
  void Click(int x, int y, TMouseButton button = mbLeft, TShiftState shift = TShiftState()) {
    panel_->FormMouseDown(panel_, button, shift, x, y);
    panel_->FormMouseUp(panel_, button, shift, x, y);
  }

  PanelHost* host_ = nullptr;
  TFormResource* resource_ = nullptr;
  TFormLayer* panel_ = nullptr;
  TFormCustomLayer* custom_ = nullptr;
  std::vector<std::wstring> boxes;
  int boxAnswer = plat::kMsgOk;
  plat::MessageBoxImpl previousBox_;
  int language_ = 0;
};

}  // namespace lw
