// Cut, copy and paste of objects between documents through the clipboard's object record, and
// the vector layer files the panel exports and imports.

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "document/MangaEngine.h"
#include "fileformats/objects/VectorFile.h"
#include "objects/ObjectRecord.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "forms/Dialogs.h"
#include "tests/objects/ObjectPanelFixture.h"

namespace {

using op::ObjectPanel;

// Adds to the panel fixture a five-object source layer and short readouts of what a layer holds.
// The clipboard tests follow one path: select, cut or copy, open or pick a target layer, paste,
// then compare positions, selection, undo labels and the record left on the clipboard.
class ObjectClipboard : public ObjectPanel {
 protected:
  // Document A with a vector layer of five rectangles at x = 0, 10, .. 40; the objects at
  // `chosen` selected.
  reru::CMangaLayer* Source(op::Doc& d, std::initializer_list<int> chosen) {
    reru::CMangaLayer* layer = VectorLayer(d);
    for (int i = 0; i < 5; ++i) AddRect(d, layer, 10 * i, 7, 6, 6);
    reru::CMangaVectors& list = layer->GetVectors();
    // An added object becomes the selected one, so without the clear the last rectangle would join
    // every cut or copy.
    list.ClearSelection();
    for (int i : chosen) list.SelectItem(i, true);
    panel_->FormResize(panel_);
    return layer;
  }
  // Because Source places object i at x = 10 * i, the x values tell which source objects arrived
  // and in which order: {500, 10, 20, 40} reads as one foreign object followed by source objects
  // 1, 2 and 4.
  static std::vector<int> Xs(const reru::CMangaLayer* layer) {
    std::vector<int> xs;
    for (int i = 0; i < layer->GetVectors().Count(); ++i) xs.push_back(layer->GetVectors().Get(i)->GetX());
    return xs;
  }
  static std::vector<int> Selected(const reru::CMangaLayer* layer) {
    std::vector<int> s;
    for (int i = 0; i < layer->GetVectors().Count(); ++i)
      if (layer->GetVectors().IsSelected(i)) s.push_back(i);
    return s;
  }
  // Writes a record without going through the panel, so a test can put payloads there that a cut
  // or copy would not produce. The length comes from the payload itself, so a shortened payload
  // still agrees with its header and the damage lies only in the contents.
  static void PutRecord(std::int32_t kind, const std::vector<std::uint8_t>& payload) {
    reru::TClipboardHeader header;
    header.kind = kind;
    header.length = std::int32_t(payload.size());
    reru::PutPrivateBlock(header, payload.data(), true);
  }
};

// A cut takes nothing out of the source layer by itself. It marks the objects and writes a record;
// the paste then moves them and leaves one step in each of the two documents.
TEST_F(ObjectClipboard, CutIntoAnotherDocumentMovesTheObjectsOnce) {
  op::Doc& a = Open(400, 300);
  reru::CMangaLayer* from = Source(a, {1, 2, 4});
  panel_->CutObjects();
  EXPECT_TRUE(panel_->CanPasteObjects());
  // Until the paste the cut objects are marked, and only they.
  std::vector<bool> marks;
  for (int i = 0; i < 5; ++i) marks.push_back(from->GetVectors().Get(i)->GetProp().cutMark);
  EXPECT_EQ(marks, (std::vector<bool>{false, true, true, false, true}));

  op::Doc& b = Open(800, 600);
  reru::CMangaLayer* to = VectorLayer(b);
  // An object already in the target shows that pasted objects go on top of existing ones: they
  // take indices 1 to 3, not 0 to 2.
  AddRect(b, to, 500, 500, 3, 3);
  panel_->PasteObjects();
  EXPECT_EQ(Xs(to), (std::vector<int>{500, 10, 20, 40}));
  EXPECT_EQ(to->GetVectors().Get(1)->GetY(), 7);
  EXPECT_EQ(Selected(to), (std::vector<int>{1, 2, 3}));
  // The last pasted object becomes the active one, and it is also among the selected ones.
  EXPECT_EQ(to->GetVectors().ActiveIndex(), 3);
  for (int i = 0; i < 4; ++i) {
    // The mark belongs to the pending cut and must not travel with the objects, and each pasted
    // object must refer to the engine of the document it now lives in.
    EXPECT_FALSE(to->GetVectors().Get(i)->GetProp().cutMark);
    EXPECT_EQ(to->GetVectors().Get(i)->GetEngine(), &b.engine);
  }
  // Only now are 10, 20 and 40 gone from the source; while the cut was pending all five were still
  // in the layer.
  EXPECT_EQ(Xs(from), (std::vector<int>{0, 30}));
  EXPECT_EQ(b.LastLabel(), "Paste Vector");
  EXPECT_EQ(b.LastKind(), 20);
  EXPECT_EQ(a.LastLabel(), "Cut Vector");
  EXPECT_EQ(a.LastKind(), 20);
  // The source is not the current document during the paste, so the panel has to ask the host to
  // redraw it explicitly, and it does so once.
  EXPECT_EQ(panelHost_->redrawn, (std::vector<reru::CMangaEngine*>{&a.engine}));
  EXPECT_EQ(host_->masks.back(), TFormObject::kAfterChange);

  // A cut is pasted once: the record is gone, and so is any trace of it.
  EXPECT_EQ(RecordKind(), reru::kClipboardKindNone);
  EXPECT_FALSE(panel_->CanPasteObjects());
  // With no record on the clipboard a paste ends without a message, unlike a paste of a record
  // that turns out to be stale.
  panel_->PasteObjects();
  EXPECT_EQ(to->GetVectors().Count(), 4);
  EXPECT_TRUE(boxes.empty());

  // The source's own step gives its objects back.
  Activate(a);
  a.UndoOnce();
  // The layer is taken from the engine again, so the check does not depend on `from` surviving the
  // undo.
  EXPECT_EQ(Xs(a.engine.GetCurrentLayer()), (std::vector<int>{0, 10, 20, 30, 40}));
}

// Copy and cut pause 100 ms under the wait cursor before the clipboard changes.
TEST_F(ObjectClipboard, CopyAndCutPauseUnderTheWaitCursorBeforeTheClipboardChanges) {
  op::Doc& a = Open();
  Source(a, {1});
  struct Pause {
    std::uint32_t ms;
    std::int32_t kindOnClipboard;
    plat::CursorToken cursor;
  };
  std::vector<Pause> pauses;
  // The recorder replaces the real wait and reads the clipboard and the cursor at the moment of
  // the pause, which cannot be seen once the command has returned.
  plat::Sleeper previous = plat::InstallSleeper([&pauses](std::uint32_t ms) {
    pauses.push_back({ms, RecordKind(), plat::CurrentCursor()});
  });
  panel_->CopyObjects();
  panel_->CutObjects();
  // The recorder refers to the local `pauses`, so it has to be removed before the first ASSERT,
  // which could leave the function early.
  plat::InstallSleeper(previous);
  ASSERT_EQ(pauses.size(), 2u);
  for (const Pause& p : pauses) {
    EXPECT_EQ(p.ms, 100u);
    EXPECT_EQ(p.cursor, plat::kWaitCursor);
  }
  // The first pause may find anything but a copied record. The second must still find the one left
  // by CopyObjects, which proves that the cut had not yet written its own.
  EXPECT_NE(pauses[0].kindOnClipboard, reru::kClipboardKindObjectsCopied);
  EXPECT_EQ(pauses[1].kindOnClipboard, reru::kClipboardKindObjectsCopied);
  EXPECT_EQ(RecordKind(), reru::kClipboardKindObjectsCut);
}

TEST_F(ObjectClipboard, CutAndPasteInOneDocumentIsOneStep) {
  op::Doc& a = Open();
  reru::CMangaLayer* from = Source(a, {0, 3});
  // The index is kept because the new layer becomes the current one, and the source layer has to
  // be looked up again after the undo.
  const int fromIndex = a.engine.GetLayers().ActiveIndex();
  panel_->CutObjects();
  reru::CMangaLayer* to = VectorLayer(a);
  panel_->PasteObjects();
  EXPECT_EQ(Xs(to), (std::vector<int>{0, 30}));
  EXPECT_EQ(Xs(from), (std::vector<int>{10, 20, 40}));
  EXPECT_EQ(a.LastLabel(), "Cut/Paste Vector");
  EXPECT_EQ(a.LastKind(), 21);
  // One undo takes back both halves, the removal from one layer and the insertion into the other,
  // and nothing is left to undo. The kind is 21 here, where a move between documents leaves a step
  // of kind 20 in each.
  EXPECT_EQ(a.UndoOnce(), 21);
  EXPECT_FALSE(a.Undo().CanUndo());
  EXPECT_EQ(Xs(a.engine.GetLayer(fromIndex)), (std::vector<int>{0, 10, 20, 30, 40}));
  EXPECT_EQ(a.engine.GetCurrentLayer()->GetVectors().Count(), 0);
}

TEST_F(ObjectClipboard, CutWithinOneLayerPutsTheObjectsOnTop) {
  op::Doc& a = Open();
  reru::CMangaLayer* layer = Source(a, {0, 2});
  panel_->CutObjects();
  panel_->PasteObjects();
  // Objects 0 and 2 leave their places before they are appended, so the rest closes up to 10, 30,
  // 40 and the pasted pair lands at indices 3 and 4. The count stays at five.
  EXPECT_EQ(Xs(layer), (std::vector<int>{10, 30, 40, 0, 20}));
  EXPECT_EQ(Selected(layer), (std::vector<int>{3, 4}));
}

TEST_F(ObjectClipboard, ACopyPastesAgainUntilItsLayerChanges) {
  op::Doc& a = Open();
  reru::CMangaLayer* from = Source(a, {3});
  panel_->CopyObjects();
  EXPECT_FALSE(from->GetVectors().Get(3)->GetProp().cutMark);
  op::Doc& b = Open();
  reru::CMangaLayer* to = VectorLayer(b);
  panel_->PasteObjects();
  // The second paste reads the same record again. A copy leaves its record in place, whereas a cut
  // clears it on the first paste.
  panel_->PasteObjects();
  EXPECT_EQ(Xs(to), (std::vector<int>{30, 30}));
  EXPECT_EQ(Xs(from).size(), 5u);
  EXPECT_EQ(RecordKind(), reru::kClipboardKindObjectsCopied);

  // An object added to the source shifts what the indices name: refused, cleared, said.
  AddRect(a, from, 99, 0, 1, 1);
  // The step count is taken after the two good pastes, so the comparison below shows that the
  // refused one recorded nothing.
  const int steps = b.Undo().GetCount();
  panel_->PasteObjects();
  EXPECT_EQ(to->GetVectors().Count(), 2);
  EXPECT_EQ(b.Undo().GetCount(), steps);
  EXPECT_EQ(RecordKind(), reru::kClipboardKindNone);
  EXPECT_FALSE(panel_->CanPasteObjects());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], ObjectMessageText(6));
}

