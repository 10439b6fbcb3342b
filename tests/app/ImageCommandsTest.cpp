// The frame's whole-image commands on a real document window with its undo history: image and
// canvas size, trimming, merging all layers, and turning the current layer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "document/MangaVector.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "objects/text/FontList.h"
#include "tests/app/CommandFixture.h"

namespace {

using reru::CMangaLayer;

// The tests here share one pattern: open a document, put a handler in dialogs_ that plays the
// user's part in a dialog, run the command on form_, then read the result from the document and
// from the label of the next undo step. Message boxes are answered through answer_, and their
// texts gather in messages_, so a test can tell whether a question was asked as well as what the
// command did.
class ImageCommandsTest : public CommandFixture {
 protected:
  // The image-size dialog answers with a size and a resolution text.
  void AnswerImageSize(double width, double height, const std::wstring& dpi) {
    // Captured by value because the handler runs later, inside ChangeImageSize, when this method's
    // arguments are gone. Returning true stands for OK; the handler stays in place until another
    // replaces it.
    dialogs_->imageSize = [=](TImageSizeRequest& r) {
      r.resultWidth = width;
      r.resultHeight = height;
      r.dpiText = dpi;
      return true;
    };
  }
  // Looks the layer up anew on each call. Tests call it again after a resize or an undo instead of
  // relying on a pointer taken before, since the layer object may have been replaced.
  CMangaLayer* Current(TMDIChild* child) { return child->Document()->GetCurrentLayer(); }
};

// The view keeps pictures of the canvas it showed (the scroll cache's blocks, or the tile cache).
// After a command that replaces the whole canvas the window must show the new one, as a view
// without any cache would.
TEST_F(ImageCommandsTest, WholeDocumentCommandsShowTheNewCanvasNotTheViewsOldPictures) {
  reru::CMangaSystem& system = *ShellHooks().system;
  // Remembers both cache settings and puts them back in its destructor, so they are restored even
  // when an ASSERT leaves the test early. The reference must stay the first member, because the
  // two flags below are read through it during initialisation.
  struct TCaches {
    reru::CMangaSystem& system;
    const bool scroll = system.ScrollCache();
    const bool tiles = system.TileCache();
    ~TCaches() {
      system.SetScrollCache(scroll);
      system.SetTileCache(tiles);
    }
  } restore{system};
  // Both size commands shrink the 200 x 100 canvas, to 150 x 75 and 150 x 100, so no question
  // about expanding gets in the way.
  const struct {
    const char* name;
    std::function<void()> run;
  } commands[] = {
      {"image size",
       [this] {
         AnswerImageSize(150, 75, L"600");
         form_->ChangeImageSize();
       }},
      {"canvas size",
       [this] {
         dialogs_->canvasSize = [](TCanvasSizeRequest& r) {
           r.resultWidth = 150;
           r.resultHeight = 100;
           r.anchor = 5;
           return true;
         };
         form_->ChangeCanvasSize();
       }},
      {"layer turn", [this] { form_->RotateLayer90(2); }},
      {"free layer turn",
       [this] {
         dialogs_->rotateAngle = [](TRotateRequest& r) {
           // The angle must not be zero: a zero turn records no step, and the CanUndo check after
           // the command would fail.
           r.angle = 0.5;
           return true;
         };
         form_->RotateLayerByAngle();
       }},
  };
  // One cache is on while the other is off, so a stale picture can be traced to the cache named in
  // the trace.
  for (const bool tiles : {false, true}) {
    system.SetScrollCache(!tiles);
    system.SetTileCache(tiles);
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(command.name) + (tiles ? ", tile cache" : ", scroll cache"));
      TMDIChild* child = OpenDocument(200, 100);
      CMangaLayer* layer = Current(child);
      // Four bands of colour: any picture of the old canvas differs from the new one.
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
          layer->GetTile32().SetPixel(x, y, 0xFF000000u | (x < 100 ? 0xFF0000u : 0x00FF00u) | (y < 50 ? 0xFFu : 0u));
      layer->Update();
      child->Document()->TakeLayerBackup();
      // The old canvas has to be drawn before the command runs, so that the view has old pictures
      // it could wrongly reuse. Without this the comparison below would prove little.
      child->ClearAndRedraw();
      child->Redraw();
      command.run();
      // Guards against an empty pass: a command that did nothing would leave the window unchanged,
      // and the two pictures would agree anyway.
      ASSERT_TRUE(Undo(child)->CanUndo());
      // What the command's own refresh left in the window, then a redraw that starts afresh.
      const reru::CImageViewWin32& picture = child->Picture();
      // A copy of the pixels is needed because picture refers to the window's live image, which
      // the next ClearAndRedraw draws over.
      std::vector<std::uint32_t> shown;
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) shown.push_back(picture.GetPixel(x, y));
      child->ClearAndRedraw();
      // Counts the pixels that differ. The index i runs on across rows and is not reset, matching
      // the row by row order in which shown was filled; this relies on the redraw leaving the
      // picture's size as it was.
      int differ = 0;
      for (int y = 0, i = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x, ++i) differ += shown[std::size_t(i)] != picture.GetPixel(x, y);
      EXPECT_EQ(differ, 0);
      TObject::Free(child);
      Pump();
    }
  }
}

