// Pictures the layer panel adds from a file or takes from a drop, as the user gives them: the
// panel's "Add From File..." item with the file chooser answered, and a drop on its layer list.
// They are added as a paste adds a picture: where the clipboard's picture was taken when that was
// in this document, else at the canvas origin, one undo step named by the picture's depth.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/About3.h"
#include "app/about.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/export/TiffWriter.h"
#include "forms/Dialogs.h"
#include "forms/Menus.h"
#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "imaging/MangaSystem.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "platform/ClipboardData.h"
#include "project/NewWin.h"
#include "view/MangaView.h"
#include "tests/app/StartUpWindowsCleanUp.h"
#include "tests/app/MainFormFixture.h"
#include "tests/app/DisplayCaches.h"
#include "tests/fileformats/native/TvrTestSupport.h"
#include "tests/fileformats/pictures/PictureFiles.h"

// Qt's own words (slots among them) after the program's headers.
#include "tests/app/DesktopDrop.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace {

using reru::CMangaLayer;

// One picture file and what its layer must hold.
struct TPicture {
  std::wstring path;
  int type = 0;  // CMangaLayer kind
  const char* undoName = "";
  int width = 0;
  int height = 0;
  // The value the new layer holds at (x, y) of the picture.
  std::function<std::uint32_t(int x, int y)> at;
};

std::uint32_t PixelOf(const CMangaLayer& layer, int x, int y) {
  switch (layer.Type()) {
    case CMangaLayer::k1bpp: return layer.GetTile1().GetPixel(x, y);
    case CMangaLayer::k8bpp: return layer.GetTile8().GetPixel(x, y);
    default: return layer.GetTile32().GetPixel(x, y);
  }
}

class LayerPanelImportTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    previousClipboard_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormLayer, nullptr);
    form_->Show();
    form_->FReady = true;
    MakePictures();
  }
  void TearDown() override {
    SetFileDialogScript({});
    for (TMDIChild* child : children_) TObject::Free(child);
    Pump();
    FreeStartUpWindows();
    reru::SetLanguage(language_);
    plat::InstallClipboard(std::move(previousClipboard_));
    MainFormFixture::TearDown();
  }

  // A document window of that size, the active one.
  TMDIChild* OpenDocument(int width, int height) {
    TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
    children_.push_back(child);
    EXPECT_TRUE(child->NewDocument(width, height));
    child->SetBounds(0, 0, 520, 400);
    child->Show();
    child->SetFocus();
    Pump();
    EXPECT_EQ(form_->ActiveChild(), child);
    return child;
  }
  static reru::CMangaUndo& History(TMDIChild* child) { return *child->Controller().GetUndo(); }

  // Edit > Copy of a selected rectangle: the clipboard's picture is then taken from this document
  // at (x, y).
  void CopyRect(TMDIChild* child, int x, int y, int w, int h) {
    reru::CImageTile8& mask = child->Document()->GetSelects().ActiveItem()->GetImage();
    mask.Clear();
    mask.FillRect(x, y, w, h, 255);
    form_->CopyCommand();
    mask.Clear();
  }

  // "Add From File..." of the layer panel's Layer menu, the chooser answered with the path.
  void AddFromFile(const std::wstring& path) {
    SetFileDialogScript([&, path](TFileDialogRequest& request) {
      asked_ = request;
      request.Files = {path};
      return true;
    });
    FormLayer->LayerAddFileItem->QtAction()->trigger();
    SetFileDialogScript({});
  }

  // The files dropped from the desktop on the layer panel's list.
  void Drop(const std::vector<std::wstring>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::wstring& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdWString(p)));
    data.setUrls(urls);
    QWidget* list = FormLayer->PaintBoxList->ClientWidget();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &drop);
    Pump();
  }

  static bool DropOn(QWidget* target, QPoint at, const std::vector<std::wstring>& paths, bool batched = false) {
    return tvtest::DropFromDesktop(target, at, paths, batched);
  }
  // The page of a document window, where a picture is dropped.
  static QWidget* Canvas(TMDIChild* child) { return child->PaintBox->ClientWidget(); }
  // A long command's report in the middle of its work: the progress window shows and handles the
  // events that wait, here `during`, which a timer of the event loop runs.
  static void DuringALongCommand(const std::function<void()>& during) {
    reru::BeginProgress(false);
    bool ran = false;
    QTimer::singleShot(0, [&] {
      during();
      ran = true;
    });
    reru::TProgressInfo info;
    info.percent = 40.0;
    for (int i = 0; i < 50 && !ran; ++i) EXPECT_TRUE(reru::GetProgressCallback()(info));
    EXPECT_TRUE(ran);
  }
  // A document of two named layers saved where a test can drop it.
  std::wstring SavedDocument() {
    auto source = tvtest::NewEngine(40, 30);
    reru::CMangaLayer* ink = tvtest::AddLayer(*source, CMangaLayer::k1bpp);
    ink->SetName(L"ink");
    const std::wstring file = dir_.Path("more.tvp");
    EXPECT_TRUE(reru::SaveTvp(*source, file, {}));
    return file;
  }

  // Layer `index` is a new layer holding the picture with its top-left pixel at (x, y) and
  // nothing around it, named as any new layer is.
  void ExpectPictureLayer(TMDIChild* child, const TPicture& p, int index, int x, int y) {
    reru::CMangaEngine& doc = *child->Document();
    ASSERT_LT(index, doc.GetLayers().Count()) << reru::WideToUtf8(p.path);
    const CMangaLayer& layer = *doc.GetLayer(index);
    EXPECT_EQ(layer.Type(), p.type);
    EXPECT_EQ(layer.GetName(), reru::GetMessageText(28) + std::to_wstring(layer.GetId() + 1));
    EXPECT_EQ(layer.Width(), std::max(doc.GetWidth(), x + p.width));
    EXPECT_EQ(layer.Height(), std::max(doc.GetHeight(), y + p.height));
    for (int py = -1; py <= p.height; ++py)
      for (int px = -1; px <= p.width; ++px) {
        const bool inside = px >= 0 && py >= 0 && px < p.width && py < p.height;
        EXPECT_EQ(PixelOf(layer, x + px, y + py), inside ? p.at(px, py) : 0u)
            << reru::WideToUtf8(p.path) << " at " << px << "," << py;
      }
  }
  // The picture was just added, as the new current layer, in one undo step under its name.
  void ExpectAdded(TMDIChild* child, const TPicture& p, int layersBefore, int x, int y) {
    reru::CMangaEngine& doc = *child->Document();
    ASSERT_EQ(doc.GetLayers().Count(), layersBefore + 1) << reru::WideToUtf8(p.path);
    EXPECT_EQ(doc.GetLayers().ActiveIndex(), layersBefore);
    ExpectPictureLayer(child, p, layersBefore, x, y);
    EXPECT_EQ(History(child).NextUndo()->label, p.undoName);
  }

  void MakePictures() {
    // 1 bit: a diagonal of ink through a 13 x 5 picture, as the program writes it.
    auto ink = std::make_shared<reru::CImageTile1>();
    ASSERT_TRUE(ink->Resize(13, 5));
    for (int i = 0; i < 5; ++i) ink->SetPixel(i * 3, i, 1);
    const std::wstring tif = dir_.Path("ink.tif");
    ASSERT_TRUE(reru::WriteTiffLayer(*ink, tif, 600, nullptr));
    pictures_.push_back({tif, CMangaLayer::k1bpp, "Add 1bpp Image", 13, 5,
                         [ink](int x, int y) { return std::uint32_t(ink->GetPixel(x, y)); }});
    // 8 bits: grey levels, black the full ink.
    pictest::PngSpec grey;
    grey.width = 3;
    grey.height = 2;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{0, 128, 255}, {255, 64, 0}};
    ASSERT_TRUE(pictest::WritePng(dir_.Utf8("grey.png"), grey));
    pictures_.push_back({dir_.Path("grey.png"), CMangaLayer::k8bpp, "Add 8bpp Image", 3, 2,
                         [grey](int x, int y) { return 255u - grey.rows[std::size_t(y)][std::size_t(x)]; }});
    // 32 bits: colour with straight alpha.
    pictest::PngSpec rgba;
    rgba.width = 2;
    rgba.height = 2;
    rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.rows = {{10, 20, 30, 255, 40, 50, 60, 128}, {70, 80, 90, 200, 1, 2, 3, 4}};
    ASSERT_TRUE(pictest::WritePng(dir_.Utf8("colour.png"), rgba));
    pictures_.push_back({dir_.Path("colour.png"), CMangaLayer::k32bpp, "Add 32bpp Image", 2, 2, [rgba](int x, int y) {
                           const pictest::Bytes& row = rgba.rows[std::size_t(y)];
                           const std::size_t i = std::size_t(x) * 4;
                           return std::uint32_t(row[i + 3]) << 24 | std::uint32_t(row[i]) << 16 |
                                  std::uint32_t(row[i + 1]) << 8 | row[i + 2];
                         }});
  }

  pictest::TempFolder dir_;
  std::vector<TPicture> pictures_;
  std::vector<TMDIChild*> children_;
  TFileDialogRequest asked_;
  std::unique_ptr<plat::ClipboardStore> previousClipboard_;
  int language_ = 0;
};

