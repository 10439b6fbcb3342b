// Image objects and comic guides: adding them, their two dialogs (presets, units, opacity,
// magnification, resolution), the property command's previews, Cancel and undo, and what a box
// without a number does.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "document/MangaEngine.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/FileTypes.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "objects/ObjectComicWin.h"
#include "objects/ObjectImgWin.h"
#include "forms/Dialogs.h"
#include "tests/objects/ObjectPanelFixture.h"
#include "tests/forms/DesignChecks.h"

// After the engine headers: Qt defines "slots".
#include <QTimer>
#include <QWidget>

namespace {

using P = reru::TMangaVectorProp;

// Each channel of `shown` is that of `under` with half of it taken away (a unit of rounding
// either way), and the pixel is opaque.
bool HalfDarker(std::uint32_t shown, std::uint32_t under) {
  // The loop below covers only the three colour channels at shifts 0, 8 and 16, so opacity needs
  // this check of its own.
  if ((shown >> 24) != 0xFF) return false;
  for (int shift : {0, 8, 16}) {
    const int s = int((shown >> shift) & 0xFF);
    const int u = int((under >> shift) & 0xFF);
    // Black at half opacity leaves 127/255 of a channel. For 0xA0 (160) that is 160 * 127 / 255 =
    // 79 in whole numbers, so 78 to 80 pass.
    if (std::abs(s - u * 127 / 255) > 1) return false;
  }
  return true;
}

// The box is the one its window gives the keyboard to (the window itself need not be active).
bool HoldsFocus(const TControl* box) {
  // Qt's focusWidget() on a window names the child that has or would get the keyboard, even while
  // the window is inactive. hasFocus() would depend on the window being active on the test
  // machine.
  const QWidget* w = box->ClientWidget();
  return w != nullptr && w->window()->focusWidget() == w;
}

// Adds the two dialogs and a scratch directory to the panel fixture. Both dialogs live for the
// whole test and are opened again and again, so text left in a box by one step is still there for
// the next unless the test or the dialog replaces it.
class ImageComic : public op::ObjectPanel {
 protected:
  // The base class goes first because it prepares the forms application and installs the hosts
  // that the forms are made under.
  void SetUp() override {
    ObjectPanel::SetUp();
    comic_ = NewForm<TFormObjectComic>(FormsApp());
    img_ = NewForm<TFormObjectImg>(FormsApp());
    // The process id keeps test processes that run at the same time out of each other's directory,
    // which TearDown() deletes whole.
    dir_ = std::filesystem::temp_directory_path() / ("tv-image-comic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  // Undoes SetUp() backwards: the dialogs must be freed while the hosts are still installed, and
  // ObjectPanel::TearDown() removes those.
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    TObject::Free(img_);
    TObject::Free(comic_);
    ObjectPanel::TearDown();
  }
  // Runs once the next modal dialog shows.
  static void WhenShown(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }
  // A picture of w x h whose pixel (x, y) is 0xFF000000 | (x << 8) | y, as a PNG file.
  std::wstring Png(const char* name, int w, int h) {
    reru::CImage32 image(w, h);
    for (int y = 0; y < h; ++y) {
      // Each pixel encodes its own position, so a swapped axis or an offset shows up in a single
      // comparison. y must stay below 256 or its bits run into those of x. Pixel (39, 29) becomes
      // 0xFF00271D.
      for (int x = 0; x < w; ++x) image.SetPixel(x, y, 0xFF000000u | std::uint32_t(x << 8) | std::uint32_t(y));
    }
    const std::wstring path = (dir_ / name).wstring();
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(reru::WritePngImage(path, image, true, nullptr));
    return path;
  }
  // An image object of a 32-bit picture in the current vector layer, made active.
  reru::CMangaVector* AddImage(op::Doc& d, reru::CMangaLayer* layer, int w, int h) {
    // Inserting at Count() appends. The object goes in through the engine and not through a panel
    // command, so it leaves no undo step; tests rely on this when they expect CanUndo() to be
    // false afterwards.
    reru::CMangaVector* object = d.engine.InsertVector(layer, layer->GetVectors().Count());
    reru::CImage32 picture(w, h);
    // The preview test compares against this opaque colour, so the two must change together.
    picture.Fill(0xFF2040A0u);
    object->SetImage(P::kImage, picture);
    object->GetProp().name = L"picture";
    return object;
  }
  // Only the name is given here. GetProp() refers to the object's own block, so tests write the
  // measures they need straight into its comic part.
  reru::CMangaVector* AddGuide(op::Doc& d, reru::CMangaLayer* layer) {
    reru::CMangaVector* object = d.engine.InsertVector(layer, layer->GetVectors().Count());
    object->SetComicTemplate(L"guide");
    return object;
  }
  int ActiveIndex(reru::CMangaLayer* layer) { return layer->GetVectors().ActiveIndex(); }

  // Both forms are created in SetUp() and released in TearDown() with TObject::Free; nothing else
  // here owns them.
  TFormObjectComic* comic_ = nullptr;
  TFormObjectImg* img_ = nullptr;
  std::filesystem::path dir_;
};

// --- The comic guide dialog ----------------------------------------------------------------------

TEST_F(ImageComic, TheImageObjectDialogHasNoCloseBox) { EXPECT_FALSE(HasCloseBox(img_)); }

// Goes through the four presets and checks that each one sets every box, then that typing a size
// drops the preset and that the check box alone governs the spread controls.
TEST_F(ImageComic, ComicPresetsFillTheBoxesAndTheSpreadControlsFollow) {
  struct Case {
    int item;
    const wchar_t* name;
    const wchar_t *iw, *ih, *ow, *oh;
    bool open;
  };
  const Case cases[] = {
      {0, L"Pro Manga", L"18.0", L"27.0", L"22.0", L"31.0", false},
      {1, L"Doujin Manga", L"15.0", L"22.0", L"18.2", L"25.7", false},
      {2, L"Pro Manga (2-Page Spread)", L"18.0", L"27.0", L"22.0", L"31.0", true},
      {3, L"Doujin Manga (2-Page Spread)", L"15.0", L"22.0", L"18.2", L"25.7", true},
  };
  for (const Case& c : cases) {
    // The boxes start from values that no preset uses, and the check box from the opposite of the
    // expected state, so a preset that skips one of them fails.
    comic_->EditCut->SetText(L"9");
    comic_->EditOpen->SetText(L"7");
    comic_->CheckBoxOpen->SetChecked(!c.open);
    comic_->ComboBoxTemplate->SetItemIndex(c.item);
    // The handler is called by hand after the index is set, taking the place of a user's choice in
    // the list.
    comic_->ComboBoxTemplateSelect(comic_->ComboBoxTemplate);
    EXPECT_EQ(comic_->EditName->Text(), c.name);
    EXPECT_EQ(comic_->EditInnerWidth->Text(), c.iw);
    EXPECT_EQ(comic_->EditInnerHeight->Text(), c.ih);
    EXPECT_EQ(comic_->EditOuterWidth->Text(), c.ow);
    EXPECT_EQ(comic_->EditOuterHeight->Text(), c.oh);
    EXPECT_EQ(comic_->EditCut->Text(), L"3");
    EXPECT_EQ(comic_->EditOpen->Text(), L"0");
    EXPECT_EQ(comic_->CheckBoxOpen->Checked(), c.open);
    // The list type is spelled out because the four pointers have different classes, and a plain
    // braced list could not settle on one element type.
    for (TControl* control : std::initializer_list<TControl*>{comic_->LabelOpenOffset, comic_->EditOpen,
                                                               comic_->UpDownOpen, comic_->LabelOpenMm}) {
      EXPECT_EQ(control->Enabled(), c.open) << c.item << " " << control->Name;
    }
  }
  // Typing into a size box: the boxes no longer show a preset.
  comic_->SizeKeyUp(comic_->EditOuterHeight);
  // An index of -1 means that no entry is chosen.
  EXPECT_EQ(comic_->ComboBoxTemplate->ItemIndex(), -1);
  // The last preset left the box checked, so this is a real change. No handler is called by hand
  // here: the change itself has to disable the controls.
  comic_->CheckBoxOpen->SetChecked(false);
  EXPECT_FALSE(comic_->EditOpen->Enabled());
  EXPECT_FALSE(comic_->LabelOpenMm->Enabled());
}

// The guide keeps its measures in centimetres. The dialog shows the cut size and the spread offset
// as whole millimetres, but the page sizes as centimetres with two decimals. The first half checks
// loading, the second storing.
TEST_F(ImageComic, ComicGuideLoadsMillimetresAndStoresCentimetres) {
  op::Doc& d = Open();
  reru::CMangaVector* guide = AddGuide(d, VectorLayer(d));
  struct Load {
    double cut, offset, inner;
    const wchar_t *cutText, *offsetText, *innerText;
  };
  // Half a millimetre rounds away from zero; the buttons' ranges hold the positions.
  const Load loads[] = {
      {0.5, 0.25, 18.0, L"5", L"3", L"18.00"},    {0.3, -0.25, 18.2, L"3", L"-3", L"18.20"},
      {0.01, 0.0, 15.005, L"1", L"0", L"15.01"},  {25.0, 20.0, 7.0, L"100", L"100", L"7.00"},
      {0.0, -11.0, 0.126, L"1", L"-100", L"0.13"},
  };
  // Traced: an offset of 0.25 cm is 2.5 mm and shows as 3, and -0.25 as -3. A cut of 0.01 cm is
  // 0.1 mm, which would round to 0 and is raised to 1. A cut of 25 cm would be 250 mm and is held
  // at 100, and an offset of -11 cm at -100.
  for (const Load& l : loads) {
    guide->GetProp().comic.cutSize = l.cut;
    guide->GetProp().comic.openOffset = l.offset;
    guide->GetProp().comic.innerWidth = l.inner;
    // A preset is chosen beforehand so that the -1 expected below proves that loading clears it.
    comic_->ComboBoxTemplate->SetItemIndex(2);
    comic_->LoadProp(*guide);
    EXPECT_EQ(comic_->EditCut->Text(), l.cutText) << l.cut;
    EXPECT_EQ(comic_->EditOpen->Text(), l.offsetText) << l.offset;
    EXPECT_EQ(comic_->EditInnerWidth->Text(), l.innerText) << l.inner;
    EXPECT_EQ(comic_->ComboBoxTemplate->ItemIndex(), -1);
  }

  struct Store {
    const wchar_t *cutText, *offsetText;
    double cut, offset;
  };
  // Spaces around the number and a leading plus sign are accepted. Numbers out of range are held
  // and not refused: a cut of 250 becomes 100 mm, stored as 10.0, and a cut of 0 becomes 1 mm,
  // stored as 0.1. The offset is held between -100 and 100.
  const Store stores[] = {
      {L"3", L"0", 0.3, 0.0}, {L"12", L"-12", 1.2, -1.2}, {L" 7 ", L"+4", 0.7, 0.4}, {L"250", L"-300", 10.0, -10.0},
      {L"0", L"1", 0.1, 0.1},
  };
  for (const Store& s : stores) {
    comic_->EditInnerWidth->SetText(L"15.0");
    comic_->EditInnerHeight->SetText(L"22");
    comic_->EditOuterWidth->SetText(L"18.2");
    comic_->EditOuterHeight->SetText(L"25.7");
    comic_->CheckBoxOpen->SetChecked(true);
    comic_->EditCut->SetText(s.cutText);
    comic_->EditOpen->SetText(s.offsetText);
    reru::TMangaVectorProp prop;
    ASSERT_TRUE(comic_->StoreProp(prop)) << s.cutText;
    // The two values converted from millimetres are compared with a tolerance for the last bits.
    // The sizes below are stored as typed, without conversion, and must match exactly.
    EXPECT_DOUBLE_EQ(prop.comic.cutSize, s.cut) << s.cutText;
    EXPECT_DOUBLE_EQ(prop.comic.openOffset, s.offset) << s.offsetText;
    EXPECT_EQ(prop.comic.innerWidth, 15.0);
    EXPECT_EQ(prop.comic.innerHeight, 22.0);
    EXPECT_EQ(prop.comic.outerWidth, 18.2);
    EXPECT_EQ(prop.comic.outerHeight, 25.7);
    EXPECT_TRUE(prop.comic.open);
  }
}

// Every box is read before any field is written: a box without a number leaves the whole block
// as it was and is named.
TEST_F(ImageComic, ComicBoxWithoutANumberStoresNothing) {
  // The C conversion functions read "nan" and "inf" as numbers and turn "1e999" into infinity, so
  // a successful conversion is not enough. "1,5" and "12cm" begin with a number, so the whole text
  // has to be used up.
  for (const wchar_t* bad : {L"abc", L"", L"nan", L"inf", L"1e999", L"1,5", L"12cm"}) {
    for (TEdit* box : {comic_->EditInnerWidth, comic_->EditInnerHeight, comic_->EditOuterWidth,
                       comic_->EditOuterHeight, comic_->EditCut, comic_->EditOpen}) {
      // All the boxes get a number again before one is spoiled. That leaves a single bad box, and
      // ReadGuide() can only be right by returning that one.
      comic_->EditInnerWidth->SetText(L"1");
      comic_->EditInnerHeight->SetText(L"2");
      comic_->EditOuterWidth->SetText(L"3");
      comic_->EditOuterHeight->SetText(L"4");
      comic_->EditCut->SetText(L"5");
      comic_->EditOpen->SetText(L"6");
      comic_->CheckBoxOpen->SetChecked(true);
      box->SetText(bad);
      reru::TMangaVectorProp prop;
      // The whole block is compared with this copy, so even one field written before the bad box
      // was met would be noticed.
      const reru::TMangaVectorProp before = prop;
      reru::TComicTemplate guide;
      EXPECT_EQ(comic_->ReadGuide(guide), box) << box->Name;
      EXPECT_FALSE(comic_->StoreProp(prop)) << box->Name;
      EXPECT_TRUE(prop == before) << box->Name << " " << bad;
    }
  }
}

// Opens the add dialog twice: first to cancel it, then to press OK with a bad width, correct the
// box and press OK again.
TEST_F(ImageComic, AddingAComicGuideWaitsForNumbersAndRecordsOneStep) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  AddRect(d, layer, 1, 1, 5, 5);
  AddRect(d, layer, 1, 1, 5, 5);
  // With two objects and the first one active, inserting after the active object (index 1) differs
  // from appending (index 2), so the position checked below tells the two apart.
  layer->GetVectors().SelectSingle(0);
  // Stale text from an earlier use. The dialog has to open with its own default name, which
  // shownName picks up below.
  comic_->EditName->SetText(L"left over");

