// The File menu's commands on the frame: the numbered frame export, new documents from the
// clipboard, new projects, the CMYK export's precondition, the environment and shortcut dialogs,
// the pen tablet items and closing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "image/Image8.h"
#include "input/state/MangaControl.h"
#include "platform/ClipboardData.h"
#include "platform/FolderPicker.h"
#include "platform/TextToShortCut.h"
#include "forms/Dialogs.h"
#include "tests/app/CommandFixture.h"
#include "tests/foundation/TempFolder.h"

// After the brush headers, which use the word "slots".
#include <QImage>
#include <QString>

namespace {

using reru::CMangaLayer;

class FileCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // The store that was installed is handed back here and kept, so TearDown can return it; until
    // then copies and pastes stay in memory.
    previousClipboard_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
  }
  void TearDown() override {
    plat::SetFolderPicker(nullptr);
    // Scripts set by the tests capture locals of the test body by reference. Those are gone once
    // the body returns, so the script must be removed before anything else can open a file dialog.
    SetFileDialogScript(nullptr);
    plat::InstallClipboard(std::move(previousClipboard_));
    CommandFixture::TearDown();
  }
  void Run(const wchar_t* action) { form_->FindAction(action)->Execute(); }
  // The folder picker answers with the folder.
  void PickFolder(const std::filesystem::path& folder) {
    // The folder is captured by value because callers pass temporaries; a reference would dangle
    // by the time the command asks.
    plat::SetFolderPicker([folder](const plat::FolderRequest&, std::filesystem::path& out) {
      out = folder;
      return true;
    });
  }
  // A file that cannot be opened or decoded yields 0xDEADBEEF, which equals no colour expected
  // here and has a non-zero top byte, so a missing file fails the transparency checks too.
  static std::uint32_t PngPixel(const std::wstring& path, int x, int y) {
    reru::CPngDecoder png;
    reru::CImageTile32 image;
    if (!png.Open(path) || !reru::ReadPngImage(png, image, nullptr)) return 0xDEADBEEFu;
    return image.GetPixel(x, y);
  }

  std::unique_ptr<plat::ClipboardStore> previousClipboard_;
};