TEST_F(ImageCommandsTest, TheImageSizeDialogStartsFromTheDocument) {
  TMDIChild* child = OpenDocument(400, 300);
  // A resolution other than the 600 these documents open with, so a dialog showing 350 must have
  // taken it from the document.
  child->Document()->SetDpi(350);
  TImageSizeRequest seen;
  dialogs_->imageSize = [&](TImageSizeRequest& r) {
    // The request is copied so that its fields can be checked after the command has returned;
    // returning false then stands for Cancel.
    seen = r;
    return false;
  };
  form_->ChangeImageSize();
  EXPECT_EQ(seen.width, 400);
  EXPECT_EQ(seen.height, 300);
  EXPECT_EQ(seen.dpi, 350);
  EXPECT_EQ(seen.dpiText, L"350");
  EXPECT_TRUE(seen.dpiEnabled);
  EXPECT_EQ(seen.caption, L"Change Image Size");
  EXPECT_EQ(seen.document, child->Document());
  // Cancel changes nothing and records nothing.
  EXPECT_EQ(child->Document()->GetWidth(), 400);
  EXPECT_FALSE(Undo(child)->CanUndo());
}

TEST_F(ImageCommandsTest, ImageSizesAreRoundedClampedAndAskedAboutOnlyWhenTheAreaGrows) {
  // Each row starts from a 400 x 300 document, an area of 120000. Turning it to 300 x 400 gives
  // the same area and no question, while 800 x 600 gives 480000 and asks. The step is "Resolution"
  // when the pixel size changes, even if the resolution changes too, "dpi" when the resolution
  // alone does, and empty when nothing is recorded. A null question means that no message may
  // appear.
  const struct {
    int startDpi;
    double width, height;
    const wchar_t* dpi;
    int answer;
    int wantWidth, wantHeight, wantDpi;
    const char* step;
    const wchar_t* question;
  } cases[] = {
      // Same area, turned: no question.
      {600, 300, 400, L"600", plat::kMsgOk, 300, 400, 600, "Resolution", nullptr},
      // Absurd sizes are kept within 1 .. 32760; the area shrinks, so nothing is asked.
      {600, 0, 100000, L"600", plat::kMsgOk, 1, 32760, 600, "Resolution", nullptr},
      // Half away from zero.
      {600, 199.5, 150.49, L"600", plat::kMsgOk, 200, 150, 600, "Resolution", nullptr},
      // A refused enlargement still changes a changed resolution, and only that.
      {600, 800, 600, L"350", plat::kMsgCancel, 400, 300, 350, "dpi", L"Proceed to expand?\n\n800 px * 600 px"},
      {600, 800, 600, L"350", plat::kMsgOk, 800, 600, 350, "Resolution", L"Proceed to expand?\n\n800 px * 600 px"},
      // A resolution that is no whole number (or none at all) is the default one.
      {350, 400, 300, L"abc", plat::kMsgOk, 400, 300, 600, "dpi", nullptr},
      {350, 400, 300, L"72.5", plat::kMsgOk, 400, 300, 600, "dpi", nullptr},
      {350, 400, 300, L"0", plat::kMsgOk, 400, 300, 600, "dpi", nullptr},
      // Nothing changed: no step.
      {144, 400, 300, L" 144", plat::kMsgOk, 400, 300, 144, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.dpi) + L" " + std::to_wstring(c.width));
    TMDIChild* child = OpenDocument(400, 300);
    child->Document()->SetDpi(c.startDpi);
    // Messages pile up from case to case, so the list is emptied for the count below to cover this
    // command alone.
    messages_.clear();
    answer_ = c.answer;
    AnswerImageSize(c.width, c.height, c.dpi);
    form_->ChangeImageSize();
    EXPECT_EQ(child->Document()->GetWidth(), c.wantWidth);
    EXPECT_EQ(child->Document()->GetHeight(), c.wantHeight);
    EXPECT_EQ(child->Document()->GetDpi(), c.wantDpi);
    EXPECT_EQ(NextUndo(child), c.step);
    if (c.question != nullptr) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0], c.question);
    } else {
      EXPECT_TRUE(messages_.empty());
    }
    TObject::Free(child);
    Pump();
  }
}

