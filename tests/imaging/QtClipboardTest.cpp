#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <functional>
#include <iterator>
#include <memory>

#include "imaging/ClipboardImage.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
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

// The clipboard's data under a type as another program asking for that type gets it: the bytes
// put there under the type or else, as the desktop clipboard does, an image put on the clipboard
// written in that format.
QByteArray Offered(const QString& type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return {};
    QByteArray bytes = data->data(type);
    if (bytes.isEmpty() && data->hasImage() && type.startsWith("image/")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(data->imageData()).save(&buffer, type.mid(6).toUpper().toLatin1().constData());
    }
    return bytes;
}

// The image types the desktop clipboard offers other programs: the types put there and, beside
// an image, every type Qt can write.
QStringList OfferedImageTypes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QStringList types;
    if (data == nullptr)
        return types;
    for (const QString& format : data->formats())
        if (format.startsWith("image/"))
            types << format;
    if (data->hasImage())
        for (const QByteArray& type : QImageWriter::supportedMimeTypes())
            if (!types.contains(QString::fromLatin1(type)))
                types << QString::fromLatin1(type);
    types.sort();
    return types;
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
    EXPECT_FALSE(QImage::fromData(Offered("image/png"), "PNG").isNull());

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


// Line art on a transparent page must reach other programs with its transparency: the PNG is
// RGBA with straight colours, and no format that would drop the alpha is offered.
TEST_F(QtClipboard, OtherProgramsGetThePictureWithItsAlpha)
{
    struct Case {
        uint32_t pixel; // A, R, G, B as the program stores it
        const char* what;
    };
    const Case cases[] = {
        {0xFF000000u, "opaque black line"},
        {0x00000000u, "transparent page"},
        {0x00FFFFFFu, "transparent white"},
        {0x80FF0000u, "half-transparent red"},
        {0x40204060u, "quarter-opaque blue-grey"},
        {0x01FFFFFFu, "almost transparent white"},
        {0xFE123456u, "almost opaque colour"},
        {0xFF30C090u, "opaque colour"},
    };
    const int count = int(std::size(cases));
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(count, 2));
    for (int x = 0; x < count; ++x) {
        image.SetPixel(x, 0, cases[x].pixel);
        image.SetPixel(count - 1 - x, 1, cases[x].pixel);
    }
    ASSERT_TRUE(reru::CopyTile32ToClipboard(image));

    // An image handed to Qt would go out as JPEG, PPM and the like too, without alpha.
    EXPECT_EQ(OfferedImageTypes().join(' ').toStdString(), "image/bmp image/png");

    const QByteArray png = Offered("image/png");
    ASSERT_GE(png.size(), 26);
    // The header's colour type: 6 is RGBA.
    EXPECT_EQ(int(quint8(png[25])), 6);
    const QImage fromPng = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(fromPng.size(), QSize(count, 2));

    // The BMP file carries the same pixels, the alpha in their fourth byte.
    const QByteArray bmp = Offered("image/bmp");
    ASSERT_GE(bmp.size(), 14 + 40 + 4 * count * 2);
    EXPECT_EQ(int(quint8(bmp[28])), 32);
    const int rowsAt = 14 + 40;

    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < count; ++x) {
            const Case& c = cases[y == 0 ? x : count - 1 - x];
            const QRgb got = fromPng.pixel(x, y);
            const int alpha = int(c.pixel >> 24);
            EXPECT_EQ(qAlpha(got), alpha) << c.what;
            if (alpha != 0) {
                EXPECT_EQ(qRed(got), int((c.pixel >> 16) & 0xFF)) << c.what;
                EXPECT_EQ(qGreen(got), int((c.pixel >> 8) & 0xFF)) << c.what;
                EXPECT_EQ(qBlue(got), int(c.pixel & 0xFF)) << c.what;
            }
            // Bottom row first, B, G, R, A.
            const char* p = bmp.constData() + rowsAt + (1 - y) * 4 * count + 4 * x;
            const uint32_t stored = uint32_t(quint8(p[0])) | (uint32_t(quint8(p[1])) << 8) |
                                    (uint32_t(quint8(p[2])) << 16) | (uint32_t(quint8(p[3])) << 24);
            EXPECT_EQ(stored, c.pixel) << c.what;
        }
    }

    // The program's own paste still takes the exact pixels back.
    reru::CImage32 back;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(&back, nullptr, nullptr, depth));
    ASSERT_EQ(back.Width(), count);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < count; ++x)
            EXPECT_EQ(back.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;
}

// Grey and black-and-white layers go out as the opaque pictures their bitmaps show, in PNG as in
// BMP.
TEST_F(QtClipboard, GreyAndOneBitCopiesOfferTheSamePictureAsPng)
{
    reru::CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(5, 2));
    const uint8_t values[] = {0, 1, 128, 254, 255};
    for (int x = 0; x < 5; ++x) {
        grey.SetPixel(x, 0, values[x]);
        grey.SetPixel(x, 1, values[4 - x]);
    }
    reru::CImageTile1 mono;
    ASSERT_TRUE(mono.Resize(9, 2));
    for (int x = 0; x < 9; ++x)
        mono.SetPixel(x, x % 2, 1);

    struct Case {
        const char* what;
        std::function<bool()> copy;
        std::function<int(int x, int y)> shown; // the grey each pixel shows
        QSize size;
    };
    const Case cases[] = {
        {"grey", [&] { return reru::CopyTile8ToClipboard(grey); },
         [&](int x, int y) { return 255 - values[y == 0 ? x : 4 - x]; }, QSize(5, 2)},
        {"one bit", [&] { return reru::CopyTile1ToClipboard(mono); },
         [&](int x, int y) { return x % 2 == y ? 0 : 255; }, QSize(9, 2)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.copy()) << c.what;
        const QImage fromPng = QImage::fromData(Offered("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32);
        const QImage fromBmp = QImage::fromData(Offered("image/bmp"), "BMP").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(fromPng.size(), c.size) << c.what;
        ASSERT_EQ(fromBmp.size(), c.size) << c.what;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const int shown = c.shown(x, y);
                EXPECT_EQ(fromPng.pixel(x, y), qRgba(shown, shown, shown, 255)) << c.what << " " << x << "," << y;
                EXPECT_EQ(fromBmp.pixel(x, y), fromPng.pixel(x, y)) << c.what << " " << x << "," << y;
            }
        }
    }
}
