// The brush palette's pattern side, through its handlers, over a settings folder of its own.
#include "tests/panels/brush/BrushWindowsFixture.h"

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "panels/brush/MoveItemWin.h"
#include "panels/brush/NameWin.h"
#include "panels/brush/PatternFiles.h"
#include "panels/brush/TextureNameWin.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "forms/Dialogs.h"
#include "tests/foundation/ResourceUse.h"
#include "tests/panels/brush/PatternFilesTest.h"
#include "tests/forms/PointerMoves.h"

namespace {

namespace fs = std::filesystem;

// Base fixture for the pattern tests. A message box raised by the code under test is recorded in
// `messages` and answered with `answer`, so nothing waits for a user. A derived fixture describes
// its folders in `folders_` and then calls this class's BeforeForms, which writes them to disk
// before the brush window exists, so the window's first scan finds them.
class Patterns : public bw::BrushWindows {
 protected:
  void SetUp() override {
    // The application installs its own message box when it is made: ours goes in after it.
    FormsApp();
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      // The handler reads `answer` at the moment of the call, so a test can switch between OK and
      // Cancel from one action to the next.
      messages.push_back(r.text);
      return answer;
    });
    // Building the windows comes after the handler is installed, so a message raised while they
    // scan the pattern folders is recorded too.
    bw::BrushWindows::SetUp();
  }
  void TearDown() override {
    // The windows go first, while the recording handler is still in place. The handler holds
    // `this`, so it has to be replaced before the fixture is destroyed.
    bw::BrushWindows::TearDown();
    plat::InstallMessageBox(previousBox_);
    // Tests install lambdas that capture their own locals by reference. Clearing the opener and
    // the dialog script here keeps a later test from calling into a dead stack frame.
    plat::SetUrlOpener({});
    SetFileDialogScript({});
  }
  void BeforeForms() override {
    // With nothing described, the pattern root is not created here, and the window meets a
    // settings folder without patterns.
    if (folders_.empty()) return;
    for (const auto& [folder, files] : folders_) {
      fs::create_directories(Root() / folder);
      for (const std::string& file : files) {
        // The file name chooses the content, and the order of the checks matters: the two
        // extensions are tested before the prefix, so "bad.jpg" would become a valid JPEG while
        // "bad.png" holds the plain text "damaged". Other names get a valid 200 x 100 picture.
        if (file.ends_with(".jpg")) {
          QImage image(60, 40, QImage::Format_RGB32);
          // JPEG does not keep this colour exactly, so the listing test compares 0x33, 0x66 and
          // 0x99 with a tolerance of 4.
          image.fill(0xFF336699u);
          ASSERT_TRUE(image.save(QString::fromStdString((Root() / folder / file).string()), "JPEG"));
        } else if (file.ends_with(".tif")) {
          pt::WriteBytes(Root() / folder / file, pt::TinyTiff());
        } else if (file.starts_with("bad")) {
          pt::WriteBytes(Root() / folder / file, "damaged");
        } else {
          ASSERT_TRUE(pt::WritePicture(Root() / folder / file, 200, 100));
        }
      }
    }
  }
  // The folder whose subfolders the window offers in its combo box; it sits directly inside the
  // settings folder.
  fs::path Root() const { return Folder() / "pattern"; }
  // The pattern mode at a list 150 pixels wide.
  void PatternMode() {
    // The scroll bar's width is added so that 150 pixels remain for the list. Four patterns then
    // stand in two columns of 50-pixel tiles: entry 1 starts at x 50, entry 2 at y kTop + 50. The
    // clicks in the tests rely on this layout.
    brush_->SetClientSize(150 + TFormBrush::kScrollBarWidth, 440);
    brush_->SetMode(1);
  }
  // The names in list order, so comparing the whole vector also checks sorting and the place of
  // added entries.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const reru::CTextureInfo& e : brush_->patterns) names.push_back(e.Name);
    return names;
  }
  std::vector<std::wstring> ComboItems() const {
    std::vector<std::wstring> items;
    for (int i = 0; i < brush_->ComboBoxPattern->Count(); ++i) items.push_back(brush_->ComboBoxPattern->Item(i));
    return items;
  }
  // Sets the index and then calls the select handler directly, so the folder change does not
  // depend on the combo box raising the event itself.
  void ChooseFolder(int index) {
    brush_->ComboBoxPattern->SetItemIndex(index);
    brush_->ComboBoxPatternSelect(brush_->ComboBoxPattern);
  }
  // Runs `inside` while the modal dialog the action opens is shown.
  void WhileModal(const std::function<void()>& inside, const std::function<void()>& action) {
    // The timer has to be queued before the action, because the action does not return until its
    // dialog closes. The zero delay fires once the dialog's event loop runs. `inside` must set a
    // modal result, or the test would hang.
    QTimer::singleShot(0, inside);
    action();
  }
  // A press and a release at one point, with no move between them. The coordinates are those of
  // the form, not the list, which is why callers add kTop to y.
  void Click(int x, int y, TMouseButton button = mbLeft) {
    brush_->FormMouseDown(brush_, button, TShiftState(), x, y);
    brush_->FormMouseUp(brush_, button, TShiftState(), x, y);
  }
  // A picture outside the settings folder, for adding.
  fs::path Outside(const std::string& name, int width = 200, int height = 100) {
    // The folder lies beside the pattern root, not under it, so a scan does not pick these
    // pictures up and a test sees them in the list only after an add.
    const fs::path path = Folder() / "outside" / name;
    fs::create_directories(path.parent_path());
    pt::WritePicture(path, width, height);
    return path;
  }

  // Each pair is a folder name under the root and the files to create in it. It must be filled
  // before Patterns::BeforeForms runs.
  std::vector<std::pair<std::string, std::vector<std::string>>> folders_;
  // Texts collect over the whole test. Tests that run several failing actions either clear the
  // list between them or count on the earlier entries.
  std::vector<std::wstring> messages;
  // OK is the default, so questions such as the one before a deletion are confirmed unless a test
  // says otherwise.
  int answer = plat::kMsgOk;
  plat::MessageBoxImpl previousBox_;
};

// The form's y coordinate where the list begins while the preview strip is shown. With the strip
// off the list moves up to 24, and clicks based on this value would no longer fit.
const int kTop = TFormBrush::kPatternPanelHeight;

