// Why a picture was not put into the document, by refusal and by where it came from, in the words
// the user sees (English).

#include <gtest/gtest.h>

#include <string>

#include "app/PictureRefusal.h"
#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"

namespace {

TEST(PictureRefusalRow, EachRefusalIsWordedForTheClipboardOrAFile) {
  const int language = reru::GetLanguage();
  reru::SetLanguage(1);
  using reru::TPasteRefusal;
  struct Case {
    TPasteRefusal refusal;
    const wchar_t* clipboard;
    const wchar_t* file;
  } cases[] = {
      {TPasteRefusal::kUnreadable, L"Cannot paste because the image on the clipboard cannot be read",
       L"Failed to read the file"},
      {TPasteRefusal::kTooLarge, L"Cannot paste because the image on the clipboard is too large",
       L"Cannot add the image as a layer because it is too large"},
      {TPasteRefusal::kNoLayer, L"Cannot paste because no layer is selected",
       L"Cannot add the image because no layer is selected"},
      {TPasteRefusal::kListFull, L"Cannot paste because the number of layers or objects has reached the limit",
       L"Cannot add the image because the number of layers or objects has reached the limit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainMessageText(PictureRefusalRow(c.refusal, TPictureOrigin::kClipboard)), c.clipboard);
    EXPECT_EQ(MainMessageText(PictureRefusalRow(c.refusal, TPictureOrigin::kFile)), c.file);
  }
  // A picture that went in, or none at all, leaves nothing to say.
  EXPECT_EQ(PictureRefusalRow(TPasteRefusal::kNone, TPictureOrigin::kClipboard), -1);
  EXPECT_EQ(PictureRefusalRow(TPasteRefusal::kNone, TPictureOrigin::kFile), -1);
  reru::SetLanguage(language);
}

}  // namespace