TEST_F(LayerPanelImportTest, AddFromFileLandsWhereTheClipboardsPictureWasTakenInThisDocument) {
  TMDIChild* page = OpenDocument(300, 200);
  // Nothing taken from this document yet: the canvas origin.
  int layers = 1;
  for (const TPicture& p : pictures_) {
    AddFromFile(p.path);
    ExpectAdded(page, p, layers++, 0, 0);
  }
  EXPECT_EQ(asked_.Options & ofFileMustExist, ofFileMustExist);
  EXPECT_EQ(History(page).GetCount(), 3);

  // A copy here makes its place the place of every picture added after it, also one that then
  // reaches past the canvas and widens its layer.
  for (const auto& [x, y] : {std::pair{130, 40}, std::pair{290, 197}}) {
    CopyRect(page, x, y, 5, 3);
    for (const TPicture& p : pictures_) {
      AddFromFile(p.path);
      ExpectAdded(page, p, layers++, x, y);
    }
  }
  EXPECT_TRUE(messages_.empty());

  // Edit > Undo takes the last picture out again, and only it.
  form_->ActionEditUndoExecute(nullptr);
  EXPECT_EQ(page->Document()->GetLayers().Count(), layers - 1);
  EXPECT_EQ(History(page).NextUndo()->label, "Add 8bpp Image");
}

TEST_F(LayerPanelImportTest, DroppedPicturesLandAtTheOriginWhenTheClipboardsPictureCameFromElsewhere) {
  TMDIChild* source = OpenDocument(300, 200);
  CopyRect(source, 100, 60, 4, 4);
  TMDIChild* page = OpenDocument(200, 150);
  std::vector<std::wstring> paths;
  for (const TPicture& p : pictures_) paths.push_back(p.path);
  Drop(paths);
  reru::CMangaEngine& doc = *page->Document();
  ASSERT_EQ(doc.GetLayers().Count(), 4);
  // Each picture is its own layer and its own step, in the order dropped.
  for (std::size_t i = 0; i < pictures_.size(); ++i) ExpectPictureLayer(page, pictures_[i], int(i) + 1, 0, 0);
  EXPECT_EQ(doc.GetLayers().ActiveIndex(), 3);
  EXPECT_EQ(History(page).NextUndo()->label, pictures_.back().undoName);
  EXPECT_EQ(History(page).GetCount(), 3);
  EXPECT_EQ(source->Document()->GetLayers().Count(), 1);

  // Dropped again on the source document, they go back where the copy was taken.
  source->Show();
  source->SetFocus();
  Pump();
  ASSERT_EQ(form_->ActiveChild(), source);
  Drop({pictures_[1].path});
  ExpectAdded(source, pictures_[1], 1, 100, 60);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LayerPanelImportTest, OnAVectorLayerADroppedPictureBecomesAnImageObjectAtItsPlace) {
  TMDIChild* page = OpenDocument(300, 200);
  CopyRect(page, 40, 30, 2, 2);
  reru::CMangaEngine& doc = *page->Document();
  int index = 0;
  CMangaLayer* vector = doc.AddVectorLayer(index, false);
  ASSERT_NE(vector, nullptr);
  Drop({pictures_[2].path});
  EXPECT_EQ(doc.GetLayers().Count(), 2);
  ASSERT_EQ(vector->GetVectors().Count(), 1);
  const reru::CMangaVector* object = vector->GetVectors().Get(0);
  EXPECT_EQ(object->GetType(), reru::TMangaVectorProp::kImage);
  EXPECT_EQ(object->GetProp().name, L"Paste");
  EXPECT_EQ(object->GetRect().x, 40);
  EXPECT_EQ(object->GetRect().y, 30);
  EXPECT_EQ(object->GetRect().width, 2);
  EXPECT_EQ(object->GetRect().height, 2);
  EXPECT_EQ(History(page).NextUndo()->label, "Add 32bpp Image");
  EXPECT_TRUE(messages_.empty());
}