TEST_F(FileCommandsTest, TheFramesAreWrittenAsNumberedPngsAllOrNone) {
  TMDIChild* child = OpenDocument(16, 8);
  reru::CMangaEngine& document = *child->Document();
  // The document opens with one layer, so 149 additions make 150 frames. More than 100 are needed
  // to see the numbering go from padded names to full three-digit ones.
  for (int i = 1; i < 150; ++i) {
    int index = 0;
    document.AddLayer32(index, false);
  }
  ASSERT_EQ(document.GetAnimation()->GetFrameLayers().size(), 150u);
  document.GetLayer(42)->GetTile32().SetPixel(3, 4, 0xFF0000FFu);
  // With the checker off, pixels the frame leaves empty take the background colour set next, which
  // the checks at (0, 0) rely on.
  document.SetCheckerBG(false);
  document.BgColor() = 0xFFFFFF00u;
  // 350 dots per inch divided by 0.0254 gives 13779.5 dots per metre, and PNG stores whole
  // numbers, hence the 13780 expected below.
  document.SetDpi(350);

  tvtest::TempFolder folder;
  PickFolder(folder.P());
  Run(L"ActionFileSerial");
  EXPECT_TRUE(messages_.empty());
  // The frames keep the document's resolution.
  EXPECT_EQ(QImage(QString::fromStdString(folder.P("042.png").string())).dotsPerMeterX(), 13780);
  for (const char* name : {"000.png", "042.png", "099.png", "100.png", "149.png"})
    EXPECT_TRUE(std::filesystem::exists(folder.P(name))) << name;
  // Numbering starts at 0, so 150 frames end at 149.png. A 0100.png would mean that zeros were put
  // in front of the number instead of padding it to three digits.
  EXPECT_FALSE(std::filesystem::exists(folder.P("150.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.P("0100.png")));
  // Each frame alone over the document's background colour.
  EXPECT_EQ(PngPixel(folder.W("042.png"), 3, 4), 0xFF0000FFu);
  EXPECT_EQ(PngPixel(folder.W("042.png"), 0, 0), 0xFFFFFF00u);
  // The same pixel in the next frame is plain background, so the blue dot of layer 42 did not leak
  // into its neighbour.
  EXPECT_EQ(PngPixel(folder.W("043.png"), 3, 4), 0xFFFFFF00u);

  // One target that exists already stops the export before anything is written.
  tvtest::TempFolder second;
  // The clash sits in the middle on purpose: an export that checked each name just before writing
  // it would already have left 000.png to 041.png behind. The file count of 1 below rules that
  // out.
  std::ofstream(second.P("042.png")) << "keep";
  PickFolder(second.P());
  Run(L"ActionFileSerial");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"File is already exists\n\n" + second.W("042.png"));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(second.P())) ++files;
  EXPECT_EQ(files, 1);

  // No folder chosen: nothing happens.
  plat::SetFolderPicker([](const plat::FolderRequest&, std::filesystem::path&) { return false; });
  Run(L"ActionFileSerial");
  // The list is not cleared between runs, so a count still at 1 means the cancelled picker added
  // no message.
  EXPECT_EQ(messages_.size(), 1u);
}

// A frame shows as the page draws it: a 1- or 8-bit layer in its colour and at its opacity, over
// the transparent page. (Their ink was once written black.)
TEST_F(FileCommandsTest, TheFramesKeepTheColourAndOpacityThePageShows) {
  TMDIChild* child = OpenDocument(16, 8);
  reru::CMangaEngine& document = *child->Document();
  // The expected values keep colour and opacity apart: full 8-bit coverage at opacity 128 gives
  // alpha 0x80 with the colour bytes unscaled, 0x800000FF. The 32-bit layer has colour 0 yet must
  // come out as 0x80336699, so its own pixels count and the layer colour does not.
  struct Frame {
    int kind;
    std::uint32_t colour;
    std::uint8_t opacity;
    std::uint32_t written;  // pixel (3, 4), painted in full
  } frames[] = {
      {CMangaLayer::k8bpp, 0xFF0000FFu, 255, 0xFF0000FFu},
      {CMangaLayer::k8bpp, 0xFF0000FFu, 128, 0x800000FFu},
      {CMangaLayer::k1bpp, 0xFF5AA028u, 255, 0xFF5AA028u},
      {CMangaLayer::k32bpp, 0, 128, 0x80336699u},
  };
  // The document's own layer is a frame as well and takes 000.png, which is why frames[i] is read
  // back from file i + 1.
  ASSERT_TRUE(document.GetLayer(0)->IsRaster());
  for (const Frame& f : frames) {
    int index = 0;
    CMangaLayer* layer = f.kind == CMangaLayer::k8bpp   ? document.AddLayer8(index, false, 0)
                         : f.kind == CMangaLayer::k1bpp ? document.AddLayer1(index, false)
                                                        : document.AddLayer32(index, false);
    ASSERT_NE(layer, nullptr);
    // Each depth marks the pixel with its full value, 255, 1 or an opaque colour, so any alpha
    // below 0xFF in the file can only come from the layer's opacity.
    if (layer->Is8bpp()) layer->GetTile8().SetPixel(3, 4, 255);
    if (layer->Is1bpp()) layer->GetTile1().SetPixel(3, 4, 1);
    if (layer->Is32bpp()) layer->GetTile32().SetPixel(3, 4, 0xFF336699u);
    layer->SetColor(f.colour);
    layer->SetAlpha(f.opacity);
  }
  ASSERT_TRUE(document.IsTransBG());
  tvtest::TempFolder folder;
  PickFolder(folder.P());
  Run(L"ActionFileSerial");
  EXPECT_TRUE(messages_.empty());
  for (int i = 0; i < 4; ++i) {
    const std::wstring name = folder.W("00" + std::to_string(i + 1) + ".png");
    EXPECT_EQ(PngPixel(name, 3, 4), frames[i].written) << i;
    EXPECT_EQ(PngPixel(name, 0, 0) >> 24, 0u) << i;
  }

  // A screened tone shows as its dots: opaque blue where its screen has a dot, nothing elsewhere.
  int index = 0;
  CMangaLayer* tone = document.AddLayer8(index, false, 0);
  ASSERT_NE(tone, nullptr);
  // A half-strength fill is needed so that the screen has both dots and gaps; the bounds on the
  // dot count at the end depend on it.
  tone->GetTile8().Fill(128);
  tone->SetColor(0xFF0000FFu);
  tone->SetHalftone(1, 60, true);
  // The screen is brought up to date before the export because the loop below takes the layer's
  // 1-bit tile as the reference for where the dots are.
  tone->UpdateHalftone(false);
  tvtest::TempFolder screened;
  PickFolder(screened.P());
  Run(L"ActionFileSerial");
  int dots = 0;
  reru::CPngDecoder png;
  reru::CImageTile32 frame;
  // The opening layer and the four from the table hold 000 to 004, so the tone is 005.png.
  ASSERT_TRUE(png.Open(screened.W("005.png")));
  ASSERT_TRUE(reru::ReadPngImage(png, frame, nullptr));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool dot = tone->GetTile1().GetPixel(x, y) != 0;
      dots += dot;
      EXPECT_EQ(frame.GetPixel(x, y) >> 24, dot ? 0xFFu : 0u) << x << "," << y;
      if (dot) {
        EXPECT_EQ(frame.GetPixel(x, y), 0xFF0000FFu) << x << "," << y;
      }
    }
  }
  // Without these bounds the pixel loop would also pass on an empty screen or a solid one, where a
  // missing halftone could not be told from a working one.
  EXPECT_GT(dots, 0);
  EXPECT_LT(dots, 16 * 8);
}

