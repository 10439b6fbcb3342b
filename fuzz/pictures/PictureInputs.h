#pragma once
// How a fuzz input or a sample of the damaged-picture corpus reaches the picture readers. The
// fuzzers and the tests share these, so every corpus file is both a fuzzer seed and a test case.
// Each input is a whole file; each Feed function runs every reader of that kind over it and
// returns what the kind's main reader answered.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fileformats/pictures/BmpPlanes.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/PsdFlat.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/TextConvert.h"
#include "image/ImageBase.h"
#include "image/ImageTile.h"

namespace tvpicfuzz {

// The fuzzers' image limit: 256 MB, so that a damaged size meets the limit rather than the
// fuzzer's memory bound; with TV_FUZZ_PROGRAM_LIMIT set, the program's own limit, under which
// a reader must stay bounded by what the file holds rather than by the limit.
inline void SetFuzzImageLimit()
{
    if (!std::getenv("TV_FUZZ_PROGRAM_LIMIT"))
        reru::SetImageAllocLimit(uint64_t(256) << 20);
}

// The input as a file of its own, removed again with this object.
class InputFile {
public:
    InputFile(const uint8_t* data, size_t size)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvpicfuzzXXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            return;
        path_ = pattern;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ok_ = done == size;
        ok_ = ::close(fd) == 0 && ok_;
    }
    ~InputFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool Ok() const { return ok_; }
    std::wstring Path() const { return reru::Utf8ToWide(path_); }

private:
    std::string path_;
    bool ok_ = false;
};

inline bool FeedBmp(const uint8_t* data, size_t size)
{
    InputFile file(data, size);
    if (!file.Ok())
        return false;
    int bits = 0, dpi = 0;
    bool compressed = false, colour = false;
    reru::ProbeBmp(file.Path(), bits, compressed, colour);
    reru::CImage32 colourImage;
    reru::CImage8 ink8;
    reru::CImage1 ink1;
    reru::CImageTile32 tiled32;
    reru::CImageTile1 tiled1;
    reru::ReadBmp24(colourImage, file.Path(), dpi, nullptr);
    reru::ReadBmp8Color(tiled32, file.Path(), dpi, nullptr);
    reru::ReadBmp8Gray(ink8, file.Path(), dpi, nullptr);
    reru::ReadBmp1(ink1, file.Path(), dpi, nullptr);
    reru::ReadBmp1(tiled1, file.Path(), dpi, nullptr);
    return reru::LoadBmp(colourImage, file.Path());
}

inline bool FeedPng(const uint8_t* data, size_t size)
{
    InputFile file(data, size);
    if (!file.Ok())
        return false;
    reru::CPngDecoder grey;
    reru::CImageTile8 ink;
    if (grey.Open(file.Path()))
        reru::CopyPngToGray8(grey, ink, nullptr);
    reru::CPngDecoder decoder;
    reru::CImage32 image;
    return decoder.Open(file.Path()) && reru::ReadPngImage(decoder, image, nullptr);
}

inline bool FeedJpeg(const uint8_t* data, size_t size)
{
    // The open path's reader: from the file, row by row into tiles.
    InputFile file(data, size);
    if (file.Ok()) {
        reru::CImageTile32 tiled;
        reru::LoadJpeg(tiled, file.Path(), nullptr);
    }
    reru::CImage32 image;
    return reru::DecodeJpeg(image, data, size);
}

inline bool FeedTiff(const uint8_t* data, size_t size)
{
    InputFile file(data, size);
    if (!file.Ok())
        return false;
    reru::CImageTile32 tiled32;
    reru::CImageTile8 tiled8;
    reru::CImageTile1 tiled1;
    int dpi = 600, depth = 0;
    reru::ReadTiffImage(&tiled32, &tiled8, &tiled1, dpi, depth, file.Path(), nullptr);
    reru::ReadTiffRgba(tiled32, dpi, file.Path(), nullptr);
    reru::CImage32 image;
    return reru::LoadImageFile(image, file.Path(), L".tif", dpi);
}

inline bool FeedPsd(const uint8_t* data, size_t size)
{
    InputFile file(data, size);
    if (!file.Ok())
        return false;
    int depth = 0, width = 0, height = 0;
    reru::ProbePsdDepth(file.Path(), depth);
    reru::IsGrayscalePsd(file.Path());
    reru::CImage8 ink8;
    reru::CImage1 ink1;
    reru::LoadPsdPlanes(file.Path(), &ink8, &ink1);
    reru::CImage32 thumbnail;
    reru::LoadPsdThumbnail(file.Path(), thumbnail, width, height, reru::DecodeJpeg);
    reru::CImage32 image;
    return reru::LoadPsdImage(file.Path(), image);
}

} // namespace tvpicfuzz
