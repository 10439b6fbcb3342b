// Auto-save as the main window drives it: the quiet-minute rule on a real drawing, the gate that
// keeps passes away from a busy user, the 100 ms budget per tick, the debug-log lines and status
// texts, the set's files and backup, failures, and recovery of the sets a crash left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoSaveFiles.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "fileformats/native/AutoSave.h"
#include "fileformats/native/TVRSaveOption.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrFile.h"
#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteError.h"
#include "i18n/messages/MessageTables.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "tests/app/ChildFixture.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QWidget>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

fs::path Native(const std::wstring& path) { return fs::path(reru::WideToUtf8(path)); }

class TLogLines : public IDebugLog {
 public:
  explicit TLogLines(std::vector<std::wstring>* lines) : lines_(lines) {}
  bool Visible() override { return true; }
  void Line(const std::wstring& text) override { lines_->push_back(text); }

 private:
  std::vector<std::wstring>* lines_;
};

// What the gate consults, switched by the tests.
struct TBusy {
  bool dragging = false;
  bool floating = false;
  bool progress = false;
};

class TBusyInput : public IChildInput {
 public:
  explicit TBusyInput(const TBusy* busy) : busy_(busy) {}
  TChildInputState State(TMDIChild& child) override {
    TChildInputState s = IChildInput::State(child);
    s.dragging = s.dragging || busy_->dragging;
    return s;
  }

 private:
  const TBusy* busy_;
};

class TBusyFloating : public IFloatingTransform {
 public:
  explicit TBusyFloating(const TBusy* busy) : busy_(busy) {}
  bool IsActive(reru::CMangaView&) override { return busy_->floating; }

 private:
  const TBusy* busy_;
};

class TBusyPanels : public IChildPanels {
 public:
  explicit TBusyPanels(const TBusy* busy) : busy_(busy) {}
  bool ProgressVisible() override { return busy_->progress; }

 private:
  const TBusy* busy_;
};

class AutoSaveSchedulingTest : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    reru::SetLanguage(1);
    plat::InstallTickSource([this] {
      now_ += step_;
      return now_;
    });
    UseRealControllerAndPen();
    TShellHooks& hooks = ShellHooks();
    hooks.debugLog = std::make_unique<TLogLines>(&lines_);
    hooks.childInput = std::make_unique<TBusyInput>(&busy_);
    hooks.floating = std::make_unique<TBusyFloating>(&busy_);
    hooks.childPanels = std::make_unique<TBusyPanels>(&busy_);
    answers_.clear();
    plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      if (answers_.empty()) return static_cast<int>(plat::kMsgOk);
      const int a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  void TearDown() override {
    reru::CMangaAutoSave::InstallMemoryProbe(nullptr);
    reru::CMangaControl& control = *ShellHooks().control;
    control.GetStroke().Clear();
    control.SetBrushInfo(nullptr);
    plat::ReleaseAllKeys();
    plat::InstallTickSource(nullptr);
    std::error_code ec;
    fs::remove_all(Native(form_->FAutoSaveFolder), ec);
    fs::remove_all(Native(form_->FAutoSaveBackupFolder), ec);
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }

  // A white page with `layers` 32-bit layers, the first one current.
  TMDIChild* Page(int layers) {
    TMDIChild* child = OpenDocument(300, 200);
    reru::CMangaEngine& document = *child->Document();
    for (int i = 1; i < layers; ++i) {
      int index = 0;
      document.AddLayer32(index, false);
    }
    document.SetCurrentLayer(0);
    reru::CMangaLayer* layer = document.GetCurrentLayer();
    layer->GetTile32().Fill(kWhite);
    layer->Update();
    document.TakeLayerBackup();
    child->Redraw();
    return child;
  }
  static QPoint At(TMDIChild* child, double cx, double cy) {
    const reru::NPOINT s = child->View().CanvasToScreen(cx, cy);
    return QPoint(int(s.x), int(s.y));
  }
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A horizontal stroke along canvas row y, as a mouse drag.
  void Stroke(TMDIChild* child, double y) {
    QWidget* box = child->PaintBox->ClientWidget();
    Mouse(box, QEvent::MouseButtonPress, At(child, 40, y));
    for (int i = 1; i <= 20; ++i) {
      now_ += 8;
      Mouse(box, QEvent::MouseMove, At(child, 40 + 10 * i, y));
    }
    Mouse(box, QEvent::MouseButtonRelease, At(child, 240, y));
  }
  static std::uint32_t Ink(reru::CMangaEngine& document, int x, int y) {
    return document.GetLayer(0)->GetTile32().GetPixel(x, y);
  }
  // One tick of the ants timer's auto-save check, `ms` after the last.
  void Tick(std::uint32_t ms = 200) {
    now_ += ms;
    form_->CheckAutoSave();
  }
  // Past the quiet minute: the change is noticed at one tick and is a minute old at the next.
  void WaitForTheQuietMinute() {
    Tick();
    Tick(60000);
  }
  std::wstring SetFolder(TMDIChild* child) const {
    return form_->FAutoSaveFolder + reru::Utf8ToWide(child->AutoSaveId());
  }
  bool SetExists(TMDIChild* child) const { return fs::exists(Native(SetFolder(child))); }
  std::wstring SetFile(TMDIChild* child, const wchar_t* name) const {
    return SetFolder(child) + L"/" + name;
  }
  std::vector<std::wstring> LinesStartingWith(const std::wstring& prefix) const {
    std::vector<std::wstring> out;
    for (const std::wstring& l : lines_) {
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
  }
  std::wstring Status() const { return form_->StatusBar->Panel(0).Text; }

  std::uint32_t now_ = 100000;
  std::uint32_t step_ = 0;
  std::vector<std::wstring> lines_;
  TBusy busy_;
  std::vector<int> answers_;
};