// --- The browser ------------------------------------------------------------------------------------

TEST_F(Patterns, AnEmptyRootGetsFourFoldersWithTheirCacheFolders) {
  // No folder was described by this fixture, so these four names come from the window itself.
  EXPECT_EQ(brush_->patternNames, (std::vector<std::wstring>{L"--", L"A", L"B", L"C"}));
  EXPECT_EQ(ComboItems(), brush_->patternNames);
  EXPECT_EQ(brush_->ComboBoxPattern->ItemIndex(), 0);
  for (const char* name : {"--", "A", "B", "C"}) {
    EXPECT_TRUE(fs::is_directory(Root() / name / "thumb")) << name;
    EXPECT_TRUE(fs::is_directory(Root() / name / "loop")) << name;
  }
  EXPECT_TRUE(brush_->patterns.empty());
  EXPECT_EQ(brush_->SelectedPattern(), -1);
  // A folder path ends in a slash, so a file name can be appended as it is. The indexes on both
  // sides of the range, 4 and -1, give an empty path.
  EXPECT_EQ(brush_->PatternFolderPath(1), host_->folder + L"pattern/A/");
  EXPECT_EQ(brush_->PatternFolderPath(4), L"");
  EXPECT_EQ(brush_->PatternFolderPath(-1), L"");
  // With no pattern selected there is nothing to paste, and the strip's cursor says so. It becomes
  // a hand once a pattern is selected.
  EXPECT_EQ(brush_->PaintBoxPattern->Cursor(), crNo);
}

// Two existing folders. "A" holds four entries that are listed, among them a damaged picture, and
// one file of a kind that is not listed. "B" holds a single picture.
class PatternFolder : public Patterns {
 protected:
  void BeforeForms() override {
    // The list sorts these by name, so the indexes used throughout are 0 a.jpg, 1 a.png, 2 bad.png
    // and 3 t.tif.
    folders_ = {{"A", {"a.png", "a.jpg", "bad.png", "t.tif"}}, {"B", {"c.png"}}};
    // The folder is made by hand here because z.tga is written before the base class creates the
    // described folders.
    fs::create_directories(Root() / "A");
    // A file with an extension the browser does not accept. The exact name lists in the tests
    // prove that it stays out.
    pt::WriteBytes(Root() / "A" / "z.tga", "targa");
    Patterns::BeforeForms();
  }
};

TEST_F(PatternFolder, ThePointerOverATileFramesItAndNamesItsFileInTheCaption) {
  PatternMode();
  // The other windows are hidden so that none of them can lie over the tile the pointer is moved
  // to.
  for (TForm* other : std::initializer_list<TForm*>{color_, control_, sizeList_, sizePopup_}) other->Hide();
  ShowApart(brush_);
  // Tile 1 (a.png) is the second 50-pixel tile of the first row.
  const reru::CImage32& list = brush_->patternView->ListImage();
  // Column 50 is the left edge of tile 1, so this pixel belongs to the frame. `list` is a
  // reference to the view's own image, so the later reads see the redrawn picture without fetching
  // it again.
  const std::uint32_t plainFrame = list.GetPixel(50, 25);
  HoverAt(brush_, 60, kTop + 10);
  EXPECT_EQ(brush_->patternView->GetHover(), 1);
  EXPECT_EQ(brush_->Caption(), L"a.png");
  const std::uint32_t frame = list.GetPixel(50, 25);
  EXPECT_NE(frame, plainFrame);
  // More red than green tells the highlight from a neutral grey frame without fixing its exact
  // colour.
  EXPECT_GT((frame >> 16) & 0xFF, (frame >> 8) & 0xFF);
  HoverAway();
  // Leaving the window has to undo all three effects: the hover index, the caption and, below, the
  // frame's pixel.
  EXPECT_EQ(brush_->patternView->GetHover(), -1);
  EXPECT_EQ(brush_->Caption(), L"Pattern");
  EXPECT_EQ(list.GetPixel(50, 25), plainFrame);
}

