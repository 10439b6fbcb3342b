// The frame's document commands on a real document window: new pages with a comic guide, the
// selection commands after their dialogs, fill and clear, the cloud and sand patterns, the
// flattening dialog and its copies, and the layer panel's search for drawn tiles.

#include <gtest/gtest.h>

#include "app/RefreshMask.h"
#include "filters/engine/FilterInfo.h"
#include "document/MangaVector.h"
#include "imaging/ClipboardImage.h"
#include "image/Image1.h"
#include "image/Image8.h"
#include "input/state/MangaControl.h"
#include "tests/app/CommandFixture.h"

namespace {

using reru::CMangaLayer;
using reru::NRECT;

// Adds two shorthands to the command fixture. Both look the object up afresh on each call, so they
// follow a change of current layer or selection made by the command just run.
class DocumentCommandBodiesTest : public CommandFixture {
 protected:
  CMangaLayer* Current(TMDIChild* child) { return child->Document()->GetCurrentLayer(); }
  // Reads the active selection's mask in document pixels: 255 is fully selected, 0 is outside, and
  // values between are soft edges.
  std::uint8_t Mask(TMDIChild* child, int x, int y) {
    return child->Document()->GetSelects().ActiveItem()->GetImage().GetPixel(x, y);
  }
};

// Records what the commands ask of the later subsystems.
class TRecordingServices : public ICommandServices {
 public:
  // The answer of CanDrawCloud. When false, the command has to end before either drawing call and
  // without an undo step.
  bool patterns = true;
  bool memory = true;  // false: the pattern's memory cannot be had
  // Names of the requests in the order they came. The recorder outlives single commands, so tests
  // that compare the whole list clear it first.
  std::vector<std::string> calls;
  NRECT rect;
  // Kept for comparing its address only; the selection image belongs to the document.
  const reru::CImageTile8* mask = nullptr;
  int offsetX = 0, offsetY = 0;
  // Starts at -1 because 0 and 1 are both real kinds, so a call that never came cannot pass for
  // one of them.
  int kind = -1;
  std::uint32_t fore = 0, back = 0;

  bool CanDrawCloud() override { return patterns; }
  // Follows the order expected of a pattern drawer: the request is noted even if it will be
  // refused, a refusal returns before begin(), and begin() runs before the first pixel changes.
  // The command can thus leave no undo step when memory is short.
  bool DrawCloud32(reru::CImageTile32& image, const reru::CFilterInfo& target, int k, std::uint32_t f,
                   std::uint32_t b, const std::function<void()>& begin) override {
    Note("cloud32", target, k, f, b);
    if (!memory) return false;
    begin();
    // A single pixel at the rectangle's corner stands for the pattern; it is enough to show
    // whether the layer was written to.
    image.SetPixel(target.rect.x, target.rect.y, 0xFF123456u);
    return true;
  }
  // The 8-bit twin keeps the same order of note, refusal, begin() and write. Its colours are
  // single paint bytes, which Note widens to 32 bits.
  bool DrawCloud8(reru::CImageTile8& image, const reru::CFilterInfo& target, int k, std::uint8_t f,
                  std::uint8_t b, const std::function<void()>& begin) override {
    Note("cloud8", target, k, f, b);
    if (!memory) return false;
    begin();
    image.SetPixel(target.rect.x, target.rect.y, 77);
    return true;
  }
  void PatternFill(TMDIChild&) override { calls.push_back("pattern"); }
  void DeleteSelectedObjects(TMDIChild&) override { calls.push_back("delete objects"); }