TEST_F(FileCommandsTest, AFrameThatCannotBeWrittenIsReported) {
  OpenDocument(16, 8);
  tvtest::TempFolder folder;
  // A folder that went away after it was chosen.
  PickFolder(folder.P("gone"));
  Run(L"ActionFileSerial");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            L"Failed to save the file\n\n" + folder.W("gone/000.png") + L"\nThe folder to save in does not exist");
  EXPECT_FALSE(std::filesystem::exists(folder.P("gone")));
}

TEST_F(FileCommandsTest, NewDocumentsFromTheClipboardByDepth) {
  // This differs from the 600 put back at the end, so the 350 found on the new documents shows
  // that they take their resolution from this setting.
  ShellHooks().system->SetCopyResolution(350);
  // Nothing readable.
  plat::Clipboard().Replace({});
  Run(L"ActionFileClipboard");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Unsupported color mode");
  EXPECT_EQ(form_->MDIChildCount(), 0);

  // A picture from another program: its fourth byte is trusted only when the user says so.
  reru::CImageTile32 picture;
  picture.Resize(20, 10);
  picture.SetPixel(1, 1, 0x400000FFu);
  // The pixel has alpha 0x40. Answering No makes it opaque, 0x400000FF to 0xFF0000FF, and
  // answering Yes leaves it unchanged. Each answer opens one more document.
  for (const int answer : {plat::kMsgNo, plat::kMsgYes}) {
    messages_.clear();
    answer_ = answer;
    // Only the plain bitmap is offered, without the data that CopyTile32ToClipboard adds for the
    // program's own pictures, so the command has to ask.
    plat::Clipboard().Replace({{plat::ClipFormat::Dib, reru::MakeDib32(picture)}});
    Run(L"ActionFileClipboard");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], L"Keep the opacity?");
    reru::CMangaEngine* document = form_->ActiveChild()->Document();
    EXPECT_EQ(document->GetDpi(), 350);
    EXPECT_EQ(document->GetWidth(), 20);
    EXPECT_EQ(document->GetCurrentLayer()->GetName(), L"From Clipboard");
    EXPECT_EQ(document->GetCurrentLayer()->GetTile32().GetPixel(1, 1),
              answer == plat::kMsgYes ? 0x400000FFu : 0xFF0000FFu);
  }
  // One of ours keeps its alpha without asking; grey pictures make grey documents.
  messages_.clear();
  ASSERT_TRUE(reru::CopyTile32ToClipboard(picture));
  Run(L"ActionFileClipboard");
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(form_->ActiveChild()->Document()->GetCurrentLayer()->GetTile32().GetPixel(1, 1), 0x400000FFu);
  reru::CImageTile8 grey;
  grey.Resize(12, 6);
  grey.SetPixel(2, 2, 200);
  ASSERT_TRUE(reru::CopyTile8ToClipboard(grey));
  Run(L"ActionFileClipboard");
  EXPECT_TRUE(messages_.empty());
  const CMangaLayer* layer = form_->ActiveChild()->Document()->GetCurrentLayer();
  EXPECT_TRUE(layer->Is8bpp());
  EXPECT_EQ(layer->GetTile8().GetPixel(2, 2), 200);
  // Two documents from the foreign picture, one from the program's own copy and one grey; the
  // unreadable clipboard opened none.
  EXPECT_EQ(form_->MDIChildCount(), 4);
  ShellHooks().system->SetCopyResolution(600);
}