TEST_F(PatternFolder, AFolderListsItsPicturesWithCachesNamedAfterTheirExtension) {
  // Existing folders are kept as they are; no defaults beside them.
  EXPECT_EQ(brush_->patternNames, (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.jpg", L"a.png", L"bad.png", L"t.tif"}));
  EXPECT_EQ(brush_->SelectedPattern(), 0);
  // The names come at once; pictures and caches when the list first shows the entries.
  EXPECT_TRUE(fs::is_empty(Root() / "A" / "thumb"));
  // The entry exists with its name but has not been read from disk, since the list has not been
  // drawn in pattern mode yet.
  EXPECT_FALSE(brush_->patterns[1].Loaded);
  PatternMode();
  // The extension is part of the cache name, so a.png and a.jpg get a_png.png and a_jpg.png and do
  // not overwrite each other's cache.
  for (const char* cache : {"a_png.png", "a_jpg.png", "t_tif.png"}) {
    EXPECT_TRUE(fs::exists(Root() / "A" / "thumb" / cache)) << cache;
    EXPECT_TRUE(fs::exists(Root() / "A" / "loop" / cache)) << cache;
  }
  // The damaged picture is listed empty and gets no caches.
  EXPECT_EQ(brush_->patterns[2].Thumbnail.Width(), 1);
  // Without this rule a broken source would leave a cache file that looks like a valid picture.
  EXPECT_FALSE(fs::exists(Root() / "A" / "thumb" / "bad_png.png"));
  EXPECT_EQ(brush_->patterns[0].Path, host_->folder + L"pattern/A/a.jpg");
  // The JPEG picture, within its loss.
  const std::uint32_t jpeg = brush_->patterns[0].Thumbnail.GetPixel(25, 25);
  EXPECT_EQ(jpeg >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((jpeg >> 16) & 0xFF), 0x33, 4);
  EXPECT_NEAR(static_cast<int>((jpeg >> 8) & 0xFF), 0x66, 4);
  EXPECT_NEAR(static_cast<int>(jpeg & 0xFF), 0x99, 4);
  EXPECT_EQ(brush_->patterns[3].LoopImage.GetPixel(1, 0), 0xFF606060u);

  // A thumbnail deleted by hand is written again when the folder is next shown.
  fs::remove(Root() / "A" / "thumb" / "a_png.png");
  // Reading the folder again and then resizing makes the list load its visible entries afresh, and
  // loading is what writes a missing cache file.
  brush_->ReloadPatternFolder();
  brush_->FormResize(brush_);
  EXPECT_TRUE(fs::exists(Root() / "A" / "thumb" / "a_png.png"));
  EXPECT_EQ(brush_->patterns[1].Thumbnail.Width(), 50);
}

TEST_F(PatternFolder, ThePatternModeShowsTheListAndAnswersTheMouse) {
  PatternMode();
  EXPECT_TRUE(brush_->PanelPattern->Visible());
  EXPECT_EQ(brush_->Caption(), L"Pattern");
  EXPECT_EQ(brush_->patternView->GetTop(), kTop);
  EXPECT_EQ(brush_->patternView->ListImage().Width(), 150);
  // Four patterns in two columns make two rows. The space from x 100 to 150 holds no tile, and a
  // click below uses that.
  EXPECT_EQ(brush_->patternView->Columns(), 2);
  EXPECT_EQ(brush_->patternView->Rows(), 2);

  // Hovering a tile names its file; a press selects it and fills the preview strip.
  brush_->FormMouseMove(brush_, TShiftState(), 60, kTop + 10);
  EXPECT_EQ(brush_->Caption(), L"a.png");
  // x 60 is column 1 and y 10 is row 0, so the press hits entry 1, a.png.
  Click(60, kTop + 10);
  EXPECT_EQ(brush_->SelectedPattern(), 1);
  EXPECT_EQ(brush_->PaintBoxPattern->Cursor(), crHandPoint);
  // The first press on a pattern selects it and does not paste. The paste needs a press on a
  // pattern that is already selected.
  EXPECT_TRUE(host_->pasted.empty());
  const reru::CImage32& loop = brush_->patterns[1].LoopImage;
  // The source is 200 pixels wide, so the point (100, 30) lies inside the first repeat and can be
  // compared directly.
  EXPECT_EQ(brush_->patternView->PreviewImage().GetPixel(100, 30), loop.GetPixel(100, 30));
  // Beside the tiles nothing changes; the right button never selects.
  Click(120, kTop + 10);
  // Entry 0 lies under this point, so a right button that selected would change the selection from
  // 1 to 0.
  Click(10, kTop + 10, mbRight);
  EXPECT_EQ(brush_->SelectedPattern(), 1);
  // The second press on the selected pattern, and a press on the strip, open the paste.
  Click(60, kTop + 10);
  brush_->PaintBoxPatternMouseDown(brush_->PaintBoxPattern, mbLeft, TShiftState(), 5, 5);
  // Two identical paths are expected: one from the second press on the tile and one from the press
  // on the strip.
  EXPECT_EQ(host_->pasted, (std::vector<std::wstring>(2, host_->folder + L"pattern/A/a.png")));

  // In the list the names are on the rows: the caption stays.
  brush_->ViewPatternModeClick(1);
  brush_->FormMouseMove(brush_, TShiftState(), 60, kTop + 200);
  EXPECT_EQ(brush_->Caption(), L"Pattern");
  // In this view the entries are rows, so y 30 below the list's top is entry 1, whatever the x
  // position.
  brush_->FormMouseMove(brush_, TShiftState(), 60, kTop + 30);
  EXPECT_EQ(brush_->patternView->GetHover(), 1);
  EXPECT_EQ(brush_->Caption(), L"Pattern");
  // Mode 3 is not accepted: the view keeps mode 1. The same holds for the window's own mode in the
  // next step, where the pattern panel also stays visible.
  brush_->ViewPatternModeClick(3);
  EXPECT_EQ(brush_->patternView->GetMode(), 1);
  brush_->SetMode(3);
  EXPECT_EQ(brush_->mode, 1);
  EXPECT_TRUE(brush_->PanelPattern->Visible());
  EXPECT_EQ(brush_->patternViewMode, 1);
  // A press while an edit cannot be committed is dropped.
  host_->commit = false;
  // The point lies on entry 0, so a press that was not dropped would move the selection away from
  // 1.
  Click(0, kTop + 5);
  EXPECT_EQ(brush_->SelectedPattern(), 1);
}

TEST_F(PatternFolder, ThePreviewFlagSetsThePanelHeight) {
  PatternMode();
  // The handler toggles the flag. Turning the strip off shrinks the panel from 90 to 24, and both
  // the view's top and the paint box must follow, or drawing and hit testing would disagree.
  brush_->ViewPatternPreviewItemClick(nullptr);
  EXPECT_FALSE(brush_->patternPreviewOn);
  EXPECT_EQ(brush_->PanelPattern->Height(), 24);
  EXPECT_EQ(brush_->patternView->GetTop(), 24);
  EXPECT_EQ(brush_->PaintBoxList->Top(), 24);
  // Opening the view menu is what brings its check marks up to date, so the handler is called
  // before the mark is read.
  brush_->ViewPatternItemClick(nullptr);
  EXPECT_FALSE(brush_->ViewPatternPreviewItem->Checked());
  brush_->ViewPatternPreviewItemClick(nullptr);
  EXPECT_EQ(brush_->PanelPattern->Height(), 90);
  EXPECT_EQ(brush_->PaintBoxList->Top(), 90);

  // Both survive a restart with the view mode.
  brush_->ViewPatternModeClick(2);
  // The flag is switched off and the mode set to 2 before the restart, because both differ from
  // the state a new window starts with. A setting that was lost would show at once.
  brush_->ViewPatternPreviewItemClick(nullptr);
  Restart();
  EXPECT_EQ(brush_->patternView->GetMode(), 2);
  EXPECT_FALSE(brush_->patternPreviewOn);
  EXPECT_EQ(brush_->PanelPattern->Height(), 24);
  brush_->ViewPatternItemClick(nullptr);
  EXPECT_TRUE(brush_->ViewPatternCatalogueItem->Checked());
  EXPECT_FALSE(brush_->ViewPatternNormalItem->Checked());
}

TEST_F(PatternFolder, EachFolderRemembersItsSelection) {
  PatternMode();
  // y 60 is row 1 and x 0 is column 0, so the entry is 1 * 2 + 0 = 2, bad.png.
  Click(0, kTop + 60);
  EXPECT_EQ(brush_->SelectedPattern(), 2);
  ChooseFolder(1);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"c.png"}));
  // "B" has not been shown before, so it opens on its first pattern rather than on the index left
  // in "A".
  EXPECT_EQ(brush_->SelectedPattern(), 0);
  ChooseFolder(0);
  EXPECT_EQ(brush_->SelectedPattern(), 2);
}