// While a long command holds the documents (its progress window lets the events through), no edit
// may start: pictures added from a file or dropped on the layer list are refused, with the wait
// message, and nothing of them goes in once the command has ended.
TEST_F(LayerPanelImportTest, PicturesGivenWhileALongCommandHoldsTheDocumentAreRefused) {
  TMDIChild* page = OpenDocument(300, 200);
  reru::CMangaEngine::SetBusy(true);
  AddFromFile(pictures_[0].path);
  Drop({pictures_[1].path, pictures_[2].path});
  form_->TimerWatchTimer(form_);
  const int layersWhileBusy = page->Document()->GetLayers().Count();
  EXPECT_EQ(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
  reru::CMangaEngine::SetBusy(false);
  EXPECT_EQ(layersWhileBusy, 1);

  form_->TimerWatchTimer(form_);
  Pump();
  EXPECT_EQ(page->Document()->GetLayers().Count(), 1);
  EXPECT_EQ(History(page).GetCount(), 0);
  EXPECT_TRUE(messages_.empty());
}

// The same through the real path: the drop reaches the layer list while the progress window of a
// running command handles the events that waited, the drag's among them, in a batch. The drop is
// taken from the desktop (nothing is left hanging there) and refused: neither the document the
// panel showed nor the one the user turned to meanwhile gets anything, then or after the command.
TEST_F(LayerPanelImportTest, PicturesDroppedOnTheListDuringACommandAreRefused) {
  ASSERT_NE(FormProgress, nullptr);
  TMDIChild* other = OpenDocument(200, 150);
  TMDIChild* page = OpenDocument(300, 200);
  const std::wstring document = SavedDocument();
  QWidget* list = FormLayer->PaintBoxList->ClientWidget();
  FormLayer->Show();
  Pump();
  bool taken = false;
  DuringALongCommand([&] {
    taken = DropOn(list, QPoint(20, 20), {pictures_[1].path, document, pictures_[2].path}, true);
    EXPECT_EQ(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));
    other->SetFocus();
  });
  EXPECT_TRUE(taken);
  reru::EndProgress();
  Pump();
  form_->TimerWatchTimer(form_);
  Pump();
  for (TMDIChild* child : {page, other}) {
    EXPECT_EQ(child->Document()->GetLayers().Count(), 1);
    EXPECT_EQ(History(child).GetCount(), 0);
  }
  EXPECT_TRUE(messages_.empty());
}

// A picture dropped on a document window goes into that window's document, whichever was in
// front, and brings the window to the front; with a command running it is refused.
TEST_F(LayerPanelImportTest, APictureDroppedOnADocumentWindowBehindGoesIntoThatDocument) {
  TMDIChild* behind = OpenDocument(300, 200);
  TMDIChild* front = OpenDocument(300, 200);
  // Side by side, as two pages are compared.
  behind->SetBounds(0, 0, 320, 300);
  front->SetBounds(330, 0, 300, 300);
  Pump();
  ASSERT_EQ(form_->ActiveChild(), front);
  EXPECT_TRUE(DropOn(Canvas(behind), QPoint(30, 30), {pictures_[2].path}));
  Pump();
  ExpectAdded(behind, pictures_[2], 1, 0, 0);
  EXPECT_EQ(front->Document()->GetLayers().Count(), 1);
  EXPECT_EQ(History(front).GetCount(), 0);
  EXPECT_EQ(form_->ActiveChild(), behind);

  // The other way round, with a command running: refused, then and after it.
  ASSERT_NE(FormProgress, nullptr);
  bool taken = false;
  DuringALongCommand([&] { taken = DropOn(Canvas(front), QPoint(30, 30), {pictures_[1].path, SavedDocument()}); });
  EXPECT_TRUE(taken);
  reru::EndProgress();
  Pump();
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(front->Document()->GetLayers().Count(), 1);
  EXPECT_EQ(History(front).GetCount(), 0);
  EXPECT_EQ(behind->Document()->GetLayers().Count(), 2);
  EXPECT_EQ(History(behind).GetCount(), 1);
  EXPECT_TRUE(messages_.empty());
}