TEST_F(FileCommandsTest, ANewProjectNeedsAFolderWithoutAnotherProject) {
  class TProjects : public ICommandServices {
   public:
    std::vector<std::wstring> created;
    bool CreateProject(const std::wstring& path) override {
      created.push_back(path);
      return true;
    }
  };
  auto services = std::make_unique<TProjects>();
  // The pointer is taken before the move because InstallCommandServices receives ownership; it may
  // be used only while these services stay installed.
  TProjects* projects = services.get();
  InstallCommandServices(std::move(services));
  tvtest::TempFolder folder;
  std::filesystem::create_directory(folder.P("sub"));
  std::ofstream(folder.P("sub/inner.tvps")) << "x";
  std::wstring chosen;
  TFileDialogRequest asked;
  // The script reads chosen by reference, so each later assignment changes the next answer. The
  // request is copied before Files is filled in, so asked holds what the command itself proposed.
  SetFileDialogScript([&](TFileDialogRequest& r) {
    asked = r;
    r.Files = {chosen};
    return true;
  });
  TNewProjectRequest seen;
  dialogs_->newProject = [&](TNewProjectRequest& r) {
    seen = r;
    return true;
  };
  // Projects in subfolders do not count.
  chosen = folder.W("comic.tvps");
  Run(L"ActionFileProject");
  EXPECT_EQ(seen.caption, L"New Project");
  EXPECT_TRUE(seen.pageNumEnabled);
  EXPECT_TRUE(asked.Save);
  ASSERT_EQ(asked.Filters.size(), 1u);
  EXPECT_EQ(asked.Filters[0].Description, L"tovrin+ project (*.tvps)");
  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(projects->created, std::vector<std::wstring>{chosen});
  ASSERT_GT(form_->FMRUFiles.Count(), 0);
  EXPECT_EQ(form_->FMRUFiles.Entries()[0], chosen);

  // Another project in the folder refuses it, whatever the letter case of its extension.
  std::ofstream(folder.P("OTHER.TVPS")) << "x";
  // CreateProject above records the path and writes no file, so comic.tvps is not on disk and
  // OTHER.TVPS alone causes the refusal.
  chosen = folder.W("second.tvps");
  Run(L"ActionFileProject");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Cannot be created in a folder that contains an existed project.");
  EXPECT_EQ(projects->created.size(), 1u);

  // The dialog cancelled: no file dialog.
  dialogs_->newProject = nullptr;
  // Clearing the copy first makes empty Filters proof that the script was not called again; an
  // earlier request would otherwise still show.
  asked = {};
  Run(L"ActionFileProject");
  EXPECT_TRUE(asked.Filters.empty());
}

