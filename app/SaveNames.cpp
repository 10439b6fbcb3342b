/*
 * Builds the names of the files that go with a saved document, along with the thumbnail's size and
 * the bytes of the text export. Names are put together from the path's folder, stem and extension,
 * and no state is kept between calls. The text export takes two steps: ExportText gathers the
 * words, then Utf16FileBytes encodes them. The Save-As list and the index into it are two
 * functions that have to agree on the order of the formats.
 */
#include "app/SaveNames.h"

#include <algorithm>
#include <cstdio>

#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "foundation/PathParts.h"
#include "image/RectGeometry.h"

namespace savenames {
namespace {

// Pads but never cuts: 7 gives "07", 123 stays "123". Sixteen characters hold any 32-bit int with
// its sign and terminator.
std::wstring TwoDigits(int value) {
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%02d", value);
  return buffer;
}

// The file name without its extension.
std::wstring Stem(const std::wstring& path) {
  const std::wstring name = reru::GetFileNamePart(path);
  const std::wstring ext = reru::GetExtensionPart(path);
  // Cuts by length, so the extension has to be the tail of the name, dot included: "page.tvp" is 8
  // - 4 = 4 characters, "page".
  return name.substr(0, name.size() - ext.size());
}

}  // namespace

std::wstring BackupStamp(int year, int month, int day, int hour, int minute, int second) {
  return std::to_wstring(year) + TwoDigits(month) + TwoDigits(day) + L"-" + TwoDigits(hour) +
         TwoDigits(minute) + L"-" + TwoDigits(second);
}

std::wstring BackupFolder(const std::wstring& path, const std::wstring& backupFolderName) {
  // No separator is added here, so the folder part has to bring its own trailing one.
  return reru::GetFolderPart(path) + backupFolderName;
}

std::wstring BackupName(const std::wstring& path, const std::wstring& backupFolderName,
                        const std::wstring& stamp, const std::wstring& ext) {
  return BackupFolder(path, backupFolderName) + L"/" + Stem(path) + L"_" + stamp + ext;
}

std::wstring ThumbnailFolder(const std::wstring& path, const std::wstring& folderName) {
  return reru::GetFolderPart(path) + folderName;
}

std::wstring ThumbnailName(const std::wstring& path, bool inFolder, const std::wstring& folderName) {
  if (inFolder) return ThumbnailFolder(path, folderName) + L"/" + Stem(path) + L".png";
  return reru::GetFolderPart(path) + Stem(path) + L"_t.png";
}

std::wstring TextExportName(const std::wstring& path) {
  return reru::GetFolderPart(path) + Stem(path) + L"_t.txt";
}

void ThumbnailSize(int thumbWidth, int canvasWidth, int canvasHeight, int& width, int& height) {
  // Never larger than the canvas.
  const int s = std::min(thumbWidth, std::max(canvasWidth, canvasHeight));
  reru::NRECT fit;
  reru::FitAspect(s, s, canvasWidth, canvasHeight, fit);
  width = fit.width;
  height = fit.height;
}

std::wstring ExportText(const reru::CMangaEngine& engine, bool& anyLine) {
  anyLine = false;
  std::wstring text;
  const int count = engine.GetLayers().Count();
  for (int i = 0; i < count; ++i) {
    const reru::CMangaLayer* layer = engine.GetLayer(i);
    if (layer == nullptr || !layer->IsVector()) continue;
    const reru::CMangaVectors& objects = layer->GetVectors();
    for (int j = 0; j < objects.Count(); ++j) {
      const reru::CMangaVector* object = objects.Get(j);
      if (object == nullptr || object->GetType() != reru::TMangaVectorProp::kText) continue;
      for (const std::wstring& line : object->GetTextBalloon().GetLines()) {
        if (line.empty()) continue;
        text += line;
        text += L'\n';
        anyLine = true;
      }
      // Added even when the object had no words, so the text can be non-empty while anyLine is
      // still false; test anyLine, not the text, to learn whether there are words.
      text += L'\n';
    }
  }
  return text;
}

std::string Utf16FileBytes(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  auto unit = [&bytes](std::uint32_t u) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  for (wchar_t c : text) {
    const std::uint32_t code = static_cast<std::uint32_t>(c);
    // Only a wide character of more than 16 bits gets here. U+1F600 less 0x10000 is 0xF600, which
    // gives the units D83D and DE00, written as 3D D8 00 DE. Where wchar_t has 16 bits, the text
    // already holds surrogate pairs and they pass through the other branch unchanged.
    if (code >= 0x10000 && code <= 0x10FFFF) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return bytes;
}

// Label and pattern alternate between bars, and entries count from 1. A format added or moved here
// needs the same change in SaveAsFilterIndex.
std::wstring SaveAsFilter(const std::wstring& title) {
  return title + L" (*.tvp)|*.tvp|" + title +
         L" (*.tvr+.tvrbin)|*.tvr|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|"
         L"JPEG (*.jpg)|*.jpg|TIFF (*.tif)|*.tif";
}

int SaveAsFilterIndex(const std::wstring& documentName) {
  // Lower-cased first, so "A.PNG" gives 4 just as "a.png" does.
  const std::wstring ext = LowerExtension(documentName);
  if (ext == L".tvr") return 2;
  if (ext == L".psd") return 3;
  if (ext == L".png") return 4;
  if (ext == L".bmp") return 5;
  if (ext == L".jpg" || ext == L".jpeg") return 6;
  if (ext == L".tif" || ext == L".tiff") return 7;
  return 1;
}

std::wstring LowerExtension(const std::wstring& path) {
  std::wstring ext = reru::GetExtensionPart(path);
  reru::ToLowerW(ext);
  return ext;
}

}  // namespace savenames