TEST_F(Patterns, FoldersPastTheSixtyFourthOpenAtTheTop) {
  // 65 new folders beside the four default ones make 69, enough to have folders on both sides of
  // the limit of 64 remembered selections.
  for (int i = 0; i < 65; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "f%02d", i);
    fs::create_directories(Root() / name);
    // Three pictures a folder, so that entry 1 exists and differs from the fallback selection 0.
    for (int k = 0; k < 3; ++k) pt::WritePicture(Root() / name / ("p" + std::to_string(k) + ".png"), 8, 8);
  }
  // The folders were made after the window's first scan, so they must be scanned again before the
  // combo box can offer them.
  brush_->ScanPatternFolders(false);
  ASSERT_EQ(brush_->ComboBoxPattern->Count(), 69);
  PatternMode();
  // "--", "A", "B", "C" sort first: "f59" has the last slot, 63; "f60" is the 65th folder.
  ASSERT_EQ(brush_->ComboBoxPattern->Item(63), L"f59");
  for (int index : {63, 64}) {
    ChooseFolder(index);
    // x 50 is the left edge of tile 1. Selecting works the same for both folders; the difference
    // appears when they are opened again.
    Click(50, kTop + 5);
    EXPECT_EQ(brush_->SelectedPattern(), 1);
  }
  // Another folder is opened first, so that choosing 63 is a real change of folder and has to
  // restore its selection.
  ChooseFolder(4);
  ChooseFolder(63);
  EXPECT_EQ(brush_->SelectedPattern(), 1);
  ChooseFolder(64);
  // Index 64 has no slot, so its selection of 1 is not kept and the folder opens on entry 0.
  EXPECT_EQ(brush_->SelectedPattern(), 0);
}

// --- Adding ------------------------------------------------------------------------------------------

TEST_F(PatternFolder, DroppedPicturesAreCopiedWithTheirCaches) {
  PatternMode();
  const fs::path big = Outside("wide.png");
  const fs::path other = Outside("small.png", 10, 10);
  // Two files that must be refused: one by its extension, the other because its content is no
  // picture although the name ends in .png.
  pt::WriteBytes(Folder() / "outside" / "notes.txt", "words");
  pt::WriteBytes(Folder() / "outside" / "broken.png", "broken");
  brush_->OnDropFiles(brush_, {big.wstring(), (Folder() / "outside" / "notes.txt").wstring(),
                               (Folder() / "outside" / "broken.png").wstring(), other.wstring()},
                      TPoint{10, 10});
  // New entries are appended in the order of the drop. Sorted by name, small.png would have come
  // before wide.png.
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.jpg", L"a.png", L"bad.png", L"t.tif", L"wide.png", L"small.png"}));
  // The last picture added becomes the selected one: four old entries and two new ones make index
  // 5.
  EXPECT_EQ(brush_->SelectedPattern(), 5);
  // A drop passes over unusable files silently and still adds the good file that comes after them.
  EXPECT_TRUE(messages.empty());
  // The source is copied byte for byte and not encoded again.
  EXPECT_EQ(pt::ReadBytes(Root() / "A" / "wide.png"), pt::ReadBytes(big));
  EXPECT_FALSE(fs::exists(Root() / "A" / "notes.txt"));
  EXPECT_FALSE(fs::exists(Root() / "A" / "broken.png"));
  // One call for each picture added, none for the two files that were refused.
  EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "forget paste source"), 2);

  // The caches of a 200 x 100 picture, as libpng reads them back.
  const pt::Png thumb = pt::ReadPng(Root() / "A" / "thumb" / "wide_png.png");
  const pt::Png loop = pt::ReadPng(Root() / "A" / "loop" / "wide_png.png");
  ASSERT_TRUE(thumb.ok);
  ASSERT_TRUE(loop.ok);
  // Both cache files must be 8-bit RGBA and state 8 significant bits for each channel.
  for (const pt::Png* png : {&thumb, &loop}) {
    EXPECT_EQ(png->depth, 8);
    EXPECT_EQ(png->colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(png->sbit.red, 8);
    EXPECT_EQ(png->sbit.green, 8);
    EXPECT_EQ(png->sbit.blue, 8);
    EXPECT_EQ(png->sbit.alpha, 8);
  }
  // Scaled to fit 50 x 50, a 200 x 100 picture becomes 50 x 25. Centred, it starts at row (50 -
  // 25) / 2 = 12 and ends at row 36, so rows 11 and 37 are transparent.
  EXPECT_EQ(thumb.Pixel(25, 11), 0u);
  EXPECT_EQ(thumb.Pixel(0, 12) >> 24, 0xFFu);
  EXPECT_EQ(thumb.Pixel(49, 36) >> 24, 0xFFu);
  EXPECT_EQ(thumb.Pixel(25, 37), 0u);
  // The loop image repeats the source at its own size: 210 - 200 = 10 and 105 - 100 = 5. In the
  // same way (255, 127) comes from (55, 27).
  EXPECT_EQ(loop.Pixel(210, 105), loop.Pixel(10, 5));
  EXPECT_EQ(loop.Pixel(255, 127), loop.Pixel(55, 27));
  // The image kept in memory has to match the cache file, because either may be the one shown.
  EXPECT_EQ(brush_->patterns[4].LoopImage.GetPixel(255, 127), loop.Pixel(55, 27));

  // In brush mode the pattern side takes no drops.
  brush_->SetMode(0);
  brush_->OnDropFiles(brush_, {Outside("later.png").wstring()}, TPoint{10, 10});
  EXPECT_FALSE(fs::exists(Root() / "A" / "later.png"));
}

TEST_F(PatternFolder, ANameTakenInTheFolderIsNotAdded) {
  PatternMode();
  // A picture of another size under the same name, so that overwriting the stored file would
  // change its bytes.
  const fs::path same = Outside("a.png", 30, 30);
  const std::string before = pt::ReadBytes(Root() / "A" / "a.png");
  brush_->AddDroppedPatterns({same.wstring()});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Because the file name is duplicated, it can not be added\n\na.png");
  EXPECT_EQ(pt::ReadBytes(Root() / "A" / "a.png"), before);
  EXPECT_EQ(Names().size(), 4u);
  // The host is told to drop its paste source only when a pattern was added, so a refused name
  // must not cause the call.
  EXPECT_TRUE(std::find(host_->calls.begin(), host_->calls.end(), "forget paste source") == host_->calls.end());
}

