#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <memory>

#include "imaging/ClipboardImage.h"
#include "image/Image32.h"
#include "image/ImageTile.h"
#include "platform/ClipboardData.h"
#include "platform/qt/QtClipboard.h"

namespace {

QGuiApplication* App()
{
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    return app;
}

class QtClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        previous_ = plat::InstallClipboard(nullptr);
        plat::InstallQtClipboard();
    }
    void TearDown() override { plat::InstallClipboard(std::move(previous_)); }

private:
    std::unique_ptr<plat::ClipboardStore> previous_;
};

} // namespace

TEST_F(QtClipboard, OwnImageComesBackWithItsAlpha)
{
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetPixel(x, y, (uint32_t(40 + 50 * x) << 24) | uint32_t(y * 0x010203 + x * 0x100000));
    ASSERT_TRUE(reru::CopyTile32ToClipboard(image));
    EXPECT_TRUE(reru::IsOwnClipboardImage());
    // Other programs find a standard image.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("image/bmp"));
    EXPECT_TRUE(data->hasImage());

    reru::CImage32 back;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(&back, nullptr, nullptr, depth));
    EXPECT_EQ(depth, 32);
    ASSERT_EQ(back.Width(), 4);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(back.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;
}

TEST_F(QtClipboard, AnotherProgramsImagePastesAsAPlainImage)
{
    ASSERT_TRUE(reru::CopyTextToClipboard("old"));
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    QGuiApplication::clipboard()->setImage(picture);

    EXPECT_TRUE(reru::HasClipboardImage());
    EXPECT_FALSE(reru::IsOwnClipboardImage());
    reru::CImage32 back;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(&back, nullptr, nullptr, depth));
    EXPECT_EQ(depth, 32);
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    EXPECT_EQ(back.GetPixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(back.GetPixel(2, 1), 0xFFC86432u);
}

TEST_F(QtClipboard, RecordBesideAnImageAndColourText)
{
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(1, 1));
    ASSERT_TRUE(reru::CopyTile32ToClipboard(image));
    reru::TClipboardHeader header;
    header.kind = reru::kClipboardKindNone;
    ASSERT_TRUE(reru::PutPrivateBlock(header, nullptr, false));
    EXPECT_TRUE(reru::HasClipboardImage());
    EXPECT_FALSE(reru::IsOwnClipboardImage());

    ASSERT_TRUE(reru::CopyTextToClipboard("#102030"));
    EXPECT_TRUE(reru::HasClipboardText());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("#102030"));
    EXPECT_FALSE(reru::HasClipboardImage());
    std::vector<uint8_t> payload;
    EXPECT_FALSE(reru::GetPrivateBlock(header, payload));
}

TEST_F(QtClipboard, BmpFilesWithAGapBeforeTheRowsPasteFromTheirRows)
{
    // A 2 x 1 24-bit file whose rows start 6 bytes after the header, as some writers leave them.
    QByteArray file(14 + 40 + 6 + 8, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, quint32(file.size()));
    put32(10, 14 + 40 + 6);
    put32(14, 40);
    put32(18, 2);
    put32(22, 1);
    file[26] = 1;
    file[28] = 24;
    const int rows = 14 + 40 + 6;
    file[rows + 0] = char(0x30);   // blue of pixel 0
    file[rows + 5] = char(0x70);   // red of pixel 1
    auto* data = new QMimeData;
    data->setData("image/bmp", file);
    QGuiApplication::clipboard()->setMimeData(data);

    reru::CImage32 back;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(&back, nullptr, nullptr, depth));
    ASSERT_EQ(back.Width(), 2);
    EXPECT_EQ(back.GetPixel(0, 0), 0xFF000030u);
    EXPECT_EQ(back.GetPixel(1, 0), 0xFF700000u);
    EXPECT_FALSE(reru::IsOwnClipboardImage());

    // A truncated file is refused, not read past its end.
    auto* cut = new QMimeData;
    cut->setData("image/bmp", file.left(14 + 40 + 6 + 3));
    QGuiApplication::clipboard()->setMimeData(cut);
    EXPECT_FALSE(reru::PasteClipboardImage(&back, nullptr, nullptr, depth));
}