// A PNG's transparency chunk reaches the layer as straight alpha: a palette's clear and half-clear
// entries, and the transparent colour of an RGB or a grey file, which makes even the grey file a
// colour layer, as ink has no room for alpha.
TEST_F(LayerPanelImportTest, TransparencyOfADroppedPngReachesItsColourLayer) {
  TMDIChild* page = OpenDocument(300, 200);
  auto picture = [&](const std::string& name, const pictest::PngSpec& spec, std::vector<std::uint32_t> pixels) {
    EXPECT_TRUE(pictest::WritePng(dir_.Utf8(name), spec));
    const int width = spec.width;
    return TPicture{dir_.Path(name), CMangaLayer::k32bpp, "Add 32bpp Image", spec.width, spec.height,
                    [pixels, width](int x, int y) { return pixels[std::size_t(y * width + x)]; }};
  };
  // A green mark on a clear ground, with a half-clear edge.
  pictest::PngSpec palette;
  palette.width = 4;
  palette.height = 2;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {{255, 255, 255}, {0, 200, 0}, {0, 100, 0}};
  palette.trns = {0, 255, 128};
  palette.rows = {{0, 1, 2, 0}, {0, 0, 1, 0}};
  pictest::PngSpec rgb;
  rgb.width = 2;
  rgb.height = 1;
  rgb.colorType = PNG_COLOR_TYPE_RGB;
  rgb.keyed = true;
  rgb.key.red = 255;
  rgb.key.green = 0;
  rgb.key.blue = 255;
  rgb.rows = {{255, 0, 255, 255, 0, 254}};
  pictest::PngSpec grey;
  grey.width = 3;
  grey.height = 1;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  grey.keyed = true;
  grey.key.gray = 255;
  grey.rows = {{0, 255, 128}};
  // Four levels; the key is level 1, which widens to 85.
  pictest::PngSpec grey2 = grey;
  grey2.width = 4;
  grey2.bitDepth = 2;
  grey2.key.gray = 1;
  grey2.rows = {{0x1B}};
  const TPicture pictures[] = {
      picture("palette.png", palette,
              {0x00FFFFFFu, 0xFF00C800u, 0x80006400u, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0xFF00C800u, 0x00FFFFFFu}),
      picture("keyed-rgb.png", rgb, {0x00FF00FFu, 0xFFFF00FEu}),
      picture("keyed-grey.png", grey, {0xFF000000u, 0x00FFFFFFu, 0xFF808080u}),
      picture("keyed-grey2.png", grey2, {0xFF000000u, 0x00555555u, 0xFFAAAAAAu, 0xFFFFFFFFu}),
  };
  int layers = 1;
  for (const TPicture& p : pictures) {
    Drop({p.path});
    ExpectAdded(page, p, layers++, 0, 0);
  }
  // Layer > Add From File reads them the same way.
  AddFromFile(pictures[2].path);
  ExpectAdded(page, pictures[2], layers++, 0, 0);
  EXPECT_TRUE(messages_.empty());
}

// A picture that the layer cannot hold at its place is refused with a word, and nothing is added.
TEST_F(LayerPanelImportTest, APictureTooLargeAtItsPlaceIsRefusedWithAMessage) {
  TMDIChild* page = OpenDocument(300, 200);
  CopyRect(page, 290, 190, 2, 2);
  pictest::PngSpec wide;
  wide.width = 32760;
  wide.height = 1;
  wide.colorType = PNG_COLOR_TYPE_GRAY;
  wide.rows = {pictest::Bytes(32760, 0)};
  ASSERT_TRUE(pictest::WritePng(dir_.Utf8("wide.png"), wide));
  AddFromFile(dir_.Path("wide.png"));
  EXPECT_EQ(page->Document()->GetLayers().Count(), 1);
  EXPECT_EQ(History(page).GetCount(), 0);
  EXPECT_EQ(messages_,
            std::vector<std::wstring>{L"Cannot add the image as a layer because it is too large\n\n" + dir_.Path("wide.png")});
}

// A document's layers and a picture dropped on the list, in one go: the document as one step,
// then the picture as its own; one undo takes the picture back, the next the document's layers.
TEST_F(LayerPanelImportTest, DocumentsAndPicturesDroppedOnTheListEachAddAStep) {
  TMDIChild* page = OpenDocument(300, 200);
  FormLayer->Show();
  Pump();
  Drop({SavedDocument(), pictures_[2].path});
  reru::CMangaEngine& doc = *page->Document();
  ASSERT_EQ(doc.GetLayers().Count(), 3);
  EXPECT_EQ(doc.GetLayer(1)->GetName(), L"ink");
  ExpectPictureLayer(page, pictures_[2], 2, 0, 0);
  ASSERT_EQ(History(page).GetCount(), 2);
  EXPECT_EQ(History(page).NextUndo()->label, pictures_[2].undoName);
  ASSERT_TRUE(page->UndoStep(false));
  EXPECT_EQ(History(page).NextUndo()->label, "Import Layers");
  ASSERT_TRUE(page->UndoStep(false));
  EXPECT_EQ(doc.GetLayers().Count(), 1);
  EXPECT_TRUE(messages_.empty());
}

