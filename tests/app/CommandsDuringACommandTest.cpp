// One operation at a time: while a long command runs, its progress window hands the user's
// choices over as it handles events. A command asked for there that would open a dialog or a
// document (File > Open, a recent file, the layer panel's Add From File, a brush's properties)
// neither opens nor starts anything: the status line says it cannot be done now, the command keeps
// its window's clock and its Cancel button, and it ends with its whole result. So does every other
// request of the user's made then (a close, a key, a tool button, a file given, a press on the
// page): each is refused with the same message, and none is carried out once the command is over.
// Looking around (another window, zooming it) stays free, and once the command is over the same
// commands work again.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/app/StartUpWindowsCleanUp.h"

#include "app/EntryPoint.h"
#include "app/FormRegistry.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "forms/Dialogs.h"
#include "forms/Menus.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "panels/brush/BrushDesignWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/ToolbarWin.h"
#include "platform/Clock.h"
#include "platform/FolderPicker.h"
#include "platform/MessagePump.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"
#include "project/ProjectWin.h"
#include "project/engine/MangaProjectView.h"
#include "tests/foundation/ProgressReports.h"
#include "tests/app/ChildFixture.h"
#include "tests/fileformats/pictures/PictureFiles.h"

// Qt's own words (slots among them) after the program's headers.
#include "tests/app/DesktopDrop.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// What the command writes into its document, band by band.
constexpr std::uint32_t kYellow = 0xFFE0E020u;
constexpr int kBands = 8;
constexpr int kBandRows = 10;