// File > New Project's dialog opens where the user saved last, else in the folder of the project
// last shown, else in the pictures folder, else at home; never in the process's working folder.
// The project made becomes the last save.
TEST_F(FileCommandsTest, TheNewProjectDialogOpensInTheUsersFolders) {
  class TProjects : public ICommandServices {
   public:
    std::wstring project;
    bool CreateProject(const std::wstring&) override { return true; }
    std::wstring ProjectPath() override { return project; }
  };
  auto services = std::make_unique<TProjects>();
  TProjects* projects = services.get();
  InstallCommandServices(std::move(services));
  tvtest::TempFolder root;
  // The folders named gone and gone2 in the cases are left out here deliberately, so that paths
  // into them lead to no existing folder.
  for (const char* folder : {"home/Pictures", "saved", "book", "work", "new"}) std::filesystem::create_directories(root.P(folder));
  const char* oldHome = std::getenv("HOME");
  // The value is copied because the pointer from getenv may become invalid as soon as setenv
  // changes the variable.
  const std::string home = oldHome != nullptr ? oldHome : "";
  // The desktop's user folder settings are looked up under this variable, so it is redirected
  // together with HOME; otherwise the real user's configuration could decide where the pictures
  // folder is.
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string config = oldConfig != nullptr ? oldConfig : "";
  ::setenv("HOME", root.P("home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", root.P("home/.config").c_str(), 1);
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The working folder is a real one that matches no expected result, so a dialog that fell back
  // to it would be noticed.
  std::filesystem::current_path(root.P("work"));

  std::wstring chosen;
  std::vector<std::wstring> opened;
  SetFileDialogScript([&](TFileDialogRequest& r) {
    opened.push_back(r.InitialDir);
    // An empty choice cancels the dialog after its starting folder was noted, so the cases below
    // only look and do not change the last save.
    if (chosen.empty()) return false;
    r.Files = {chosen};
    return true;
  });
  dialogs_->newProject = [](TNewProjectRequest&) { return true; };
  // Only the folders matter: page.tvp and book.tvps are never created, yet saved and book are
  // accepted. In the third case the gone folder is missing, so the choice moves on to the
  // project's folder, book.
  struct Case {
    const char* what;
    std::wstring lastSave;
    std::wstring project;
    std::wstring expected;
  } cases[] = {
      {"nothing known", L"", L"", root.W("home/Pictures")},
      {"last save", root.W("saved/page.tvp"), root.W("book/book.tvps"), root.W("saved")},
      {"last save gone", root.W("gone/page.tvp"), root.W("book/book.tvps"), root.W("book")},
      {"both gone", root.W("gone/page.tvp"), root.W("gone2/book.tvps"), root.W("home/Pictures")},
  };
  for (const Case& c : cases) {
    form_->FConfig.LastSaveFile = c.lastSave;
    projects->project = c.project;
    Run(L"ActionFileProject");
    ASSERT_FALSE(opened.empty()) << c.what;
    EXPECT_EQ(opened.back(), c.expected) << c.what;
  }
  // Without a pictures folder: home.
  std::filesystem::remove(root.P("home/Pictures"));
  form_->FConfig.LastSaveFile.clear();
  projects->project.clear();
  Run(L"ActionFileProject");
  EXPECT_EQ(opened.back(), root.W("home"));
  // A project made is where the user saved last.
  chosen = root.W("new/comic.tvps");
  Run(L"ActionFileProject");
  EXPECT_EQ(form_->FConfig.LastSaveFile, chosen);
  // Back to cancelling, so the next run shows the starting folder that the created project led to.
  chosen.clear();
  Run(L"ActionFileProject");
  EXPECT_EQ(opened.back(), root.W("new"));

  // The working folder and the environment belong to the whole process. The folder has to be
  // restored before root is destroyed, or the process would be left standing in a deleted
  // directory.
  std::filesystem::current_path(cwd);
  // A variable that was not set before is removed rather than set to an empty text, which programs
  // can treat differently.
  if (oldHome != nullptr) ::setenv("HOME", home.c_str(), 1); else ::unsetenv("HOME");
  if (oldConfig != nullptr) ::setenv("XDG_CONFIG_HOME", config.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FileCommandsTest, TheCmykExportNeedsTheSoftProofFirst) {
  TMDIChild* child = OpenDocument(40, 30);
  int dialogs = 0;
  SetFileDialogScript([&](TFileDialogRequest&) {
    ++dialogs;
    return false;
  });
  // The CMS is enabled but the soft proof is not switched on by the test, so the command must stop
  // at its message before any file dialog opens.
  child->Document()->GetCMS()->SetEnabled(true);
  Run(L"ActionFileRasterCMYK");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            L"Please activate \"CMYK Soft Proof\" from the \"View\" menu and perform CMYK preview");
  EXPECT_EQ(dialogs, 0);
}

TEST_F(FileCommandsTest, SavingAnUntitledDocumentAsksForAName) {
  TMDIChild* child = OpenDocument(40, 30);
  child->Document()->SetName(L"Untitled");
  int dialogs = 0;
  // Returning false cancels the dialog. The save must then end quietly, with one dialog asked for
  // and no message.
  SetFileDialogScript([&](TFileDialogRequest& r) {
    ++dialogs;
    EXPECT_TRUE(r.Save);
    return false;
  });
  Run(L"ActionFileSave");
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FileCommandsTest, TheEnvironmentDialogStoresWhatItShowsBack) {
  reru::CMangaSystem& system = *ShellHooks().system;
  form_->FConfig.ThumbWidth = 300;
  system.SetViewRotDeg(15);
  TEnvironmentRequest seen;
  // Widths are held to 1 through 2048: 5000 becomes 2048, while 0, -3, abc and an empty text all
  // become 1. The valid 640 comes last because the Cancel check further down expects to find it
  // still stored.
  const struct {
    const wchar_t* text;
    int width;
  } widths[] = {{L"5000", 2048}, {L"0", 1}, {L"abc", 1}, {L"-3", 1}, {L"", 1}, {L"640", 640}};
  for (const auto& w : widths) {
    dialogs_->environment = [&](TEnvironmentRequest& r) {
      // The request is copied before it is edited, so seen shows what the dialog was offered,
      // which from the second pass on is what the pass before stored.
      seen = r;
      r.thumbWidthText = w.text;
      r.rotDegIndex = 1;
      r.paletteNames[2] = L"Skin";
      r.layerNames[13] = L"Notes";
      r.fileLockUser = L"someone";
      r.autoSave = false;
      return true;
    };
    Run(L"ActionFileEnv");
    EXPECT_EQ(form_->FConfig.ThumbWidth, w.width) << w.text;
    // A width that is no number still lets the rest be stored.
    EXPECT_EQ(form_->FConfig.PaletteLabel[2], L"Skin");
    EXPECT_EQ(form_->FConfig.LayerName[13], L"Notes");
  }
  EXPECT_EQ(seen.rotDegIndex, 1);  // 45 degrees as stored by the run before
  EXPECT_EQ(system.GetViewRotDeg(), 45);
  EXPECT_EQ(form_->FLockInfo.FileLockUser, L"someone");
  EXPECT_FALSE(form_->FConfig.AutoSave);
  EXPECT_TRUE(seen.lockEnabled);

  // The rotation steps both ways.
  const int steps[][2] = {{15, 3}, {30, 2}, {45, 1}, {90, 0}, {60, 0}};
  for (const auto& s : steps) {
    system.SetViewRotDeg(s[0]);
    dialogs_->environment = [&](TEnvironmentRequest& r) {
      seen = r;
      return true;
    };
    Run(L"ActionFileEnv");
    EXPECT_EQ(seen.rotDegIndex, s[1]);
  }

  // The lock controls only while no document is open; Cancel stores nothing.
  OpenDocument(20, 20);
  dialogs_->environment = [&](TEnvironmentRequest& r) {
    seen = r;
    r.thumbWidthText = L"77";
    return false;
  };
  Run(L"ActionFileEnv");
  EXPECT_FALSE(seen.lockEnabled);
  EXPECT_EQ(form_->FConfig.ThumbWidth, 640);
  // Before start-up has finished nothing is shown.
  form_->FReady = false;
  dialogs_->shown.clear();
  Run(L"ActionFileEnv");
  EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(FileCommandsTest, TheShortcutDialogsEditsAreKeptOnlyOnOk) {
  CTovrinShortcut& table = *ShellHooks().shortcuts->Table();
  const std::wstring before = table.ShortcutText(L"FileSave");
  // The cancelled pass has to come first, as the accepted one changes the table and the text kept
  // in before would no longer apply.
  for (const bool ok : {false, true}) {
    dialogs_->shortcuts = [ok](CTovrinShortcut& t) {
      t.SetBinding(CShortcutPattern(L"FileSave", true, true, false, L"F9"));
      return ok;
    };
    Run(L"ActionFileShortcut");
    if (!ok) {
      EXPECT_EQ(table.ShortcutText(L"FileSave"), before);
    } else {
      EXPECT_EQ(table.ShortcutText(L"FileSave"), L"Ctrl+Shift+F9");
      // The new key must reach the menu action too and not just the table, or the old shortcut
      // would go on triggering the command.
      EXPECT_EQ(form_->FindAction(L"ActionFileSave")->ShortCut(), plat::TextToShortCut(L"Ctrl+Shift+F9"));
    }
  }
  // The table is reached through the shared shell hooks, so the defaults are restored to keep F9
  // out of whatever uses it next.
  table.InitDefaultShortcuts();
}

TEST_F(FileCommandsTest, TheTabletItemsStoreTheirSettings) {
  // Both, stored as 0, comes last so that it has to replace the 2 from the run before; first in
  // the list it could pass on an untouched zero.
  const struct {
    const wchar_t* action;
    int api;
  } apis[] = {{L"ActionFileTabletApiWintab", 1}, {L"ActionFileTabletApiWin32", 2}, {L"ActionFileTabletApiBoth", 0}};
  for (const auto& a : apis) {
    Run(a.action);
    EXPECT_EQ(form_->FConfig.TabletAPI, a.api);
  }
  Run(L"ActionFileTabletPrimary");
  EXPECT_EQ(form_->FConfig.TabletMode, 1);
  Run(L"ActionFileTabletStd");
  EXPECT_EQ(form_->FConfig.TabletMode, 0);
  // The starting value is not assumed: the first run must invert it and the second must bring it
  // back, which also leaves the setting as it was found.
  const bool hq = form_->FConfig.TabletHQ;
  Run(L"ActionFileTabletHigh");
  EXPECT_EQ(form_->FConfig.TabletHQ, !hq);
  Run(L"ActionFileTabletHigh");
  EXPECT_EQ(form_->FConfig.TabletHQ, hq);
  TMenuItem* item = form_->FindMenuItem(L"FileTabletMouseItem");
  const bool mouse = item->Checked();
  Run(L"ActionFileTabletMouse");
  EXPECT_EQ(item->Checked(), !mouse);
  // The flag follows the new state of the item: if it was checked before, the run unchecks it and
  // the flag becomes 0, otherwise 1.
  EXPECT_EQ(ShellHooks().control->useMouseCoordinates, mouse ? 0 : 1);
  Run(L"ActionFileTabletMouse");
  EXPECT_EQ(item->Checked(), mouse);
}

TEST_F(FileCommandsTest, CloseClosesTheActiveWindow) {
  OpenDocument(20, 20);
  OpenDocument(20, 20);
  ASSERT_EQ(form_->MDIChildCount(), 2);
  Run(L"ActionFileClose");
  // Pending events are run before the count is read, so a window whose removal is still queued is
  // gone by then.
  Pump();
  EXPECT_EQ(form_->MDIChildCount(), 1);
}

}  // namespace