// The red block fills 100 x 50 in the top left corner and shrinks to 50 x 25 when the document is
// halved. So (10, 10) is red afterwards and (80, 40) is empty. After the undo (90, 40) is red
// again: it lies inside the old block but outside the shrunken one, which shows that the pixels
// came back and not just the size.
TEST_F(ImageCommandsTest, ResamplingScalesThePixelsAndUndoBringsBackSizeAndResolution) {
  TMDIChild* child = OpenDocument(200, 100);
  CMangaLayer* layer = Current(child);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) layer->GetTile32().SetPixel(x, y, 0xFFFF0000u);
  AnswerImageSize(100, 50, L"300");
  form_->ChangeImageSize();
  ASSERT_EQ(child->Document()->GetWidth(), 100);
  EXPECT_EQ(child->Document()->GetDpi(), 300);
  layer = Current(child);
  EXPECT_EQ(layer->GetTile32().Width(), 100);
  EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(layer->GetTile32().GetPixel(80, 40), 0u);
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(child->Document()->GetWidth(), 200);
  EXPECT_EQ(child->Document()->GetDpi(), 600);
  EXPECT_EQ(Current(child)->GetTile32().GetPixel(90, 40), 0xFFFF0000u);
}

TEST_F(ImageCommandsTest, AResolutionChangeKeepsTheWholeDocumentWhenAFontIsMissing) {
  // A fixed list holding one font, so the result does not depend on what is installed on the
  // machine. Enumerate is left empty to keep the list as the constructor filled it.
  class TFonts : public IFontList {
   public:
    TFonts() { list_.Add(L"Sans", reru::TFontRecord{L"Sans", L"Sans", 0}); }
    void Enumerate() override {}
    const reru::CFontList* List() override { return &list_; }

   private:
    reru::CFontList list_;
  };
  ShellHooks().fonts = std::make_unique<TFonts>();
  TMDIChild* child = OpenDocument(400, 300);
  AnswerImageSize(400, 300, L"350");
  form_->ChangeImageSize();
  // The baseline: with no text in the document, a change of resolution alone is recorded under the
  // plain label.
  EXPECT_EQ(NextUndo(child), "dpi");

  int index = 0;
  CMangaLayer* vector = child->Document()->AddVectorLayer(index, false);
  reru::CMangaVector* text = vector->GetVectors().Add(index);
  text->GetProp().type = reru::TMangaVectorProp::kText;
  // This font is not in the list above, which is what turns the next step's label from "dpi" into
  // "dpi*".
  text->GetTextBalloon().SetFontName(L"Mincho");
  AnswerImageSize(400, 300, L"600");
  form_->ChangeImageSize();
  EXPECT_EQ(child->Document()->GetDpi(), 600);
  EXPECT_EQ(NextUndo(child), "dpi*");
  ASSERT_TRUE(child->UndoStep(false));
  // One undo takes back the second change alone, so the resolution is the 350 set by the first and
  // not the 600 the document opened with.
  EXPECT_EQ(child->Document()->GetDpi(), 350);
}