 private:
  // Copies the target's fields, since the reference is only good for the duration of the call.
  // Each call overwrites the values of the one before, while the names pile up in calls.
  void Note(const char* what, const reru::CFilterInfo& target, int k, std::uint32_t f, std::uint32_t b) {
    calls.push_back(what);
    rect = target.rect;
    mask = target.mask;
    offsetX = target.offsetX;
    offsetY = target.offsetY;
    kind = k;
    fore = f;
    back = b;
  }
};

TEST_F(DocumentCommandBodiesTest, ATwoPageSpreadPageHasItsGuideOnABottomBackgroundLayer) {
  // The colour goes in with a zero alpha byte, 0x00FFFFFF, and the last argument, 2, picks the
  // two-page guide checked below.
  TMDIChild* child = form_->NewDocument(1000, 700, 350, CMangaLayer::k8bpp, true, 0x00FFFFFFu, 2);
  ASSERT_NE(child, nullptr);
  reru::CMangaEngine& document = *child->Document();
  ASSERT_EQ(document.GetLayers().Count(), 2);
  const CMangaLayer* bottom = document.GetLayer(0);
  EXPECT_TRUE(bottom->IsVector());
  EXPECT_EQ(bottom->GetName(), L"Background");
  ASSERT_EQ(bottom->GetVectors().Count(), 1);
  const reru::CMangaVector* guide = bottom->GetVectors().Get(0);
  EXPECT_EQ(guide->GetProp().type, reru::TMangaVectorProp::kComicTemplate);
  EXPECT_EQ(guide->GetProp().name, L"Pro Manga (2-Page Spread)");
  EXPECT_TRUE(guide->GetProp().comic.open);
  // A width above zero shows that the guide's thumbnail was already rendered when the page was
  // made.
  EXPECT_GT(guide->GetThumbnail().Width(), 0);
  EXPECT_TRUE(document.GetLayer(1)->Is8bpp());
  // The drawing layer above is current, so the first stroke does not land on the guide.
  EXPECT_EQ(document.GetCurrentLayer(), document.GetLayer(1));
  // Adding the guide belongs to making the page: the user must not be able to undo it.
  EXPECT_FALSE(Undo(child)->CanUndo());
  EXPECT_FALSE(Undo(child)->CanRedo());
  // An opaque background: no checkerboard, the colour made opaque.
  EXPECT_FALSE(document.IsTransBG());
  EXPECT_EQ(document.BgColor(), 0xFFFFFFFFu);
  EXPECT_EQ(document.GetDpi(), 350);
}

TEST_F(DocumentCommandBodiesTest, SelectionDialogsNameTheirCommandAndOnlyOkRunsIt) {
  TMDIChild* child = OpenDocument(200, 100);
  // The arguments are left, top, width and height, so the selection covers x 40 to 59 and y 30 to
  // 49.
  SelectRect(child, 40, 30, 20, 20);
  std::vector<TSelectExtendRequest> seen;
  // The scripted dialog stores each request before changing it, so seen holds what the command
  // itself filled in. Because the push comes first, the size is 1 during the first call, and that
  // call alone returns false.
  dialogs_->selectExtend = [&](TSelectExtendRequest& r) {
    seen.push_back(r);
    r.pixels = 5;
    r.round = false;
    return seen.size() != 1;  // the first one is cancelled
  };
  // The cancelled dialog has still written 5 pixels into the request; the command must ignore
  // them.
  form_->SelectExpand();
  EXPECT_FALSE(Undo(child)->CanUndo());
  form_->SelectExpand();
  EXPECT_EQ(NextUndo(child), "Select (Extend)");
  // Growing by 5 moves the corner from (40, 30) to (35, 25). With round off the corner pixel
  // itself is selected, and one pixel further left is not.
  EXPECT_EQ(Mask(child, 35, 25), 255);
  EXPECT_EQ(Mask(child, 34, 25), 0);
  form_->SelectContract();
  EXPECT_EQ(NextUndo(child), "Select (Shrink)");
  // Shrinking by the same 5 pixels brings the corner back to (40, 30), so the pixel gained before
  // is lost again.
  EXPECT_EQ(Mask(child, 35, 25), 0);
  EXPECT_EQ(Mask(child, 40, 30), 255);
  form_->SelectGauss();
  EXPECT_EQ(NextUndo(child), "Select (Gauss)");
  // Two expansions, one contraction and one blur make four requests, at indexes 0 and 1, 2, and 3.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].caption, L"Expand Selection");
  EXPECT_EQ(seen[2].caption, L"Contract Selection");
  EXPECT_EQ(seen[3].caption, L"Gaussian Blur to Selection");
  EXPECT_TRUE(seen[1].roundEnabled);
  EXPECT_TRUE(seen[2].roundEnabled);
  // A blur has no corner shape to choose, so its dialog greys the round option out.
  EXPECT_FALSE(seen[3].roundEnabled);

  form_->SelectToRect();
  EXPECT_EQ(NextUndo(child), "Select (to Rect)");
  form_->SelectPixels(0, false);
  EXPECT_EQ(NextUndo(child), "Select Pixels");
  form_->SelectRange();
  EXPECT_EQ(NextUndo(child), "Select (Range)");
}

TEST_F(DocumentCommandBodiesTest, TheOutlineIsDrawnInTheForegroundColour) {
  TMDIChild* child = OpenDocument(200, 100);
  SelectRect(child, 40, 30, 20, 20);
  ShellHooks().control->SetForeColor(0xFF00FF00u);
  TSelectBorderRequest seen;
  dialogs_->selectBorder = [&](TSelectBorderRequest& r) {
    // Copied before the answers are written, so the checks on the caption and the round box see
    // the command's presets.
    seen = r;
    r.position = 1;  // outside
    r.pixels = 3;
    r.round = false;
    return true;
  };
  form_->SelectBorder();
  EXPECT_EQ(seen.caption, L"Draw Selection Outline ");
  EXPECT_TRUE(seen.round);  // checked in the dialog's design
  EXPECT_EQ(NextUndo(child), "Fill (Border)");
  const reru::CImageTile32& plane = Current(child)->GetTile32();
  // The selection starts at x = 40, so a 3 pixel outline outside it covers x 37 to 39. The pixel
  // at 38 is in that band; the one at 45 lies inside the selection and stays transparent.
  EXPECT_EQ(plane.GetPixel(38, 35), 0xFF00FF00u);
  EXPECT_EQ(plane.GetPixel(45, 35), 0u);
  // The colour lives in the shell's shared control, not in the document, so it is put back to
  // black by hand.
  ShellHooks().control->SetForeColor(0xFF000000u);
}

TEST_F(DocumentCommandBodiesTest, FillAndClearGoToTheLayerOrToTheirPanels) {
  auto services = std::make_unique<TRecordingServices>();
  // The raw pointer is taken before the move. It stays good as long as these services are the
  // installed ones.
  TRecordingServices* recorder = services.get();
  InstallCommandServices(std::move(services));
  TMDIChild* child = OpenDocument(200, 100);
  SelectRect(child, 10, 10, 5, 5);
  form_->FillCommand(0);
  EXPECT_EQ(NextUndo(child), "Fill (Selected)");
  EXPECT_EQ(Current(child)->GetTile32().GetPixel(12, 12), 0xFF000000u);
  // Argument 1 hands the fill to the pattern service instead of painting the layer, which gives
  // the first entry in the recorded calls.
  form_->FillCommand(1);
  form_->ClearCommand();
  EXPECT_EQ(NextUndo(child), "Clear (Selected)");
  EXPECT_EQ(Current(child)->GetTile32().GetPixel(12, 12), 0u);
  int index = 0;
  // The new vector layer becomes the current one, which turns the same clear command into a
  // deletion of selected objects.
  child->Document()->AddVectorLayer(index, false);
  // Counted after the layer was added, so that only what the clear command records could make a
  // difference.
  const int steps = Steps(child);
  form_->ClearCommand();
  EXPECT_EQ(Steps(child), steps);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"pattern", "delete objects"}));
}