  // Cancel adds nothing.
  WhenShown([this] { comic_->BitBtnCancel->Click(); });
  // The call returns only when the dialog has closed, so the step that closes it must be queued
  // before. The zero timer fires once the dialog's own event loop runs.
  panel_->AddComicObject();
  EXPECT_EQ(layer->GetVectors().Count(), 2);
  EXPECT_FALSE(d.Undo().CanUndo());

  bool stayedOpen = false, focused = false;
  std::wstring shownName;
  // Capturing by reference works because the step runs inside AddComicObject(), while these locals
  // are still alive.
  WhenShown([&] {
    shownName = comic_->EditName->Text();
    comic_->ComboBoxTemplate->SetItemIndex(3);
    comic_->ComboBoxTemplateSelect(comic_->ComboBoxTemplate);
    comic_->EditName->SetText(L"Custom");
    // The decimal comma makes this box the bad one for the first OK.
    comic_->EditOuterWidth->SetText(L"18,2");
    comic_->BitBtnOk->Click();
    // The dialog's state is noted here and checked later, since it cannot be read once the dialog
    // has closed. mrNone means that the OK button did not end it.
    stayedOpen = comic_->Modal() && comic_->ModalResult() == mrNone;
    focused = HoldsFocus(comic_->EditOuterWidth);
    comic_->EditOuterWidth->SetText(L"18.2");
    // The box holds millimetres, so -4 is stored as -0.4 cm. The other measures come from preset
    // 3.
    comic_->EditOpen->SetText(L"-4");
    comic_->BitBtnOk->Click();
  });
  panel_->AddComicObject();
  EXPECT_EQ(shownName, L"Custom");
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(focused);
  // ASSERT, because Get(1) below is only meaningful if the guide was added.
  ASSERT_EQ(layer->GetVectors().Count(), 3);
  // One past the active object.
  const reru::CMangaVector* guide = layer->GetVectors().Get(1);
  EXPECT_EQ(ActiveIndex(layer), 1);
  EXPECT_EQ(guide->GetType(), P::kComicTemplate);
  EXPECT_EQ(guide->GetProp().name, L"Custom");
  const reru::TComicTemplate& g = guide->GetProp().comic;
  EXPECT_EQ(g.innerWidth, 15.0);
  EXPECT_EQ(g.innerHeight, 22.0);
  EXPECT_EQ(g.outerWidth, 18.2);
  EXPECT_EQ(g.outerHeight, 25.7);
  EXPECT_DOUBLE_EQ(g.cutSize, 0.3);
  EXPECT_TRUE(g.open);
  EXPECT_DOUBLE_EQ(g.openOffset, -0.4);
  // A spread's thumbnail lies on its side.
  EXPECT_GT(guide->GetThumbnail().Width(), guide->GetThumbnail().Height());
  EXPECT_EQ(d.LastLabel(), "Vector (Add Template)");
  EXPECT_EQ(d.LastKind(), 81);
  EXPECT_TRUE(d.engine.IsModified());
  d.UndoOnce();
  // The layer is fetched from the engine again, so the check does not depend on the old pointer
  // still being right after the undo.
  EXPECT_EQ(d.engine.GetCurrentLayer()->GetVectors().Count(), 2);
  // The rectangles left no steps, so an empty list after one undo shows that the whole command was
  // a single step.
  EXPECT_FALSE(d.Undo().CanUndo());
}

// Runs the property command twice on the same guide, first cancelled and then accepted. The
// starting offset of 0.25 cm is chosen because the dialog cannot show it exactly.
TEST_F(ImageComic, EditingAComicGuideRecordsTheOldGuideAndCancelKeepsIt) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* guide = AddGuide(d, layer);
  guide->GetProp().comic.cutSize = 0.5;
  guide->GetProp().comic.openOffset = 0.25;
  const reru::TMangaVectorProp before = guide->GetProp();

