// Edit > Paste over the desktop clipboard as Qt hands its data over: damaged pictures another
// program left (as a BMP file, or as an encoded picture Qt decodes when asked for its image) and
// damaged records of the program's own. Each is pasted or refused with at most one message, and
// the open documents keep everything they held.

#include <gtest/gtest.h>

// The fixture first: Qt's headers define "slots", which the brush headers use as a name.
#include "tests/app/MenuFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QBuffer>
#include <QMimeData>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "platform/ClipboardData.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtClipboard.h"

namespace {

namespace fs = std::filesystem;

QByteArray ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Data another program offers as an encoded picture only: Qt decodes it the moment the image is
// asked for, as it does for data that comes from outside the program.
class TForeignPicture : public QMimeData {
 public:
  TForeignPicture(QString type, QByteArray bytes) : type_(std::move(type)), bytes_(std::move(bytes)) {}
  QStringList formats() const override { return {type_, QStringLiteral("application/x-qt-image")}; }
  bool hasFormat(const QString& type) const override { return formats().contains(type); }

 protected:
  QVariant retrieveData(const QString& type, QMetaType) const override {
    if (type == type_) return bytes_;
    if (type == QLatin1String("application/x-qt-image")) return QImage::fromData(bytes_);
    return {};
  }

 private:
  QString type_;
  QByteArray bytes_;
};

class ClipboardInputsTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    previousClipboard_ = plat::InstallClipboard(nullptr);
    plat::InstallQtClipboard();
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      texts_.push_back(r.text);
      return answer_;
    });
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    plat::InstallMessageBox(previousBox_);
    plat::InstallClipboard(std::move(previousClipboard_));
    MenuFixture::TearDown();
  }

  // Pastes what the clipboard holds into the first of two windows; the second must not change.
  // Returns whether the paste added a step.
  bool PasteChecked(const std::string& what) {
    if (child_ == nullptr) {
      other_ = OpenDocument(50, 40);
      other_->Document()->GetLayer(0)->GetTile32().SetPixel(3, 4, 0xFF102030u);
      child_ = OpenDocument(120, 90);
      child_->Document()->GetLayer(0)->GetTile32().SetPixel(5, 6, 0xFF405060u);
    }
    TMDIChild* child = child_;
    TMDIChild* other = other_;
    const int steps = Steps(child);
    const int layers = child->Document()->GetLayers().Count();
    const int otherLayers = other->Document()->GetLayers().Count();
    texts_.clear();
    Run(L"ActionEditPaste");
    const bool pasted = Steps(child) > steps;
    EXPECT_LE(texts_.size(), 1u) << what;
    // A picture with transparency that pastes may first ask whether to keep it; a refused one
    // says why.
    if (!pasted) {
      EXPECT_EQ(child->Document()->GetLayers().Count(), layers) << what;
    } else if (!texts_.empty()) {
      EXPECT_EQ(texts_[0], L"Keep the opacity?") << what;
    }
    EXPECT_EQ(child->Document()->GetLayer(0)->GetTile32().GetPixel(5, 6), 0xFF405060u) << what;
    EXPECT_EQ(other->Document()->GetLayers().Count(), otherLayers) << what;
    EXPECT_EQ(other->Document()->GetLayer(0)->GetTile32().GetPixel(3, 4), 0xFF102030u) << what;
    return pasted;
  }

  std::unique_ptr<plat::ClipboardStore> previousClipboard_;
  plat::MessageBoxImpl previousBox_;
  // The window pasted into and one beside it, made at the first paste.
  TMDIChild* child_ = nullptr;
  TMDIChild* other_ = nullptr;
  std::vector<std::wstring> texts_;
  // What every message box is answered.
  int answer_ = static_cast<int>(plat::kMsgOk);
};

std::vector<fs::path> Files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool IsSound(const fs::path& file) { return file.filename().string().rfind("ok-", 0) == 0; }