TEST_F(DocumentCommandBodiesTest, ThePatternsAskBeforeFourMegapixelsAndDrawIntoTheSelectionsTiles) {
  auto services = std::make_unique<TRecordingServices>();
  TRecordingServices* recorder = services.get();
  InstallCommandServices(std::move(services));
  ShellHooks().control->SetForeColor(0xFF102030u);
  ShellHooks().control->SetBackColor(0xFFF0E0D0u);
  // The limit is a pixel count and is itself included: 2048 x 2048 and 4096 x 1024 are both
  // 4,194,304 and ask, while 2048 x 2047 is 4,192,256 and does not.
  const struct {
    int width, height;
    bool asked;
  } sizes[] = {{2048, 2048, true}, {2048, 2047, false}, {4096, 1024, true}, {1, 1, false}};
  for (const auto& s : sizes) {
    // Puts both sizes into one readable number: 2048 by 2047 shows as 20482047.
    SCOPED_TRACE(s.width * 10000 + s.height);
    TMDIChild* child = OpenDocument(s.width, s.height);
    messages_.clear();
    recorder->calls.clear();
    // Set for the small sizes too. They draw all the same, which proves that no question stood in
    // the way.
    answer_ = plat::kMsgCancel;
    form_->DrawCloudFilter(0);
    if (s.asked) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0], L"Proceed to apply in a large range?\n\n" + std::to_wstring(s.width) + L" * " +
                                  std::to_wstring(s.height) + L" pixel");
      // Cancel leaves the layer alone.
      EXPECT_TRUE(recorder->calls.empty());
      EXPECT_FALSE(Undo(child)->CanUndo());
    } else {
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(recorder->calls, std::vector<std::string>{"cloud32"});
      EXPECT_EQ(recorder->rect, NRECT(0, 0, s.width, s.height));
      EXPECT_EQ(NextUndo(child), "Filter (Cloud)");
    }
    TObject::Free(child);
    Pump();
  }
  answer_ = plat::kMsgOk;

  // With a selection: the question counts the selected pixels, the pattern covers the
  // selection's tiles in layer pixels.
  TMDIChild* child = OpenDocument(3000, 3000);
  // Document x is layer x plus the offset, so with -10 a document position lies 10 further right
  // in layer pixels.
  Current(child)->SetOffset(-10, 0);
  // Covers x 200 to 2247 and y 300 to 2347, deliberately off the tile borders.
  SelectRect(child, 200, 300, 2048, 2048);
  messages_.clear();
  recorder->calls.clear();
  form_->DrawCloudFilter(1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Proceed to apply in a large range?\n\n2048 * 2048 pixel");
  // Tiles are 128 pixels wide. In x the selection runs from tile edge 128 to 2304, in y from 256
  // to 2432, so both sides measure 2176. The 10 added to the left edge turns document into layer
  // pixels.
  EXPECT_EQ(recorder->rect, NRECT(128 + 10, 256, 2176, 2176));
  // The pattern blends through the selection, placed by the layer's offset.
  EXPECT_EQ(recorder->mask, &child->Document()->GetSelects().ActiveItem()->GetImage());
  EXPECT_EQ(recorder->offsetX, -10);
  EXPECT_EQ(recorder->offsetY, 0);
  EXPECT_EQ(recorder->kind, 1);
  EXPECT_EQ(recorder->fore, 0xFF102030u);
  EXPECT_EQ(recorder->back, 0xFFF0E0D0u);
  EXPECT_EQ(NextUndo(child), "Filter (Cloud)");

  // 8-bit layers get the grey pattern; vector layers and documents without the engine nothing.
  int index = 0;
  // The added layer becomes current, so the next command meets an 8-bit layer under the same
  // selection.
  child->Document()->AddLayer8(index, false, 0);
  recorder->calls.clear();
  form_->DrawCloudFilter(0);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"cloud8"});
  // Paint values: 255 - (16 + 32 + 48) / 3 and 255 - (240 + 224 + 208) / 3.
  EXPECT_EQ(recorder->fore, 223u);
  EXPECT_EQ(recorder->back, 31u);
  child->Document()->AddVectorLayer(index, false);
  int steps = Steps(child);
  recorder->calls.clear();
  form_->DrawCloudFilter(1);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(Steps(child), steps);
  // Back to the colour layer, which drew before, so that only the missing pattern engine can
  // explain why nothing happens now.
  child->Document()->SetCurrentLayer(0);
  recorder->patterns = false;
  form_->DrawCloudFilter(0);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(Steps(child), steps);
  // Asked after the commands that ended early, since those paths too must leave the engine free.
  EXPECT_FALSE(reru::CMangaEngine::IsBusy());
  ShellHooks().control->SetForeColor(0xFF000000u);
  ShellHooks().control->SetBackColor(0xFFFFFFFFu);
}