  WhenShown([this] {
    comic_->EditName->SetText(L"changed");
    comic_->EditCut->SetText(L"8");
    comic_->BitBtnCancel->Click();
  });
  panel_->OpenProperty(0);
  // The boxes were changed before Cancel, so this shows that typing alone does not reach the
  // stored guide.
  EXPECT_TRUE(guide->GetProp() == before);
  EXPECT_FALSE(d.Undo().CanUndo());

  std::wstring cut, offset, name;
  WhenShown([&] {
    cut = comic_->EditCut->Text();
    offset = comic_->EditOpen->Text();
    name = comic_->EditName->Text();
    comic_->EditName->SetText(L"page");
    comic_->EditCut->SetText(L"8");
    comic_->BitBtnOk->Click();
  });
  panel_->OpenProperty(0);
  EXPECT_EQ(cut, L"5");
  EXPECT_EQ(offset, L"3");
  EXPECT_EQ(name, L"guide");
  EXPECT_EQ(guide->GetProp().name, L"page");
  EXPECT_DOUBLE_EQ(guide->GetProp().comic.cutSize, 0.8);
  // The offset box was not touched, yet the value changes: 0.25 cm was shown as 3 mm, and OK
  // stores what the box shows, 0.3 cm.
  EXPECT_DOUBLE_EQ(guide->GetProp().comic.openOffset, 0.3);
  EXPECT_EQ(d.LastLabel(), "Comic Template");
  EXPECT_EQ(d.LastKind(), 80);
  d.UndoOnce();
  // The undo must bring back the exact 0.25 and not the rounded 0.3, so the step has to hold a
  // copy of the old block.
  EXPECT_TRUE(d.engine.GetCurrentLayer()->GetVectors().Get(0)->GetProp() == before);
}