TEST_F(AutoSaveSchedulingTest, AQuietMinuteAfterADrawingGivesARecoverableSetAndABackup) {
  TMDIChild* child = Page(3);
  reru::CMangaEngine& document = *child->Document();
  Stroke(child, 100);
  ASSERT_NE(Ink(document, 140, 100), kWhite);
  ASSERT_TRUE(document.IsModified());

  // Within the minute nothing is due, and nothing is made.
  Tick();
  Tick(59000);
  EXPECT_FALSE(SetExists(child));
  EXPECT_TRUE(lines_.empty());

  // The first due tick only begins the pass: one line, no status text.
  const std::wstring before = Status();
  Tick(1000);
  EXPECT_EQ(lines_, std::vector<std::wstring>{L"[AutoSave] Begin..."});
  EXPECT_EQ(Status(), before);
  EXPECT_TRUE(SetExists(child));

  // With a frozen clock every step fits in one tick: layers 0 to 2, then the description as 3.
  Tick();
  const std::vector<std::wstring> expected = {
      L"[AutoSave] Begin...", L"0 : 0 [ms], 1 : 0 [ms], 2 : 0 [ms], 3 : 0 [ms], ",
      L"[AutoSave] Done - 0/200 [ms]", L"[AutoSave] Merge - 0 [ms]", L""};
  EXPECT_EQ(lines_, expected);
  EXPECT_EQ(Status(), L"Auto Save Done");

  // The set: info file with the document's name, a container that validates and holds the
  // drawing, and its backup named by the window's id.
  EXPECT_EQ(reru::ReadAutoSavePath(SetFile(child, reru::kAutoSaveInfo)), document.GetName());
  const std::wstring container = SetFile(child, reru::kAutoSaveContainer);
  ASSERT_TRUE(reru::ValidateTvp(container));
  reru::CMangaEngine copy(ShellHooks().align, ShellHooks().system);
  reru::CTVROpenInfo info;
  ASSERT_TRUE(reru::LoadTvpFile(copy, container, nullptr, info, nullptr));
  EXPECT_EQ(copy.GetLayers().Count(), 3);
  EXPECT_EQ(Ink(copy, 140, 100), Ink(document, 140, 100));
  EXPECT_EQ(Ink(copy, 140, 30), kWhite);
  EXPECT_TRUE(fs::exists(Native(form_->FAutoSaveBackupFolder + reru::Utf8ToWide(child->AutoSaveId()) + L".tvp")));

  // Nothing changed since: later ticks stay silent.
  lines_.clear();
  Tick(120000);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(AutoSaveSchedulingTest, APassIsSpreadOverTicksByTheBudgetAndRestartsAfterAnEdit) {
  TMDIChild* child = Page(3);
  Stroke(child, 100);
  WaitForTheQuietMinute();
  ASSERT_EQ(lines_, std::vector<std::wstring>{L"[AutoSave] Begin..."});
  // Each reading of the clock now takes 40 ms, so one layer fills a tick's 100 ms budget.
  step_ = 40;
  std::vector<std::wstring> steps;
  for (int tick = 0; tick < 4; ++tick) {
    lines_.clear();
    Tick();
    ASSERT_GE(lines_.size(), 1u);
    steps.push_back(lines_[0].substr(0, 4));
    EXPECT_EQ(std::count(lines_[0].begin(), lines_[0].end(), L','), 1) << lines_[0];
    EXPECT_EQ(Status().rfind(tick < 3 ? L"Auto Saving... " : L"Auto Save Done", 0), 0u) << Status();
  }
  EXPECT_EQ(steps, (std::vector<std::wstring>{L"0 : ", L"1 : ", L"2 : ", L"3 : "}));
  EXPECT_EQ(LinesStartingWith(L"[AutoSave] Done - ").size(), 1u);
  step_ = 0;

  // A new drawing in the middle of the next pass starts it over from layer 0.
  lines_.clear();
  Stroke(child, 150);
  WaitForTheQuietMinute();
  Tick();
  step_ = 40;
  Tick();
  step_ = 0;
  Stroke(child, 50);
  lines_.clear();
  WaitForTheQuietMinute();
  Tick();
  EXPECT_EQ(lines_.front(), L"[AutoSave] Begin...");
  EXPECT_EQ(lines_[1].substr(0, 4), L"0 : ");
}

TEST_F(AutoSaveSchedulingTest, TheGateWaitsWhileTheUserOrACommandIsBusyOrAutoSaveIsOff) {
  TMDIChild* child = Page(1);
  Stroke(child, 100);
  Tick();
  now_ += 60000;
  QDialog dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  struct Case {
    const char* name;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"auto-save off", [this](bool on) { form_->FConfig.AutoSave = !on; }},
      {"Ctrl", [](bool on) { plat::SetKeyDown(plat::kVkControl, on); }},
      {"Shift", [](bool on) { plat::SetKeyDown(plat::kVkShift, on); }},
      {"Alt", [](bool on) { plat::SetKeyDown(plat::kVkMenu, on); }},
      {"Space", [](bool on) { plat::SetKeyDown(plat::kVkSpace, on); }},
      {"drag", [this](bool on) { busy_.dragging = on; }},
      {"floating transform", [this](bool on) { busy_.floating = on; }},
      {"progress window", [this](bool on) { busy_.progress = on; }},
      {"a dialog open", [&dialog](bool on) { dialog.setVisible(on); }},
      // A command under way in the first second of its bracket, before its window shows: the
      // document is half-way through it.
      {"a command's bracket open", [](bool on) { on ? reru::BeginProgress(true) : reru::EndProgress(); }},
      // The progress window's own event loop, or a command's end handling what it held back.
      {"busy flag", [](bool on) { reru::CMangaEngine::SetBusy(on); }},
  };
  for (const Case& c : cases) {
    c.set(true);
    Tick();
    c.set(false);
    EXPECT_TRUE(lines_.empty()) << c.name;
    EXPECT_FALSE(SetExists(child)) << c.name;
  }
  Tick();
  EXPECT_EQ(lines_, std::vector<std::wstring>{L"[AutoSave] Begin..."});

  // Held keys postpone a pass that has begun, too.
  plat::SetKeyDown(plat::kVkControl, true);
  Tick();
  EXPECT_EQ(lines_.size(), 1u);
  plat::SetKeyDown(plat::kVkControl, false);
  Tick();
  EXPECT_EQ(LinesStartingWith(L"[AutoSave] Done - ").size(), 1u);
}