TEST_F(DocumentCommandBodiesTest, APatternWithoutMemoryTellsTheUserAndRecordsNoStep) {
  auto services = std::make_unique<TRecordingServices>();
  services->memory = false;
  TRecordingServices* recorder = services.get();
  InstallCommandServices(std::move(services));
  // 600,000 pixels stay below the size that raises the question, so the memory message is the only
  // one. The layer's 2,400,000 bytes are 2.29 MB, shown as 2.
  TMDIChild* child = OpenDocument(1000, 600);
  CMangaLayer* layer = Current(child);
  // This is the very pixel the recorder would overwrite, at the corner of the target rectangle, so
  // finding it unchanged proves that nothing was drawn.
  layer->GetTile32().SetPixel(0, 0, 0xFF445566u);
  const int steps = Steps(child);
  messages_.clear();
  form_->DrawCloudFilter(1);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"cloud32"});
  // 1000 x 600 x 4 bytes.
  EXPECT_EQ(messages_, std::vector<std::wstring>{L"Not enough memory\n\n2 MB"});
  EXPECT_EQ(Steps(child), steps);
  EXPECT_EQ(layer->GetTile32().GetPixel(0, 0), 0xFF445566u);
  EXPECT_FALSE(reru::CMangaEngine::IsBusy());
}