// --- Adding an image -----------------------------------------------------------------------------

TEST_F(ImageComic, AddingAPictureMakesAnImageObjectAtTheDocumentResolution) {
  op::Doc& d = Open(300, 200);
  // The resolution is set by hand so that the 350 expected on the object can be traced to the
  // document.
  d.engine.SetDpi(350);
  reru::CMangaLayer* layer = VectorLayer(d);
  // The mixed-case name checks that the object is named after the file exactly as written,
  // extension included.
  const std::wstring path = Png("Photo.PNG", 40, 30);
  std::vector<TFileDialogRequest> asked;
  // The script answers in place of the file dialog: it keeps the request for the checks below,
  // fills in the file and returns true for a confirmed choice.
  SetFileDialogScript([&](TFileDialogRequest& r) {
    asked.push_back(r);
    r.Files = {path};
    return true;
  });
  panel_->AddImageObject();
  // Removed before the first ASSERT, which may leave the test early. The script refers to locals
  // of this test and must not outlive them.
  SetFileDialogScript(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].Save);
  EXPECT_EQ(asked[0].Filters.size(), ParseFileFilter(reru::BuildImportFilter()).size());
  ASSERT_EQ(layer->GetVectors().Count(), 1);
  const reru::CMangaVector* object = layer->GetVectors().Get(0);
  EXPECT_EQ(object->GetType(), P::kImage);
  EXPECT_EQ(object->GetImageBpp(), 32);
  // The object starts at the document's origin in the picture's own size, although the document is
  // larger.
  EXPECT_EQ(object->GetRect(), reru::NRECT(0, 0, 40, 30));
  EXPECT_EQ(object->GetProp().name, L"Photo.PNG");
  EXPECT_EQ(object->GetProp().dpi, 350);
  // By the formula in Png(), x = 7 and y = 5 give 0x0705 in the low bytes.
  EXPECT_EQ(object->GetImage32().GetPixel(7, 5), 0xFF000705u);
  EXPECT_EQ(object->GetImage32().GetPixel(39, 29), 0xFF00271Du);
  EXPECT_EQ(d.LastLabel(), "Vector (Add)");
  EXPECT_EQ(d.LastKind(), 81);
  // The fixture collects the text of every message box here, so an empty list means that no error
  // was reported.
  EXPECT_TRUE(boxes.empty());
  d.UndoOnce();
  EXPECT_EQ(d.engine.GetCurrentLayer()->GetVectors().Count(), 0);
}