TEST_F(ImageCommandsTest, CanvasSizeAnchorsCropsAndAsksBeforeGrowing) {
  TMDIChild* child = OpenDocument(200, 100);
  Current(child)->GetTile32().SetPixel(0, 0, 0xFF00FF00u);
  TCanvasSizeRequest seen;
  dialogs_->canvasSize = [&](TCanvasSizeRequest& r) {
    // Copied before the answers are filled in, so seen holds what the command offered the dialog.
    // The same handler serves both runs below, which differ in the reply to the question: the area
    // grows from 20000 to 30000 pixels, so it is asked each time.
    seen = r;
    r.resultWidth = 300;
    r.resultHeight = 100;
    r.anchor = 5;  // right middle
    return true;
  };
  answer_ = plat::kMsgCancel;
  form_->ChangeCanvasSize();
  EXPECT_EQ(seen.caption, L"Change Canvas Size");
  EXPECT_EQ(seen.width, 200);
  // A refused enlargement changes nothing at all.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Proceed to expand?\n\n300 px * 100 px");
  EXPECT_EQ(child->Document()->GetWidth(), 200);
  EXPECT_FALSE(Undo(child)->CanUndo());

  answer_ = plat::kMsgOk;
  form_->ChangeCanvasSize();
  EXPECT_EQ(child->Document()->GetWidth(), 300);
  EXPECT_EQ(NextUndo(child), "Resize");
  const CMangaLayer* layer = Current(child);
  // The old canvas sits at the right: its corner pixel is 100 pixels in.
  int x = 100 - layer->OffsetX();
  // Tile pixels are addressed in the layer's own coordinates, which are canvas coordinates less
  // the layer's offset. Written this way, the check holds whether the resize moved the offset or
  // rebuilt the plane.
  EXPECT_EQ(layer->GetTile32().GetPixel(x, 0 - layer->OffsetY()), 0xFF00FF00u);
}

TEST_F(ImageCommandsTest, AnUnchangedCanvasSizeRunsOnlyToCropOffsetLayers) {
  TMDIChild* child = OpenDocument(200, 100);
  // Shifts the layer so that part of it sticks out past the left edge of the canvas, giving the
  // crop something to cut.
  Current(child)->SetOffset(-128, 0);
  dialogs_->canvasSize = [](TCanvasSizeRequest& r) {
    r.resultWidth = r.width;
    r.resultHeight = r.height;
    r.crop = false;
    return true;
  };
  form_->ChangeCanvasSize();
  EXPECT_FALSE(Undo(child)->CanUndo());
  // The first run must leave the overhang in place, or the second would have nothing to crop and
  // its recorded step would need another cause.
  ASSERT_TRUE(child->Document()->NeedsTrim());
  dialogs_->canvasSize = [](TCanvasSizeRequest& r) {
    r.resultWidth = r.width;
    r.resultHeight = r.height;
    r.crop = true;
    return true;
  };
  form_->ChangeCanvasSize();
  EXPECT_EQ(NextUndo(child), "Resize");
  EXPECT_FALSE(child->Document()->NeedsTrim());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ImageCommandsTest, TrimmingCropsToTheSelectionWhateverTheAnswer) {
  for (const int answer : {plat::kMsgNo, plat::kMsgYes}) {
    TMDIChild* child = OpenDocument(300, 200);
    // This pixel lies outside the selection, which starts at (40, 30), so the layer has content
    // beyond the new canvas for the answer No to keep.
    Current(child)->GetTile32().SetPixel(5, 5, 0xFF000000u);
    SelectRect(child, 40, 30, 50, 20);
    messages_.clear();
    answer_ = answer;
    form_->Trim();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], L"Delete Cropped Area?");
    EXPECT_EQ(child->Document()->GetWidth(), 50);
    EXPECT_EQ(child->Document()->GetHeight(), 20);
    EXPECT_EQ(NextUndo(child), "Trimming");
    // No keeps what lies outside the new canvas in the layer; Yes cuts it away.
    const CMangaLayer* layer = Current(child);
    // A layer larger than the new 50 x 20 canvas in either direction still holds something from
    // outside it.
    const bool kept = layer->Width() > 50 || layer->Height() > 20;
    EXPECT_EQ(kept, answer == plat::kMsgNo);
    ASSERT_TRUE(child->UndoStep(false));
    EXPECT_EQ(child->Document()->GetWidth(), 300);
    TObject::Free(child);
    Pump();
  }
}

TEST_F(ImageCommandsTest, TrimmingWithoutASelectionAsksAndRecordsNothing) {
  TMDIChild* child = OpenDocument(300, 200);
  // With no selection there is no rectangle to crop to, and the command ends before its question
  // about the cropped area.
  form_->Trim();
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(Undo(child)->CanUndo());
  EXPECT_EQ(child->Document()->GetWidth(), 300);
}

