#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <bit>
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

// What a 32-bit BMP file offered to other programs holds at (x, y): its pixel as A, R, G, B,
// read as a BMP reader does from where the file says its rows start (bottom row first).
uint32_t BmpPixel(const QByteArray& file, int x, int y)
{
    auto get32 = [&](qsizetype at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | quint8(file[at + i]);
        return v;
    };
    const int width = int(get32(18));
    const int height = int(get32(22));
    return get32(qsizetype(get32(10)) + (qsizetype(height - 1 - y) * width + x) * 4);
}

// Line art and tones reach other programs as the page shows them: the layer's colour with its
// coverage as straight alpha (a set bit opaque, a clear one transparent), in the PNG and in the
// 32-bit BMP alike; a screened tone shows its dots. Transparent pixels are white, so a reader
// that drops the alpha still sees the ink on white. The program's own paste takes back the
// values at their own depth.
TEST_F(QtClipboard, OneAndEightBitCopiesShowTheirInkWithItsTransparency)
{
    const uint8_t values[] = {0, 1, 128, 254, 255};
    reru::CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(5, 2));
    reru::CImageTile1 dots;
    ASSERT_TRUE(dots.Resize(5, 2));
    for (int x = 0; x < 5; ++x) {
        grey.SetPixel(x, 0, values[x]);
        grey.SetPixel(x, 1, values[4 - x]);
        dots.SetPixel(x, (x + 1) % 2, 1);
    }
    reru::CImageTile1 mono;
    ASSERT_TRUE(mono.Resize(9, 2));
    for (int x = 0; x < 9; ++x)
        mono.SetPixel(x, x % 2, 1);
    auto greyAt = [&](int x, int y) { return int(y == 0 ? values[x] : values[4 - x]); };
    auto ink = [](uint32_t colour, int alpha) { return (colour & 0x00FFFFFFu) | (uint32_t(alpha) << 24); };

    struct Case {
        const char* what;
        std::function<bool()> copy;
        QSize size;
        std::function<uint32_t(int x, int y)> shown; // A, R, G, B; the colour of alpha 0 is white
        int depth;
        std::function<int(int x, int y)> kept; // the value the own paste takes back
    };
    const Case cases[] = {
        {"red tone", [&] { return reru::CopyTile8ToClipboard(grey, 0xFFFF0000u); }, QSize(5, 2),
         [&](int x, int y) { return ink(0xFFFF0000u, greyAt(x, y)); }, 8, greyAt},
        {"black line art", [&] { return reru::CopyTile1ToClipboard(mono, 0xFF000000u); }, QSize(9, 2),
         [&](int x, int y) { return ink(0xFF000000u, x % 2 == y ? 255 : 0); }, 1,
         [&](int x, int y) { return x % 2 == y ? 1 : 0; }},
        {"blue line art", [&] { return reru::CopyTile1ToClipboard(mono, 0xFF2040C0u); }, QSize(9, 2),
         [&](int x, int y) { return ink(0xFF2040C0u, x % 2 == y ? 255 : 0); }, 1,
         [&](int x, int y) { return x % 2 == y ? 1 : 0; }},
        {"screened green tone", [&] { return reru::CopyScreenedTile8ToClipboard(grey, dots, 0xFF008000u); },
         QSize(5, 2), [&](int x, int y) { return ink(0xFF008000u, y == (x + 1) % 2 ? 255 : 0); }, 8, greyAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.copy());
        EXPECT_TRUE(reru::IsOwnClipboardImage());
        EXPECT_EQ(OfferedImageTypes().join(' ').toStdString(), "image/bmp image/png");
        const QImage png = QImage::fromData(Offered("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32);
        const QByteArray bmp = Offered("image/bmp");
        ASSERT_EQ(png.size(), c.size);
        ASSERT_GE(bmp.size(), 54 + 4 * c.size.width() * c.size.height());
        ASSERT_EQ(bmp.left(2), QByteArray("BM"));
        EXPECT_EQ(int(quint8(bmp[28])), 32);
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const uint32_t want = c.shown(x, y);
                const uint32_t fromPng = png.pixel(x, y);
                const uint32_t fromBmp = BmpPixel(bmp, x, y);
                EXPECT_EQ(fromPng >> 24, want >> 24) << x << "," << y;
                EXPECT_EQ(fromBmp >> 24, want >> 24) << x << "," << y;
                if ((want >> 24) != 0) {
                    EXPECT_EQ(fromPng & 0xFFFFFFu, want & 0xFFFFFFu) << x << "," << y;
                    EXPECT_EQ(fromBmp & 0xFFFFFFu, want & 0xFFFFFFu) << x << "," << y;
                } else {
                    EXPECT_EQ(fromBmp & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
                }
            }
        }

        reru::CImage32 back32;
        reru::CImage8 back8;
        reru::CImage1 back1;
        int depth = 0;
        ASSERT_TRUE(reru::PasteClipboardImage(&back32, &back8, &back1, depth));
        ASSERT_EQ(depth, c.depth);
        const reru::CImageBase& back = depth == 8 ? static_cast<const reru::CImageBase&>(back8) : back1;
        ASSERT_EQ(QSize(back.Width(), back.Height()), c.size);
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                EXPECT_EQ(depth == 8 ? int(back8.GetPixel(x, y)) : int(back1.GetPixel(x, y)), c.kept(x, y))
                    << x << "," << y;
    }
}