TEST_F(ImageComic, APictureThatCannotBeReadIsReportedWithItsPathAndAddsNothing) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  const std::wstring notPicture = (dir_ / "notes.png").wstring();
  // The temporary stream is destroyed at the end of this statement, which writes out and closes
  // the file before anything reads it.
  std::ofstream(dir_ / "notes.png") << "not a picture";
  // Three ways to fail: a missing file with a known extension, a file whose content does not fit
  // its extension, and a missing file with an extension of no picture type.
  const std::wstring paths[] = {(dir_ / "missing.png").wstring(), notPicture, (dir_ / "odd.xyz").wstring()};
  for (const std::wstring& path : paths) {
    boxes.clear();
    EXPECT_FALSE(panel_->AddImageFile(path));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Failed to open file\n\n" + path);
  }
  EXPECT_EQ(layer->GetVectors().Count(), 0);
  EXPECT_FALSE(d.Undo().CanUndo());
}

// --- The image object dialog ---------------------------------------------------------------------

TEST_F(ImageComic, ImageDialogShowsOpacityMagnificationResolutionAndRepeats) {
  op::Doc& d = Open();
  reru::CMangaVector* object = AddImage(d, VectorLayer(d), 8, 8);
  struct Case {
    int alpha;
    double zoom;
    int dpi, repeatX, repeatY;
    const wchar_t *percent, *zoomText, *dpiText;
  };
  // Opacity is shown as a share of 255: 128 gives 50.2, shown as 50%, and 1 gives 0.4, shown as
  // 0%. The zoom factor is shown as a whole percentage with halves rounded up: 0.005 is 0.5 and
  // shows as 1, and 0.995 is 99.5 and shows as 100.
  const Case cases[] = {
      {128, 0.333, 150, 3, 4, L"50%", L"33", L"150"},
      {255, 2.5, 300, 1, 1, L"100%", L"250", L"300"},
      {0, 0.005, 72, 1024, 2, L"0%", L"1", L"72"},
      {1, 0.995, 600, 5, 6, L"0%", L"100", L"600"},
  };
  for (const Case& c : cases) {
    object->GetProp().alpha = std::uint8_t(c.alpha);
    object->GetProp().zoomX = c.zoom;
    object->GetProp().dpi = c.dpi;
    object->GetProp().repeatX = c.repeatX;
    object->GetProp().repeatY = c.repeatY;
    img_->LoadObject(*object);
    img_->PaintPreview();
    EXPECT_EQ(img_->LabelAlpha->Caption(), c.percent) << c.alpha;
    EXPECT_EQ(img_->EditZoom->Text(), c.zoomText) << c.zoom;
    EXPECT_EQ(img_->ComboBoxDpi->Text(), c.dpiText);
    EXPECT_EQ(img_->EditRepeatX->Text(), std::to_wstring(c.repeatX));
    EXPECT_EQ(img_->EditRepeatY->Text(), std::to_wstring(c.repeatY));
    EXPECT_EQ(img_->EditName->Text(), L"picture");
  }
}