TEST_F(ImageCommandsTest, MergingAllLayersKeepsTheFlattenedPictureAsOneLayer) {
  TMDIChild* child = OpenDocument(200, 100);
  reru::CMangaEngine& document = *child->Document();
  Current(child)->GetTile32().SetPixel(10, 10, 0xFFFF0000u);
  int index = 0;
  // The second layer has a different depth, so the merge has to bring a 32-bit and an 8-bit plane
  // together.
  CMangaLayer* ink = document.AddLayer8(index, false, 0);
  ink->GetTile8().SetPixel(20, 20, 255);
  ASSERT_EQ(document.GetLayers().Count(), 2);

  TRasterizeRequest seen;
  dialogs_->rasterize = [&](TRasterizeRequest& r) {
    seen = r;
    return false;
  };
  form_->CombineLayers();
  EXPECT_EQ(document.GetLayers().Count(), 2);
  EXPECT_EQ(seen.bppIndex, 0);  // a visible 32-bit layer needs colour
  EXPECT_FALSE(seen.colorEnabled);
  EXPECT_FALSE(seen.halftoneEnabled);
  EXPECT_FALSE(Undo(child)->CanUndo());

  // Index 0 asks for a 32-bit result and 1 for an 8-bit one. The undo at the end of the first pass
  // brings both layers back, so the second merges the same picture. The document reference is used
  // throughout, so merge and undo must both work on the same engine object.
  for (const int bpp : {0, 1}) {
    dialogs_->rasterize = [bpp](TRasterizeRequest& r) {
      r.bppIndex = bpp;
      return true;
    };
    form_->CombineLayers();
    ASSERT_EQ(document.GetLayers().Count(), 1);
    EXPECT_EQ(NextUndo(child), "Combine Layers");
    const CMangaLayer* merged = document.GetLayer(0);
    if (bpp == 0) {
      ASSERT_TRUE(merged->Is32bpp());
      EXPECT_EQ(merged->GetTile32().GetPixel(10, 10), 0xFFFF0000u);
      // Full ink in the 8-bit layer, 255, becomes opaque black in the 32-bit result.
      EXPECT_EQ(merged->GetTile32().GetPixel(20, 20), 0xFF000000u);
      // Zero alpha where nothing was drawn: the merge keeps the gaps transparent and adds no white
      // paper.
      EXPECT_EQ(merged->GetTile32().GetPixel(30, 30) >> 24, 0u);
    } else {
      ASSERT_TRUE(merged->Is8bpp());
      EXPECT_EQ(merged->GetTile8().GetPixel(20, 20), 255);
      EXPECT_EQ(merged->GetTile8().GetPixel(30, 30), 0);
    }
    ASSERT_TRUE(child->UndoStep(false));
    EXPECT_EQ(document.GetLayers().Count(), 2);
  }
}