TEST_F(AutoSaveSchedulingTest, FailuresKeepTheLastCopyAndAreReportedOnceByTheirOwnText) {
  struct Case {
    const char* name;
    int row;
  };
  for (const Case c : {Case{"memory", 52}, Case{"write", kMainMsgAutoSaveWriteFailed}}) {
    TMDIChild* child = Page(2);
    Stroke(child, 100);
    WaitForTheQuietMinute();
    Tick();
    const std::wstring container = SetFile(child, reru::kAutoSaveContainer);
    ASSERT_TRUE(reru::ValidateTvp(container)) << c.name;
    const std::uintmax_t size = fs::file_size(Native(container));

    // The next pass fails half-way.
    Stroke(child, 150);
    WaitForTheQuietMinute();
    if (c.row == 52) {
      reru::CMangaAutoSave::InstallMemoryProbe([](std::size_t) { return false; });
    } else {
      // A folder where the pack must go: the pack cannot be put in place.
      fs::remove(Native(SetFile(child, reru::kAutoSavePack)));
      fs::create_directory(Native(SetFile(child, reru::kAutoSavePack)));
    }
    lines_.clear();
    messages_.clear();
    Tick();
    reru::CMangaAutoSave::InstallMemoryProbe(nullptr);
    EXPECT_EQ(LinesStartingWith(L"[AutoSave] Canceled").size(), 1u) << c.name;
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_EQ(messages_[0], MainMessageText(c.row)) << c.name;
    // The unfinished pair is gone; the last complete container and its info file stay.
    EXPECT_FALSE(fs::exists(Native(SetFile(child, reru::kAutoSaveDescription)))) << c.name;
    EXPECT_TRUE(reru::ValidateTvp(container)) << c.name;
    EXPECT_EQ(fs::file_size(Native(container)), size) << c.name;
    EXPECT_TRUE(fs::exists(Native(SetFile(child, reru::kAutoSaveInfo)))) << c.name;

    // Without memory nothing is tried again. A write is tried again at the next turn: the
    // folder in the pack's way went with the unfinished pair, and the copy is written.
    Stroke(child, 50);
    WaitForTheQuietMinute();
    Tick();
    EXPECT_EQ(LinesStartingWith(L"[AutoSave] Canceled").size(), 1u) << c.name;
    EXPECT_EQ(LinesStartingWith(L"[AutoSave] Done - ").size(), c.row == 52 ? 0u : 1u) << c.name;
    EXPECT_EQ(messages_.size(), 1u) << c.name;
    TObject::Free(child);
    Pump();
  }
  reru::SetLanguage(1);
  EXPECT_EQ(MainMessageText(52),
            L"Auto Save Disabled (Insufficient Memory)\n\nThe stability of the application is significantly reduced");
  EXPECT_EQ(MainMessageText(kMainMsgAutoSaveWriteFailed),
            L"Auto Save Failed (The files could not be written)\n\nIt will be tried again at the next auto save. "
            L"Please check the free disk space and the write permission of the settings folder");
  for (int language : {0, 2}) {
    reru::SetLanguage(language);
    EXPECT_FALSE(MainMessageText(kMainMsgAutoSaveWriteFailed).empty()) << language;
    EXPECT_NE(MainMessageText(kMainMsgAutoSaveWriteFailed), MainMessageText(52)) << language;
  }
}