// The resolution box may hold anything: only a whole number above 0 replaces the resolution.
// The magnification and repeat boxes must hold numbers, or nothing is written.
TEST_F(ImageComic, ImageStoreTakesOnlyAResolutionAboveZeroAndRefusesBoxesWithoutNumbers) {
  struct Case {
    const wchar_t *zoom, *repeatX, *repeatY, *dpi;
    bool stored;
    double zoomValue;
    int repeatXValue, repeatYValue, dpiValue;
  };
  // 96 in the last column is the resolution the block started with, meaning the box was ignored. A
  // repeat of 2.5 is refused since repeats are whole numbers. Numbers out of range are held: a
  // zoom of 0 becomes 1%, stored as 0.01, and a repeat of 5000 becomes 1024.
  const Case cases[] = {
      {L"250", L"2", L"3", L"300", true, 2.5, 2, 3, 300},
      {L"250", L"2", L"3", L"abc", true, 2.5, 2, 3, 96},
      {L"100", L"1", L"1", L"0", true, 1.0, 1, 1, 96},
      {L"100", L"1", L"1", L"-600", true, 1.0, 1, 1, 96},
      {L"100", L"1", L"1", L"", true, 1.0, 1, 1, 96},
      {L"100", L"1", L"1", L" 72 ", true, 1.0, 1, 1, 72},
      // Out of the buttons' ranges: as the buttons would take them.
      {L"0", L"0", L"5000", L"150", true, 0.01, 1, 1024, 150},
      {L"abc", L"1", L"1", L"300", false, 0, 0, 0, 0},
      {L"100", L"", L"1", L"300", false, 0, 0, 0, 0},
      {L"100", L"1", L"2.5", L"300", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The bar can hold a fraction. Storing drops it, so 200.7 becomes 200 and not 201.
    img_->alphaBar.SetValue(0, 200.7);
    img_->EditZoom->SetText(c.zoom);
    img_->EditRepeatX->SetText(c.repeatX);
    img_->EditRepeatY->SetText(c.repeatY);
    img_->ComboBoxDpi->SetText(c.dpi);
    reru::TMangaVectorProp prop;
    prop.dpi = 96;
    const reru::TMangaVectorProp before = prop;
    EXPECT_EQ(img_->StoreProp(prop), c.stored) << c.zoom << " " << c.dpi;
    if (!c.stored) {
      // The opacity and some of the boxes were valid, but none of them may be written when another
      // box is refused.
      EXPECT_TRUE(prop == before);
      EXPECT_NE(img_->BadField(), nullptr);
      continue;
    }
    EXPECT_EQ(img_->BadField(), nullptr);
    EXPECT_EQ(prop.alpha, 200);
    // The dialog has one zoom box, and its value goes to both axes.
    EXPECT_DOUBLE_EQ(prop.zoomX, c.zoomValue) << c.zoom;
    EXPECT_DOUBLE_EQ(prop.zoomY, c.zoomValue) << c.zoom;
    EXPECT_EQ(prop.repeatX, c.repeatXValue);
    EXPECT_EQ(prop.repeatY, c.repeatYValue);
    EXPECT_EQ(prop.dpi, c.dpiValue) << c.dpi;
  }
}

TEST_F(ImageComic, ImagePreviewShowsThePictureFittedWithItsSizeAndDepth) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  AddImage(d, layer, 640, 480);
  reru::CMangaVector* mask = d.engine.InsertVector(layer, 1);
  reru::CImage1 bits;
  // One set pixel on the left and one clear pixel on the right, so the two halves of the enlarged
  // preview must differ.
  bits.Resize(2, 1);
  bits.Fill(0);
  bits.SetPixel(0, 0, 1);
  mask->SetImage(P::kImage, bits);
  mask->GetProp().color = 0xFFFF0000u;
  reru::CMangaVector* grey = d.engine.InsertVector(layer, 2);
  reru::CImage8 levels(4, 2);
  levels.Fill(0);
  // The two left columns are at full level and the two right ones at zero, which gives the same
  // picture as the 1-bit one above.
  for (int y = 0; y < 2; ++y) {
    levels.SetPixel(0, y, 255);
    levels.SetPixel(1, y, 255);
  }
  grey->SetImage(P::kImage, levels);
  grey->GetProp().color = 0xFFFF0000u;
  struct Case {
    int index;
    const wchar_t* status;
    int width, height;
  };
  // The picture is scaled so that its longer side is 150, and small ones are enlarged too: 480 *
  // 150 / 640 = 112.5 is cut to 112, and 2 * 1 becomes 150 * 75.
  const Case cases[] = {
      {0, L"640 * 480 (32bpp)", 150, 112}, {1, L"2 * 1 (1bpp)", 150, 75}, {2, L"4 * 2 (8bpp)", 150, 75}};
  for (const Case& c : cases) {
    std::wstring status;
    int w = 0, h = 0;
    std::uint32_t left = 0, right = 0, frame = 0, corner = 0, checker = 0;
    WhenShown([&] {
      status = img_->StatusBar->SimpleText();
      w = img_->picture.Width();
      h = img_->picture.Height();
      // Ten pixels in from either side is clear of the frame and well inside its half, which is 75
      // wide.
      left = img_->picture.GetPixel(10, h / 2);
      right = img_->picture.GetPixel(w - 10, h / 2);
      // picture holds the scaled image alone, while preview is the whole area it is placed in.
      // previewLeft and previewTop lead from one to the other, here to the middle of the left
      // edge.
      frame = img_->preview.GetPixel(img_->previewLeft, img_->previewTop + h / 2);
      corner = img_->preview.GetPixel(0, 0);
      checker = img_->preview.GetPixel(6, 0);
      img_->BitBtnCancel->Click();
    });
    panel_->OpenProperty(c.index);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // The frame: black at half opacity over the picture's edge.
    const std::uint32_t under = c.index == 0 ? 0xFF2040A0u : 0xFFFF0000u;
    EXPECT_TRUE(HalfDarker(frame, under)) << std::hex << frame;
    if (c.index == 0) {
      EXPECT_EQ(left, 0xFF2040A0u);
    } else {
      // The set pixel in the object's colour on white.
      EXPECT_EQ(left, 0xFFFF0000u);
      EXPECT_EQ(right, 0xFFFFFFFFu);
      // Centred: the checkerboard above and below it.
      EXPECT_EQ(corner, 0xFFFFFFFFu);
      EXPECT_EQ(checker, 0xFFE0E0E0u);
    }
  }
}