TEST_F(PatternFolder, TheAddDialogOffersTheLoaderKinds) {
  PatternMode();
  const fs::path picture = Outside("picked.png");
  std::vector<TFileFilter> filters;
  // The script answers in place of the file dialog. It keeps the filters for checking and returns
  // one chosen file.
  SetFileDialogScript([&](TFileDialogRequest& r) {
    filters = r.Filters;
    r.Files = {picture.wstring()};
    return true;
  });
  brush_->PatternAddFileItemClick(nullptr);
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].Description, L"Pattern Format (*.bmp;*.jpg;*.jpeg;*.png;*.psd;*.tif;*.tiff)");
  EXPECT_EQ(filters[0].Patterns,
            (std::vector<std::wstring>{L"*.bmp", L"*.jpg", L"*.jpeg", L"*.png", L"*.psd", L"*.tif", L"*.tiff"}));
  EXPECT_EQ(Names().back(), L"picked.png");
  EXPECT_EQ(brush_->SelectedPattern(), 4);
}

TEST_F(PatternFolder, TheActiveDocumentIsAddedAsSavedOnDisk) {
  PatternMode();
  // The enabled states are set when the menu opens, so the handler runs again after each change of
  // document.
  brush_->PatternItemClick(nullptr);
  EXPECT_FALSE(brush_->PatternAddDocumentItem->Enabled());
  EXPECT_TRUE(brush_->PatternDeleteItem->Enabled());
  bw::Document& document = OpenDocument();
  // A bare name without a folder stands for a document that was never saved. There is no file to
  // take, so the command stays off.
  document.engine.SetName(L"Untitled");
  brush_->PatternItemClick(nullptr);
  EXPECT_FALSE(brush_->PatternAddDocumentItem->Enabled());

  const fs::path saved = Outside("page.png");
  document.engine.SetName(saved.wstring());
  brush_->PatternItemClick(nullptr);
  EXPECT_TRUE(brush_->PatternAddDocumentItem->Enabled());
  brush_->PatternAddDocumentItemClick(nullptr);
  EXPECT_EQ(Names().back(), L"page.png");

  const fs::path native = Folder() / "outside" / "page.tvp";
  // The extension is that of the program's own format but the content is not, so the merged
  // picture cannot be read and the message names the full path.
  pt::WriteBytes(native, "document");
  document.engine.SetName(native.wstring());
  brush_->PatternAddDocumentItemClick(nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Unsupported file format.\n\n" + native.wstring());
  // Four original entries and page.png; the refused document added nothing.
  EXPECT_EQ(Names().size(), 5u);
}

// A document saved in the program's own format (every page of a comic project is one) gives its
// merged picture as it is on disk, kept in the folder as a PNG file named after the document.
TEST_F(PatternFolder, ADocumentOfTheProgramsOwnFormatGivesItsMergedPicture) {
  PatternMode();
  bw::Document& document = OpenDocument();
  reru::CMangaEngine& engine = document.engine;
  ASSERT_TRUE(engine.NewDocument(40, 30, reru::CMangaLayer::k32bpp));
  // A red pixel on the bottom layer. It is changed to blue after saving, so its colour in the
  // pattern shows which state was taken.
  engine.GetLayer(0)->GetTile32().SetPixel(3, 4, 0xFFFF0000u);
  int index = 0;
  reru::CMangaLayer* ink = engine.AddLayer1(index, false);
  ASSERT_NE(ink, nullptr);
  // A set pixel on a 1-bit layer above. In the merged picture it has to come out as opaque black.
  ink->GetTile1().SetPixel(10, 12, 1);
  fs::create_directories(Folder() / "outside");
  const fs::path page = Folder() / "outside" / "page01.tvp";
  ASSERT_TRUE(reru::SaveTvp(engine, page.wstring(), reru::CTVRSaveOption()));
  // What is in memory now is not what the pattern takes.
  engine.GetLayer(0)->GetTile32().SetPixel(3, 4, 0xFF0000FFu);
  // The name is set after saving and links the document in memory to the file on disk, which is
  // where the command reads from.
  engine.SetName(page.wstring());

  brush_->PatternAddDocumentItemClick(nullptr);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(Names().back(), L"page01.png");
  EXPECT_EQ(brush_->SelectedPattern(), static_cast<int>(Names().size()) - 1);
  EXPECT_EQ(brush_->patterns.back().Path, host_->folder + L"pattern/A/page01.png");
  // The document itself is not copied into the pattern folder; only the PNG made from it is.
  EXPECT_FALSE(fs::exists(Root() / "A" / "page01.tvp"));
  const QImage stored(QString::fromStdString((Root() / "A" / "page01.png").string()));
  ASSERT_EQ(stored.width(), 40);
  ASSERT_EQ(stored.height(), 30);
  EXPECT_EQ(stored.pixel(3, 4), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(stored.pixel(10, 12)), 255);
  EXPECT_EQ(qGray(stored.pixel(10, 12)), 0);
  // Nothing was painted here on either layer, so the merged picture keeps its transparency instead
  // of getting a white page.
  EXPECT_EQ(qAlpha(stored.pixel(20, 20)), 0);
  EXPECT_TRUE(fs::exists(Root() / "A" / "thumb" / "page01_png.png"));
  EXPECT_TRUE(fs::exists(Root() / "A" / "loop" / "page01_png.png"));
  EXPECT_EQ(brush_->patterns.back().LoopImage.GetPixel(3, 4), 0xFFFF0000u);
  // It stays after the folder is read again.
  brush_->ReloadPatternFolder();
  const std::vector<std::wstring> reloaded = Names();
  EXPECT_NE(std::find(reloaded.begin(), reloaded.end(), L"page01.png"), reloaded.end());

  // Twice: the name is taken.
  const std::size_t count = Names().size();
  brush_->PatternAddDocumentItemClick(nullptr);
  ASSERT_EQ(messages.size(), 1u);
  // The name checked is that of the PNG to be written, not of the .tvp file, and the message shows
  // it too.
  EXPECT_EQ(messages[0], L"Because the file name is duplicated, it can not be added\n\npage01.png");
  EXPECT_EQ(Names().size(), count);
  // A file that is neither a picture nor a document: the message, nothing added.
  const fs::path notes = Folder() / "outside" / "notes.txt";
  pt::WriteBytes(notes, "notes");
  engine.SetName(notes.wstring());
  brush_->PatternAddDocumentItemClick(nullptr);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], L"Unsupported file format.\n\n" + notes.wstring());
  EXPECT_EQ(Names().size(), count);
}