TEST_F(DocumentCommandBodiesTest, TheEnginesPatternRunsFromTheBackgroundToTheForeground) {
  // With no services installed, the command falls to the engine's own pattern, so real pixels can
  // be checked.
  InstallCommandServices(nullptr);
  // Each channel of the foreground is higher than the same channel of the background, which lets
  // red alone order the blended pixels below.
  ShellHooks().control->SetForeColor(0xFFE0C0A0u);
  ShellHooks().control->SetBackColor(0xFF203040u);
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    TMDIChild* child = OpenDocument(150, 100);
    form_->DrawCloudFilter(kind);
    EXPECT_EQ(NextUndo(child), "Filter (Cloud)");
    const reru::CImageTile32& image = Current(child)->GetTile32();
    std::uint32_t darkest = 0xFFFFFFFFu, lightest = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 150; ++x) {
        const std::uint32_t p = image.GetPixel(x, y);
        // Every channel moves the same way from background to foreground, so red orders them.
        if ((p & 0xFF0000u) < (darkest & 0xFF0000u)) darkest = p;
        // The comparison includes equality so that the first pixel replaces the starting zero even
        // if its red is 0.
        if ((p & 0xFF0000u) >= (lightest & 0xFF0000u)) lightest = p;
      }
    // The extremes must be the exact colours: the pattern has to reach both ends of its range,
    // opaque, even on a small picture.
    EXPECT_EQ(darkest, 0xFF203040u);
    EXPECT_EQ(lightest, 0xFFE0C0A0u);
    TObject::Free(child);
    Pump();
  }
  ShellHooks().control->SetForeColor(0xFF000000u);
  ShellHooks().control->SetBackColor(0xFFFFFFFFu);
}