// Releasing the pointer on the dialog previews on the object; OK records the object as it was
// before the previews, Cancel puts it back exactly.
TEST_F(ImageComic, ImagePreviewsOnReleaseAndOkAndCancelEndThemExactly) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = AddImage(d, layer, 30, 20);
  object->GetProp().dpi = 300;
  const reru::TMangaVectorProp before = object->GetProp();
  // The mouse handlers belong to the form, so the bar's place on the form is added to get a point
  // inside it.
  const int barY = img_->PaintBoxAlpha->Top() + 5;
  const int barMiddle = img_->PaintBoxAlpha->Left() + img_->PaintBoxAlpha->Width() / 2;

  int previewed = -1;
  WhenShown([&] {
    img_->EditZoom->SetText(L"300");
    img_->FormMouseDown(img_, mbLeft, {}, barMiddle, barY);
    img_->FormMouseUp(img_, mbLeft, {}, barMiddle, barY);
    // Read while the dialog is open, because Cancel takes the previewed value away again.
    previewed = object->GetAlpha();
    img_->BitBtnCancel->Click();
  });
  panel_->OpenProperty(0);
  // The middle of the bar is near 127. The wide limits leave room for the bar's exact layout.
  EXPECT_GT(previewed, 100);
  EXPECT_LT(previewed, 155);
  EXPECT_TRUE(object->GetProp() == before);
  EXPECT_FALSE(d.Undo().CanUndo());

  WhenShown([&] {
    img_->EditName->SetText(L"renamed");
    img_->FormMouseDown(img_, mbLeft, {}, barMiddle, barY);
    img_->FormMouseUp(img_, mbLeft, {}, barMiddle, barY);
    // Typed after the release, so no preview has carried it to the object. OK has to read the
    // boxes once more to store 2.5.
    img_->EditZoom->SetText(L"250");
    img_->BitBtnOk->Click();
  });
  panel_->OpenProperty(0);
  // The same click at the same point must give the same opacity as in the cancelled run.
  EXPECT_EQ(object->GetAlpha(), previewed);
  EXPECT_EQ(object->GetProp().name, L"renamed");
  EXPECT_EQ(object->GetProp().zoomX, 2.5);
  EXPECT_EQ(object->GetProp().zoomY, 2.5);
  EXPECT_EQ(object->GetProp().dpi, 300);
  EXPECT_EQ(d.LastLabel(), "Vector Property");
  EXPECT_EQ(d.LastKind(), 80);
  d.UndoOnce();
  // The object already held previewed values when OK was pressed, so the step must come from a
  // copy taken when the dialog opened.
  EXPECT_TRUE(d.engine.GetCurrentLayer()->GetVectors().Get(0)->GetProp() == before);
  EXPECT_FALSE(d.Undo().CanUndo());
}