TEST_F(ObjectClipboard, ARecordOfAClosedDocumentIsClearedOnPaste) {
  op::Doc& a = Open();
  Source(a, {0, 1});
  panel_->CopyObjects();
  op::Doc& b = Open();
  reru::CMangaLayer* to = VectorLayer(b);
  // The other document is already open with a vector layer, so the paste has a valid target and
  // can only fail because its source is gone.
  Close(a);
  // The record still looks like one until a paste tries it.
  EXPECT_TRUE(panel_->CanPasteObjects());
  panel_->PasteObjects();
  EXPECT_EQ(to->GetVectors().Count(), 0);
  EXPECT_FALSE(b.Undo().CanUndo());
  EXPECT_FALSE(panel_->CanPasteObjects());
  EXPECT_EQ(RecordKind(), reru::kClipboardKindNone);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ObjectClipboard, DamagedRecordsAreRefusedAndCleared) {
  op::Doc& a = Open();
  reru::CMangaLayer* from = Source(a, {0, 1, 2});
  const int layerIndex = a.engine.GetLayers().ActiveIndex();
  op::Doc& b = Open();
  reru::CMangaLayer* to = VectorLayer(b);
  // The valid record is the base for the cases: each changes one thing in a copy of it, so a
  // refusal can be put down to that change.
  reru::TObjectRecord good;
  good.window = reru::ObjectRecordWindowId(a.engine);
  good.layer = layerIndex;
  // The count is that of the objects in the source layer, not of the indices listed. A paste can
  // thus notice that the layer has gained or lost objects since the record was written.
  good.count = 5;
  good.indices = {0, 1, 2};
  struct Case {
    const char* what;
    std::int32_t kind;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> shortBytes = reru::EncodeObjectRecord(good);
  shortBytes.resize(shortBytes.size() - 2);
  reru::TObjectRecord unordered = good;
  // Both indices exist in the layer; only their descending order makes the record invalid.
  unordered.indices = {2, 0};
  reru::TObjectRecord otherLayer = good;
  otherLayer.layer = 0;  // the 32-bit layer
  reru::TObjectRecord missingLayer = good;
  missingLayer.layer = 40;
  reru::TObjectRecord otherRun = good;
  // Flipping bits 40 to 47 gives an id that differs from the window's own, whatever that was.
  otherRun.window ^= 0xFFull << 40;
  const std::vector<Case> cases = {
      {"truncated", reru::kClipboardKindObjectsCut, shortBytes},
      {"indices out of order", reru::kClipboardKindObjectsCopied, reru::EncodeObjectRecord(unordered)},
      {"a raster layer", reru::kClipboardKindObjectsCopied, reru::EncodeObjectRecord(otherLayer)},
      {"no such layer", reru::kClipboardKindObjectsCopied, reru::EncodeObjectRecord(missingLayer)},
      {"a window of another run", reru::kClipboardKindObjectsCut, reru::EncodeObjectRecord(otherRun)},
  };
  for (const Case& c : cases) {
    boxes.clear();
    PutRecord(c.kind, c.bytes);
    // Marking reads the record too, so a damaged one must not mark objects in the layer it seems
    // to name. Object 0 is checked because the valid record lists it.
    panel_->MarkCutObjects();
    EXPECT_FALSE(from->GetVectors().Get(0)->GetProp().cutMark) << c.what;
    panel_->PasteObjects();
    EXPECT_EQ(to->GetVectors().Count(), 0) << c.what;
    EXPECT_EQ(RecordKind(), reru::kClipboardKindNone) << c.what;
    EXPECT_EQ(boxes.size(), 1u) << c.what;
  }
  EXPECT_FALSE(b.Undo().CanUndo());
  // The good record pastes.
  PutRecord(reru::kClipboardKindObjectsCopied, reru::EncodeObjectRecord(good));
  panel_->PasteObjects();
  // Same source, same target and the same indices as in the base record, so the refusals above
  // came from the damage and not from the setup.
  EXPECT_EQ(Xs(to), (std::vector<int>{0, 10, 20}));
}

TEST_F(ObjectClipboard, PasteIntoALockedLayerIsRefusedAndAFullLayerTakesWhatFits) {
  op::Doc& a = Open();
  Source(a, {0, 1, 2});
  panel_->CopyObjects();
  op::Doc& b = Open();
  reru::CMangaLayer* to = VectorLayer(b);
  to->SetLocked(true);
  panel_->PasteObjects();
  EXPECT_EQ(to->GetVectors().Count(), 0);
  // The refusal is announced, but the record stays, so the same copy can be pasted once the layer
  // is unlocked.
  EXPECT_EQ(boxes.size(), 1u);
  to->SetLocked(false);
  // Leaves room for a single object. Of the three copied ones only the first, with x = 0, goes in,
  // and the layer stops at 1024 while the record stays for another paste.
  for (int i = 0; i < 1023; ++i) to->GetVectors().Append();
  panel_->PasteObjects();
  EXPECT_EQ(to->GetVectors().Count(), 1024);
  EXPECT_EQ(to->GetVectors().Get(1023)->GetX(), 0);
  EXPECT_EQ(RecordKind(), reru::kClipboardKindObjectsCopied);
}

// Gives each test an empty folder of its own, made after the panel fixture is set up and removed
// before that fixture is torn down.
class ObjectFiles : public ObjectPanel {
 protected:
  void SetUp() override {
    ObjectPanel::SetUp();
    // The process id keeps test programs running at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("i96-rvl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ObjectPanel::TearDown();
  }
  std::filesystem::path dir;
};

TEST_F(ObjectFiles, ExportThenImportKeepsCoordinatesOnAnotherCanvas) {
  op::Doc& a = Open(2000, 3000);
  reru::CMangaLayer* from = VectorLayer(a);
  AddRect(a, from, 120, 340, 50, 60);
  AddFrame(a, from, {{10, 20}, {300, 20}}, 5);
  const std::wstring path = (dir / "layer.rvl").wstring();
  ASSERT_TRUE(panel_->ExportFile(path));
  std::ifstream in(dir / "layer.rvl");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file carries the canvas size of its source, 2000 by 3000, yet the import into a 500 by 400
  // document below neither scales nor shifts the objects to fit.
  EXPECT_NE(text.find("w=\"2000\""), std::string::npos);
  EXPECT_NE(text.find("h=\"3000\""), std::string::npos);

  op::Doc& b = Open(500, 400);
  reru::CMangaLayer* to = VectorLayer(b);
  ASSERT_TRUE(panel_->ImportFile(path));
  ASSERT_EQ(to->GetVectors().Count(), 2);
  EXPECT_EQ(to->GetVectors().Get(0)->GetRect(), reru::NRECT(120, 340, 50, 60));
  EXPECT_EQ(to->GetVectors().Get(1)->GetPoints()[1].x, 300);
  EXPECT_EQ(to->GetVectors().Get(0)->GetEngine(), &b.engine);
  EXPECT_EQ(b.LastLabel(), "Vector (Import)");
  EXPECT_EQ(b.LastKind(), 20);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ObjectFiles, AnUnreadableFileChangesNothingRecordsNothingAndSaysSo) {
  op::Doc& a = Open();
  reru::CMangaLayer* layer = VectorLayer(a);
  AddRect(a, layer, 1, 2, 3, 4);
  struct Case {
    const char* name;
    const char* text;
  };
  // Three ways to fail: no file at all (a null text means none is written), text that is not XML,
  // and well-formed XML with another root element.
  for (const Case& c : {Case{"missing.rvl", nullptr}, Case{"notxml.rvl", "<<<not xml"},
                        Case{"noroot.rvl", "<?xml version=\"1.0\"?><Other w=\"1\"/>"}}) {
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the import opens the file.
    if (c.text != nullptr) std::ofstream(dir / c.name) << c.text;
    boxes.clear();
    const std::wstring path = (dir / c.name).wstring();
    EXPECT_FALSE(panel_->ImportFile(path)) << c.name;
    ASSERT_EQ(layer->GetVectors().Count(), 1) << c.name;
    EXPECT_EQ(layer->GetVectors().Get(0)->GetRect(), reru::NRECT(1, 2, 3, 4));
    EXPECT_FALSE(a.Undo().CanUndo()) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0], ObjectMessageText(5) + L"\n\n" + path);
  }
}