// --- Deleting, renaming, moving ------------------------------------------------------------------------

TEST_F(PatternFolder, DeletingAsksAndTakesTheCachesAlong) {
  PatternMode();
  // Column 0 of row 1 is entry 2. With Cancel as the answer the question is asked, but the file
  // must remain.
  Click(0, kTop + 60);  // bad.png
  answer = plat::kMsgCancel;
  brush_->PatternDeleteItemClick(nullptr);
  EXPECT_EQ(messages, (std::vector<std::wstring>{L"Delete the pattern?\n\nbad.png"}));
  EXPECT_TRUE(fs::exists(Root() / "A" / "bad.png"));

  answer = plat::kMsgOk;
  // Column 1 of row 1 is entry 3. Once it is deleted, index 3 no longer exists, so the selection
  // goes back to 0.
  Click(50, kTop + 60);  // t.tif, the last one
  brush_->PatternDeleteItemClick(nullptr);
  EXPECT_FALSE(fs::exists(Root() / "A" / "t.tif"));
  EXPECT_FALSE(fs::exists(Root() / "A" / "thumb" / "t_tif.png"));
  EXPECT_FALSE(fs::exists(Root() / "A" / "loop" / "t_tif.png"));
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.jpg", L"a.png", L"bad.png"}));
  EXPECT_EQ(brush_->SelectedPattern(), 0);
  // From the middle the selection stays on the place, now the next pattern.
  Click(50, kTop + 10);
  brush_->PatternDeleteItemClick(nullptr);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.jpg", L"bad.png"}));
  // Entry 1 was deleted, so index 1 now means bad.png.
  EXPECT_EQ(brush_->SelectedPattern(), 1);
}