class CommandsDuringACommand : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormProgress, nullptr);
    ASSERT_NE(FormLayer, nullptr);
    ASSERT_NE(FormBrush, nullptr);
    ASSERT_NE(FormBrushDesign, nullptr);
    UseRealControllerAndPen();
    reru::SetLanguage(1);
    clock_ = plat::InstallTickSource([this] { return now_; });
    previousPump_ = plat::InstallMessagePump([this] {
      if (inPump_) inPump_();
    });
    // A small red picture: what File > Open, the recent file and Add From File would bring in.
    picture_ = dir_.path().toStdWString() + L"/red.png";
    pictest::PngSpec png;
    png.width = 4;
    png.height = 4;
    for (int y = 0; y < 4; ++y) {
      png.rows.push_back(pictest::Bytes(12, 0));
      png.rows.back()[0] = 0xFF;
    }
    ASSERT_TRUE(pictest::WritePng(dir_.path().toStdString() + "/red.png", png));
    SetFileDialogScript([this](TFileDialogRequest& r) {
      ++fileDialogs_;
      r.Files = {picture_};
      r.FilterIndex = 1;
      return true;
    });
    // The brush property dialog, should it open, is answered at once and written down.
    designWatch_ = new QTimer();
    QObject::connect(designWatch_, &QTimer::timeout, [this] {
      if (FormBrushDesign == nullptr || !FormBrushDesign->Visible()) return;
      ++designShown_;
      FormBrushDesign->SetModalResult(mrCancel);
    });
    designWatch_->start(5);
  }
  void TearDown() override {
    while (reru::IsProgressRunning()) reru::EndProgress();
    delete designWatch_;
    SetFileDialogScript({});
    plat::InstallMessagePump(previousPump_);
    plat::InstallTickSource(clock_);
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    FreeStartUpWindows();
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }

  TMDIChild* Page() {
    TMDIChild* child = OpenDocument(120, kBands * kBandRows);
    child->Document()->GetCurrentLayer()->GetTile32().Fill(kWhite);
    child->Show();
    child->SetFocus();
    Pump();
    return child;
  }
  // A command that cannot be cancelled: it writes the page band by band and reports after each.
  // The user's choice is handed over during the report after the third band. True when every
  // report said to go on.
  bool RunCommand(TMDIChild& page, const std::function<void()>& choice) {
    reru::CMangaLayer* layer = page.Document()->GetCurrentLayer();
    bool goOn = true;
    reru::BeginProgress(false);
    const std::uint32_t started = FormProgress->StartTime();
    EXPECT_FALSE(FormProgress->BitBtnCancel->Enabled());
    for (int band = 0; band < kBands && goOn; ++band) {
      for (int y = band * kBandRows; y < (band + 1) * kBandRows; ++y)
        for (int x = 0; x < 120; ++x) layer->GetTile32().SetPixel(x, y, kYellow);
      now_ += 700;
      if (band == 2) inPump_ = choice;
      reru::TProgressInfo info;
      info.kind = 1;
      info.current = band + 1;
      info.total = kBands;
      goOn = reru::GetProgressCallback()(info);
      inPump_ = nullptr;
      EXPECT_TRUE(FormProgress->Visible()) << band;
      EXPECT_EQ(FormProgress->StartTime(), started) << band;
      EXPECT_FALSE(FormProgress->BitBtnCancel->Enabled()) << band;
    }
    reru::EndProgress();
    return goOn;
  }
  // Runs the command with `request` made by the user during it: the wait message shows at once,
  // and the command ends with its whole result. Then the event loop and the frame's timers run, as
  // they would carry out anything kept for later; the message is gone once the command is over.
  void RunRefusing(TMDIChild& page, const std::function<void()>& request) {
    ASSERT_NE(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
    bool asked = false;
    EXPECT_TRUE(RunCommand(page, [&] {
      asked = true;
      request();
      EXPECT_EQ(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
    }));
    ASSERT_TRUE(asked);
    EXPECT_EQ(Written(page), 120 * kBands * kBandRows);
    Pump(60);
    form_->TimerWatchTimer(form_);
    Pump(60);
    form_->TimerWatchTimer(form_);
    EXPECT_EQ(form_->StatusBar->Panel(0).Text, L"");
  }
  // A key pressed and let go where the desktop sends it: the widget with the focus in the frame,
  // or in `window` when the desktop gave that window the keyboard.
  void Key(int code, Qt::KeyboardModifiers mods, TForm* window = nullptr) {
    QWidget* top = (window != nullptr ? window : form_)->Window();
    QWidget* focus = top->focusWidget();
    QWidget* target = focus != nullptr ? focus : top;
    QKeyEvent press(QEvent::KeyPress, code, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, mods);
    QApplication::sendEvent(target, &release);
    // The toolkit keeps the modifiers of the last key it delivered: a key without them, off every
    // form, puts them back, or the next command would begin with Ctrl held (quiet, no window).
    QWidget elsewhere;
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &plain);
  }
  // Each item of the File menu's own level (separators left out), enabled or not as its drop-down,
  // opened as a click on the menu bar opens it, offers it.
  std::map<std::wstring, bool> OpenFileMenu() {
    TMenuItem* file = form_->FindMenuItem(L"FileItem");
    QMenu* menu = file->QtMenu();
    menu->popup(QPoint(10, 10));
    std::map<std::wstring, bool> states;
    for (int i = 0; i < file->Count(); ++i) {
      TMenuItem* item = file->Items(i);
      if (item->IsLine()) continue;
      // What the user sees is the drop-down's entry; it must agree with the item.
      EXPECT_EQ(item->QtAction()->isEnabled(), item->Enabled()) << reru::WideToUtf8(item->Name);
      states[item->Name] = item->Enabled();
    }
    menu->hide();
    return states;
  }
  static void FocusPage(TMDIChild& page) {
    page.PaintBox->ClientWidget()->setFocusPolicy(Qt::StrongFocus);
    page.PaintBox->ClientWidget()->setFocus();
  }
  static int Written(TMDIChild& page) {
    const reru::CImageTile32& tile = page.Document()->GetCurrentLayer()->GetTile32();
    int n = 0;
    for (int y = 0; y < kBands * kBandRows; ++y)
      for (int x = 0; x < 120; ++x) n += tile.GetPixel(x, y) == kYellow ? 1 : 0;
    return n;
  }

  QTemporaryDir dir_;
  std::wstring picture_;
  std::uint32_t now_ = 500000;
  plat::TickSource clock_;
  plat::MessagePumpImpl previousPump_;
  std::function<void()> inPump_;
  QTimer* designWatch_ = nullptr;
  int fileDialogs_ = 0;
  int designShown_ = 0;
};