TEST_F(DocumentCommandBodiesTest, TheFirstDrawnTileIsFoundRowByRow) {
  auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  engine->NewDocument(600, 400, CMangaLayer::k32bpp);
  int index = 0;
  CMangaLayer* colour = engine->GetLayer(0);
  CMangaLayer* grey = engine->AddLayer8(index, false, 0);
  CMangaLayer* bits = engine->AddLayer1(index, false);
  CMangaLayer* vector = engine->AddVectorLayer(index, false);
  // An empty layer gives the origin, the same answer as a vector layer, which has no tiles to
  // search.
  EXPECT_EQ(FindLayerContent(*colour), (TPoint{0, 0}));
  colour->GetTile32().SetPixel(300, 10, 0xFF000000u);
  colour->GetTile32().SetPixel(5, 300, 0xFF000000u);
  // The pixels lie in tiles (2, 0) and (0, 2). Going row by row finds (2, 0) first, and the result
  // is that tile's centre: 2 * 128 + 64 = 320 and 64. A search by columns would give (64, 320).
  EXPECT_EQ(FindLayerContent(*colour), (TPoint{320, 64}));
  grey->GetTile8().SetPixel(5, 200, 9);
  // Row 200 is in the second row of tiles, whose centre is 128 + 64 = 192.
  EXPECT_EQ(FindLayerContent(*grey), (TPoint{64, 192}));
  // A tile filled with a value counts; a tile whose pixels were all cleared does not.
  bits->GetTile1().SetPixel(130, 130, 1);
  // Tile (1, 1) comes before the filled one in search order, so counting it would give (192, 192)
  // instead.
  bits->GetTile1().SetPixel(130, 130, 0);
  bits->GetTile1().FillTile(4, 2, 1);
  EXPECT_EQ(FindLayerContent(*bits), (TPoint{576, 320}));
  EXPECT_EQ(FindLayerContent(*vector), (TPoint{0, 0}));
}

TEST_F(DocumentCommandBodiesTest, TheFlatteningDialogIsPreparedFromTheDocument) {
  TMDIChild* child = OpenDocument(300, 200);
  reru::CMangaEngine& document = *child->Document();
  int index = 0;
  CMangaLayer* grey = document.AddLayer8(index, false, 0);
  // With the colour layer hidden only the 8-bit layer is left to show, and the dialog therefore
  // proposes monochrome.
  document.GetLayer(0)->SetVisible(false);
  TRasterizeRequest seen;
  // Keeps the request and cancels, so every call in this test returns -1 and flattens nothing.
  dialogs_->rasterize = [&](TRasterizeRequest& r) {
    seen = r;
    return false;
  };
  reru::CImageTile32 image32;
  reru::CImageTile8 image8;
  int dpi = 0;
  EXPECT_EQ(form_->RasterizeDocument(image32, image8, dpi), -1);
  // The resolution is filled in even though the dialog was cancelled.
  EXPECT_EQ(dpi, 600);
  EXPECT_TRUE(seen.bppEnabled);
  EXPECT_EQ(seen.bppIndex, 1);  // monochrome
  EXPECT_FALSE(seen.colorEnabled);
  EXPECT_FALSE(seen.halftoneEnabled);
  // The halftone choice becomes available once a layer has a halftone of its own.
  grey->SetHalftone(1, 60, true);
  EXPECT_EQ(form_->RasterizeDocument(image32, image8, dpi), -1);
  EXPECT_TRUE(seen.halftoneEnabled);
  // Layer colours in black and white are offered exactly when the engine counts a layer as
  // coloured: black and white ink are no colour to force.
  const struct {
    std::uint32_t colour;
    bool coloured;
  } inks[] = {{0xFF000000u, false}, {0xFFFFFFFFu, false}, {0xFFFF0000u, true}, {0xFF808080u, true}};
  for (const auto& ink : inks) {
    grey->SetColor(ink.colour);
    EXPECT_EQ(form_->RasterizeDocument(image32, image8, dpi), -1);
    EXPECT_EQ(seen.colorEnabled, ink.coloured) << std::hex << ink.colour;
    EXPECT_EQ(seen.colorEnabled, document.HasColouredMonoLayers()) << std::hex << ink.colour;
    // A coloured ink also moves the proposed depth from monochrome to colour, since monochrome
    // would lose it.
    EXPECT_EQ(seen.bppIndex, ink.coloured ? 0 : 1) << std::hex << ink.colour;
  }
}

