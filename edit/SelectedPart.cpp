/*
 * Sends each depth to its own masked blit, and hands finished pictures to the clipboard.
 */
#include "edit/SelectedPart.h"

#include "imaging/ClipboardImage.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"

namespace reru {

void ApplyMask(CImageTile32& plane, const CImageTile8& mask, int dx, int dy, bool keep)
{
    TDrawMode m;
    // Mode numbers belong to the record's type: keep and remove are 31 and 30 here, but 5 and 4 in
    // the other two overloads.
    m.mode = keep ? 31 : 30;
    BltTileMask8To32(m, plane, dx, dy, mask);
}

void ApplyMask(CImageTile8& plane, const CImageTile8& mask, int dx, int dy, bool keep)
{
    TDrawMode8 m;
    m.mode = keep ? 5 : 4;
    BltTile8To8(m, plane, dx, dy, mask);
}

void ApplyMask(CImageTile1& plane, const CImageTile8& mask, int dx, int dy, bool keep)
{
    TDrawMode1 m;
    m.mode = keep ? 5 : 4;
    BltTileMask8To1(m, plane, dx, dy, mask);
}

bool ToClipboard(const CImageTile32& picture) { return CopyTile32ToClipboard(picture); }
bool ToClipboard(const CImageTile8& picture, uint32_t colour, const CImageTile1* screen)
{
    // The colour is used either way; the screen only decides which copy is made.
    return screen ? CopyScreenedTile8ToClipboard(picture, *screen, colour) : CopyTile8ToClipboard(picture, colour);
}
bool ToClipboard(const CImageTile1& picture, uint32_t colour) { return CopyTile1ToClipboard(picture, colour); }

} // namespace reru