// Add From File answers a document it cannot read, damaged or gone, as a drop on the page does:
// one message each, nothing added, nothing in the history.
TEST_F(LayerPanelImportTest, ADocumentThatCannotBeReadAddsNothingAndSaysSo) {
  TMDIChild* page = OpenDocument(300, 200);
  const std::wstring broken = dir_.Path("broken.tvp");
  {
    std::ofstream out(reru::WideToUtf8(broken), std::ios::binary);
    out << "not a document at all";
  }
  const std::wstring missing = dir_.Path("missing.tvp");
  AddFromFile(broken);
  AddFromFile(missing);
  EXPECT_EQ(page->Document()->GetLayers().Count(), 1);
  EXPECT_EQ(History(page).GetCount(), 0);
  EXPECT_EQ(messages_, (std::vector<std::wstring>{L"Failed to read the file\n\n" + broken,
                                                  L"Failed to read the file\n\n" + missing}));
}

// A PSD is a document of layers: it is not taken as a picture layer, and the message says where it
// can be opened instead of calling it damaged.
TEST_F(LayerPanelImportTest, APsdGivenAsALayerSaysToOpenItWithFileOpen) {
  TMDIChild* page = OpenDocument(300, 200);
  const std::wstring psd = dir_.Path("layers.psd");
  {
    std::ofstream out(reru::WideToUtf8(psd), std::ios::binary);
    out << "8BPS";
  }
  ASSERT_TRUE(DropOn(Canvas(page), QPoint(50, 50), {psd}));
  Pump();
  AddFromFile(psd);
  EXPECT_EQ(page->Document()->GetLayers().Count(), 1);
  EXPECT_EQ(History(page).GetCount(), 0);
  const std::wstring said = L"This kind of file cannot be added as a layer; open it with File > Open\n\n" + psd;
  EXPECT_EQ(messages_, (std::vector<std::wstring>{said, said}));
}

// The page shows a document's imported layers at once by every way in, with the display caches
// the running program draws through (scrolled blocks, the margin around the view): they held the
// picture from before the import, and a plain redraw showed it again until the view moved.
TEST_F(LayerPanelImportTest, ImportedLayersShowOnThePageAtOnceByEveryWayIn) {
  const TDisplayCachesAsRunning caches;
  // A document whose one colour layer covers the page in red.
  auto source = tvtest::NewEngine(300, 200);
  reru::CMangaLayer* red = tvtest::AddLayer(*source, CMangaLayer::k32bpp);
  red->SetName(L"red");
  red->GetTile32().FillRect(0, 0, 300, 200, 0xFFFF0000u);
  const std::wstring document = dir_.Path("red.tvp");
  ASSERT_TRUE(reru::SaveTvp(*source, document, {}));
  FormLayer->Show();

  const std::vector<std::pair<const char*, std::function<void(TMDIChild*)>>> ways = {
      {"dropped on the page", [&](TMDIChild* page) { ASSERT_TRUE(DropOn(Canvas(page), QPoint(60, 60), {document})); }},
      {"dropped on the list", [&](TMDIChild*) { Drop({document}); }},
      {"Add From File", [&](TMDIChild*) { AddFromFile(document); }},
  };
  for (const auto& [way, import] : ways) {
    SCOPED_TRACE(way);
    TMDIChild* page = OpenDocument(300, 200);
    page->Redraw();
    Pump();
    const reru::NPOINT centre = page->View().CanvasToScreen(150, 100);
    const int x = int(centre.x), y = int(centre.y);
    ASSERT_NE(page->Picture().GetPixel(x, y) & 0xFFFFFFu, 0xFF0000u);
    import(page);
    Pump();
    ASSERT_EQ(page->Document()->GetLayers().Count(), 2);
    EXPECT_EQ(page->Picture().GetPixel(x, y) & 0xFFFFFFu, 0xFF0000u);
  }
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
