/*
 * Holds a one-bit picture in a byte vector: Create allocates it black, callers draw through its
 * row pointers, and ToImage1 copies it out. An empty vector means no picture, and Create frees the
 * old one first, so a failed call leaves none.
 */
#include "imaging/ImageWin.h"

#include <new>

#include "foundation/OneBitRows.h"
#include "imaging/Dib.h"
#include "image/Image1.h"
#include "image/ImageBase.h"

namespace reru {

void CImageWin::Free()
{
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(bits_);
    width_ = height_ = bitCount_ = stride_ = 0;
}

bool CImageWin::Create(int width, int height)
{
    Free();
    if (width < 1 || height < 1)
        return false;
    int64_t stride = 0;
    int padding = 0;
    // Width 33 needs 5 bytes, padded to a stride of 8.
    if (!DibStride(int64_t(width), stride, padding) || uint64_t(stride) * uint64_t(height) > kImageMaxBytes)
        return false;
    try {
        bits_.assign(size_t(stride) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width_ = width;
    height_ = height;
    bitCount_ = 1;
    stride_ = static_cast<int32_t>(stride);
    return true;
}

uint8_t* CImageWin::Row(int y)
{
    if (bits_.empty() || y < 0 || y >= height_)
        return nullptr;
    return bits_.data() + size_t(y) * size_t(stride_);
}

bool CImageWin::ToImage1(CImage1& image) const
{
    if (bits_.empty() || bitCount_ != 1 || !image.Resize(width_, height_))
        return false;
    const int bytes = (width_ + 7) / 8;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = bits_.data() + size_t(y) * size_t(stride_);
        for (int i = 0; i < bytes; ++i) {
            uint8_t b = row[i];
            ReverseBits(&b);
            // Byte i starts at pixel i * 8.
            image.SetByte(i * 8, y, b);
        }
    }
    return true;
}

} // namespace reru