// Pages of every size offer other programs their PNG: a copy of a 6094 x 8598 page's line art
// or tone once offered a BMP alone, its picture refused by Qt's image reader (past 128 MB at 32
// bits a pixel) on the way to the PNG. The largest page a layer holds goes out too.
TEST_F(QtClipboard, EveryPageSizeOffersItsPng)
{
    struct Case {
        int depth;
        int width;
        int height;
    };
    const Case cases[] = {{1, 6094, 8598}, {8, 6094, 8598}, {1, 32760, 32760}};
    const uint32_t colour = 0xFF1030E0u;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << "-bit " << c.width << " x " << c.height);
        // Ink in the corners and in the middle, a tone's half coverage beside it.
        const QPoint inked[] = {{0, 0}, {c.width - 1, c.height - 1}, {c.width / 2, c.height / 3}};
        const QPoint half(c.width / 2 + 1, c.height / 3);
        const QPoint bare(c.width / 2 + 2, c.height / 3);
        if (c.depth == 1) {
            reru::CImageTile1 page;
            ASSERT_TRUE(page.Resize(c.width, c.height));
            for (const QPoint& p : inked)
                page.SetPixel(p.x(), p.y(), 1);
            ASSERT_TRUE(reru::CopyTile1ToClipboard(page, colour));
        } else {
            reru::CImageTile8 page;
            ASSERT_TRUE(page.Resize(c.width, c.height));
            for (const QPoint& p : inked)
                page.SetPixel(p.x(), p.y(), 255);
            page.SetPixel(half.x(), half.y(), 128);
            ASSERT_TRUE(reru::CopyTile8ToClipboard(page, colour));
        }
        ASSERT_TRUE(OfferedImageTypes().contains("image/png"));
        const QByteArray png = Offered("image/png");
        ASSERT_FALSE(png.isEmpty());
        // Read back without Qt's limit: the largest page is a gigapixel.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(0);
        const QImage shown = QImage::fromData(png, "PNG");
        QImageReader::setAllocationLimit(limit);
        ASSERT_EQ(shown.size(), QSize(c.width, c.height));
        for (const QPoint& p : inked)
            EXPECT_EQ(shown.pixel(p), colour) << p.x() << "," << p.y();
        EXPECT_EQ(qAlpha(shown.pixel(bare)), 0);
        if (c.depth == 8) {
            EXPECT_EQ(shown.pixel(half), (colour & 0xFFFFFFu) | 0x80000000u);
        }
    }
}