TEST_F(AutoSaveSchedulingTest, AContainerThatCannotBeJoinedIsAWriteFailureAndIsNotBackedUp) {
  TMDIChild* child = Page(1);
  Stroke(child, 100);
  // A folder where the container must go: the joined file cannot replace it.
  fs::create_directories(Native(SetFile(child, reru::kAutoSaveContainer)));
  WaitForTheQuietMinute();
  Tick();
  EXPECT_EQ(LinesStartingWith(L"[AutoSave] Done - ").size(), 1u);
  EXPECT_EQ(LinesStartingWith(L"[AutoSave] Canceled").size(), 1u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], MainMessageText(kMainMsgAutoSaveWriteFailed));
  EXPECT_FALSE(fs::exists(Native(SetFile(child, reru::kAutoSaveDescription))));
  EXPECT_FALSE(fs::exists(Native(SetFile(child, reru::kAutoSavePack))));
  EXPECT_FALSE(fs::exists(Native(form_->FAutoSaveBackupFolder + reru::Utf8ToWide(child->AutoSaveId()) + L".tvp")));
  Stroke(child, 150);
  WaitForTheQuietMinute();
  Tick();
  EXPECT_EQ(messages_.size(), 1u);
}

// A full disk (or a locked settings folder) is a passing state: the next turn tries again, the
// user hears of it once, and once the disk has room the document is auto-saved as before, whether
// or not it was saved by hand meanwhile.
TEST_F(AutoSaveSchedulingTest, AWriteThatFailedIsTriedAgainAtTheNextTurnAndToldOncePerRun) {
  TMDIChild* child = Page(2);
  const std::string folder = reru::WideToUtf8(SetFolder(child));
  auto fullDisk = [folder](const std::string& target, reru::TWriteStep step) {
    return step == reru::TWriteStep::kWrite && target.rfind(folder, 0) == 0 ? ENOSPC : 0;
  };
  const std::wstring container = SetFile(child, reru::kAutoSaveContainer);
  auto copyHasInkAt = [&](int y) {
    reru::CMangaEngine copy(ShellHooks().align, ShellHooks().system);
    reru::CTVROpenInfo info;
    return reru::LoadTvpFile(copy, container, nullptr, info, nullptr) && Ink(copy, 140, y) != kWhite;
  };
  auto turn = [this] {
    WaitForTheQuietMinute();
    Tick();
  };
  for (int run = 0; run < 2; ++run) {
    const std::string at = "run " + std::to_string(run);
    messages_.clear();
    lines_.clear();
    reru::InstallWriteFault(fullDisk);
    Stroke(child, 100 + 10 * run);
    turn();
    ASSERT_EQ(LinesStartingWith(L"[AutoSave] Canceled").size(), 1u) << at;
    EXPECT_EQ(messages_, std::vector<std::wstring>{MainMessageText(kMainMsgAutoSaveWriteFailed)}) << at;
    // Still full at the next turns: tried, not told again.
    turn();
    turn();
    EXPECT_EQ(LinesStartingWith(L"[AutoSave] Canceled").size(), 3u) << at;
    EXPECT_EQ(messages_.size(), 1u) << at;
    if (run == 1) {
      // Saved by hand elsewhere meanwhile, and drawn on again.
      bool cancelled = false;
      ASSERT_TRUE(child->SaveDocument(form_->FAutoSaveBackupFolder + L"hand.tvp", L".tvp", cancelled, false));
      Stroke(child, 130);
    }
    // Room again: the next turn writes the copy, without a word.
    reru::InstallWriteFault({});
    turn();
    EXPECT_EQ(LinesStartingWith(L"[AutoSave] Done - ").size(), 1u) << at;
    EXPECT_EQ(messages_.size(), 1u) << at;
    EXPECT_TRUE(copyHasInkAt(100 + 10 * run)) << at;
    if (run == 1) {
      EXPECT_TRUE(copyHasInkAt(130)) << at;
    }
  }
  // The second run was news again after the copy the first one ended with: each was told once.
}

