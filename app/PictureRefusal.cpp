#include "app/PictureRefusal.h"

#include "i18n/messages/MessageTables.h"

namespace {

// "Failed to read the file": a file whose picture cannot be taken is one that cannot be read.
constexpr int kMsgReadFailed = 34;

struct TRefusalRows {
  reru::TPasteRefusal refusal;
  int clipboard;
  int file;
};

constexpr TRefusalRows kRows[] = {
    {reru::TPasteRefusal::kUnreadable, kMainMsgPasteUnreadable, kMsgReadFailed},
    {reru::TPasteRefusal::kTooLarge, kMainMsgPasteTooLarge, kMainMsgAddImageTooLarge},
    {reru::TPasteRefusal::kNoLayer, kMainMsgPasteNoLayer, kMainMsgAddImageNoLayer},
    {reru::TPasteRefusal::kListFull, kMainMsgPasteListFull, kMainMsgAddImageListFull},
};

}  // namespace

int PictureRefusalRow(reru::TPasteRefusal refusal, TPictureOrigin origin) {
  for (const TRefusalRows& rows : kRows)
    if (rows.refusal == refusal) return origin == TPictureOrigin::kClipboard ? rows.clipboard : rows.file;
  return -1;
}