TEST_F(ObjectFiles, AFailedExportIsReported) {
  op::Doc& a = Open();
  reru::CMangaLayer* layer = VectorLayer(a);
  AddRect(a, layer, 1, 2, 3, 4);
  const std::wstring missingFolder = (dir / "no-such-folder" / "x.rvl").wstring();
  EXPECT_FALSE(panel_->ExportFile(missingFolder));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(missingFolder), std::wstring::npos);
  // The export must not create the missing folder in order to succeed.
  EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

}  // namespace

namespace {

TEST_F(ObjectFiles, TheMenuEntriesAskForRvlFiles) {
  op::Doc& a = Open();
  reru::CMangaLayer* layer = VectorLayer(a);
  AddRect(a, layer, 4, 5, 6, 7);
  std::vector<TFileDialogRequest> asked;
  const std::wstring path = (dir / "menu.rvl").wstring();
  SetFileDialogScript([&](TFileDialogRequest& r) {
    // The request is stored before the answer is filled in, so `asked` shows what the panel itself
    // set. Both dialogs get the same path, which lets the import read what the export has just
    // written.
    asked.push_back(r);
    r.Files = {path};
    return true;
  });
  panel_->ObjectExportItem->Click();
  op::Doc& b = Open();
  reru::CMangaLayer* to = VectorLayer(b);
  panel_->ObjectImportFileItem->Click();
  // The script refers to locals of the test, so it is taken out before an ASSERT can end the
  // function.
  SetFileDialogScript(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].Save);
  EXPECT_EQ(asked[0].DefaultExt, L"rvl");
  EXPECT_TRUE(asked[0].Options & ofOverwritePrompt);
  EXPECT_FALSE(asked[1].Save);
  for (const TFileDialogRequest& r : asked) {
    ASSERT_EQ(r.Filters.size(), 1u);
    EXPECT_EQ(r.Filters[0].Description, L"RVL (*.rvl)");
    EXPECT_EQ(r.Filters[0].Patterns, std::vector<UnicodeString>{L"*.rvl"});
  }
  ASSERT_EQ(to->GetVectors().Count(), 1);
  EXPECT_EQ(to->GetVectors().Get(0)->GetRect(), reru::NRECT(4, 5, 6, 7));
}

}  // namespace