TEST_F(AutoSaveSchedulingTest, SavingOrClosingTheWindowRemovesItsSet) {
  TMDIChild* child = Page(1);
  Stroke(child, 100);
  WaitForTheQuietMinute();
  Tick();
  ASSERT_TRUE(SetExists(child));
  child->SetAskOnClose(true);
  bool cancelled = false;
  const std::wstring path = form_->FAutoSaveBackupFolder + L"saved.tvp";
  ASSERT_TRUE(child->SaveDocument(path, L".tvp", cancelled, false));
  EXPECT_FALSE(SetExists(child));
  EXPECT_FALSE(child->AskOnClose());
  // Saved: no pass until the next change.
  lines_.clear();
  WaitForTheQuietMinute();
  Tick();
  EXPECT_TRUE(lines_.empty());

  Stroke(child, 150);
  WaitForTheQuietMinute();
  Tick();
  ASSERT_TRUE(SetExists(child));
  const std::wstring folder = SetFolder(child);
  answers_ = {plat::kMsgNo};  // "save before closing?"
  child->Close();
  Pump();
  EXPECT_FALSE(fs::exists(Native(folder)));
}

// --- Recovery ------------------------------------------------------------------------------------

class AutoSaveRecoveryTest : public AutoSaveSchedulingTest {
 protected:
  // A set with a container of a 40 x 30 page whose pixel (5, 5) is `colour`, named `path`.
  void LeaveSet(const std::string& id, const std::wstring& path, std::uint32_t colour) {
    reru::CMangaEngine engine(ShellHooks().align, ShellHooks().system);
    engine.NewDocument(40, 30, reru::CMangaLayer::k32bpp);
    engine.GetLayer(0)->GetTile32().Fill(colour);
    const reru::TAutoSavePaths paths = reru::AutoSavePathsIn(form_->FAutoSaveFolder, id);
    ASSERT_TRUE(reru::SaveTvp(engine, paths.container, reru::CTVRSaveOption{}));
    ASSERT_TRUE(reru::WriteAutoSavePath(paths.info, path));
  }
  std::wstring Folder(const std::string& id) const { return form_->FAutoSaveFolder + reru::Utf8ToWide(id); }
  std::map<std::wstring, TMDIChild*> WindowsByName() const {
    std::map<std::wstring, TMDIChild*> out;
    for (int i = 0; i < form_->MDIChildCount(); ++i) {
      auto* child = dynamic_cast<TMDIChild*>(form_->MDIChildren(i));
      if (child != nullptr && child->Document() != nullptr) out[child->Document()->GetName()] = child;
    }
    return out;
  }
};

