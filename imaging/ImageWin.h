#pragma once
// A one-bit picture the text renderer draws white glyphs into: rows of whole 32-bit words,
// most significant bit first, top row first, bit 1 white and bit 0 black, which a window-system
// monochrome image can wrap without copying. The glyphs are then taken out as a one-bit image.

#include <cstdint>
#include <vector>

namespace reru {

class CImage1;

class CImageWin {
public:
    CImageWin() = default;
    ~CImageWin() { Free(); }
    CImageWin(const CImageWin&) = delete;
    CImageWin& operator=(const CImageWin&) = delete;

    void Free();
    // All black. False, with no picture, for a size below 1 or too large to hold.
    bool Create(int width, int height);
    bool IsCreated() const { return !bits_.empty(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    int Stride() const { return stride_; }
    // The drawing surface; null while there is no picture.
    uint8_t* Bits() { return bits_.empty() ? nullptr : bits_.data(); }
    uint8_t* Row(int y);

    // White pixels become set pixels of the image, resized to this picture's size. False when
    // there is no picture or the image cannot take the size.
    bool ToImage1(CImage1& image) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bitCount_ = 0;
    int32_t stride_ = 0;
    std::vector<uint8_t> bits_;
};

} // namespace reru
