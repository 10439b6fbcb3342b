#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace reru {

// Requests for more pixel memory than this are refused outright: no image the
// system works with comes near it, and a damaged size read from a file must
// not turn into an allocation that succeeds lazily and fails on first touch.
constexpr uint64_t kImageMaxBytes = uint64_t(1) << 32;

// Plain heap block for pixels, not cleared; null when the request is zero,
// above the current limit or cannot be met.
void* ImageAlloc(uint64_t bytes);

// The largest single request ImageAlloc grants, kImageMaxBytes unless lowered.
// Lowering it lets tests drive every out-of-memory path; values above
// kImageMaxBytes are capped.
uint64_t ImageAllocLimit();
void SetImageAllocLimit(uint64_t bytes);
void ImageFree(void* block);

// Row stride in bytes, ceiling(width x bits / 8) with no rounding to 4 bytes.
// Computed in 64 bits so that callers can reject sizes that do not fit.
constexpr int64_t ImageStride(int64_t width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 7) / 8;
}

// stride x height when both sizes are at least 1, the stride fits an int32 and
// the total stays within kImageMaxBytes; otherwise 0.
uint64_t ImageByteCount(int64_t width, int64_t height, int bitsPerPixel);

// The common first part of every image class: size and row stride. Every image,
// plain, window or tiled, answers Width and Height through it.
class CImageBase {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }

protected:
    CImageBase() = default;
    ~CImageBase() = default;

    void SetSize(int width, int height, int stride)
    {
        width_ = width;
        height_ = height;
        stride_ = stride;
    }

    bool Contains(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }

    // Address of pixel x of row y for formats of whole bytes.
    template <class T>
    T* Address(T* pixels, int x, int y) const
    {
        using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(pixels) + static_cast<ptrdiff_t>(y) * stride_) + x;
    }

    // Releases a heap block; the inline pixel is never freed.
    template <class T>
    static void FreePixels(T*& pixels, T* inlinePixel)
    {
        if (pixels && pixels != inlinePixel)
            ImageFree(pixels);
        pixels = nullptr;
    }

    // The resize steps shared by the plain images. The shortcut for an
    // unchanged size compares the request before clamping, and is not taken
    // once the pixels were released, so a resize never reports success
    // without pixel memory behind it.
    template <class T>
    bool ResizePixels(T*& pixels, T* inlinePixel, int width, int height, int bitsPerPixel)
    {
        if (width == width_ && height == height_ && pixels)
            return true;
        FreePixels(pixels, inlinePixel);
        const int w = std::max(width, 1);
        const int h = std::max(height, 1);
        const uint64_t bytes = ImageByteCount(w, h, bitsPerPixel);
        void* block = bytes ? ImageAlloc(bytes) : nullptr;
        if (!block) {
            pixels = inlinePixel;
            SetSize(1, 1, static_cast<int>(ImageStride(1, bitsPerPixel)));
            return false;
        }
        pixels = static_cast<T*>(block);
        SetSize(w, h, static_cast<int>(ImageStride(w, bitsPerPixel)));
        return true;
    }

    int32_t width_ = 1;
    int32_t height_ = 1;
    int32_t stride_ = 1;
};

} // namespace reru