TEST_F(AutoSaveRecoveryTest, EachLeftSetIsOfferedAndTheAcceptedOneComesBackUnderItsOwnName) {
  LeaveSet("1700000001", L"/home/u/first.tvp", 0xFF112233u);
  LeaveSet("1700000002", L"Untitled", 0xFF445566u);
  // A set without its info file whose container does not open is not offered: one message says
  // so and its file stays.
  fs::create_directories(Native(Folder("1700000003")));
  std::ofstream(Native(Folder("1700000003") + L"/auto_save.tvp")) << "x";
  // An empty set's folder holds nothing to lose.
  fs::create_directories(Native(Folder("1700000004")));

  // The file system decides the order: answer by the question's text.
  plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
    messages_.push_back(r.text);
    const bool question = r.text.rfind(L"Recover Auto Saved Image?", 0) == 0;
    EXPECT_EQ(r.buttons, question ? plat::MsgButtons::YesNo : plat::MsgButtons::Ok);
    return static_cast<int>(r.text.find(L"first.tvp") != std::wstring::npos ? plat::kMsgYes : plat::kMsgNo);
  });
  form_->RecoverAutoSave();

  ASSERT_EQ(messages_.size(), 3u);
  std::sort(messages_.begin(), messages_.end());
  EXPECT_EQ(messages_[0].rfind(L"An auto saved image cannot be read", 0), 0u);
  EXPECT_EQ(messages_[1], L"Recover Auto Saved Image?\n\n/home/u/first.tvp");
  EXPECT_EQ(messages_[2], L"Recover Auto Saved Image?\n\nUntitled");
  EXPECT_FALSE(fs::exists(Native(Folder("1700000002"))));
  EXPECT_TRUE(fs::exists(Native(Folder("1700000003") + L"/auto_save.tvp")));
  EXPECT_FALSE(fs::exists(Native(Folder("1700000004"))));

  // The accepted set: a window named as the document was, writing into the same set, asking to
  // be saved before it closes.
  const auto windows = WindowsByName();
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_TRUE(windows.contains(L"/home/u/first.tvp"));
  TMDIChild* child = windows.at(L"/home/u/first.tvp");
  EXPECT_EQ(child->AutoSaveId(), "1700000001");
  EXPECT_TRUE(child->AskOnClose());
  EXPECT_EQ(Ink(*child->Document(), 5, 5), 0xFF112233u);
  EXPECT_TRUE(fs::exists(Native(Folder("1700000001") + L"/auto_save.tvp")));

  // Its next pass writes into the recovered set.
  reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  layer->GetTile32().Fill(kWhite);
  layer->Update();
  child->Document()->TakeLayerBackup();
  Stroke(child, 15);
  WaitForTheQuietMinute();
  Tick();
  EXPECT_EQ(LinesStartingWith(L"[AutoSave] Done - ").size(), 1u);
  EXPECT_EQ(reru::ReadAutoSavePath(Folder("1700000001") + L"/auto_save_path.xml"), L"/home/u/first.tvp");
}