// A picture another program offers in several formats comes from the one that carries the
// most: its PNG before its BMP (as most programs offer a BMP without alpha), and a BMP's alpha
// only where the file has one, whatever order its channel masks give.
TEST_F(QtClipboard, AnotherProgramsPictureComesFromTheFormatThatCarriesTheMost)
{
    // Two rows of three, A, R, G, B.
    const uint32_t art[2][3] = {{0x00000000u, 0x80FF0000u, 0xFF0000FFu}, {0xFF00FF00u, 0x40102030u, 0xFFFFFFFFu}};
    auto opaque = [&](int x, int y) { return art[y][x] | 0xFF000000u; };
    auto asIs = [&](int x, int y) { return art[y][x]; };

    QImage picture(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, art[y][x]);
    QByteArray png;
    {
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }

    // A BMP file of the picture: 24-bit, or 32-bit with the given header size, compression and
    // masks (red, green, blue and perhaps alpha; after a 40-byte header, else inside it), its
    // alpha written or left 0, its rows bottom-up or top-down.
    auto bmp = [&](int bits, quint32 headerSize, quint32 compression, std::vector<quint32> masks, bool alpha,
                   bool topDown) {
        const int stride = 12; // 3 pixels of 24 bits, padded, or of 32
        const int after = headerSize == 40 ? int(masks.size()) * 4 : 0;
        const int rowsAt = 14 + int(headerSize) + after;
        QByteArray file(rowsAt + stride * 2, '\0');
        auto put32 = [&](int at, quint32 v) {
            for (int i = 0; i < 4; ++i)
                file[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, quint32(file.size()));
        put32(10, quint32(rowsAt));
        put32(14, headerSize);
        put32(18, 3);
        put32(22, topDown ? quint32(-2) : 2u);
        file[26] = 1;
        file[28] = char(bits);
        put32(30, compression);
        for (size_t i = 0; i < masks.size(); ++i)
            put32(14 + 40 + 4 * int(i), masks[i]);
        // Red, green, blue and alpha of a pixel through the masks.
        auto encode = [&](uint32_t argb) {
            const std::vector<quint32> order = masks.empty() ? std::vector<quint32>{0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}
                                                              : masks;
            const uint32_t channels[4] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24};
            uint32_t v = 0;
            for (size_t i = 0; i < order.size() && i < 4; ++i) {
                if (i == 3 && !alpha)
                    continue;
                v |= channels[i] << std::countr_zero(order[i]);
            }
            return v;
        };
        for (int y = 0; y < 2; ++y) {
            const int row = topDown ? y : 1 - y;
            for (int x = 0; x < 3; ++x) {
                const int at = rowsAt + row * stride + x * (bits / 8);
                if (bits == 24) {
                    file[at] = char(art[y][x] & 0xFF);
                    file[at + 1] = char((art[y][x] >> 8) & 0xFF);
                    file[at + 2] = char((art[y][x] >> 16) & 0xFF);
                } else {
                    put32(at, encode(art[y][x]));
                }
            }
        }
        return file;
    };
    const std::vector<quint32> standard = {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u};
    const std::vector<quint32> reversed = {0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u};
    const QByteArray bmp24 = bmp(24, 40, 0, {}, false, false);

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> offered;
        std::function<uint32_t(int x, int y)> want;
    };
    const Case cases[] = {
        {"a PNG with alpha and a 24-bit BMP", {{"image/png", png}, {"image/bmp", bmp24}}, asIs},
        {"the same offered BMP first", {{"image/bmp", bmp24}, {"image/png", png}}, asIs},
        {"a damaged PNG beside a BMP", {{"image/png", png.left(40)}, {"image/bmp", bmp24}}, opaque},
        {"a 24-bit BMP alone", {{"image/bmp", bmp24}}, opaque},
        {"a V5 BMP with an alpha mask", {{"image/bmp", bmp(32, 124, 3, standard, true, false)}}, asIs},
        {"a V5 BMP with red in the low byte", {{"image/bmp", bmp(32, 124, 3, reversed, true, false)}}, asIs},
        {"a top-down V4 BMP", {{"image/bmp", bmp(32, 108, 3, standard, true, true)}}, asIs},
        {"alpha bit fields after a 40-byte header", {{"image/bmp", bmp(32, 40, 6, standard, true, false)}}, asIs},
        {"bit fields without an alpha mask", {{"image/bmp", bmp(32, 40, 3, {0xFF0000u, 0xFF00u, 0xFFu}, false, false)}},
         opaque},
        {"a V5 alpha mask over alpha all 0", {{"image/bmp", bmp(32, 124, 3, standard, false, false)}}, opaque},
        {"32 bits without masks, alpha in the fourth byte", {{"image/bmp", bmp(32, 40, 0, {}, true, false)}}, asIs},
        {"32 bits without masks, the fourth byte all 0", {{"image/bmp", bmp(32, 40, 0, {}, false, false)}}, opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : c.offered)
            data->setData(QString::fromLatin1(type), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_TRUE(reru::HasClipboardImage());
        EXPECT_FALSE(reru::IsOwnClipboardImage());
        reru::CImage32 back;
        int depth = 0;
        ASSERT_TRUE(reru::PasteClipboardImage(&back, nullptr, nullptr, depth));
        EXPECT_EQ(depth, 32);
        ASSERT_EQ(back.Width(), 3);
        ASSERT_EQ(back.Height(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const uint32_t want = c.want(x, y);
                const uint32_t got = back.GetPixel(x, y);
                EXPECT_EQ(got >> 24, want >> 24) << x << "," << y;
                if ((want >> 24) != 0) {
                    EXPECT_EQ(got & 0xFFFFFFu, want & 0xFFFFFFu) << x << "," << y;
                }
            }
        }
    }
}

// A record put beside the program's picture (the object panel marks the clipboard so) keeps
// what other programs are shown and the bitmap the program takes back.
TEST_F(QtClipboard, ARecordAddedBesideTheProgramsPictureKeepsIt)
{
    reru::CImageTile1 mono;
    ASSERT_TRUE(mono.Resize(3, 1));
    mono.SetPixel(1, 0, 1);
    ASSERT_TRUE(reru::CopyTile1ToClipboard(mono, 0xFFFF0000u));
    const std::vector<uint8_t> dib = plat::Clipboard().Read(plat::ClipFormat::Dib).value_or(std::vector<uint8_t>{});
    EXPECT_EQ(dib, reru::MakeDib1(mono));
    reru::TClipboardHeader header;
    header.kind = reru::kClipboardKindNone;
    ASSERT_TRUE(reru::PutPrivateBlock(header, nullptr, false));
    EXPECT_FALSE(reru::IsOwnClipboardImage());
    EXPECT_EQ(OfferedImageTypes().join(' ').toStdString(), "image/bmp image/png");
    EXPECT_EQ(plat::Clipboard().Read(plat::ClipFormat::Dib).value_or(std::vector<uint8_t>{}), dib);
    const QImage png = QImage::fromData(Offered("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), QSize(3, 1));
    EXPECT_EQ(png.pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
}