// The layer-colour box forces the ink of 1- and 8-bit layers to black or white, and is offered
// exactly when ticking it changes the flattened picture. Black and white ink are black and white
// already, so the flattened picture alone cannot tell whether the box was wrongly offered for
// white ink: what the dialog was offered is compared with what ticking did.
TEST_F(DocumentCommandBodiesTest, TheLayerColourBoxIsOfferedExactlyWhenTickingItChangesThePicture) {
  TMDIChild* child = OpenDocument(300, 200);
  reru::CMangaEngine& document = *child->Document();
  Current(child)->GetTile32().Fill(0xFF808080u);
  int index = 0;
  CMangaLayer* ink = document.AddLayer8(index, false, 0);
  // The ink covers (10, 10) to (13, 13) over an even grey. The sample at (11, 11) is therefore
  // ink, and the one at (50, 50) shows that the box leaves the colour layer alone.
  ink->GetTile8().FillRect(10, 10, 4, 4, 255);
  // The flattened pixel of the ink with the box ticked or not, whether it was offered or not.
  bool offered = false;
  const auto flattenInk = [&](bool tick) {
    // Notes whether the box was offered, then sets it regardless, so the effect of ticking can be
    // measured for inks where the user could not tick it.
    dialogs_->rasterize = [&offered, tick](TRasterizeRequest& r) {
      offered = r.colorEnabled;
      r.bppIndex = 0;
      r.color = tick;
      return true;
    };
    reru::CImageTile32 image32;
    reru::CImageTile8 image8;
    int dpi = 0;
    EXPECT_EQ(form_->RasterizeDocument(image32, image8, dpi), 32);
    EXPECT_EQ(image32.GetPixel(50, 50), 0xFF808080u);
    return image32.GetPixel(11, 11);
  };
  const struct {
    // Forcing goes by brightness: the light grey F0F0F0 turns white, pure red turns black.
    std::uint32_t colour;
    std::uint32_t forced;
  } inks[] = {{0xFF000000u, 0xFF000000u},
              {0xFFFFFFFFu, 0xFFFFFFFFu},
              {0xFFFF0000u, 0xFF000000u},
              {0xFFF0F0F0u, 0xFFFFFFFFu}};
  for (const auto& c : inks) {
    ink->SetColor(c.colour);
    ink->Update();
    const std::uint32_t ticked = flattenInk(true);
    // Saved here because the second flattening overwrites offered.
    const bool offeredTicked = offered;
    const std::uint32_t unticked = flattenInk(false);
    EXPECT_EQ(offered, offeredTicked) << std::hex << c.colour;
    EXPECT_EQ(unticked, c.colour) << std::hex << c.colour;
    EXPECT_EQ(ticked, c.forced) << std::hex << c.colour;
    // White ink gives white either way, so the box must not be offered; F0F0F0 becomes FFFFFF when
    // ticked, so it must be.
    EXPECT_EQ(offered, ticked != unticked) << std::hex << c.colour;
  }
}