TEST_F(ImageCommandsTest, QuarterAndHalfTurnsOfTheCurrentLayer) {
  // Kind 0 is a quarter turn clockwise: (x, y) goes to (99 - y, x), so (10, 5) lands on (94, 10).
  // Kind 1 turns the other way, to (y, 199 - x), which is (5, 189). Kind 2 is the half turn, to
  // (199 - x, 99 - y), which is (189, 94). Quarter turns swap the width and height of the plane.
  const struct {
    int kind;
    int x, y;  // where the pixel at (10, 5) of a 200 x 100 plane goes
    int width, height;
  } turns[] = {{0, 94, 10, 100, 200}, {1, 5, 189, 100, 200}, {2, 189, 94, 200, 100}};
  for (const int layerKind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
    for (const auto& t : turns) {
      SCOPED_TRACE(layerKind * 10 + t.kind);
      TMDIChild* child = OpenDocument(200, 100);
      reru::CMangaEngine& document = *child->Document();
      int index = 0;
      CMangaLayer* layer = layerKind == CMangaLayer::k32bpp ? Current(child)
                           : layerKind == CMangaLayer::k8bpp ? document.AddLayer8(index, false, 0)
                                                             : document.AddLayer1(index, false);
      // An offset other than zero shows that the turn moves the layer to the canvas origin and
      // that undo restores the old place. It does not affect the pixel set below, which is
      // addressed within the plane.
      layer->SetOffset(-3, 7);
      if (layer->Is32bpp()) layer->GetTile32().SetPixel(10, 5, 0xFF0000FFu);
      if (layer->Is8bpp()) layer->GetTile8().SetPixel(10, 5, 200);
      if (layer->Is1bpp()) layer->GetTile1().SetPixel(10, 5, 1);
      form_->RotateLayer90(t.kind);
      EXPECT_EQ(NextUndo(child), "Layer (Rotate)");
      EXPECT_EQ(layer->OffsetX(), 0);
      EXPECT_EQ(layer->OffsetY(), 0);
      EXPECT_EQ(layer->Width(), t.width);
      EXPECT_EQ(layer->Height(), t.height);
      if (layer->Is32bpp()) {
        EXPECT_EQ(layer->GetTile32().GetPixel(t.x, t.y), 0xFF0000FFu);
      } else if (layer->Is8bpp()) {
        EXPECT_EQ(layer->GetTile8().GetPixel(t.x, t.y), 200);
      } else {
        EXPECT_EQ(layer->GetTile1().GetPixel(t.x, t.y), 1);
      }
      ASSERT_TRUE(child->UndoStep(false));
      // Fetched again because the undo may have put another layer object in place of the one the
      // pointer referred to.
      layer = document.GetCurrentLayer();
      EXPECT_EQ(layer->Width(), 200);
      EXPECT_EQ(layer->OffsetX(), -3);
      TObject::Free(child);
      Pump();
    }
  }
}

// A vector layer has no pixel plane to turn. The free turn still shows its dialog, yet neither
// command records a step.
TEST_F(ImageCommandsTest, LayersWithoutAPlaneAreNotTurned) {
  TMDIChild* child = OpenDocument(200, 100);
  int index = 0;
  child->Document()->AddVectorLayer(index, false);
  form_->RotateLayer90(0);
  bool asked = false;
  dialogs_->rotateAngle = [&](TRotateRequest& r) {
    asked = true;
    // Not zero, so that the missing undo step comes from the kind of layer and not from an angle
    // that would be ignored anyway.
    r.angle = 1.0;
    return true;
  };
  form_->RotateLayerByAngle();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(Undo(child)->CanUndo());
}

TEST_F(ImageCommandsTest, AFreeTurnRecordsOnlyAnAngleOtherThanZero) {
  TMDIChild* child = OpenDocument(200, 100);
  Current(child)->GetTile32().SetPixel(50, 50, 0xFF000000u);
  TRotateRequest seen;
  dialogs_->rotateAngle = [&](TRotateRequest& r) {
    seen.angleText = r.angleText;
    seen.preview.Copy(r.preview);
    // OK with an angle of zero: the dialog is accepted, but there is nothing to turn and so
    // nothing to record.
    r.angle = 0;
    return true;
  };
  form_->RotateLayerByAngle();
  EXPECT_EQ(seen.angleText, L"0");
  // The preview keeps the layer's aspect within the dialog's square.
  EXPECT_EQ(seen.preview.Width(), 200);
  EXPECT_EQ(seen.preview.Height(), 100);
  EXPECT_FALSE(Undo(child)->CanUndo());

  dialogs_->rotateAngle = [](TRotateRequest& r) {
    // Thirty degrees in radians. The pixel at (50, 50) lies about 50 pixels left of the layer's
    // centre, so it travels some 26 pixels, well clear of the place checked below.
    r.angle = std::numbers::pi / 6;
    r.highQuality = true;
    return true;
  };
  form_->RotateLayerByAngle();
  EXPECT_EQ(NextUndo(child), "Layer (Rotate)");
  // Turned about the layer's centre, the pixel has left its place.
  auto canvasPixel = [&](int x, int y) {
    // Takes the layer and its offset afresh on each call, since a free turn may change the offset
    // and the undo changes it back; the same canvas point can then be compared before and after.
    const CMangaLayer* layer = Current(child);
    return layer->GetTile32().GetPixel(x - layer->OffsetX(), y - layer->OffsetY());
  };
  EXPECT_NE(canvasPixel(50, 50), 0xFF000000u);
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(canvasPixel(50, 50), 0xFF000000u);
}

}  // namespace
