#pragma once
// The filter dialogs over a recording host with a document in front: a 256 x 256 page whose
// 32-bit layer holds a red square with a blue one beside it, its view at zoom 1, the clock driven by hand. Run answers
// a dialog once it shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/LayerRefresh.h"
#include "edit/EditFrame.h"
#include "filters/FilterDialog.h"
#include "filters/GradEditWin.h"
#include "foundation/DebugLog.h"
#include "platform/Clock.h"
#include "tests/panels/tools/ToolWindowsFixture.h"
#include "view/MangaViewFilter.h"

namespace fd {

class Host : public tw::Host {
 public:
  void UpdateForms(std::uint32_t mask) override { masks.push_back(mask); }
  void DebugLog(const std::wstring& line) override { log.push_back(line); }
  // As the application's host: the tool options' gradient preview and editor are the gradient
  // dialog's.
  void DrawGradientPreview(reru::CImageViewWin32& preview, reru::CMangaControl& control) override {
    DrawEditedGradientPreview(preview, control);
  }
  void EditGradient() override {
    calls.push_back("gradient editor");
    TFormGradEdit::Edit();
  }
  // Counts the canvas redraws: each preview ends with one.
  int Redraws() const {
    int n = 0;
    for (const std::string& c : calls) n += c == "redraw";
    return n;
  }
  std::vector<std::uint32_t> masks;
  std::vector<std::wstring> log;
};

// The developer's debug log, shown, as the filter previews report to it.
struct StatusLog : reru::IDebugLog {
  bool Visible() override { return true; }
  void Line(const std::wstring& text) override { lines.push_back(text); }
  void Status(const std::wstring& text) override { status = text; }
  std::vector<std::wstring> lines;
  std::wstring status;
};

class FilterDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    previousClock_ = plat::InstallTickSource([this] { return now; });
    previousLog_ = reru::InstallDebugLog(&debugLog_);
    auto host = std::make_unique<Host>();
    host_ = host.get();
    InstallToolWindowHost(std::move(host));
    host_->document = std::make_unique<tw::Document>(host_->control);
    PaintSquare(Layer(), 96, 96, 64, 0xFFFF2000u);
    PaintSquare(Layer(), 160, 96, 32, 0xFF2040C0u);
  }
  void TearDown() override {
    for (TForm* form : forms_) TObject::Free(form);
    Pump();
    InstallToolWindowHost(nullptr);
    reru::InstallDebugLog(previousLog_);
    plat::InstallTickSource(previousClock_);
    reru::SetLanguage(language_);
  }

  template <class T>
  T* Make() {
    T* form = NewForm<T>(FormsApp());
    forms_.push_back(form);
    return form;
  }

  reru::CMangaEngine& Engine() { return host_->document->engine; }
  reru::CMangaView& View() { return host_->document->view; }
  reru::CMangaLayer* Layer() { return Engine().GetCurrentLayer(); }
  reru::CMangaUndo& History() { return *host_->Undo(); }
  std::string LastLabel() { return History().NextUndo() ? History().NextUndo()->label : std::string(); }
  // Steps that Undo can take back.
  int Steps() { return History().GetCount() + History().GetUndone(); }

  // An opaque square of the colour, the layer's levels and caches brought up to date.
  void PaintSquare(reru::CMangaLayer* layer, int x, int y, int size, std::uint32_t colour) {
    for (int j = y; j < y + size; ++j)
      for (int i = x; i < x + size; ++i) {
        if (layer->Type() == reru::CMangaLayer::k32bpp) layer->GetTile32().SetPixel(i, j, colour);
        if (layer->Type() == reru::CMangaLayer::k8bpp) layer->GetTile8().SetPixel(i, j, 255);
        if (layer->Type() == reru::CMangaLayer::k1bpp) layer->GetTile1().SetPixel(i, j, 1);
      }
    reru::RefreshLayer(&View(), layer);
  }

  // A rectangle selected at 255.
  void Select(int x, int y, int w, int h) {
    reru::CMangaSelect* select = Engine().GetSelects().ActiveItem();
    ASSERT_NE(select, nullptr);
    select->GetImage().FillRect(x, y, w, h, 255);
    reru::RefreshSelectRect(&View(), select, x, y, w, h);
  }

  // Runs `entry` with `answer` given the shown dialog (while it is up) and closing it with its
  // result.
  void Run(TForm* form, void (*entry)(), std::function<TModalResult()> answer) {
    QTimer::singleShot(0, [form, answer] { form->SetModalResult(answer()); });
    entry();
  }
  void Undo() {
    int kind = 0;
    reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, &host_->document->window, &Engine(), &View(), &History(), kind);
  }

  std::uint32_t now = 1000;
  Host* host_ = nullptr;
  std::vector<TForm*> forms_;
  plat::TickSource previousClock_;
  StatusLog debugLog_;
  reru::IDebugLog* previousLog_ = nullptr;
  int language_ = 0;
};

}  // namespace fd