// A set is read whole before it is offered, which for a large one takes as long as its open: the
// read goes on in the progress window, which shows at once and is gone before the question.
TEST_F(AutoSaveRecoveryTest, TheSetIsReadInTheProgressWindowBeforeTheQuestion) {
  LeaveSet("1700000001", L"/home/u/first.tvp", 0xFF112233u);
  class TWindow : public reru::CProgressWindowBase {
   public:
    bool IsWindowVisible() const override { return visible; }
    void ShowWindow() override {
      visible = true;
      ++shows;
    }
    void HideWindow() override { visible = false; }
    void SetCancelEnabled(bool) override {}
    int BarMaximum() const override { return 100; }
    void SetBarPosition(int) override {}
    std::wstring StatusText() const override { return {}; }
    void SetStatusText(const std::wstring&) override {}
    void RefreshWindow() override {}
    void PumpMessages() override {}
    bool visible = false;
    int shows = 0;
  } window;
  reru::CProgressWindowBase* previous = reru::InstallProgressWindow(&window);
  int showsAtQuestion = -1;
  bool visibleAtQuestion = true;
  plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    messages_.push_back(r.text);
    showsAtQuestion = window.shows;
    visibleAtQuestion = window.visible;
    return static_cast<int>(plat::kMsgNo);
  });
  form_->RecoverAutoSave();
  reru::InstallProgressWindow(previous);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(showsAtQuestion, 1);
  EXPECT_FALSE(visibleAtQuestion);
  EXPECT_EQ(form_->MDIChildCount(), 0);
}

TEST_F(AutoSaveRecoveryTest, AQuestionThatCannotBeShownKeepsTheSet) {
  LeaveSet("1700000001", L"/home/u/first.tvp", 0xFF112233u);
  answers_ = {plat::kMsgFailed};
  form_->RecoverAutoSave();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(form_->MDIChildCount(), 0);
  EXPECT_TRUE(fs::exists(Native(Folder("1700000001") + L"/auto_save.tvp")));
}

TEST_F(AutoSaveRecoveryTest, SetsThatOpenAreOfferedAndDamagedOnesSkippedWithOneMessageAndKept) {
  struct Expect {
    bool asked;
    bool opens;
  };
  const std::map<std::string, Expect> expected = {
      {"recovers-container", {true, true}},
      {"recovers-broken-info", {true, true}},
      {"recovers-info-without-path", {true, true}},
      {"recovers-oversized-info", {true, true}},
      {"recovers-from-description", {true, true}},
      {"recovers-without-info", {true, true}},
      {"skipped-truncated-container", {false, false}},
      {"skipped-missing-pack", {false, false}},
      {"skipped-broken-info-and-description", {false, false}},
      {"skipped-nothing-to-open", {false, false}},
  };
  const fs::path corpus = fs::path(TV_NATIVE_CORPUS) / "autosave_set";
  std::size_t seen = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    ASSERT_TRUE(expected.contains(name)) << name;
    const Expect& e = expected.at(name);
    ++seen;
    const std::string id = "1700000100";
    fs::copy(entry.path(), Native(Folder(id)), fs::copy_options::recursive);
    messages_.clear();
    answers_ = {plat::kMsgYes};
    const int windows = form_->MDIChildCount();
    form_->RecoverAutoSave();
    const bool opened = form_->MDIChildCount() == windows + 1;
    EXPECT_EQ(opened, e.opens) << name;
    EXPECT_EQ(!messages_.empty() && messages_[0].rfind(L"Recover Auto Saved Image?\n\n", 0) == 0, e.asked) << name;
    if (e.opens) {
      EXPECT_EQ(messages_.size(), 1u) << name;
      EXPECT_TRUE(fs::exists(Native(Folder(id)))) << name;
      TMDIChild* child = form_->ActiveChild();
      EXPECT_EQ(child->AutoSaveId(), id) << name;
      EXPECT_EQ(child->Document()->GetWidth(), 40) << name;
      // An info file that names no path leaves the document untitled, so saving asks for a name.
      const std::wstring expectedName = name.find("info") != std::string::npos ? L"Untitled" : L"/home/u/page.tvp";
      EXPECT_EQ(child->Document()->GetName(), expectedName) << name;
      child->SetAskOnClose(false);
      answers_ = {plat::kMsgNo};
      TObject::Free(child);
      Pump();
      std::error_code ec;
      fs::remove_all(Native(Folder(id)), ec);
    } else {
      // Not offered, one message, and every file left as it was.
      ASSERT_EQ(messages_.size(), 1u) << name;
      EXPECT_EQ(messages_[0],
                L"An auto saved image cannot be read and cannot be recovered. Its files have been left in place"
                L"\n\n" + Folder(id))
          << name;
      for (const auto& file : fs::directory_iterator(entry.path()))
        EXPECT_TRUE(fs::exists(Native(Folder(id)) / file.path().filename())) << name;
      std::error_code ec;
      fs::remove_all(Native(Folder(id)), ec);
    }
  }
  EXPECT_EQ(seen, expected.size());
}

}  // namespace
