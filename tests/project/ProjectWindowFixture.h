/*
 * SetUp installs a fake tool host, a fake window host, a message box hook and a modal runner, then
 * builds the dialogs and finally the project window. The window reaches its surroundings through
 * these installed hooks, which log what they are asked into lists such as calls, messages_ and
 * shown_. A test steers the outcome with flags such as saves and with answers queued before the
 * action that opens a dialog. TearDown destroys the forms first and takes the hooks away
 * afterwards.
 */
#pragma once
// The project window and its dialogs offscreen, in English, with a settings store, a scripted
// font, fake document windows (a document each, named by its path), recorded message boxes and
// scripted answers to the modal dialogs. The project lives in a temporary folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "objects/text/FontList.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/MessageBox.h"
#include "project/NewProjectWin.h"
#include "project/NombreAdjustWin.h"
#include "project/PageAddWin.h"
#include "project/NewWin.h"
#include "project/ProjectDeleteWin.h"
#include "project/ProjectExportWin.h"
#include "project/ProjectInsertWin.h"
#include "project/ProjectWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "tests/objects/text/ScriptedFont.h"
#include "tests/forms/FormsTestApp.h"

namespace projecttest {

namespace fs = std::filesystem;
// The path's narrow bytes are taken as UTF-8, the same encoding the host uses when it turns wide
// paths back into file names.
inline std::wstring W(const fs::path& p) { return reru::Utf8ToWide(p.string()); }

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ToolHost : public IToolWindowHost {
 public:
  reru::CConfigFile* Settings() override { return &config; }
  const reru::CFontList* FontList() override { return &fonts; }
  // Shifts instead of clamping, 100 becoming 130, so a position that went through the host differs
  // from one that did not.
  int ClampToolWindowTop(int top) override { return top + 30; }
  TRect FrameRect() override { return {100, 40, 1300, 940}; }
  void TranslateCaptions(TForm& form) override { translated.push_back(form.Name); }
  reru::CConfigFile config;
  reru::CFontList fonts;
  std::vector<std::wstring> translated;
};

// A document window of the fake main window.
struct FakeWindow {
  FakeWindow() : form(nullptr), engine(nullptr, nullptr) {}
  TForm form;
  reru::CMangaEngine engine;
};

class WindowHost : public IProjectWindowHost {
 public:
  // The pointers follow the order in which the windows were added and stay owned by this host.
  std::vector<TForm*> DocumentWindows() override {
    std::vector<TForm*> list;
    for (auto& w : windows) list.push_back(&w->form);
    return list;
  }
  // Null for a form that Add did not make.
  reru::CMangaEngine* Document(TForm& form) override {
    FakeWindow* w = Find(form);
    return w != nullptr ? &w->engine : nullptr;
  }
  // Relayout, Redraw and Focus use the document without a null check, so the form must belong to
  // one of the windows here.
  void Relayout(TForm& form) override { calls.push_back(L"relayout " + Document(form)->GetName()); }
  void Redraw(TForm& form) override { calls.push_back(L"redraw " + Document(form)->GetName()); }
  void Focus(TForm& form) override { calls.push_back(L"focus " + Document(form)->GetName()); }
  void UpdateCaption(TForm&) override {}
  // The request is logged before the file is looked for, so a failed open also leaves an entry.
  // The file's content is not read: any existing path gives an 800 x 1000 document.
  TForm* OpenDocument(const std::wstring& path) override {
    calls.push_back(L"open " + path);
    if (!fs::exists(reru::WideToUtf8(path))) return nullptr;
    return &Add(path, 800, 1000).form;
  }
  // The requested dpi shows up only in the log; the document itself gets the 600 that Add sets.
  TForm* NewDocument(const TNewPageDocument& page) override {
    calls.push_back(L"new " + std::to_wstring(page.width) + L"x" + std::to_wstring(page.height) + L" " +
                    std::to_wstring(page.dpi) + L" dpi preset " + std::to_wstring(page.preset));
    return &Add(L"Untitled", page.width, page.height).form;
  }
  bool SaveDocumentAs(TForm& form, const std::wstring& path) override {
    calls.push_back(L"save " + path);
    // A refused save is logged but leaves no file and keeps the document's old name.
    if (!saves) return false;
    std::ofstream(reru::WideToUtf8(path)) << "page";
    Document(form)->SetName(path);
    return true;
  }
  bool ProgressVisible() override { return progress; }
  void ReportLoadTime(const reru::CTVROpenInfo&) override { ++loadReports; }
  // The entry is added whatever prints says, so a failed print is counted too.
  bool PrintDocument(plat::Printer&, reru::CMangaEngine& document, const plat::PrinterCaps&, int position) override {
    printed.push_back(std::to_wstring(document.GetWidth()) + L"x" + std::to_wstring(document.GetHeight()) +
                      L" at " + std::to_wstring(position));
    return prints;
  }

  // Each window is allocated on its own, so the returned reference and the form's address survive
  // later growth of the list.
  FakeWindow& Add(const std::wstring& name, int width, int height) {
    windows.push_back(std::make_unique<FakeWindow>());
    FakeWindow& w = *windows.back();
    w.engine.Reset(width, height);
    w.engine.SetDpi(600);
    w.engine.SetName(name);
    return w;
  }
  // Matches by address, so several windows may share a name such as "Untitled".
  FakeWindow* Find(TForm& form) {
    for (auto& w : windows)
      if (&w->form == &form) return w.get();
    return nullptr;
  }

