#pragma once
// The brush and colour windows of a test, over a recording host with a settings folder of its
// own (a fresh temporary folder), in English, with the brush as the current tool. A document
// (engine, view and dispatcher) can be put in front of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "foundation/ConfigFile.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushSizeListWin.h"
#include "panels/brush/BrushSizeWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "tests/forms/FormsTestApp.h"
#include "view/MangaView.h"

namespace bw {

class Window : public reru::IRedrawTarget {
 public:
  Window(int w, int h) : picture(w, h) {}
  reru::CImageViewWin32* Picture() override { return &picture; }
  void Repaint(int, int, int, int) override {}
  reru::CImageViewWin32 picture;
};

// A 256 x 256 page at 600 dpi with one 32-bit layer, its view at zoom 1 and its dispatcher bound to
// the host's tool state.
struct Document {
  explicit Document(reru::CMangaControl& control) : engine(&align, &system), window(256, 256) {
    engine.NewDocument(256, 256, 2);
    view.SetEngine(&engine);
    view.Resize(256, 256);
    event.Bind(&view, &reru::GetMangaTool(), &data, &control);
  }
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  reru::CMangaEngine engine;
  reru::CMangaView view;
  reru::LumbraData data;
  reru::CMangaEvent event;
  Window window;
};

class Host : public IBrushWindowHost {
 public:
  reru::CMangaControl& Control() override { return control; }
  reru::CMangaSystem& System() override { return system; }
  reru::CMangaAlign* Align() override { return &align; }
  reru::CConfigFile* Settings() override { return &config; }
  std::wstring SettingsFolder() override { return folder; }
  reru::CMangaEngine* Document() override { return document ? &document->engine : nullptr; }
  reru::CMangaView* View() override { return document ? &document->view : nullptr; }
  reru::CMangaEvent* Event() override { return document ? &document->event : nullptr; }
  bool StrokeInProgress() override { return stroke || IBrushWindowHost::StrokeInProgress(); }
  void RedrawDocument() override { calls.push_back("redraw document"); }
  void ClearAndRedraw() override { calls.push_back("clear and redraw"); }
  void ShowBrushSize(double size) override { shownSizes.push_back(size); }
  void PresentDocument() override { calls.push_back("present document"); }
  void UpdateForms(std::uint32_t mask) override {
    masks.push_back(mask);
    // The main window's colour row.
    if ((mask & 0x1000) != 0 && FormColor != nullptr) FormColor->SyncFromControl(true);
  }
  bool CommitPendingEdit() override {
    calls.push_back("commit");
    return commit;
  }
  void ForwardKeyDown(int key) override { keys.push_back(key); }
  void ForwardKeyUp(int key) override { keys.push_back(-key); }
  void MouseWheel(bool down, TShiftState, TPoint) override { calls.push_back(down ? "wheel down" : "wheel up"); }
  TRect FrameRect() override { return {100, 40, 1300, 940}; }
  int ClampToolWindowTop(int top) override { return top + 30; }
  int FrameStatusBarHeight() override { return 20; }
  int VirtualScreenHeight() override { return screenHeight; }
  TAction* MainAction(const wchar_t* name) override {
    return std::wstring(name) == L"ActionBrushLarge" ? largeAction : nullptr;
  }
  void RefreshToolPanel() override { calls.push_back("tool panel"); }
  void RepaintToolPreviews() override { calls.push_back("tool previews"); }
  void SyncPalette(bool clear) override { calls.push_back(clear ? "palette clear" : "palette keep"); }
  TRect ObjectWindowRect() override { return {900, 600, 1112, 800}; }
  TRect NavigatorRect() override { return {1068, 70, 1298, 270}; }
  void PastePattern(std::wstring path) override { pasted.push_back(path); }
  void ForgetPatternPasteSource() override { calls.push_back("forget paste source"); }
  void WindowsBelowGiveWay(const TForm& window, const TRect& before) override { gaveWay.push_back({&window, before}); }

  reru::CMangaControl control;
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  reru::CConfigFile config;
  std::wstring folder;
  std::unique_ptr<bw::Document> document;
  bool stroke = false;
  bool commit = true;
  int screenHeight = 1200;
  TAction* largeAction = nullptr;
  std::vector<std::string> calls;
  std::vector<std::uint32_t> masks;
  std::vector<double> shownSizes;
  std::vector<int> keys;
  std::vector<std::wstring> pasted;
  // The windows that moved in their column, with their frames before.
  std::vector<std::pair<const TForm*, TRect>> gaveWay;
};

// The keys of a settings section in the order they were first written.
inline std::vector<std::string> SectionKeys(const reru::CConfigFile& config, const std::string& section) {
  std::vector<std::string> keys;
  int index = -1;
  if (!config.FindSection(section, index)) return keys;
  for (const reru::CConfigValue& v : config.Sections()[static_cast<std::size_t>(index)]) keys.push_back(v.key);
  return keys;
}

// A fresh settings folder per test, removed afterwards.
inline std::filesystem::path NewSettingsFolder() {
  static int serial = 0;
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tovrin-brushwin-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

class BrushWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    reru::GetMangaTool().Reset();
    folderPath_ = NewSettingsFolder();
    auto host = std::make_unique<Host>();
    host_ = host.get();
    host_->folder = folderPath_.wstring() + L"/";
    InstallBrushWindowHost(std::move(host));
    BeforeForms();
    if (MakeForms()) CreateForms();
  }
  void TearDown() override {
    DestroyForms();
    Pump();
    InstallBrushWindowHost(nullptr);
    reru::GetMangaTool().Reset();
    reru::SetLanguage(language_);
    std::filesystem::remove_all(folderPath_);
  }
  // Runs before the forms are made (settings and files the forms read).
  virtual void BeforeForms() {}
  // False leaves the forms to the test.
  virtual bool MakeForms() { return true; }

  void CreateForms() {
    color_ = NewForm<TFormColor>(FormsApp());
    brush_ = NewForm<TFormBrush>(FormsApp());
    control_ = NewForm<TFormBrushControl>(FormsApp());
    sizeList_ = NewForm<TFormBrushSizeList>(FormsApp());
    sizePopup_ = NewForm<TFormBrushSize>(FormsApp());
    // As at the end of start-up.
    brush_->ApplyBrush();
    brush_->RefreshCaption();
    host_->calls.clear();
  }
  void DestroyForms() {
    for (TForm* form : std::initializer_list<TForm*>{sizePopup_, sizeList_, control_, brush_, color_}) {
      if (form != nullptr) TObject::Free(form);
    }
    sizePopup_ = nullptr;
    sizeList_ = nullptr;
    control_ = nullptr;
    brush_ = nullptr;
    color_ = nullptr;
  }
  // Closes and opens the windows again over the same folder and settings, as a restart does.
  void Restart() {
    brush_->SaveSettings();
    brush_->SaveBrushList();
    brush_->SaveBrushSizes();
    DestroyForms();
    Pump();
    CreateForms();
  }

  Document& OpenDocument() {
    host_->document = std::make_unique<Document>(host_->control);
    return *host_->document;
  }
  std::filesystem::path Folder() const { return folderPath_; }

  Host* host_ = nullptr;
  TFormColor* color_ = nullptr;
  TFormBrush* brush_ = nullptr;
  TFormBrushControl* control_ = nullptr;
  TFormBrushSizeList* sizeList_ = nullptr;
  TFormBrushSize* sizePopup_ = nullptr;
  int language_ = 0;
  std::filesystem::path folderPath_;
};

}  // namespace bw