// Damaged BMP files under "image/bmp" are refused with the clipboard's reason; sound ones paste.
TEST_F(ClipboardInputsTest, BmpFilesAsAnotherProgramOffersThem) {
  int pasted = 0;
  for (const fs::path& file : Files(fs::path(TV_PICTURE_CORPUS) / "bmp")) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/bmp"), ReadFile(file));
    QGuiApplication::clipboard()->setMimeData(data);
    const bool sound = IsSound(file);
    const bool done = PasteChecked(file.filename().string());
    pasted += done;
    if (!done && !texts_.empty()) {
      EXPECT_EQ(texts_[0], L"Cannot paste because the image on the clipboard cannot be read") << file.filename();
    }
    // Sound 24- and 32-bit files paste; the others may be refused, never half taken.
    if (sound && file.filename() == "ok-24.bmp") {
      EXPECT_TRUE(done);
    }
  }
  EXPECT_GE(pasted, 1);
}

// Encoded pictures Qt decodes on request: damaged ones give Qt a null image, which the paste
// refuses; the sound ones paste.
TEST_F(ClipboardInputsTest, PicturesQtDecodesOnRequest) {
  const std::pair<const char*, const char*> kinds[] = {{"png", "image/png"}, {"jpeg", "image/jpeg"}};
  for (const auto& [folder, type] : kinds) {
    for (const fs::path& file : Files(fs::path(TV_PICTURE_CORPUS) / folder)) {
      QGuiApplication::clipboard()->setMimeData(new TForeignPicture(QString::fromLatin1(type), ReadFile(file)));
      const bool done = PasteChecked(file.filename().string());
      const std::string name = file.filename().string();
      if (name == "ok-rgb.png" || name == "ok-rgb.jpg") {
        EXPECT_TRUE(done) << name;
      }
      if (name == "empty.png" || name == "signature-only.png" || name == "empty.jpg") {
        EXPECT_FALSE(done) << name;
        ASSERT_EQ(texts_.size(), 1u) << name;
      }
    }
  }
}

// A damaged picture another program offers as a PNG: File > New via Clipboard refuses it with what
// Edit > Paste says of it (once it spoke of an unsupported colour mode) and opens no window.
TEST_F(ClipboardInputsTest, ANewDocumentFromAPictureThatCannotBeReadSaysWhatThePasteSays) {
  int refused = 0;
  for (const fs::path& file : Files(fs::path(TV_PICTURE_CORPUS) / "png")) {
    if (IsSound(file)) continue;
    const std::string name = file.filename().string();
    const auto offer = [&] {
      auto* data = new QMimeData;
      data->setData(QStringLiteral("image/png"), ReadFile(file));
      QGuiApplication::clipboard()->setMimeData(data);
    };
    offer();
    if (PasteChecked(name)) continue;
    ASSERT_EQ(texts_.size(), 1u) << name;
    EXPECT_EQ(texts_[0], L"Cannot paste because the image on the clipboard cannot be read") << name;
    const std::vector<std::wstring> pasteSaid = texts_;
    const int windows = form_->MDIChildCount();
    offer();
    texts_.clear();
    Run(L"ActionFileClipboard");
    EXPECT_EQ(texts_, pasteSaid) << name;
    EXPECT_EQ(form_->MDIChildCount(), windows) << name;
    ++refused;
  }
  // The signature alone, a cut header and a zero width at least.
  EXPECT_GE(refused, 3);
}

// The program's own record, damaged in every way the record corpus holds, with and without a
// picture beside it.
TEST_F(ClipboardInputsTest, RecordsOfTheProgramsOwnKind) {
  const fs::path corpus = fs::path(TV_IMAGING_CORPUS) / "ClipboardRecord";
  const std::vector<fs::path> records = Files(corpus);
  ASSERT_FALSE(records.empty());
  const QByteArray bmp = ReadFile(fs::path(TV_PICTURE_CORPUS) / "bmp" / "ok-24.bmp");
  for (const fs::path& file : records) {
    for (bool withPicture : {false, true}) {
      auto* data = new QMimeData;
      data->setData(QString::fromLatin1(plat::kRecordMimeType), ReadFile(file));
      if (withPicture) data->setData(QStringLiteral("image/bmp"), bmp);
      QGuiApplication::clipboard()->setMimeData(data);
      PasteChecked(file.filename().string() + (withPicture ? " with a picture" : ""));
    }
  }
}