TEST_F(DocumentCommandBodiesTest, FlatteningResizesIntoTheBoxAndMasksBySelection) {
  TMDIChild* child = OpenDocument(400, 200);
  Current(child)->GetTile32().Fill(0xFF336699u);
  // The document is 2:1 and keeps that shape inside the box. In 100 x 100 the width decides and
  // gives 100 x 50; in 1000 x 50 the height does, with the same result. Enlarging is allowed, as
  // 800 x 400 shows. Zero ends at one pixel, and text that is no number leaves the size alone.
  const struct {
    const wchar_t* w;
    const wchar_t* h;
    int wantW, wantH;
  } boxes[] = {{L"0", L"0", 1, 1},   {L"abc", L"100", 400, 200}, {L"100", L"100", 100, 50},
               {L"1000", L"50", 100, 50}, {L"800", L"99999", 800, 400}};
  for (const auto& b : boxes) {
    dialogs_->rasterize = [&](TRasterizeRequest& r) {
      r.bppIndex = 0;
      r.resize = true;
      r.widthText = b.w;
      r.heightText = b.h;
      return true;
    };
    reru::CImageTile32 image32;
    reru::CImageTile8 image8;
    int dpi = 0;
    ASSERT_EQ(form_->RasterizeDocument(image32, image8, dpi), 32);
    EXPECT_EQ(image32.Width(), b.wantW);
    EXPECT_EQ(image32.Height(), b.wantH);
    // The layer is one flat colour, so resampling must not tint it or fade its edge.
    EXPECT_EQ(image32.GetPixel(0, 0), 0xFF336699u);
  }

  // A soft selection: the picture is cut to its bounds and its alpha scaled by the mask.
  reru::CImageTile8& mask = child->Document()->GetSelects().ActiveItem()->GetImage();
  // Written straight into the mask, without a selection command: x 100 to 149 in rows 20 and 21,
  // which gives bounds of 50 by 2.
  for (int x = 100; x < 150; ++x) {
    mask.SetPixel(x, 20, 255);
    mask.SetPixel(x, 21, 128);
  }
  for (const int bpp : {0, 1}) {
    dialogs_->rasterize = [bpp](TRasterizeRequest& r) {
      r.bppIndex = bpp;
      return true;
    };
    reru::CImageTile32 image32;
    reru::CImageTile8 image8;
    int dpi = 0;
    ASSERT_EQ(form_->RasterizeDocument(image32, image8, dpi), bpp == 0 ? 32 : 8);
    if (bpp == 0) {
      EXPECT_EQ(image32.Width(), 50);
      EXPECT_EQ(image32.Height(), 2);
      EXPECT_EQ(image32.GetPixel(0, 0), 0xFF336699u);
      // Half coverage scales the alpha, 255 * 128 / 255 = 128 or 0x80, and leaves the colour bytes
      // as they were.
      EXPECT_EQ(image32.GetPixel(0, 1), 0x80336699u);
    } else {
      EXPECT_EQ(image8.Width(), 50);
      // The grey made from the colour is not fixed here; only the ratio between the fully and the
      // half selected row is, with the division rounding down.
      const int ink = image8.GetPixel(0, 0);
      EXPECT_GT(ink, 0);
      EXPECT_EQ(image8.GetPixel(0, 1), ink * 128 / 255);
    }
  }
}

TEST_F(DocumentCommandBodiesTest, FlattenedCopiesGoToANewDocumentOrTheClipboard) {
  TMDIChild* child = OpenDocument(300, 200);
  child->Document()->SetDpi(350);
  // Resolution and colour management are set to values the copy has to take over from its source.
  child->Document()->GetCMS()->SetEnabled(true);
  Current(child)->GetTile32().SetPixel(7, 8, 0xFF0000FFu);
  dialogs_->rasterize = [](TRasterizeRequest& r) {
    r.bppIndex = 0;
    return true;
  };
  form_->RasterizeToNew();
  ASSERT_EQ(form_->MDIChildCount(), 2);
  // The new document has become the active window, so commands from here on act on the copy.
  TMDIChild* copy = form_->ActiveChild();
  ASSERT_NE(copy, child);
  EXPECT_EQ(copy->Document()->GetDpi(), 350);
  EXPECT_TRUE(copy->Document()->GetCMS()->IsEnabled());
  EXPECT_EQ(copy->Document()->GetLayer(0)->GetTile32().GetPixel(7, 8), 0xFF0000FFu);

  form_->RasterizeToClipboard();
  reru::CImage32 pasted;
  int depth = 0;
  // Only a colour image is asked for; the null targets stand for the formats this test does not
  // need.
  ASSERT_TRUE(reru::PasteClipboardImage(&pasted, nullptr, nullptr, depth));
  EXPECT_EQ(depth, 32);
  EXPECT_EQ(pasted.Width(), 300);
  EXPECT_TRUE(reru::IsOwnClipboardImage());
  dialogs_->rasterize = nullptr;
  form_->RasterizeToClipboard();  // cancelled: nothing new
  EXPECT_EQ(form_->MDIChildCount(), 2);
}

}  // namespace
