// The side files of a saved native document: a small PNG of the whole document and the words
// of its text objects as UTF-16 text.

#include "app/SaveNames.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "fileformats/export/PngWriter.h"
#include "foundation/FileHelpers.h"
#include "image/Image32.h"
#include "view/RenderDocument.h"

bool TMDIChild::WriteThumbnail(const std::wstring& path) {
  if (MainForm == nullptr || !MainForm->FConfig.ThumbSave) return false;
  const CMainConfig& config = MainForm->FConfig;
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return true;
  int width = 0;
  int height = 0;
  savenames::ThumbnailSize(config.ThumbWidth, engine->GetWidth(), engine->GetHeight(), width, height);
  reru::CImage32 image;
  if (width <= 0 || height <= 0 || !image.Resize(width, height)) return true;
  reru::RenderDocument(*engine, image);
  // A side file never fails the save: a folder that cannot be made shows only as a PNG that
  // cannot be written.
  if (config.ThumbFolder) reru::MakeFolder(savenames::ThumbnailFolder(path, config.ThumbFolderName));
  reru::WritePngImage(savenames::ThumbnailName(path, config.ThumbFolder, config.ThumbFolderName), image,
                      nullptr);
  return true;
}

bool TMDIChild::WriteTextExport(const std::wstring& path) {
  if (MainForm == nullptr || !MainForm->FConfig.TextSave) return false;
  const reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return false;
  bool anyLine = false;
  const std::wstring text = savenames::ExportText(*engine, anyLine);
  // Without words the older text file stays.
  if (!anyLine) return false;
  const std::string bytes = savenames::Utf16FileBytes(text);
  reru::WriteFileSafely(savenames::TextExportName(path), bytes.data(), bytes.size());
  return true;
}