TEST_F(ImageComic, AnImageBoxWithoutANumberSkipsThePreviewAndKeepsTheDialogOpen) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = AddImage(d, layer, 30, 20);
  const reru::TMangaVectorProp before = object->GetProp();
  const int barY = img_->PaintBoxAlpha->Top() + 5;
  // Near the left end of the bar the opacity would be low, so a preview that ran in spite of the
  // bad box would visibly change the object.
  const int barLeft = img_->PaintBoxAlpha->Left() + 2;
  for (TEdit* box : {img_->EditZoom, img_->EditRepeatX, img_->EditRepeatY}) {
    bool untouched = false, stayedOpen = false, focused = false;
    WhenShown([&] {
      box->SetText(L"12x");
      img_->FormMouseDown(img_, mbLeft, {}, barLeft, barY);
      img_->FormMouseUp(img_, mbLeft, {}, barLeft, barY);
      untouched = object->GetProp() == before;
      img_->BitBtnOk->Click();
      stayedOpen = img_->Modal() && img_->ModalResult() == mrNone;
      focused = HoldsFocus(box);
      // Ends the dialog with an OK result without going through the button and its check, so the
      // command itself has to refuse the bad box.
      img_->SetModalResult(mrOk);
    });
    panel_->OpenProperty(0);
    EXPECT_TRUE(untouched) << box->Name;
    EXPECT_TRUE(stayedOpen) << box->Name;
    EXPECT_TRUE(focused) << box->Name;
    // Even an OK that came past the button records nothing.
    EXPECT_TRUE(object->GetProp() == before) << box->Name;
    EXPECT_FALSE(d.Undo().CanUndo()) << box->Name;
    box->SetText(L"1");
  }
}

}  // namespace