// Another program that offers a PNG with alpha and a BMP without, as GIMP does: Edit > Paste
// (onto a raster layer and onto a vector layer) and File > New via Clipboard take the PNG and ask
// whether to keep its transparency, which Yes keeps and No drops. The same picture offered
// opaque asks nothing.
TEST_F(ClipboardInputsTest, APngWithAlphaBesideABmpAsksWhetherToKeepTheTransparency) {
  QImage picture(4, 2, QImage::Format_ARGB32);
  picture.fill(qRgba(0, 0, 0, 0));
  picture.setPixel(1, 0, qRgba(255, 0, 0, 128));
  picture.setPixel(2, 1, qRgba(0, 0, 255, 255));
  auto encoded = [](const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
  };
  auto offer = [&](const QImage& image) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), encoded(image, "PNG"));
    // Qt writes an image without alpha as a 24-bit BMP.
    data->setData(QStringLiteral("image/bmp"), encoded(image.convertToFormat(QImage::Format_RGB32), "BMP"));
    QGuiApplication::clipboard()->setMimeData(data);
  };
  const std::pair<int, std::uint32_t> answers[] = {{plat::kMsgYes, 0x80FF0000u}, {plat::kMsgNo, 0xFFFF0000u}};
  for (const auto& [answer, half] : answers) {
    SCOPED_TRACE(answer);
    answer_ = answer;
    offer(picture);
    ASSERT_TRUE(PasteChecked("a PNG with alpha and a 24-bit BMP"));
    ASSERT_EQ(texts_, std::vector<std::wstring>{L"Keep the opacity?"});
    const reru::CMangaLayer* pasted = child_->Document()->GetCurrentLayer();
    ASSERT_TRUE(pasted->Is32bpp());
    EXPECT_EQ(pasted->GetTile32().GetPixel(1, 0), half);
    EXPECT_EQ(pasted->GetTile32().GetPixel(2, 1), 0xFF0000FFu);
  }

  // Onto a vector layer the picture becomes an image object, asked about the same way.
  int index = 0;
  reru::CMangaEngine& document = *child_->Document();
  ASSERT_NE(document.AddVectorLayer(index, false), nullptr);
  document.SetCurrentLayer(index);
  answer_ = plat::kMsgYes;
  offer(picture);
  ASSERT_TRUE(PasteChecked("a PNG with alpha onto a vector layer"));
  ASSERT_EQ(texts_, std::vector<std::wstring>{L"Keep the opacity?"});
  const reru::CMangaLayer* vectors = document.GetLayer(index);
  ASSERT_EQ(vectors->GetVectors().Count(), 1);
  EXPECT_EQ(vectors->GetVectors().Get(0)->GetImage32().GetPixel(1, 0), 0x80FF0000u);

  for (const auto& [answer, half] : answers) {
    SCOPED_TRACE(answer);
    answer_ = answer;
    offer(picture);
    texts_.clear();
    Run(L"ActionFileClipboard");
    ASSERT_EQ(texts_, std::vector<std::wstring>{L"Keep the opacity?"});
    const reru::CMangaEngine* made = form_->ActiveChild()->Document();
    ASSERT_EQ(made->GetWidth(), 4);
    EXPECT_EQ(made->GetCurrentLayer()->GetTile32().GetPixel(1, 0), half);
  }
  // Opaque, there is nothing to ask about.
  QImage opaque = picture;
  opaque.fill(qRgb(10, 20, 30));
  offer(opaque);
  texts_.clear();
  Run(L"ActionFileClipboard");
  EXPECT_TRUE(texts_.empty());
  EXPECT_EQ(form_->ActiveChild()->Document()->GetCurrentLayer()->GetTile32().GetPixel(3, 1), 0xFF0A141Eu);
}

}  // namespace
