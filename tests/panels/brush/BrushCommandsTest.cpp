/*
 * Drives the brush palette's commands (add, edit, copy, delete, add from a picture, document or
 * script) and checks the brush list, the selection, the files in the brush folders and the boxes
 * shown. A typical test writes input files under the fixture's folder, queues an answer for the
 * property dialog, runs the command and then reads the results. A command that should stop before
 * the dialog gets no queued answer, and designShown confirms that none ran. Picture, document and
 * script brushes work on copies of the chosen file, so many checks look for the copy in Bitmaps()
 * or Scripts().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brush/BrushKinds.h"
#include "brush/ScriptGlobals.h"
#include "brush/StrokeMaterial.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "forms/helpers/FileDialogFolder.h"
#include "foundation/MsgBox.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "platform/AppDataFolder.h"
#include "tests/panels/brush/BrushCommandsFixture.h"

// Qt last: its keyword macros clash with engine member names.
#include <QImage>

namespace {

namespace fs = std::filesystem;
using Commands = bw::BrushCommands;

// A failed ASSERT leaves this helper but not the test that called it, which then goes on without
// the picture.
void WritePng(const fs::path& path, int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(0xFF000000u);
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

// A document of the size with one 32-bit layer, and whatever `more` adds.
void WriteDocument(const fs::path& path, int w, int h,
                   const std::function<void(reru::CMangaEngine&)>& more = {}) {
  // The engine is given pointers to these two, so they are declared first: locals are destroyed in
  // reverse order, and both outlive it.
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  reru::CMangaEngine engine(&align, &system);
  ASSERT_TRUE(engine.NewDocument(w, h, 2));
  // Runs after NewDocument, so the callback can already reach the first layer with GetLayer(0).
  if (more) more(engine);
  ASSERT_TRUE(reru::SaveTvp(engine, path.wstring(), {}));
}

// Returns copies of the names, so a list taken before a command can be compared with the brushes
// after it.
std::vector<std::wstring> Names(const std::vector<reru::CBrushInfo>& brushes) {
  std::vector<std::wstring> names;
  for (const reru::CBrushInfo& b : brushes) names.push_back(b.name);
  return names;
}

TEST_F(Commands, AddInsertsAfterTheSelectedBrushWithoutAGroup) {
  Groups().push_back({true, L"Inks"});
  // The selected brush sits in group 0, so the -1 expected below shows that the new brush does not
  // inherit the group of its neighbour.
  Brushes()[4].group = 0;
  const std::size_t before = Brushes().size();
  brush_->listView->Select(4);
  AnswerDesign(mrOk, [](TFormBrushDesign& d) { d.EditName->SetText(L"Fresh"); });
  ASSERT_TRUE(brush_->AddBrush(reru::CBrushInfo()));
  ASSERT_EQ(Brushes().size(), before + 1);
  EXPECT_EQ(Brushes()[5].name, L"Fresh");
  EXPECT_EQ(Brushes()[5].group, -1);
  EXPECT_EQ(Brushes()[5].Type(), reru::BrushPen);
  EXPECT_EQ(Brushes()[5].size, 10);
  EXPECT_EQ(brush_->listView->Selected(), 5);
  // The control holds a pointer into the vector. An insertion can move the elements, so the
  // palette has to hand over the address of the new brush afterwards.
  EXPECT_EQ(host_->control.GetBrushInfo(), &Brushes()[5]);
  EXPECT_TRUE(fs::exists(Folder() / "brush.xml"));

  // With nothing selected the new brush goes first.
  brush_->listView->Select(-1);
  AnswerDesign(mrOk, [](TFormBrushDesign& d) { d.EditName->SetText(L"First"); });
  brush_->BrushAddItemClick(nullptr);
  EXPECT_EQ(Brushes()[0].name, L"First");
  EXPECT_EQ(brush_->listView->Selected(), 0);

  // After the last brush it goes last, and the list shows its end.
  brush_->SetClientSize(175, 160);
  // The window was just made small, so that the list is longer than its view and showing its end
  // needs a scroll position above 0.
  brush_->listView->Select(static_cast<int>(Brushes().size()) - 1);
  AnswerDesign(mrOk, [](TFormBrushDesign& d) { d.EditName->SetText(L"Last"); });
  brush_->BrushAddItemClick(nullptr);
  EXPECT_EQ(Brushes().back().name, L"Last");
  EXPECT_GT(brush_->ScrollBarY->Position(), 0);
  // One showing for the direct AddBrush call and one for each of the two menu clicks.
  EXPECT_EQ(designShown, 3);
}

TEST_F(Commands, CancellingTheDialogAddsAndChangesNothing) {
  const std::vector<std::wstring> before = Names(Brushes());
  // The name is typed before the cancel, so an edit that leaked from the dialog into the list
  // would show up in the comparison.
  AnswerDesign(mrCancel, [](TFormBrushDesign& d) { d.EditName->SetText(L"Never"); });
  EXPECT_FALSE(brush_->AddBrush(reru::CBrushInfo()));
  EXPECT_EQ(Names(Brushes()), before);

  brush_->listView->Select(2);
  AnswerDesign(mrCancel, [](TFormBrushDesign& d) { d.EditName->SetText(L"Never"); });
  EXPECT_FALSE(brush_->EditBrush());
  EXPECT_EQ(Names(Brushes()), before);
}

TEST_F(Commands, EditingChangesTheSelectedBrushInPlace) {
  Groups().push_back({true, L"Inks"});
  // Here the group is set to 0 to check the opposite of adding: an edited brush stays in its
  // group.
  Brushes()[2].group = 0;
  brush_->listView->Select(2);
  AnswerDesign(mrOk, [](TFormBrushDesign& d) {
    EXPECT_EQ(d.EditName->Text(), L"Pencil");
    d.EditName->SetText(L"Soft pencil");
    d.ComboBoxWidth->SetText(L"23");
  });
  EXPECT_TRUE(brush_->EditBrush());
  EXPECT_EQ(Brushes()[2].name, L"Soft pencil");
  EXPECT_EQ(Brushes()[2].size, 23);
  EXPECT_EQ(Brushes()[2].group, 0);
  EXPECT_EQ(brush_->listView->Selected(), 2);

  // The gear of a row, a double click on a row and a click on the sample all open the dialog.
  AnswerDesign(mrCancel);
  brush_->PaintBoxBrush->OnMouseDown(nullptr, mbLeft, TShiftState(), 5, 5);
  EXPECT_EQ(designShown, 2);
  // Without a selected brush there is nothing to edit, so no answer is queued and the count stays
  // at 2.
  brush_->listView->Select(-1);
  brush_->PaintBoxBrush->OnMouseDown(nullptr, mbLeft, TShiftState(), 5, 5);
  EXPECT_EQ(designShown, 2);
}

TEST_F(Commands, DuplicateNamesTheCopyOnce) {
  brush_->listView->Select(0);
  brush_->BrushCopyItemClick(nullptr);
  EXPECT_EQ(Brushes().back().name, L"Copy of Pen");
  EXPECT_EQ(brush_->listView->Selected(), static_cast<int>(Brushes().size()) - 1);
  // The first copy went to the end of the list and was selected, so this click copies the copy.
  // The name stays \"Copy of Pen\" instead of growing to \"Copy of Copy of Pen\".
  brush_->BrushCopyItemClick(nullptr);
  EXPECT_EQ(Brushes().back().name, L"Copy of Pen");
  EXPECT_EQ(Brushes()[Brushes().size() - 2].name, L"Copy of Pen");
  EXPECT_EQ(host_->control.GetBrushInfo(), &Brushes().back());

  const std::size_t count = Brushes().size();
  // With no selection the command has no source brush and leaves the list as it is.
  brush_->listView->Select(-1);
  brush_->BrushCopyItemClick(nullptr);
  EXPECT_EQ(Brushes().size(), count);
}

TEST_F(Commands, DeletingAsksAndRemovesSharedFilesWithTheLastUser) {
  WriteText(Bitmaps() / "dots.png", "png");
  reru::CBrushInfo image;
  image.SetKind(reru::BrushBitmap);
  image.name = L"Dots";
  image.imageFile = L"dots.png";
  // Two brushes share one picture file, which must survive until the second of them is deleted.
  Brushes().push_back(image);
  Brushes().push_back(image);
  const std::size_t count = Brushes().size();

  // Selects the first of the two sharers. With 23 brushes, for example, they are at 21 and 22 and
  // this selects 21.
  brush_->listView->Select(static_cast<int>(count) - 2);
  boxAnswer = plat::kMsgCancel;
  brush_->BrushDeleteItemClick(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Proceed to delete the brush?\n\nDots");
  EXPECT_EQ(boxes[0].icon, plat::MsgIcon::Information);
  EXPECT_EQ(boxes[0].buttons, plat::MsgButtons::OkCancel);
  EXPECT_EQ(Brushes().size(), count);

  boxAnswer = plat::kMsgOk;
  // The selection keeps its index, which now belongs to the other sharer: in the example 21 of 22
  // brushes. The file stays because that brush still names it.
  brush_->BrushDeleteItemClick(nullptr);
  EXPECT_EQ(Brushes().size(), count - 1);
  EXPECT_TRUE(fs::exists(Bitmaps() / "dots.png"));
  EXPECT_EQ(brush_->listView->Selected(), static_cast<int>(count) - 2);
  // Deletes the last user, and the picture goes with it. The old index is now past the end, so the
  // selection falls back to the new last brush, 20 in the example.
  brush_->BrushDeleteItemClick(nullptr);
  EXPECT_FALSE(fs::exists(Bitmaps() / "dots.png"));
  EXPECT_EQ(brush_->listView->Selected(), static_cast<int>(count) - 3);
}

// A brush can name files by an absolute path or by one that climbs out of its folder. Deleting may
// only remove what lies inside the brush folders, so all three targets exist here and must still
// exist afterwards.
TEST_F(Commands, DeletingNeverRemovesFilesOutsideTheBrushFolders) {
  const fs::path mine = Folder() / "mine";
  fs::create_directories(mine);
  WriteText(mine / "a.bs", "function main() end");
  WriteText(Folder() / "victim.png", "png");
  reru::CBrushInfo script;
  script.SetKind(reru::BrushScript);
  script.scriptFile = (mine / "a.bs").wstring();
  reru::CBrushInfo climbing;
  climbing.SetKind(reru::BrushBitmap);
  // Joined to the bitmap folder, this path leads to victim.png one level up.
  climbing.imageFile = L"../victim.png";
  reru::CBrushInfo dots;
  dots.SetKind(reru::BrushBitmap);
  // Joined to the bitmap folder, this names the fixture's folder itself, a directory rather than a
  // file.
  dots.imageFile = L"..";
  Brushes() = {script, climbing, dots};
  // Called directly, without the question and without removing the brushes, so the indexes 0 to 2
  // keep their meaning through the loop.
  for (int i = 0; i < 3; ++i) brush_->DeleteBrushFiles(i);
  EXPECT_TRUE(fs::exists(mine / "a.bs"));
  EXPECT_TRUE(fs::exists(Folder() / "victim.png"));
  EXPECT_TRUE(fs::is_directory(Folder()));
}

TEST_F(Commands, DeletingTheLastBrushLeavesAnEmptyListAndNoFile) {
  Brushes().resize(1);
  brush_->listView->Select(0);
  // Writes the list first, so that the missing brush.xml at the end shows a removal and not a file
  // that never existed.
  brush_->SaveBrushList();
  ASSERT_TRUE(fs::exists(Folder() / "brush.xml"));
  // boxAnswer is still kMsgOk, its initial value, so the question is answered with yes.
  brush_->BrushDeleteItemClick(nullptr);
  EXPECT_TRUE(Brushes().empty());
  EXPECT_EQ(brush_->listView->Selected(), -1);
  EXPECT_EQ(brush_->SelectedBrush(), nullptr);
  EXPECT_FALSE(fs::exists(Folder() / "brush.xml"));
}

TEST_F(Commands, TheBrushMenuEnablesWhatHasABrush) {
  brush_->listView->Select(1);
  // Opening the menu is what refreshes the items, so it is clicked again after the selection
  // changes.
  brush_->BrushItemClick(nullptr);
  EXPECT_TRUE(brush_->BrushDeleteItem->Enabled());
  EXPECT_TRUE(brush_->BrushCopyItem->Enabled());
  EXPECT_TRUE(brush_->BrushPropertyItem->Enabled());
  brush_->listView->Select(-1);
  brush_->BrushItemClick(nullptr);
  EXPECT_FALSE(brush_->BrushDeleteItem->Enabled());
  EXPECT_FALSE(brush_->BrushCopyItem->Enabled());
  EXPECT_FALSE(brush_->BrushPropertyItem->Enabled());
  // Adding needs no selected brush and stays available.
  EXPECT_TRUE(brush_->BrushAddItem->Enabled());
}

TEST_F(Commands, APictureTwiceGivesTwoCopiesUnderFreeNames) {
  const fs::path picture = Folder() / "stamp.png";
  WritePng(picture, 16, 12);
  chosenFiles = {picture.wstring()};
  for (int i = 0; i < 2; ++i) {
    AnswerDesign(mrOk, [](TFormBrushDesign& d) {
      EXPECT_EQ(d.EditName->Text(), L"stamp");
      EXPECT_EQ(d.working.Type(), reru::BrushBitmap);
      // The width offered is 50 although the picture is 16 pixels wide, so it does not come from
      // the picture.
      EXPECT_EQ(d.ComboBoxWidth->Text(), L"50");
    });
    brush_->ChooseImageBrush();
  }
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].Filters.size(), 1u);
  // Each new brush goes after the selected one and becomes selected itself, so the two land at 1
  // and 2. The second copy finds stamp.png taken and gets the suffix _2.
  EXPECT_EQ(Brushes()[1].imageFile, L"stamp.png");
  EXPECT_EQ(Brushes()[2].imageFile, L"stamp_2.png");
  EXPECT_EQ(Brushes()[2].Type(), reru::BrushBitmap);
  EXPECT_TRUE(fs::exists(Bitmaps() / "stamp.png"));
  EXPECT_TRUE(fs::exists(Bitmaps() / "stamp_2.png"));
  // The second load replaces the tips of the first instead of adding to them: one picture, one
  // tip.
  EXPECT_EQ(brush_->material.Count(), 1);
  EXPECT_EQ(brush_->material.First() != nullptr, true);

  // Cancelling the dialog deletes the copy again.
  AnswerDesign(mrCancel);
  // chosenFiles still names the same picture, so this copy would be stamp_3.png, the next free
  // name.
  brush_->ChooseImageBrush();
  EXPECT_FALSE(fs::exists(Bitmaps() / "stamp_3.png"));
  // The 21 brushes of the starting list and the two accepted pictures; the cancelled one left
  // nothing.
  EXPECT_EQ(Brushes().size(), 23u);
}

TEST_F(Commands, APictureThatCannotBeReadStillMakesAnImageBrush) {
  const fs::path broken = Folder() / "broken.png";
  WriteText(broken, "not a picture");
  AnswerDesign(mrOk);
  // The drop path needs no file dialog. The copy is made and kept even though the picture cannot
  // be decoded, unlike a document, which is refused in that case.
  brush_->AddDroppedImageBrush(broken.wstring());
  EXPECT_EQ(designShown, 1);
  EXPECT_EQ(Brushes()[1].name, L"broken");
  EXPECT_EQ(Brushes()[1].imageFile, L"broken.png");
  EXPECT_TRUE(fs::exists(Bitmaps() / "broken.png"));
}

TEST_F(Commands, ADocumentThatCannotBeReadAddsNothing) {
  const fs::path bad = Folder() / "bad.tvp";
  WriteText(bad, "garbage");
  const std::size_t count = Brushes().size();
  // No dialog answer is queued, because the document has to be refused before the property dialog
  // opens.
  brush_->AddDroppedImageBrush(bad.wstring());
  EXPECT_EQ(designShown, 0);
  EXPECT_EQ(Brushes().size(), count);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Unsupported file format.\n\n" + bad.wstring());
  // No copy may stay behind. The folder itself has to exist, as is_empty throws for a missing
  // path.
  EXPECT_TRUE(fs::is_empty(Bitmaps()));
}

TEST_F(Commands, DocumentsUpTo2048SquareAreAccepted) {
  WriteDocument(Folder() / "big.tvp", 2048, 2048, [](reru::CMangaEngine& e) {
    // Gives the big document something to make a tip from, as an empty layer gives none to an
    // image brush.
    e.GetLayer(0)->GetTile32().FillRect(10, 10, 5, 5, 0xFF000000u);
  });
  // The limit holds for each side and not for the area: 2049 by 100 is 204,900 pixels, far fewer
  // than the 4,194,304 of the accepted 2048 square, yet it is too wide by one.
  WriteDocument(Folder() / "wide.tvp", 2049, 100);
  AnswerDesign(mrOk);
  brush_->AddDroppedImageBrush((Folder() / "big.tvp").wstring());
  EXPECT_EQ(designShown, 1);
  EXPECT_TRUE(fs::exists(Bitmaps() / "big.tvp"));
  EXPECT_TRUE(boxes.empty());

  const std::size_t count = Brushes().size();
  brush_->AddDroppedImageBrush((Folder() / "wide.tvp").wstring());
  // Still 1 from the first document: the wide one is refused before the dialog.
  EXPECT_EQ(designShown, 1);
  EXPECT_EQ(Brushes().size(), count);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Image size is too large");
  EXPECT_EQ(boxes[0].icon, plat::MsgIcon::Warning);
  EXPECT_FALSE(fs::exists(Bitmaps() / "wide.tvp"));

  // The loader holds every document to the limit, also one that got past the header check.
  EXPECT_FALSE(brush_->LoadBrushImage((Folder() / "wide.tvp").wstring(), reru::BrushBitmap));
  EXPECT_TRUE(brush_->brushImageTooLarge);
  EXPECT_TRUE(brush_->LoadBrushImage((Folder() / "big.tvp").wstring(), reru::BrushBitmap));
  // Each load sets the flag anew, so the refusal before does not stick to a document that fits.
  EXPECT_FALSE(brush_->brushImageTooLarge);
}

TEST_F(Commands, EachRasterLayerWithContentBecomesATip) {
  const fs::path path = Folder() / "tips.tvp";
  WriteDocument(path, 200, 100, [](reru::CMangaEngine& e) {
    e.GetLayer(0)->GetTile32().FillRect(10, 10, 30, 20, 0xFF000000u);
    int index = 0;
    e.AddLayer8(index, false, 0)->GetTile8().FillRect(50, 5, 7, 9, 255);
    e.AddLayer32(index, false);  // empty
    e.AddLayer1(index, false)->GetTile1().FillRect(0, 0, 3, 4, 1);
    reru::CMangaLayer* text = e.AddTextLayer(index, false);
    text->GetTile32().FillRect(0, 0, 10, 10, 0xFF000000u);
  });
  ASSERT_TRUE(brush_->LoadBrushImage(path.wstring(), reru::BrushBitmap));
  // The tips come from the 32-bit, 8-bit and 1-bit layers that were painted. The empty layer has
  // no content, and the text layer is left out although it has pixels.
  EXPECT_EQ(brush_->material.Count(), 3);

  // A roller takes the whole canvas of each raster layer, so the empty one is a blank stretch of
  // its ribbon; the text layer still gives none.
  ASSERT_TRUE(brush_->LoadBrushImage(path.wstring(), reru::BrushRoller));
  EXPECT_EQ(brush_->material.Count(), 4);
  double scale = 0;
  ASSERT_NE(brush_->material.Get(0, scale), nullptr);

  // A document that cannot be read gives no tips and no brush change.
  WriteText(Folder() / "bad.tvp", "garbage");
  EXPECT_FALSE(brush_->LoadBrushImage((Folder() / "bad.tvp").wstring(), reru::BrushBitmap));
}

TEST_F(Commands, ALayerRendersToItsContentOrTheCanvas) {
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  reru::CMangaEngine e(&align, &system);
  ASSERT_TRUE(e.NewDocument(200, 100, 2));
  reru::CMangaLayer* layer = e.GetLayer(0);
  layer->GetTile32().FillRect(10, 20, 30, 5, 0xFF112233u);
  reru::CImage32 image;
  // True crops to the painted area, so the image is 30 by 5 and its pixel (0, 0) is canvas pixel
  // (10, 20).
  ASSERT_TRUE(layer->RenderToImage(image, true));
  EXPECT_EQ(image.Width(), 30);
  EXPECT_EQ(image.Height(), 5);
  EXPECT_EQ(image.GetPixel(0, 0), 0xFF112233u);
  // False gives the whole 200 by 100 canvas: the same pixel is now at (10, 20), and unpainted
  // places are fully transparent.
  ASSERT_TRUE(layer->RenderToImage(image, false));
  EXPECT_EQ(image.Width(), 200);
  EXPECT_EQ(image.Height(), 100);
  EXPECT_EQ(image.GetPixel(10, 20), 0xFF112233u);
  EXPECT_EQ(image.GetPixel(0, 0), 0u);

  int index = 0;
  reru::CMangaLayer* grey = e.AddLayer8(index, false, 0);
  grey->GetTile8().FillRect(5, 6, 2, 3, 255);
  ASSERT_TRUE(grey->RenderToImage(image, true));
  EXPECT_EQ(image.Width(), 2);
  EXPECT_EQ(image.Height(), 3);
  // The last pixel of the 2 by 3 image. The shift leaves the alpha byte, which full coverage of
  // 255 turns into 0xFF.
  EXPECT_EQ(image.GetPixel(1, 2) >> 24, 0xFFu);

  reru::CMangaLayer* empty = e.AddLayer32(index, false);
  // An odd size set beforehand shows that a refused render leaves the caller's image untouched.
  image.Resize(7, 7);
  EXPECT_FALSE(empty->RenderToImage(image, true));
  EXPECT_EQ(image.Width(), 7);
  EXPECT_TRUE(empty->RenderToImage(image, false));
  reru::CMangaLayer* text = e.AddTextLayer(index, false);
  // A text layer is refused even for the whole canvas, which the empty raster layer was granted.
  EXPECT_FALSE(text->RenderToImage(image, false));
}

TEST_F(Commands, AScriptBrushIsAddedFromAWorkingScriptOnly) {
  const fs::path mine = Folder() / "mine";
  fs::create_directories(mine);
  WriteText(mine / "Wave.bs",
            "function default_size() return 33, 0.25 end\n"
            "function param1() return \"Gap\", 1, 9, 4 end\n"
            "function main(x, y, p) return 1 end\n");
  // The script loads without trouble and fails only when main is called, so the refusal shows that
  // main is tried out before the brush is added.
  WriteText(mine / "bad.bs", "function main(x, y, p) error(\"kaboom\") end\n");

  const std::size_t count = Brushes().size();
  brush_->AddScriptBrush((mine / "bad.bs").wstring());
  EXPECT_EQ(Brushes().size(), count);
  EXPECT_EQ(designShown, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].icon, plat::MsgIcon::Warning);
  // rfind with position 0 can only match at the very start, so this is a test for the beginning of
  // the text.
  EXPECT_EQ(boxes[0].text.rfind(L"The script does not perform properly.\n\nbad.bs\n\n", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(L"kaboom"), std::wstring::npos);
  // The refused script must not leave a copy in the script folder.
  EXPECT_FALSE(fs::exists(Scripts() / "bad.bs"));

  brush_->listView->Select(0);
  // The dialog opens with what the script reports: 33 from default_size as the width, the file
  // name without its extension as the name, and a single entry in the type list.
  AnswerDesign(mrOk, [](TFormBrushDesign& d) {
    EXPECT_EQ(d.EditName->Text(), L"Wave");
    EXPECT_EQ(d.ComboBoxWidth->Text(), L"33");
    EXPECT_EQ(d.ComboBoxType->Count(), 1);
  });
  brush_->AddScriptBrush((mine / "Wave.bs").wstring());
  ASSERT_EQ(Brushes().size(), count + 1);
  const reru::CBrushInfo& added = Brushes()[1];
  EXPECT_EQ(added.Type(), reru::BrushScript);
  EXPECT_EQ(added.name, L"Wave");
  EXPECT_EQ(added.scriptFile, L"Wave.bs");
  EXPECT_EQ(added.size, 33);
  // The second result of default_size becomes the minimum width ratio.
  EXPECT_DOUBLE_EQ(added.minR, 0.25);
  EXPECT_EQ(added.property.count, 1);
  // param1 returns \"Gap\", 1, 9, 4, and its last number is the value the option starts with.
  EXPECT_EQ(added.property.values[0], 4);
  EXPECT_TRUE(fs::exists(Scripts() / "Wave.bs"));

  // The same through the menu's open dialog, with the full path shown on failure.
  chosenFiles = {(mine / "bad.bs").wstring()};
  brush_->ChooseScriptBrush();
  ASSERT_EQ(boxes.size(), 2u);
  // A script chosen in the dialog is reported with its full path, while the direct call above
  // showed just bad.bs.
  EXPECT_NE(boxes[1].text.find((mine / "bad.bs").wstring()), std::wstring::npos);
  EXPECT_EQ(dialogs.back().Filters.at(0).Patterns.at(0), L"*.bs");
}

// A script whose top level or main runs into a bound is refused in one box, the script box with
// the file and the error text: no second box about the limits, none naming a brush "NONAME".
// One that runs into a bound and still works is named by its file in the notice.
TEST_F(Commands, AScriptStoppedByABoundIsRefusedInOneBoxNamingItsFile) {
  const fs::path mine = Folder() / "mine";
  fs::create_directories(mine);
  WriteText(mine / "spin.bs", "while true do end\n");
  // Asks for 2^22, about 4.2 million, small tables, so it meets the memory bound and not the time
  // bound.
  WriteText(mine / "hog.bs", "t = {} for i = 1, 2^22 do t[i] = {i} end\n");
  // The top level only defines main and ends at once; the time bound is met when main is tried
  // out.
  WriteText(mine / "late.bs", "function main(x, y, p) while true do end end\n");
  // The application's notice: a box of its own naming the brush.
  reru::SetScriptLimitHandler([](const std::wstring& name) { reru::MsgBox(nullptr, L"Limit: " + name, 2, 0); });
  const struct {
    const char* file;
    bool dropped;  // else chosen through the menu's dialog
    const char* error;
  } cases[] = {
      {"spin.bs", false, "ran too long"},
      {"spin.bs", true, "ran too long"},
      {"hog.bs", false, "not enough memory"},
      {"late.bs", true, "ran too long"},
  };
  const std::size_t count = Brushes().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Cleared for each case, so a size of 1 means a single box for this script. The limit notice
    // set up above would appear here as a second one.
    boxes.clear();
    const fs::path path = mine / c.file;
    if (c.dropped) {
      brush_->OnDropFiles(nullptr, {path.wstring()}, TPoint{});
    } else {
      chosenFiles = {path.wstring()};
      brush_->ChooseScriptBrush();
    }
    ASSERT_EQ(boxes.size(), 1u);
    // Dropped files are reported by name and chosen ones by full path.
    const std::wstring shown = c.dropped ? path.filename().wstring() : path.wstring();
    EXPECT_EQ(boxes[0].text.rfind(L"The script does not perform properly.\n\n" + shown + L"\n\n", 0), 0u)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(reru::Utf8ToWide(c.error)), std::wstring::npos) << boxes[0].text;
  }
  EXPECT_EQ(Brushes().size(), count);
  EXPECT_EQ(designShown, 0);

  // A script that caught the error of a bound works and is added; the notice names its brush.
  WriteText(mine / "careful.bs", "local ok = pcall(string.rep, 'x', 2^30)\nfunction main(x, y, p) end\n");
  // pcall catches the failure of the 2^30 character string, so the top level runs to its end and
  // the script still counts as working. The bound was met all the same, hence the notice.
  boxes.clear();
  chosenFiles = {(mine / "careful.bs").wstring()};
  AnswerDesign(mrOk);
  brush_->ChooseScriptBrush();
  // The handler is global, so it is taken out again to keep it from later tests.
  reru::SetScriptLimitHandler(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Limit: careful");
  EXPECT_EQ(Brushes().size(), count + 1);
}

// The box of an endless script speaks the interface's language to its last line, the words the
// script was stopped with.
TEST_F(Commands, AnEndlessScriptsBoxSpeaksTheInterfacesLanguage) {
  const fs::path mine = Folder() / "mine";
  fs::create_directories(mine);
  const fs::path spin = mine / "spin.bs";
  WriteText(spin, "while true do end\n");
  // The path between the first and last lines is the same in each language, so the table lists
  // only the words that change.
  const struct {
    int language;
    const wchar_t* first;  // the box's first line
    const wchar_t* last;
  } languages[] = {
      {0, L"正しく動作しないスクリプトです", L"スクリプトの実行に時間がかかりすぎたため停止しました"},
      {1, L"The script does not perform properly.", L"the script ran too long and was stopped"},
      {2, L"不能正常执行的脚本", L"脚本运行时间过长，已停止"},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    reru::SetLanguage(l.language);
    boxes.clear();
    chosenFiles = {spin.wstring()};
    brush_->ChooseScriptBrush();
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring& text = boxes[0].text;
    EXPECT_EQ(text.rfind(std::wstring(l.first) + L"\n\n" + spin.wstring() + L"\n\n", 0), 0u) << text;
    // Checks the end of the text as well, because the reason for the stop comes from the script
    // run and has to be translated along with the heading.
    EXPECT_TRUE(text.ends_with(l.last)) << text;
  }
}

// The palette's file dialogs open where the user saved last (the places the application names),
// else in the pictures folder or at home; never in the folder the program was started from, where
// an export would land unseen.
TEST_F(Commands, TheFileDialogsStartInTheUsersFolder) {
  // The current folder belongs to the whole process, so it is remembered here and put back at the
  // end, which also takes the process out of the fixture's folder.
  const fs::path started = fs::current_path();
  const fs::path work = Folder() / "work";
  const fs::path saved = Folder() / "saved";
  fs::create_directories(work);
  fs::create_directories(saved);
  // Starts the commands from a folder that none of the cases expects, so a dialog falling back to
  // the current folder is noticed.
  fs::current_path(work);
  const struct {
    const char* what;
    void (*run)(TFormBrush&);
  } commands[] = {
      {"Add (Script)", [](TFormBrush& b) { b.ChooseScriptBrush(); }},
      {"Add (Bitmap Brush)", [](TFormBrush& b) { b.ChooseImageBrush(); }},
      {"Export", [](TFormBrush& b) { b.BrushExportItemClick(nullptr); }},
      {"Import", [](TFormBrush& b) { b.BrushImportItemClick(nullptr); }},
  };
  // Asks for the folder used when no place is known, since pictures and home folders differ from
  // machine to machine.
  const std::wstring fallback = reru::Utf8ToWide(plat::DialogStartFolder({}).string());
  const struct {
    const char* what;
    // Tried in order: in the second case the first place does not exist, so the next one, saved,
    // is expected.
    std::vector<fs::path> places;
    std::wstring expected;
  } cases[] = {
      {"last save", {saved}, saved.wstring()},
      {"last save gone", {Folder() / "gone", saved}, saved.wstring()},
      {"nothing known", {}, fallback},
  };
  brush_->listView->Select(0);
  for (const auto& c : cases) {
    // The function refers to the local table of cases, so it must not outlive this test; it is
    // reset after the loop.
    reru::SetDialogPlaces([&c] { return c.places; });
    for (const auto& command : commands) {
      // chosenFiles is empty, so each dialog is cancelled: the command records where it would
      // start and does nothing more.
      dialogs.clear();
      command.run(*brush_);
      ASSERT_EQ(dialogs.size(), 1u) << command.what;
      EXPECT_EQ(dialogs[0].InitialDir, c.expected) << c.what << ", " << command.what;
      EXPECT_NE(dialogs[0].InitialDir, work.wstring()) << c.what << ", " << command.what;
    }
  }
  reru::SetDialogPlaces({});
  fs::current_path(started);
}

TEST_F(Commands, OnlyTheFirstDroppedFileCountsAndExtensionsIgnoreCase) {
  const fs::path mine = Folder() / "mine";
  fs::create_directories(mine);
  WriteText(mine / "LOUD.BS", "function main(x, y, p) return 1 end\n");
  WritePng(mine / "b.png", 4, 4);
  const std::size_t count = Brushes().size();
  AnswerDesign(mrOk);
  // The script comes first with its extension in capitals, the picture second. Only one dialog
  // answer is queued, and the picture must not be copied.
  brush_->OnDropFiles(nullptr, {(mine / "LOUD.BS").wstring(), (mine / "b.png").wstring()}, TPoint{});
  ASSERT_EQ(Brushes().size(), count + 1);
  EXPECT_EQ(Brushes()[1].Type(), reru::BrushScript);
  EXPECT_EQ(designShown, 1);
  EXPECT_FALSE(fs::exists(Bitmaps() / "b.png"));

  // In pattern mode the brush side takes no drop.
  brush_->SetMode(1);
  // The picture is now the only file dropped, so the mode alone is the reason that it is ignored.
  brush_->OnDropFiles(nullptr, {(mine / "b.png").wstring()}, TPoint{});
  EXPECT_EQ(designShown, 1);
  EXPECT_FALSE(fs::exists(Bitmaps() / "b.png"));
}

}  // namespace
