#pragma once
// Images, the program's own record and colour texts on the clipboard. Images go as packed
// device-independent bitmaps; a record beside them marks the ones the program put there itself,
// whose fourth byte of 32-bit pixels is real alpha. Beside a 1- or 8-bit bitmap goes the picture
// other programs are shown, in colour with its transparency. The same record carries references
// to vector objects copied or cut between document windows (the payload names a document window
// by the id the program gives it, not by a window-system handle).

#include <cstdint>
#include <string>
#include <vector>

#include "image/ImageTile.h"

namespace reru {

class CImage1;
class CImage8;
class CImage32;

// Kinds of the record.
inline constexpr int32_t kClipboardKindNone = 0;
inline constexpr int32_t kClipboardKindObjectsCopied = 100;
inline constexpr int32_t kClipboardKindObjectsCut = 101;
inline constexpr int32_t kClipboardKindOwnImage = 0xFF0000;

// The first 12 bytes of the record, stored little-endian: "RERU", kind, payload length.
struct TClipboardHeader {
    char magic[4] = {'R', 'E', 'R', 'U'};
    int32_t kind = 0;
    int32_t length = 0;
};

// Puts the record (header and `length` payload bytes, zeros where no payload is given) on the
// clipboard, after emptying it when asked. False for a negative length or when the clipboard
// cannot be written.
bool PutPrivateBlock(const TClipboardHeader& header, const uint8_t* payload, bool emptyFirst);
// Reads the record: true when one is there with the right magic and the payload its length
// claims; the payload is then replaced by those bytes.
bool GetPrivateBlock(TClipboardHeader& header, std::vector<uint8_t>& payload);
bool IsOwnClipboardImage();
bool ClearClipboard();

// The ink of a layer that has no colour of its own.
inline constexpr uint32_t kClipboardInk = 0xFF000000u;

// The packed bitmaps the copies put on the clipboard, bottom row first.
std::vector<uint8_t> MakeDib32(const CImageTile32& image);
std::vector<uint8_t> MakeDib8(const CImageTile8& image);
std::vector<uint8_t> MakeDib1(const CImageTile1& image);
// What other programs are shown of a 1- or 8-bit image: the rows of MakeDib1 or MakeDib8 through
// a colour table of what the compositor paints for each value of a layer of that colour onto a
// transparent page (straight alpha in each entry's fourth byte): the colour through the image's
// coverage, transparent where there is none.
std::vector<uint8_t> MakePictureDib8(const CImageTile8& image, uint32_t colour);
std::vector<uint8_t> MakePictureDib1(const CImageTile1& image, uint32_t colour);

// Each replaces the clipboard with the image and the record of an own image. Other programs see
// a 1- or 8-bit image in `colour`, a screened 8-bit one as its screen's dots (`screen`, of the
// image's size), while the program's own paste takes back the values.
bool CopyTile32ToClipboard(const CImageTile32& image);
bool CopyTile8ToClipboard(const CImageTile8& image, uint32_t colour = kClipboardInk);
bool CopyTile1ToClipboard(const CImageTile1& image, uint32_t colour = kClipboardInk);
bool CopyScreenedTile8ToClipboard(const CImageTile8& image, const CImageTile1& screen, uint32_t colour);

// Pastes the clipboard's bitmap into the image of its depth (1, 8, or 32 for 16-, 24- and
// 32-bit data; 24- and 16-bit pixels come opaque): the program's own bitmap when the record says
// the image is its own, else the picture another program offers (a bitmap alone without one).
// False, with `bitDepth` untouched, when there is no bitmap, it is damaged, no image of its depth
// was given or that image cannot take its size; a target that could not be resized may have
// lost its pixels.
bool PasteClipboardImage(CImage32* image32, CImage8* image8, CImage1* image1, int& bitDepth);
// The same from bitmap bytes held by the caller.
bool PasteDibImage(const std::vector<uint8_t>& dib, CImage32* image32, CImage8* image8, CImage1* image1,
                   int& bitDepth);

bool HasClipboardImage();
bool HasClipboardText();
bool CopyTextToClipboard(const std::string& text);

} // namespace reru
