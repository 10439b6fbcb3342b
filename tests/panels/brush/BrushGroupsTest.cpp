/*
 * Exercises the group commands of the brush list and the export and import of brush files. A brush
 * refers to its group by index, with -1 for none, so moving or deleting a group must also renumber
 * the brushes. Commands act on groupTarget, which a test sets itself or lets a right-click on a
 * header set. The fixture stands in for the user: popupChoice, AnswerName and chosenFiles hold the
 * answers and must be set before the handler runs, while popupStates, seenName, dialogs and boxes
 * record what was shown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brush/BrushKinds.h"
#include "foundation/ChunkPack.h"
#include "tests/panels/brush/BrushCommandsFixture.h"

// Qt last: its keyword macros clash with engine member names.
#include <QImage>

namespace {

namespace fs = std::filesystem;

// Groups A, B and C; brushes 0 and 1 in A, 2 in C, the rest ungrouped.
class Groups : public bw::BrushCommands {
 protected:
  void SetUp() override {
    bw::BrushCommands::SetUp();
    // The base name is needed because plain Groups would mean this class and not the accessor
    // inherited from the fixture.
    BrushCommands::Groups() = {{true, L"A"}, {true, L"B"}, {true, L"C"}};
    Brushes()[0].group = 0;
    Brushes()[1].group = 0;
    Brushes()[2].group = 2;
    // The resize comes last, once the groups and their brushes are in place, since the tests click
    // at rows computed from that data.
    brush_->FormResize(brush_);
  }
  std::vector<std::wstring> GroupNames() {
    std::vector<std::wstring> names;
    for (const reru::CBrushListGroup& g : BrushCommands::Groups()) names.push_back(g.name);
    return names;
  }
  // The display row of group g's header: each group shows its header, then its brushes when open.
  int HeaderRow(int g) {
    // With all groups open, header 0 is row 0, header 1 is row 3 (one header and two brushes) and
    // header 2 is row 4, because B is empty. Passing 3 gives row 6, the first row after the
    // groups.
    int row = 0;
    for (int i = 0; i < g; ++i) {
      ++row;
      if (BrushCommands::Groups()[static_cast<std::size_t>(i)].expand) {
        row += static_cast<int>(brush_->listView->GroupBrushes(i).size());
      }
    }
    return row;
  }
  // Right-click (press and release) at the header of group g.
  void RightClickGroup(int g) {
    // The extra 5 pixels put the pointer inside the row instead of on the border with the one
    // above.
    const int y = brush_->listView->Top() + HeaderRow(g) * reru::CMangaBrushListView::kRowHeight + 5;
    brush_->FormMouseMove(nullptr, TShiftState(), 40, y);
    brush_->FormMouseDown(nullptr, mbRight, TShiftState(), 40, y);
    brush_->FormMouseUp(nullptr, mbRight, TShiftState(), 40, y);
  }
  std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Groups, MovingAGroupUpSwapsItsBrushesWithTheNeighbours) {
  // C trades places with B, so brush 2 goes from group 2 to group 1 along with it. The brushes of
  // A keep 0, and an ungrouped brush must keep -1.
  brush_->groupTarget = 2;
  brush_->UpperGroupItemClick(nullptr);
  EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"A", L"C", L"B"}));
  EXPECT_EQ(Brushes()[0].group, 0);
  EXPECT_EQ(Brushes()[2].group, 1);
  EXPECT_EQ(Brushes()[3].group, -1);
  // The target keeps its index, which now names the moved neighbour.
  EXPECT_EQ(brush_->groupTarget, 2);

  // A moves down past C, so both sides are renumbered: brush 0 goes from 0 to 1 and brush 2 from 1
  // to 0.
  brush_->groupTarget = 0;
  brush_->LowerGroupItemClick(nullptr);
  EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"C", L"A", L"B"}));
  EXPECT_EQ(Brushes()[0].group, 1);
  EXPECT_EQ(Brushes()[2].group, 0);

  // Past the ends, or without a target, nothing moves.
  brush_->UpperGroupItemClick(nullptr);
  // The call just above ran with the target still 0, the top group. Index 2 is the last group, and
  // -1 means that no group is targeted.
  brush_->groupTarget = 2;
  brush_->LowerGroupItemClick(nullptr);
  brush_->groupTarget = -1;
  brush_->UpperGroupItemClick(nullptr);
  EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"C", L"A", L"B"}));
}

TEST_F(Groups, DeletingAnEmptyGroupRenumbersTheLaterOnes) {
  // B is the empty one. C slides from index 2 to 1 and brush 2 must follow, while the ungrouped -1
  // must not be counted down with it.
  brush_->groupTarget = 1;
  brush_->DeleteGroupItemClick(nullptr);
  EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"A", L"C"}));
  EXPECT_EQ(Brushes()[0].group, 0);
  EXPECT_EQ(Brushes()[2].group, 1);
  EXPECT_EQ(Brushes()[3].group, -1);

  // A group that still has brushes stays.
  brush_->groupTarget = 1;
  brush_->DeleteGroupItemClick(nullptr);
  EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"A", L"C"}));
}

TEST_F(Groups, ThePopUpEnablesTheCommandsOfTheHeaderUnderThePointer) {
  const struct {
    int group;
    // Rename is on for each header, delete only for the empty B; upper is off for the first group
    // and lower for the last.
    std::vector<bool> enabled;  // rename, delete, upper, lower
  } rows[] = {
      {0, {true, false, false, true}},
      {1, {true, true, true, true}},
      {2, {true, false, true, false}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.group);
    // Each right-click adds one entry, so the list is emptied to keep index 0 for the current row.
    popupStates.clear();
    RightClickGroup(r.group);
    ASSERT_EQ(popupStates.size(), 1u);
    EXPECT_EQ(popupStates[0], r.enabled);
    EXPECT_EQ(brush_->groupTarget, r.group);
  }

  // Over a brush row everything is disabled, the target is none and the selection stays.
  brush_->listView->Select(5);
  popupStates.clear();
  // Counting past all three groups gives the row of the first ungrouped brush.
  const int row = HeaderRow(3);
  const int y = brush_->listView->Top() + row * reru::CMangaBrushListView::kRowHeight + 5;
  brush_->FormMouseMove(nullptr, TShiftState(), 60, y);
  brush_->FormMouseDown(nullptr, mbRight, TShiftState(), 60, y);
  brush_->FormMouseUp(nullptr, mbRight, TShiftState(), 60, y);
  ASSERT_EQ(popupStates.size(), 1u);
  EXPECT_EQ(popupStates[0], (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(brush_->groupTarget, -1);
  EXPECT_EQ(brush_->listView->Selected(), 5);

  // Choosing an item runs it on the header's group.
  popupChoice = brush_->DeleteGroupItem;
  // The chosen item runs during the right-click itself, so no handler is called here. Group 1 is
  // the empty B, which delete accepts.
  RightClickGroup(1);
  EXPECT_EQ(GroupNames(), (std::vector<std::wstring>{L"A", L"C"}));
}

TEST_F(Groups, AddingAndRenamingAskForTheName) {
  AnswerName(mrOk, L"Inks");
  brush_->BrushAddGroupItemClick(nullptr);
  // A new group is offered the name "Group", while renaming offers the current name, as the "B"
  // further down shows.
  EXPECT_EQ(seenName, L"Group");
  ASSERT_EQ(GroupNames().size(), 4u);
  EXPECT_EQ(GroupNames().back(), L"Inks");
  EXPECT_TRUE(BrushCommands::Groups().back().expand);

  // An empty name confirmed with OK still adds a group.
  AnswerName(mrOk, L"");
  brush_->BrushAddGroupItemClick(nullptr);
  EXPECT_EQ(GroupNames().back(), L"");

  brush_->groupTarget = 1;
  AnswerName(mrOk, L"Tones");
  brush_->RenameGroupItemClick(nullptr);
  EXPECT_EQ(seenName, L"B");
  EXPECT_EQ(GroupNames()[1], L"Tones");

  // The typed name must be dropped when the dialog is cancelled.
  AnswerName(mrCancel, L"Never");
  brush_->RenameGroupItemClick(nullptr);
  EXPECT_EQ(GroupNames()[1], L"Tones");
}

TEST_F(Groups, ExportedBrushesComeBackThroughImport) {
  // An image brush with its picture, and a script brush.
  QImage picture(6, 6, QImage::Format_ARGB32);
  picture.fill(0xFF000000u);
  ASSERT_TRUE(picture.save(QString::fromStdString((Bitmaps() / "tip.png").string()), "PNG"));
  reru::CBrushInfo image;
  image.SetKind(reru::BrushBitmap);
  image.name = L"Tip";
  image.imageFile = L"tip.png";
  image.size = image.savedSize = 44;
  Brushes().push_back(image);

  // The brush just added is the last one, so its index is the size less one.
  brush_->listView->Select(static_cast<int>(Brushes().size()) - 1);
  const fs::path exported = Folder() / "Tip.tvb";
  chosenFiles = {exported.wstring()};
  brush_->BrushExportItemClick(nullptr);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs[0].Save);
  EXPECT_EQ(dialogs[0].FileName, L"Tip");
  EXPECT_EQ(dialogs[0].DefaultExt, L"tvb");
  EXPECT_NE(dialogs[0].Options & ofOverwritePrompt, 0);
  ASSERT_EQ(dialogs[0].Filters.size(), 1u);
  EXPECT_EQ(dialogs[0].Filters[0].Description, L"tovrin+ Brush Format (*.tvb)");
  ASSERT_TRUE(fs::exists(exported));

  // Brush 11 of the default set is a script brush; the type check after the import relies on that.
  brush_->listView->Select(11);
  const fs::path script = Folder() / "Thorn.tvb";
  chosenFiles = {script.wstring()};
  brush_->BrushExportItemClick(nullptr);
  ASSERT_TRUE(fs::exists(script));

  // Counted after the image brush was added, so the imported brushes sit at count and count + 1,
  // in the order of the chosen files.
  const std::size_t count = Brushes().size();
  chosenFiles = {exported.wstring(), script.wstring()};
  brush_->BrushImportItemClick(nullptr);
  EXPECT_NE(dialogs.back().Options & ofAllowMultiSelect, 0);
  ASSERT_EQ(Brushes().size(), count + 2);
  EXPECT_EQ(Brushes()[count].name, L"Tip");
  // The original tip.png is still in the folder, so the imported picture takes a numbered name and
  // does not overwrite it.
  EXPECT_EQ(Brushes()[count].imageFile, L"tip_2.png");
  EXPECT_EQ(Brushes()[count].size, 44);
  EXPECT_EQ(Brushes()[count + 1].Type(), reru::BrushScript);
  EXPECT_EQ(brush_->listView->Selected(), static_cast<int>(count) + 1);
  EXPECT_TRUE(fs::exists(Bitmaps() / "tip_2.png"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(fs::exists(Folder() / "brush.xml"));
}

TEST_F(Groups, ADamagedOrForeignBrushFileAddsNothingAndIsReported) {
  const fs::path junk = Folder() / "junk.tvb";
  WriteText(junk, "definitely not a pack");
  const fs::path pack = Folder() / "other.tvb";
  // A pack of something else: the magic, then nothing a brush file holds.
  WriteText(pack, std::string("PAC ") + std::string(60, '\0'));
  const std::size_t count = Brushes().size();
  const int selected = brush_->listView->Selected();
  // The script folder already holds the default scripts, so its entries are counted before and
  // after; the bitmap folder starts empty and needs only the emptiness check.
  const auto scriptsBefore = std::distance(fs::directory_iterator(Scripts()), fs::directory_iterator());

  chosenFiles = {junk.wstring(), pack.wstring()};
  brush_->BrushImportItemClick(nullptr);
  EXPECT_EQ(Brushes().size(), count);
  EXPECT_EQ(brush_->listView->Selected(), selected);
  // One box for each file: the first failure does not stop the second file from being tried.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"The brush file could not be read.\n\n" + junk.wstring());
  EXPECT_EQ(boxes[0].icon, plat::MsgIcon::Warning);
  EXPECT_EQ(std::distance(fs::directory_iterator(Scripts()), fs::directory_iterator()), scriptsBefore);
  EXPECT_TRUE(fs::is_empty(Bitmaps()));

  // A drop of the same file: the same report.
  brush_->OnDropFiles(nullptr, {junk.wstring()}, TPoint{});
  // The list was not cleared, so the drop adds one box to the two from the import.
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(Brushes().size(), count);
}

// A file whose picture claims 950 MB is refused by that claim, before anything is inflated or
// written, and the message names what a brush may carry.
TEST_F(Groups, AFileCarryingMoreThanABrushCanUseIsRefusedWithTheBounds) {
  // Builds one pack record, a header followed by its payload. The stored size and record length
  // are taken from the real payload, but the raw size is passed in separately so that a record can
  // claim more than it holds. MakeHeader runs before the sizes are filled in.
  const auto record = [](const char* name, std::uint32_t method, const std::string& payload, std::uint32_t raw) {
    reru::TPackerHeader header{};
    reru::CPackerEncode::MakeHeader(header, name, method);
    header.storedSize = static_cast<std::uint32_t>(payload.size());
    header.recordLength = static_cast<std::uint32_t>(payload.size() + reru::kPackHeaderSize);
    header.rawSize = raw;
    std::uint8_t bytes[reru::kPackHeaderSize];
    reru::EncodePackerHeader(header, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), reru::kPackHeaderSize) + payload;
  };
  const std::string xml = "<Brush name=\"Big\" type=\"bitmap\" file=\"big.png\"/>";
  const fs::path big = Folder() / "big.tvb";
  // The property record is honest, leaving the picture as the only ground for refusal. Its 64
  // bytes of 'x' are no valid zlib stream, so inflating them would fail; the bounds message
  // therefore shows that the claim was checked first.
  WriteText(big, record("_Property_", reru::kPackMethodStored, xml, static_cast<std::uint32_t>(xml.size())) +
                     record("_ImageFile_", reru::kPackMethodZlib, std::string(64, 'x'), 950000000u));
  const std::size_t count = Brushes().size();
  chosenFiles = {big.wstring()};
  brush_->BrushImportItemClick(nullptr);
  EXPECT_EQ(Brushes().size(), count);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"The brush file carries more than a brush can use (a picture of at most 32 MB, a script of "
                           L"at most 32 MB) and was not read.\n\n" + big.wstring());
  EXPECT_TRUE(fs::is_empty(Bitmaps()));
}

TEST_F(Groups, AFailedExportIsReported) {
  brush_->listView->Select(0);
  // The parent folder does not exist, so the file cannot be created, and the export must not leave
  // anything at that path.
  const fs::path target = Folder() / "no-such-folder" / "Pen.tvb";
  chosenFiles = {target.wstring()};
  brush_->BrushExportItemClick(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"The brush file could not be written.\n\n" + target.wstring());
  EXPECT_FALSE(fs::exists(target));

  // Without a selection nothing is asked.
  brush_->listView->Select(-1);
  brush_->BrushExportItemClick(nullptr);
  // The single dialog is the one from the failed export above.
  EXPECT_EQ(dialogs.size(), 1u);
}

}  // namespace