  std::vector<std::unique_ptr<FakeWindow>> windows;
  std::vector<std::wstring> calls;
  bool saves = true;
  bool progress = false;
  // Documents handed to the printer ("WxH at position") and whether printing succeeds.
  std::vector<std::wstring> printed;
  bool prints = true;
  // Page documents read by the exports, each reported once.
  int loadReports = 0;
};

class ProjectWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    // The language is global to the process, so the earlier one is kept for TearDown to restore.
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    for (char32_t c = U'0'; c <= U'9'; ++c) font_->advances[c] = 40;
    reru::TFontRecord record;
    record.faceName = L"Scripted";
    record.charSet = 128;
    // Ownership passes to the installed host; the raw pointer only lets tests look inside and must
    // not be used once the host is replaced.
    toolHost_ = new ToolHost;
    toolHost_->fonts.Add(L"Scripted", record);
    record.faceName = L"Other";
    toolHost_->fonts.Add(L"Other", record);
    InstallToolWindowHost(std::unique_ptr<IToolWindowHost>(toolHost_));
    host_ = new WindowHost;
    InstallProjectWindowHost(std::unique_ptr<IProjectWindowHost>(host_));
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return answer_;
    });
    SetProjectModalRunner([this](TForm& dialog) {
      // With no answer queued the dialog is cancelled and not listed in shown_, so an unexpected
      // dialog cannot block the test.
      if (answers_.empty()) return TModalResult(mrCancel);
      auto answer = std::move(answers_.front());
      // Removed from the queue before it runs, so an answer that opens a further dialog gets the
      // next one in line.
      answers_.pop_front();
      shown_.push_back(dialog.Name);
      return answer(dialog);
    });
    // The process id and test name keep tests running in parallel out of each other's folder;
    // leftovers under the same name are cleared first.
    root_ = fs::temp_directory_path() / ("tv-projectwin-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    SetNewFormSettings({nullptr, W(root_) + L"/", W(root_ / "template") + L"/"});
    insert_.reset(NewForm<TFormProjectInsert>(nullptr));
    remove_.reset(NewForm<TFormProjectDelete>(nullptr));
    adjust_.reset(NewForm<TFormNombreAdjust>(nullptr));
    numbers_.reset(NewForm<TFormProjectExport>(nullptr));
    pageAdd_.reset(NewForm<TFormPageAdd>(nullptr));
    newProject_.reset(NewForm<TFormNewProject>(nullptr));
    CreateWindow();
  }
  void TearDown() override {
    // The forms go while the hosts are still installed, so their destructors can still reach them.
    window_.reset();
    newProject_.reset();
    pageAdd_.reset();
    numbers_.reset();
    adjust_.reset();
    remove_.reset();
    insert_.reset();
    SetProjectModalRunner({});
    plat::InstallMessageBox(previousBox_);
    InstallProjectWindowHost(nullptr);
    InstallToolWindowHost(nullptr);
    reru::SetLanguage(language_);
    fs::remove_all(root_);
  }

  void CreateWindow() {
    // The old window is destroyed before the new one is built; a single reset would have both
    // alive for a moment. Tests can call this again to see what a fresh window takes from the
    // stored state.
    window_.reset();
    window_.reset(NewForm<TFormProject>(nullptr));
  }

  reru::CMangaProjectView& Model() { return window_->Model(); }
  // The index must be below the page count, as the result is dereferenced unchecked.
  reru::CMangaPage& Page(int index) { return *Model().GetPage(index); }
  fs::path ProjectPath() const { return root_ / "comic.tvps"; }

  // A project of `count` empty pages written to the project file, page 0 current.
  void MakeProject(int count, int begin = 1) {
    Model().SetPageCount(count);
    Model().SetBegin(begin);
    Model().SetDir(0);
    Model().SetPath(W(ProjectPath()));
    Model().SetCurrentIndex(0);
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(Model().Save());
  }
  // The page gets a document in the folder and a guide of 22 x 31 cm.
  void GivePageDocument(int index, const std::wstring& name) {
    reru::CMangaPage& page = Page(index);
    page.filename = name;
    page.hasGuide = true;
    page.guide.outerWidth = 22;
    page.guide.outerHeight = 31;
    // Placeholder text: the file merely has to exist under the page's name.
    std::ofstream(root_ / reru::WideToUtf8(name)) << "page";
  }
  // That page's document open in a window.
  FakeWindow& OpenPageWindow(const std::wstring& name) {
    // Named by its full path, as an opened document would be. At 600 dpi, 6000 x 8000 pixels is
    // about 25.4 x 33.9 cm, so the 22 x 31 cm guide fits inside.
    return host_->Add(W(root_) + L"/" + name, 6000, 8000);
  }

  // Answers are used in the order queued, one per dialog; each may fill in the form before
  // returning its result.
  void Answer(std::function<TModalResult(TForm&)> answer) { answers_.push_back(std::move(answer)); }

  reru::test::CScriptedFontScope font_;
  ToolHost* toolHost_ = nullptr;
  WindowHost* host_ = nullptr;
  std::vector<std::wstring> messages_;
  // Returned for every message box until the test changes it.
  int answer_ = plat::kMsgOk;
  std::deque<std::function<TModalResult(TForm&)>> answers_;
  std::vector<std::wstring> shown_;
  plat::MessageBoxImpl previousBox_;
  fs::path root_;
  int language_ = 0;
  std::unique_ptr<TFormProjectInsert> insert_;
  std::unique_ptr<TFormProjectDelete> remove_;
  std::unique_ptr<TFormNombreAdjust> adjust_;
  std::unique_ptr<TFormProjectExport> numbers_;
  std::unique_ptr<TFormPageAdd> pageAdd_;
  std::unique_ptr<TFormNewProject> newProject_;
  std::unique_ptr<TFormProject> window_;
};

}  // namespace projecttest
