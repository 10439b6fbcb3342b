#pragma once
// The object panel made as at start-up over recording hosts, in English, with a clipboard kept
// in memory. Documents of any size can be opened; one of them is active (the tool window host's
// document), and all of them are the panel host's open document windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "imaging/ClipboardImage.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"
#include "platform/ClipboardData.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "tests/panels/tools/ToolWindowsFixture.h"

namespace op {

// A document as a document window holds it, of any size, with one 32-bit layer.
struct Doc {
  Doc(reru::CMangaControl& control, int w, int h) : engine(&align, &system), window(w, h) {
    engine.NewDocument(w, h, 2);
    view.SetEngine(&engine);
    // The view is at most 512 pixels a side, so larger documents have parts outside it, which the
    // centring tests need.
    view.Resize(std::min(w, 512), std::min(h, 512));
    event.Bind(&view, &reru::GetMangaTool(), &data, &control);
  }
  reru::CMangaUndo& Undo() { return *event.GetUndo(); }
  // NextUndo() is the step that an undo would take next, so this is the latest one recorded. An
  // empty label, or -1 for the kind, means there is none.
  std::string LastLabel() { return Undo().NextUndo() != nullptr ? Undo().NextUndo()->label : std::string(); }
  int LastKind() { return Undo().NextUndo() != nullptr ? Undo().NextUndo()->kind : -1; }
  // Undoes one step; the kind applied.
  int UndoOnce() {
    int kind = -1;
    reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, nullptr, &engine, &view, &Undo(), kind);
    return kind;
  }
  // system and align must stay declared before engine, which is given pointers to both: members
  // are built in this order and destroyed in reverse.
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  reru::CMangaEngine engine;
  reru::CMangaView view;
  reru::LumbraData data;
  reru::CMangaEvent event;
  tw::Window window;
};

class ToolHost : public tw::Host {
 public:
  reru::CMangaEngine* Document() override { return active != nullptr ? &active->engine : nullptr; }
  reru::CMangaView* View() override { return active != nullptr ? &active->view : nullptr; }
  reru::CMangaEvent* Event() override { return active != nullptr ? &active->event : nullptr; }
  void UpdateForms(std::uint32_t mask) override {
    masks.push_back(mask);
    // The panel may not exist while the host is installed, as during set-up and tear-down.
    if (FormObject == nullptr) return;
    // Only these two bits reach the panel; the full mask is kept in masks.
    if (mask & 0x2) FormObject->Redraw();
    if (mask & 0x80) FormObject->FormResize(FormObject);
  }
  void RefreshUndoButtons() override { calls.push_back("undo buttons"); }
  Doc* active = nullptr;
  std::vector<std::uint32_t> masks;
};

class PanelHost : public IObjectPanelHost {
 public:
  std::vector<TObjectDocument> Documents() override {
    std::vector<TObjectDocument> out;
    // The list is built anew on each call, so opening or closing a document takes effect at once.
    for (Doc* d : open) out.push_back({&d->engine, &d->Undo()});
    return out;
  }
  void RedrawDocument(reru::CMangaEngine& document) override { redrawn.push_back(&document); }
  void LayoutDocument() override { ++layouts; }
  void OpenLevels(int channel) override { levels.push_back(channel); }
  std::vector<Doc*> open;
  std::vector<reru::CMangaEngine*> redrawn;
  int layouts = 0;
  std::vector<int> levels;
};

class ObjectPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    plat::ReleaseAllKeys();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    previousClipboard_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
    // The raw pointer is taken before ownership passes to the installer, so tests can still reach
    // the host.
    auto host = std::make_unique<ToolHost>();
    host_ = host.get();
    InstallToolWindowHost(std::move(host));
    auto panelHost = std::make_unique<PanelHost>();
    panelHost_ = panelHost.get();
    InstallObjectPanelHost(std::move(panelHost));
    // No box is shown, since that would block the test. The text is kept and the answer is OK.
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return plat::kMsgOk;
    });
    panel_ = NewForm<TFormObject>(FormsApp());
    panel_->Show();
  }
  void TearDown() override {
    // The panel goes first, and pending events run while the hosts still exist. The documents go
    // after the hosts that point to them.
    TObject::Free(panel_);
    Pump();
    plat::InstallMessageBox(previousBox_);
    InstallObjectPanelHost(nullptr);
    InstallToolWindowHost(nullptr);
    plat::InstallClipboard(std::move(previousClipboard_));
    docs_.clear();
    plat::ReleaseAllKeys();
    reru::SetLanguage(language_);
  }

  // A document made active and open; its first layer is 32-bit.
  Doc& Open(int w = 256, int h = 256) {
    // Each document has its own allocation, so references stay valid when the vector grows.
    docs_.push_back(std::make_unique<Doc>(host_->control, w, h));
    Doc& d = *docs_.back();
    panelHost_->open.push_back(&d);
    Activate(d);
    return d;
  }
  void Activate(Doc& d) {
    host_->active = &d;
    panel_->FormResize(panel_);
  }
  // The document window closes: it is no longer open (its engine lives on until the test ends,
  // as a freed window's memory could).
  void Close(Doc& d) {
    auto& open = panelHost_->open;
    open.erase(std::remove(open.begin(), open.end(), &d), open.end());
    if (host_->active == &d) host_->active = nullptr;
  }
  // A new current vector layer.
  reru::CMangaLayer* VectorLayer(Doc& d) {
    int index = 0;
    reru::CMangaLayer* layer = d.engine.AddVectorLayer(index, false);
    d.engine.SetCurrentLayer(index);
    // The layer was added without the panel, which has to be told to catch up.
    panel_->FormResize(panel_);
    return layer;
  }
  static reru::CMangaVector* AddRect(Doc& d, reru::CMangaLayer* layer, int x, int y, int w, int h) {
    reru::CMangaVector* object = d.engine.InsertVector(layer, layer->GetVectors().Count());
    object->SetRect(x, y, w, h);
    return object;
  }
  static reru::CMangaVector* AddFrame(Doc& d, reru::CMangaLayer* layer, std::vector<reru::CVector2<double>> points,
                                      double width) {
    reru::CMangaVector* object = d.engine.InsertVector(layer, layer->GetVectors().Count());
    object->SetFrame(points, width);
    return object;
  }
  static void SelectAll(reru::CMangaLayer* layer) {
    for (int i = 0; i < layer->GetVectors().Count(); ++i) layer->GetVectors().Flags().Set(i, true);
  }
  static int RecordKind() {
    reru::TClipboardHeader header;
    std::vector<std::uint8_t> payload;
    return reru::GetPrivateBlock(header, payload) ? header.kind : -1;
  }

  ToolHost* host_ = nullptr;
  PanelHost* panelHost_ = nullptr;
  TFormObject* panel_ = nullptr;
  std::vector<std::unique_ptr<Doc>> docs_;
  std::vector<std::wstring> boxes;
  plat::MessageBoxImpl previousBox_;
  std::unique_ptr<plat::ClipboardStore> previousClipboard_;
  int language_ = 0;
};

}  // namespace op