TEST_F(CommandsDuringACommand, ADialogOrADocumentAskedForDuringItStartsNothingAndTheCommandEndsWhole) {
  TMDIChild* page = Page();
  form_->AddRecentFile(picture_);
  // The File menu as it was last opened, before the command: its items are offered.
  form_->FileItemClick(form_->FindMenuItem(L"FileItem"));
  ASSERT_TRUE(form_->FindMenuItem(L"FileOpenItem")->Enabled());
  struct TChoice {
    const char* what;
    std::function<void()> choose;
  };
  const TChoice choices[] = {
      {"File > Open", [&] { form_->FindMenuItem(L"FileOpenItem")->Click(); }},
      {"a recent file", [&] { form_->FindMenuItem(L"ReOpenItem0")->Click(); }},
      {"the layer panel's Add From File", [&] { FormLayer->LayerAddFileItem->Click(); }},
      {"the brush's properties item", [&] { FormBrush->BrushPropertyItem->Click(); }},
      {"a double click on a brush row", [&] { FormBrush->EditBrush(); }},
  };
  for (const TChoice& choice : choices) {
    SCOPED_TRACE(choice.what);
    page->Document()->GetCurrentLayer()->GetTile32().Fill(kWhite);
    const int windows = form_->MDIChildCount();
    const int layers = page->Document()->GetLayers().Count();
    const int steps = page->Controller().GetUndo()->GetCount();
    const int fileDialogs = fileDialogs_;
    const int designShown = designShown_;
    bool chosen = false;
    EXPECT_TRUE(RunCommand(*page, [&] {
      chosen = true;
      choice.choose();
      EXPECT_EQ(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
    }));
    Pump();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(fileDialogs_, fileDialogs);
    EXPECT_EQ(designShown_, designShown);
    EXPECT_EQ(form_->MDIChildCount(), windows);
    EXPECT_EQ(form_->ActiveChild(), page);
    EXPECT_EQ(page->Document()->GetLayers().Count(), layers);
    EXPECT_EQ(page->Controller().GetUndo()->GetCount(), steps);
    EXPECT_EQ(Written(*page), 120 * kBands * kBandRows);
  }
  // Once it is over the status line is cleared, and the same commands work again.
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(form_->StatusBar->Panel(0).Text, L"");
  const int designShown = designShown_;
  FormBrush->EditBrush();
  Pump(50);
  EXPECT_EQ(designShown_, designShown + 1);
  const int windows = form_->MDIChildCount();
  const int fileDialogs = fileDialogs_;
  form_->FindMenuItem(L"FileOpenItem")->Click();
  Pump();
  EXPECT_EQ(fileDialogs_, fileDialogs + 1);
  EXPECT_EQ(form_->MDIChildCount(), windows + 1);
}

TEST_F(CommandsDuringACommand, LookingAroundStaysFree) {
  TMDIChild* held = Page();
  TMDIChild* other = Page();
  form_->ActivateChildByIndex(0);
  Pump();
  ASSERT_EQ(form_->ActiveChild(), held);
  form_->RefreshWindowList();
  const double zoom = other->View().GetInfo()->Zoom();
  EXPECT_TRUE(RunCommand(*held, [&] {
    // The Window menu's list, then the View menu's zoom on the window now in front.
    form_->FindMenuItem(L"MDIChildItem1")->Click();
    Pump();
    EXPECT_EQ(form_->ActiveChild(), other);
    form_->FindMenuItem(L"ViewZoomInItem")->Click();
    EXPECT_NE(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
  }));
  EXPECT_EQ(form_->ActiveChild(), other);
  EXPECT_GT(other->View().GetInfo()->Zoom(), zoom);
  EXPECT_EQ(Written(*held), 120 * kBands * kBandRows);
}

// The File menu opened while the command runs: every command in it would open a dialog or a
// document inside the command, so all its items but Quit are greyed; once the command is over the
// menu offers what it offered before.
TEST_F(CommandsDuringACommand, TheFileMenuOffersOnlyQuitWhileItRunsAndEverythingAgainAfter) {
  // A document with a name it can be saved under, a recent file and folder: before the command the
  // menu offers most of its items.
  TMDIChild* page = Page();
  page->Document()->SetName(L"Untitled");
  form_->AddRecentFile(picture_);
  const std::map<std::wstring, bool> before = OpenFileMenu();
  for (const wchar_t* offered :
       {L"FileNewItem", L"FileOpenItem", L"FileRecentFileItem", L"FileRecentFolderItem", L"FileSaveItem",
        L"FileSaveAsItem", L"FileSaveAsFolderItem", L"FileCloseItem", L"FileRasterItem", L"FilePrintItem",
        L"FilePrintSetItem", L"FileTabletItem", L"FileEnvItem", L"FileShortcutItem", L"FileQuitItem"}) {
    ASSERT_TRUE(before.contains(offered)) << reru::WideToUtf8(offered);
    EXPECT_TRUE(before.at(offered)) << "before the command: " << reru::WideToUtf8(offered);
  }
  bool opened = false;
  EXPECT_TRUE(RunCommand(*page, [&] {
    opened = true;
    const std::map<std::wstring, bool> during = OpenFileMenu();
    EXPECT_EQ(during.size(), before.size());
    for (const auto& [name, enabled] : during) {
      EXPECT_EQ(enabled, name == L"FileQuitItem") << "during the command: " << reru::WideToUtf8(name);
    }
  }));
  ASSERT_TRUE(opened);
  EXPECT_EQ(OpenFileMenu(), before);
}

// Every way to close, asked for during the command: the windows stay, and nothing closes once the
// command is over (a close kept until then came up as a surprise, asking about documents long
// after the click). Both documents have unsaved work, so a close carried out would ask.
TEST_F(CommandsDuringACommand, EveryWayToCloseIsRefusedAndNothingClosesAfterwards) {
  TMDIChild* other = Page();
  other->SetAskOnClose(true);
  TMDIChild* page = Page();
  page->SetAskOnClose(true);
  FocusPage(*page);
  struct TClose {
    const char* what;
    std::function<void()> close;
  };
  const TClose closes[] = {
      {"the close button of the document the command works on", [&] { page->Close(); }},
      {"the close button of the other document", [&] { other->Close(); }},
      {"the main window's close button", [&] { form_->Close(); }},
      {"the window manager's close",
       [&] {
         QCloseEvent close;
         QApplication::sendEvent(form_->Window(), &close);
       }},
      {"Ctrl+W", [&] { Key(Qt::Key_W, Qt::ControlModifier); }},
      {"File > Close", [&] { form_->FindAction(L"ActionFileClose")->Execute(); }},
      {"File > Quit", [&] { form_->FindAction(L"ActionFileQuit")->Execute(); }},
  };
  for (const TClose& close : closes) {
    SCOPED_TRACE(close.what);
    RunRefusing(*page, close.close);
    EXPECT_EQ(form_->MDIChildCount(), 2);
    EXPECT_TRUE(form_->Visible());
    EXPECT_TRUE(messages_.empty());
  }
}

// Keys and tool buttons go the way of the menus: refused with the message, not dropped without a
// word while their menu is greyed.
TEST_F(CommandsDuringACommand, KeysAndToolButtonsAreRefusedWithTheWaitMessage) {
  ASSERT_NE(FormToolbar, nullptr);
  TMDIChild* page = Page();
  FocusPage(*page);
  // A menu item without a command of its own, given a key: what it runs must not run either.
  TMenuItem* item = form_->FindMenuItem(L"HelpDevSCItem");
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->Action(), nullptr);
  item->SetShortCut(0x74);  // F5
  int itemRuns = 0;
  item->OnClick = [&](TObject*) { ++itemRuns; };
  const int tool = FormToolbar->CurrentToolIndex();
  const int otherTool = tool == 1 ? 2 : 1;
  TPoint button{-1, -1};
  for (int y = 0; y < FormToolbar->PaintBoxButtons->Height() && button.X < 0; ++y)
    for (int x = 0; x < FormToolbar->PaintBoxButtons->Width() && button.X < 0; ++x)
      if (FormToolbar->HitTest(x, y) == otherTool) button = TPoint{x, y};
  ASSERT_GE(button.X, 0);
  struct TRequest {
    const char* what;
    std::function<void()> ask;
  };
  const TRequest requests[] = {
      {"Ctrl+O", [&] { Key(Qt::Key_O, Qt::ControlModifier); }},
      {"Ctrl+N", [&] { Key(Qt::Key_N, Qt::ControlModifier); }},
      {"Ctrl+S", [&] { Key(Qt::Key_S, Qt::ControlModifier); }},
      {"Ctrl+P", [&] { Key(Qt::Key_P, Qt::ControlModifier); }},
      {"Ctrl+Z", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }},
      {"Delete", [&] { Key(Qt::Key_Delete, Qt::NoModifier); }},
      {"Ctrl+A", [&] { Key(Qt::Key_A, Qt::ControlModifier); }},
      {"a menu item's own key", [&] { Key(Qt::Key_F5, Qt::NoModifier); }},
      // The window manager gives the keyboard to a window that comes up: the progress window.
      {"Ctrl+O in the progress window", [&] { Key(Qt::Key_O, Qt::ControlModifier, FormProgress); }},
      {"a click on a tool button",
       [&] { FormToolbar->FormMouseDown(FormToolbar, mbLeft, TShiftState(), button.X, button.Y); }},
  };
  for (const TRequest& request : requests) {
    SCOPED_TRACE(request.what);
    const int windows = form_->MDIChildCount();
    const int fileDialogs = fileDialogs_;
    const int steps = page->Controller().GetUndo()->GetCount();
    RunRefusing(*page, request.ask);
    EXPECT_EQ(form_->MDIChildCount(), windows);
    EXPECT_EQ(fileDialogs_, fileDialogs);
    EXPECT_EQ(page->Controller().GetUndo()->GetCount(), steps);
    EXPECT_EQ(itemRuns, 0);
    EXPECT_EQ(FormToolbar->CurrentToolIndex(), tool);
  }
  // Once the command is over the key runs what its item runs, and the button chooses its tool.
  Key(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(itemRuns, 1);
  FormToolbar->FormMouseDown(FormToolbar, mbLeft, TShiftState(), button.X, button.Y);
  EXPECT_EQ(FormToolbar->CurrentToolIndex(), otherTool);
  FormToolbar->SelectTool(tool, false);
  item->SetShortCut(0);
}

// Files given during the command, however they come, are refused there and then; none goes in or
// opens once the command is over.
TEST_F(CommandsDuringACommand, FilesGivenDuringItAreRefusedAndNeverTakenAfterwards) {
  TMDIChild* page = Page();
  const int brushes = static_cast<int>(FormBrush->brushes.size());
  struct TGiven {
    const char* what;
    std::function<void()> give;
  };
  const TGiven given[] = {
      {"a picture dropped on the page",
       [&] { tvtest::DropFromDesktop(page->PaintBox->ClientWidget(), QPoint(30, 30), {picture_}); }},
      {"a picture dropped on the layer panel", [&] { FormLayer->DropFiles({picture_}); }},
      {"a file dropped on the empty workspace",
       [&] { tvtest::DropFromDesktop(form_->MdiArea(), QPoint(900, 700), {picture_}); }},
      {"a file handed over by a second start",
       [&] { EXPECT_FALSE(form_->HandOver(kHandOverTag, EncodeHandOverPath(reru::WideToUtf8(picture_)))); }},
      {"a file the project window opens as a page", [&] { EXPECT_FALSE(form_->OpenFile(picture_, true)); }},
      {"a picture dropped on the brush window", [&] {
         FormBrush->mode = 0;
         FormBrush->OnDropFiles(FormBrush, {picture_}, TPoint{});
       }},
  };
  for (const TGiven& file : given) {
    SCOPED_TRACE(file.what);
    const int windows = form_->MDIChildCount();
    const int layers = page->Document()->GetLayers().Count();
    const int steps = page->Controller().GetUndo()->GetCount();
    RunRefusing(*page, file.give);
    EXPECT_EQ(form_->MDIChildCount(), windows);
    EXPECT_EQ(page->Document()->GetLayers().Count(), layers);
    EXPECT_EQ(page->Controller().GetUndo()->GetCount(), steps);
    EXPECT_EQ(static_cast<int>(FormBrush->brushes.size()), brushes);
    EXPECT_TRUE(messages_.empty());
  }
}

// With no document open, the command that runs may be the project window's export. The main
// window's close and the frame's keys are refused with the wait message there too (every close
// tried before had a document window, whose own refusal answered first), the export ends whole,
// and the program stays.
TEST_F(CommandsDuringACommand, WithNoDocumentOpenAProjectExportRefusesWithTheWaitMessage) {
  ASSERT_NE(FormProject, nullptr);
  // The PSD options, which the export asks for, are the parameter dialogs' to create.
  struct TOwnDialog {
    TFormPSDOption* dialog = FormPSDOption == nullptr ? NewForm<TFormPSDOption>(App()) : nullptr;
    ~TOwnDialog() {
      if (dialog != nullptr) TObject::Free(dialog);
    }
  } psdDialog;
  ASSERT_EQ(form_->MDIChildCount(), 0);
  namespace fs = std::filesystem;
  const fs::path folder = dir_.path().toStdString();
  const fs::path out = folder / "out";
  reru::CMangaProjectView& project = FormProject->Model();
  project.SetPageCount(8);
  project.SetBegin(1);
  project.SetDpi(72);
  project.SetWidth(320);
  project.SetHeight(450);
  project.SetPath((folder / "comic.tvps").wstring());
  ASSERT_TRUE(project.Save());
  FormProject->ManageExportEmptyItem->SetChecked(true);
  plat::SetFolderPicker([&](const plat::FolderRequest&, fs::path& chosen) {
    chosen = out;
    return true;
  });
  SetProjectModalRunner([](TForm&) { return TModalResult(mrOk); });
  struct TRequest {
    const char* what;
    std::function<void()> ask;
  };
  const TRequest requests[] = {
      {"the main window's close button", [&] { form_->Close(); }},
      {"the window manager's close",
       [&] {
         QCloseEvent close;
         QApplication::sendEvent(form_->Window(), &close);
       }},
      {"File > Quit", [&] { form_->FindAction(L"ActionFileQuit")->Execute(); }},
      {"Ctrl+O", [&] { Key(Qt::Key_O, Qt::ControlModifier); }},
      {"Ctrl+O in the progress window", [&] { Key(Qt::Key_O, Qt::ControlModifier, FormProgress); }},
      {"Ctrl+O in the project window", [&] { Key(Qt::Key_O, Qt::ControlModifier, FormProject); }},
  };
  for (const TRequest& request : requests) {
    SCOPED_TRACE(request.what);
    fs::remove_all(out);
    fs::create_directories(out);
    bool asked = false;
    inPump_ = [&] {
      if (asked) return;
      asked = true;
      request.ask();
      EXPECT_EQ(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
    };
    {
      // The export's window shows after its first second, and pumps the user's events.
      const tvtest::CSteppingTicks clock(200);
      FormProject->ManageExportPSDItemClick(nullptr);
    }
    inPump_ = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 8);
    EXPECT_TRUE(form_->Visible());
    EXPECT_EQ(form_->MDIChildCount(), 0);
    EXPECT_EQ(fileDialogs_, 0);
    EXPECT_TRUE(messages_.empty());
    Pump(60);
    form_->TimerWatchTimer(form_);
    EXPECT_EQ(form_->StatusBar->Panel(0).Text, L"");
  }
  SetProjectModalRunner({});
  plat::SetFolderPicker({});
}

// The page the command works on answers a press, a double click or the wheel with the message
// too: it keeps its picture and its view until the command is over.
TEST_F(CommandsDuringACommand, ThePageUnderTheCommandRefusesPressesAndTheWheelWithTheWaitMessage) {
  TMDIChild* page = Page();
  const double zoom = page->View().GetInfo()->Zoom();
  const TPoint centre = page->PaintBox->ClientToScreen(TPoint{60, 40});
  struct TRequest {
    const char* what;
    std::function<void()> ask;
  };
  const TRequest requests[] = {
      {"a press", [&] { page->FormMouseDown(page, mbLeft, TShiftState(), 60, 40); }},
      {"a double click", [&] { page->FormDblClick(page); }},
      {"the wheel",
       [&] {
         bool handled = false;
         page->FormMouseWheelUp(page, TShiftState(), centre, handled);
       }},
  };
  for (const TRequest& request : requests) {
    SCOPED_TRACE(request.what);
    RunRefusing(*page, request.ask);
    EXPECT_EQ(page->View().GetInfo()->Zoom(), zoom);
    EXPECT_EQ(page->Controller().GetUndo()->GetCount(), 0);
  }
}

}  // namespace