TEST_F(PatternFolder, RenamingKeepsTheExtensionAndMovesTheCaches) {
  PatternMode();
  Click(50, kTop + 10);  // a.png
  std::wstring status;
  bool okAtFirst = true;
  bool okAfter = false;
  std::wstring extension;
  WhileModal(
      [&] {
        // These values are read before anything is typed. The dialog opens with the pattern's
        // current name, which exists in the folder, so OK is off until the name changes.
        status = FormTextureName->StatusBar->SimpleText();
        okAtFirst = FormTextureName->BitBtnOk->Enabled();
        extension = FormTextureName->LabelExt->Caption();
        FormTextureName->EditName->SetText(L"b");
        // Validation is called directly after the text is set, so the check does not depend on a
        // change event.
        FormTextureName->Validate();
        okAfter = FormTextureName->BitBtnOk->Enabled();
        FormTextureName->SetModalResult(mrOk);
      },
      [&] { brush_->PatternNameItemClick(nullptr); });
  EXPECT_EQ(status, L"The file name exists");
  EXPECT_FALSE(okAtFirst);
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(extension, L".png");
  EXPECT_TRUE(fs::exists(Root() / "A" / "b.png"));
  EXPECT_FALSE(fs::exists(Root() / "A" / "a.png"));
  // Both caches are named after the new file. An old a_png.png left behind would be taken for a
  // later picture called a.png.
  for (const char* sub : {"thumb", "loop"}) {
    EXPECT_TRUE(fs::exists(Root() / "A" / sub / "b_png.png")) << sub;
    EXPECT_FALSE(fs::exists(Root() / "A" / sub / "a_png.png")) << sub;
  }
  // The new name is sorted into its place: "b.png" comes before "bad.png" because the dot sorts
  // before the letter a.
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.jpg", L"b.png", L"bad.png", L"t.tif"}));
  EXPECT_EQ(brush_->SelectedPattern(), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PatternFolder, TheRenameDialogRefusesBadAndTakenNames) {
  PatternMode();
  Click(50, kTop + 10);  // a.png
  std::vector<std::pair<std::wstring, bool>> seen;
  WhileModal(
      [&] {
        // An empty text, a "?" and a "/" are invalid names. "a" is the pattern's own name and
        // "bad" that of another .png file, so both are taken. "new" is free and clears the status
        // text.
        for (const wchar_t* text : {L"", L"a?", L"x/y", L"a", L"bad", L"new"}) {
          FormTextureName->EditName->SetText(text);
          FormTextureName->Validate();
          seen.emplace_back(FormTextureName->StatusBar->SimpleText(), FormTextureName->BitBtnOk->Enabled());
        }
        // OK with a taken name (as if the file appeared while the dialog was open).
        FormTextureName->EditName->SetText(L"bad");
        // Setting the result directly passes by the OK button, and the last validation was for
        // "new". The rename therefore has to check the disk itself before it touches a file.
        FormTextureName->SetModalResult(mrOk);
      },
      [&] { brush_->PatternNameItemClick(nullptr); });
  const std::vector<std::pair<std::wstring, bool>> expected = {
      {L"Invalid file name", false}, {L"Invalid file name", false}, {L"Invalid file name", false},
      {L"The file name exists", false}, {L"The file name exists", false}, {L"", true}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(messages, (std::vector<std::wstring>{L"The file name exists."}));
  EXPECT_TRUE(fs::exists(Root() / "A" / "a.png"));
  // The existing file keeps its content, so the refused rename did not overwrite it.
  EXPECT_EQ(pt::ReadBytes(Root() / "A" / "bad.png"), "damaged");
}

TEST_F(PatternFolder, MovingGoesToAnotherFolderOnly) {
  PatternMode();
  Click(50, kTop + 10);  // a.png
  bool okAtFirst = true;
  bool okElsewhere = false;
  std::vector<std::wstring> destinations;
  WhileModal(
      [&] {
        // The dialog starts on the first folder, which here is the folder the pattern is already
        // in, so OK is off.
        okAtFirst = FormMoveItem->BitBtnOk->Enabled();
        for (int i = 0; i < FormMoveItem->ComboBox->Count(); ++i) destinations.push_back(FormMoveItem->ComboBox->Item(i));
        FormMoveItem->ComboBox->SetItemIndex(1);
        // Setting the index alone is not relied on to update the button, so the select handler is
        // called directly.
        FormMoveItem->ComboBoxSelect(nullptr);
        okElsewhere = FormMoveItem->BitBtnOk->Enabled();
        FormMoveItem->SetModalResult(mrOk);
      },
      [&] { brush_->PatternMoveItemClick(nullptr); });
  EXPECT_FALSE(okAtFirst);
  EXPECT_TRUE(okElsewhere);
  EXPECT_EQ(destinations, (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_TRUE(fs::exists(Root() / "B" / "a.png"));
  EXPECT_FALSE(fs::exists(Root() / "A" / "a.png"));
  // The caches in the old folder are removed with the picture. Those in the new folder are made
  // when it is shown, which the check on "B" below confirms.
  EXPECT_FALSE(fs::exists(Root() / "A" / "thumb" / "a_png.png"));
  EXPECT_FALSE(fs::exists(Root() / "A" / "loop" / "a_png.png"));
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.jpg", L"bad.png", L"t.tif"}));

  // From the second folder OK is on at once; a name the destination holds stops the move.
  ChooseFolder(1);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.png", L"c.png"}));
  EXPECT_TRUE(fs::exists(Root() / "B" / "thumb" / "a_png.png"));
  // The file is put into "A" behind the window's back, so the conflict can be found only by
  // looking at the disk during the move.
  pt::WritePicture(Root() / "A" / "c.png", 5, 5);
  Click(50, kTop + 10);  // c.png
  WhileModal(
      [&] {
        okAtFirst = FormMoveItem->BitBtnOk->Enabled();
        FormMoveItem->SetModalResult(mrOk);
      },
      [&] { brush_->PatternMoveItemClick(nullptr); });
  EXPECT_TRUE(okAtFirst);
  EXPECT_EQ(messages, (std::vector<std::wstring>{L"The same file name exists."}));
  EXPECT_TRUE(fs::exists(Root() / "B" / "c.png"));
}

TEST_F(PatternFolder, FailedFileOperationsAreReportedAndTheListStaysTrue) {
  PatternMode();
  const std::wstring failure = L"The pattern file could not be copied, moved or deleted.\n\n";
  // Delete: the file cannot go (a folder full of things has taken its name).
  Click(0, kTop + 60);  // bad.png
  fs::remove(Root() / "A" / "bad.png");
  // A directory that is not empty cannot be removed like a file, which makes the deletion fail
  // whatever rights the test runs with.
  fs::create_directories(Root() / "A" / "bad.png" / "inside");
  messages.clear();
  brush_->PatternDeleteItemClick(nullptr);
  // The first message is the question before deleting, the second the report of the failure.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], failure + host_->folder + L"pattern/A/bad.png");
  EXPECT_EQ(Names().size(), 4u);

  // Move: the destination folder went away after the scan.
  fs::remove_all(Root() / "B");
  Click(50, kTop + 10);  // a.png
  messages.clear();
  // Calls the move to folder index 1 directly, without the dialog.
  brush_->MovePattern(1);
  EXPECT_EQ(messages, (std::vector<std::wstring>{failure + host_->folder + L"pattern/A/a.png"}));
  EXPECT_TRUE(fs::exists(Root() / "A" / "a.png"));
  // bad.png is now a directory, so the list read again after the failed move leaves it out, while
  // a.png stays because it was not moved.
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.jpg", L"a.png", L"t.tif"}));

  // Add: the folder shown went away.
  fs::remove_all(Root() / "A");
  messages.clear();
  brush_->AddDroppedPatterns({Outside("new.png").wstring()});
  EXPECT_EQ(messages, (std::vector<std::wstring>{failure + host_->folder + L"pattern/A/new.png"}));
  // A failed copy must not leave an entry without a file, so the count stays at three.
  EXPECT_EQ(Names().size(), 3u);
}

// --- Folders -------------------------------------------------------------------------------------------

// A folder of 10,000 small pictures beside a small one.
class LargePatternFolder : public Patterns {
 protected:
  static constexpr int kPictures = 10000;
  void BeforeForms() override {
    // A small folder that sorts before "Many", so the window opens on it and the large one is
    // first read when a test chooses it.
    folders_ = {{"A", {"a.png"}}};
    Patterns::BeforeForms();
    fs::create_directories(Root() / "Many");
    ASSERT_TRUE(pt::WritePicture(Root() / "Many" / "p00000.png", 40, 30));
    // One picture is encoded and then copied 9,999 times, which keeps the setup short. The padded
    // numbers make name order equal to number order, so the last entry is p09999.png.
    for (int i = 1; i < kPictures; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "p%05d.png", i);
      fs::copy_file(Root() / "Many" / "p00000.png", Root() / "Many" / name);
    }
  }
  // Counts the entries of one cache folder of "Many", to compare the files written with the
  // entries loaded.
  int Files(const char* sub) const {
    return static_cast<int>(std::distance(fs::directory_iterator(Root() / "Many" / sub), fs::directory_iterator()));
  }
  int Loaded() const {
    return static_cast<int>(std::count_if(brush_->patterns.begin(), brush_->patterns.end(),
                                          [](const reru::CTextureInfo& e) { return e.Loaded; }));
  }
};

// The names are listed at once and the pictures read, and their caches written, as their rows come
// into view: the folder shows within 2 s of processor time and 256 MiB.
TEST_F(LargePatternFolder, TenThousandPicturesShowAtOnceAndKeepABoundedCache) {
  // Pattern mode is entered before the meter starts, so drawing the small folder is not charged to
  // opening the large one.
  PatternMode();
  const tvtest::ResourceMeter meter;
  ChooseFolder(1);
  EXPECT_LT(meter.Seconds(), 2.0);
  EXPECT_LT(meter.PeakGrowth(), 256 * tvtest::kMiB);
  ASSERT_EQ(static_cast<int>(brush_->patterns.size()), kPictures);
  EXPECT_EQ(brush_->patterns.back().Name, L"p09999.png");
  // Only what is shown (and the preview's pattern) was read and got its caches.
  const int shown = Loaded();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 100);
  // One thumbnail and one loop file for each entry loaded: no caches are written ahead for entries
  // out of view.
  EXPECT_EQ(Files("thumb"), shown);
  EXPECT_EQ(Files("loop"), shown);
  EXPECT_EQ(brush_->patterns[0].Thumbnail.Width(), 50);
  EXPECT_FALSE(brush_->patterns[5000].Loaded);

  // The end of the list reads the entries shown there, and no others.
  brush_->ScrollBarY->SetPosition(brush_->ScrollBarY->Max());
  // The redraw after scrolling is what loads the rows now in view.
  brush_->Redraw();
  EXPECT_TRUE(brush_->patterns.back().Loaded);
  // A second screenful may at most double the number loaded. Had the entries in between been read,
  // the count would be far higher and entry 5000 would be loaded.
  EXPECT_LE(Loaded(), 2 * shown);
  EXPECT_FALSE(brush_->patterns[5000].Loaded);
}

TEST_F(Patterns, CreatingAFolderTakesOnlyAcceptableNames) {
  PatternMode();
  std::wstring proposed;
  // Two names that would lead outside the folder or into a nested one, then a valid name in
  // Japanese characters, which also tests the conversion of wide text to a file path.
  for (const wchar_t* typed : {L"..", L"a/b", L"木目"}) {
    WhileModal(
        [&, typed] {
          proposed = FormName->EditName->Text();
          FormName->EditName->SetText(typed);
          FormName->SetModalResult(mrOk);
        },
        [&] { brush_->PatternFolderCreateItemClick(nullptr); });
    EXPECT_EQ(proposed, L"Folder");
  }
  EXPECT_EQ(messages, (std::vector<std::wstring>{L"Invalid file name\n\n..", L"Invalid file name\n\na/b"}));
  EXPECT_EQ(ComboItems(), (std::vector<std::wstring>{L"--", L"A", L"B", L"C", L"木目"}));
  // The new folder sorts last and is chosen at once, with its two cache folders already made.
  EXPECT_EQ(brush_->ComboBoxPattern->ItemIndex(), 4);
  EXPECT_TRUE(fs::is_directory(Root() / "木目" / "thumb"));
  EXPECT_TRUE(fs::is_directory(Root() / "木目" / "loop"));
  // The refused "a/b" must not leave its first part behind as a folder.
  EXPECT_FALSE(fs::exists(Root() / "a"));
}

TEST_F(Patterns, OpenPatternFolderHandsTheFolderToTheDesktop) {
  std::vector<std::string> opened;
  plat::SetUrlOpener([&](const std::string& target) {
    // Records the target and reports success, so no file manager is started.
    opened.push_back(target);
    return true;
  });
  // The select handler is not called here, so opening has to go by the combo box's current item.
  brush_->ComboBoxPattern->SetItemIndex(2);
  brush_->PatternFolderOpenItemClick(nullptr);
  brush_->ComboBoxPattern->SetItemIndex(-1);
  brush_->PatternFolderOpenItemClick(nullptr);
  // One entry for two clicks: with no folder chosen, the second click opens nothing. The path
  // arrives as UTF-8.
  EXPECT_EQ(opened, (std::vector<std::string>{reru::WideToUtf8(host_->folder) + "pattern/B/"}));
}

class NoSettingsFolder : public Patterns {
 protected:
  // An empty folder name means the host has no settings folder. It is cleared before the windows
  // are made, so their first scan already meets it.
  void BeforeForms() override { host_->folder.clear(); }
};

TEST_F(NoSettingsFolder, WithoutASettingsFolderThereAreNoPatterns) {
  EXPECT_TRUE(brush_->patternNames.empty());
  EXPECT_EQ(brush_->ComboBoxPattern->Count(), 0);
  PatternMode();
  // With no pattern folder there is nowhere to copy the picture, so the call must neither add an
  // entry nor create a folder.
  brush_->AddDroppedPatterns({Outside("x.png").wstring()});
  EXPECT_TRUE(brush_->patterns.empty());
  EXPECT_FALSE(fs::exists(Folder() / "pattern"));
}

}  // namespace

namespace {

TEST_F(Patterns, TheWindowNamesItsFileOperations) {
  // A name without an extension keeps the underscore, so "stone" and "stone.png" give different
  // cache names, stone_.png and stone_png.png.
  EXPECT_EQ(TFormBrush::PatternCacheName(L"stone"), L"stone_.png");
  EXPECT_EQ(TFormBrush::PatternCacheName(L"stone.jpg"), L"stone_jpg.png");
  reru::CImage32 picture;
  // A file that does not exist gives false, so the caller can tell this from a loaded picture.
  EXPECT_FALSE(TFormBrush::LoadPatternSource(picture, (Folder() / "none.png").wstring()));
  const fs::path source = Outside("s.png", 200, 100);
  ASSERT_TRUE(TFormBrush::LoadPatternSource(picture, source.wstring()));
  EXPECT_EQ(picture.Width(), 200);
  reru::CImage32 thumb;
  reru::CImage32 loop;
  ASSERT_TRUE(TFormBrush::MakePatternThumbnail(picture, thumb, (Folder() / "t.png").wstring()));
  ASSERT_TRUE(TFormBrush::MakePatternLoop(picture, loop, (Folder() / "l.png").wstring()));
  // What the function returns in memory and what it writes to disk have to agree.
  EXPECT_EQ(pt::ReadPng(Folder() / "t.png").Pixel(25, 24), thumb.GetPixel(25, 24));
  // The loop wraps at the source size: 250 - 200 = 50 and 120 - 100 = 20.
  EXPECT_EQ(pt::ReadPng(Folder() / "l.png").Pixel(250, 120), picture.GetPixel(50, 20));
  // A path that cannot be written: false, and nothing left behind.
  EXPECT_FALSE(TFormBrush::WritePng((Folder() / "missing" / "x.png").wstring(), thumb, nullptr));
  // The writer does not create the parent folder; a missing folder is a failure for the caller to
  // handle.
  EXPECT_FALSE(fs::exists(Folder() / "missing"));
  const pt::Png written = pt::ReadPng(Folder() / "t.png");
  EXPECT_EQ(written.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(written.sbit.alpha, 8);
}

}  // namespace
