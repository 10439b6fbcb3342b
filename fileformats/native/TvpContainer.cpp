/*
 * Joins a description and a chunk pack into one container file, checks such files, and takes the
 * description back out. Writing puts header, XML and pack into a temporary file beside the target,
 * and ValidateTvp reads that file back before it is put in place. Reading goes step by step: the
 * size of the open file, then the header, then the XML part, each step relying on the one before.
 * The pack is not extracted; callers get its offsets within the container. No state is kept
 * between calls.
 */
#include "fileformats/native/TvpContainer.h"

#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "fileformats/native/DescriptionXml.h"
#include "fileformats/native/PrivateTemp.h"
#include "foundation/ChunkPack.h"
#include "foundation/FileHelpers.h"
#include "foundation/LittleEndian.h"
#include "foundation/Progress.h"
#include "foundation/SafeReplace.h"
#include "foundation/TextConvert.h"

namespace reru {
namespace {

// All eight bytes are compared, so the closing zero byte has to match too.
constexpr char kMagic[8] = {'t', 'v', 'r', 'p', 'a', 'c', 'k', '\0'};
constexpr std::size_t kCopyBuffer = 65536;
// Largest size a 32-bit header field can hold; one byte more would be stored as 0.
constexpr std::uint64_t kMaxPart = 0xFFFFFFFFull;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenRead(const std::wstring& path) { return File(OpenCFile(path, L"rb")); }

// The size of the open file; false for anything but a regular file.
bool SizeOf(std::FILE* f, std::uint64_t& size) {
  struct stat st {};
  // Asking the open handle, not the path, ties the size to the very file that is read afterwards.
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

// The seek is absolute, so calls do not depend on each other's position. A short read counts as
// failure.
bool ReadAt(std::FILE* f, std::uint64_t position, void* buffer, std::size_t n) {
  return ::fseeko(f, static_cast<off_t>(position), SEEK_SET) == 0 &&
         std::fread(buffer, 1, n, f) == n;
}

// The header of an open file that is at least 20 bytes long.
bool ReadHeader(std::FILE* f, std::uint64_t fileSize, TTvpHeader& header) {
  std::uint8_t bytes[kTvpHeaderSize];
  if (fileSize < kTvpHeaderSize || !ReadAt(f, 0, bytes, kTvpHeaderSize)) return false;
  DecodeTvpHeader(bytes, header);
  return true;
}

bool IsTvpHeader(const TTvpHeader& header) {
  return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.reserved == 0;
}

// Widened before the addition: an XML size of 0xFFFFFFFF gives 4294967315, where 32-bit arithmetic
// would wrap to 19.
std::uint64_t PackOffset(const TTvpHeader& header) {
  return std::uint64_t(kTvpHeaderSize) + header.xmlSize;
}

std::uint64_t TotalSize(const TTvpHeader& header) { return PackOffset(header) + header.packSize; }

// The XML part, checked to lie inside the file before anything is sized by it.
bool ReadXmlPart(std::FILE* f, std::uint64_t fileSize, const TTvpHeader& header,
                 std::string& text) {
  // With 100 bytes of XML claimed in a 110-byte file, the pack would start at 120, so the header
  // is refused before up to 4 GB are allocated on its word.
  if (PackOffset(header) > fileSize) return false;
  try {
    text.assign(header.xmlSize, '\0');
  } catch (const std::bad_alloc&) {
    return false;
  }
  return header.xmlSize == 0 || ReadAt(f, kTvpHeaderSize, text.data(), header.xmlSize);
}

// Header and XML part of a .tvp, with the checks every reader of one makes.
bool ReadTvpStart(const std::wstring& path, TTvpHeader& header, std::string& text) {
  File f = OpenRead(path);
  std::uint64_t size = 0;
  // The order matters: each test needs what the one before it opened or filled in. The header may
  // already be overwritten when the result is false.
  return f && SizeOf(f.get(), size) && ReadHeader(f.get(), size, header) && IsTvpHeader(header) &&
         ReadXmlPart(f.get(), size, header, text);
}

// Copies exactly n bytes between the current positions, through a buffer of at least kCopyBuffer
// bytes. A source that ends early fails, and one that has grown is cut at n, so the sizes already
// written in the header stay true.
bool CopyBytes(std::FILE* from, std::FILE* to, std::uint64_t n, std::uint8_t* buffer) {
  while (n > 0) {
    // 150000 bytes go as 65536, 65536 and 18928.
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(n, kCopyBuffer));
    if (std::fread(buffer, 1, piece, from) != piece || std::fwrite(buffer, 1, piece, to) != piece) {
      return false;
    }
    n -= piece;
    // The pack of a large document is hundreds of megabytes: the save's progress window hears
    // that it runs.
    ProgressTick();
  }
  return true;
}

bool IsPixelLayerType(const std::string& type) {
  return type == "32bpp" || type == "8bpp" || type == "1bpp" || type == "text";
}

}  // namespace

void InitTvpHeader(TTvpHeader& header) {
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.reserved = 0;
  header.xmlSize = 0;
  header.packSize = 0;
}

// Fields are stored one by one at fixed offsets, so neither struct padding nor the machine's byte
// order reaches the file.
void EncodeTvpHeader(const TTvpHeader& header, std::uint8_t bytes[kTvpHeaderSize]) {
  std::memcpy(bytes, header.magic, sizeof header.magic);
  StoreLE32(bytes + 8, header.reserved);
  StoreLE32(bytes + 12, header.xmlSize);
  StoreLE32(bytes + 16, header.packSize);
}

// Accepts any 20 bytes; judging them is left to IsTvpHeader and the size checks.
void DecodeTvpHeader(const std::uint8_t bytes[kTvpHeaderSize], TTvpHeader& header) {
  std::memcpy(header.magic, bytes, sizeof header.magic);
  header.reserved = LoadLE32(bytes + 8);
  header.xmlSize = LoadLE32(bytes + 12);
  header.packSize = LoadLE32(bytes + 16);
}

bool PackTvp(const std::wstring& xmlPath, const std::wstring& packPath,
             const std::wstring& tvpPath) {
  File xml = OpenRead(xmlPath);
  File pack = OpenRead(packPath);
  std::uint64_t xmlSize = 0;
  std::uint64_t packSize = 0;
  if (!xml || !pack || !SizeOf(xml.get(), xmlSize) || !SizeOf(pack.get(), packSize) ||
      xmlSize > kMaxPart || packSize > kMaxPart) {
    return false;
  }
  // Allocated before the temporary file exists, so a failure here leaves nothing to clean up.
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kCopyBuffer]);
  if (!buffer) return false;
  TTvpHeader header;
  InitTvpHeader(header);
  header.xmlSize = static_cast<std::uint32_t>(xmlSize);
  header.packSize = static_cast<std::uint32_t>(packSize);
  std::uint8_t bytes[kTvpHeaderSize];
  EncodeTvpHeader(header, bytes);

  const std::string target = WideToUtf8(tvpPath);
  TTempBeside temp = CreateTempBeside(target);
  if (temp.stream == nullptr) return false;
  // The flush is needed because ValidateTvp opens the file by path through a second handle and
  // would miss bytes still in this stream's buffer.
  bool ok = std::fwrite(bytes, 1, kTvpHeaderSize, temp.stream) == kTvpHeaderSize &&
            CopyBytes(xml.get(), temp.stream, xmlSize, buffer.get()) &&
            CopyBytes(pack.get(), temp.stream, packSize, buffer.get()) &&
            std::fflush(temp.stream) == 0;
  // The new file is checked where it lies, before it may replace anything.
  ok = ok && ValidateTvp(Utf8ToWide(temp.tempPath));
  // FinishTempBeside stands first so that it also runs after a failure; with the operands swapped,
  // a failed join would skip it.
  return FinishTempBeside(temp, target, ok) && ok;
}

// For example, 300 bytes of XML and a 1000-byte pack require a file of exactly 1320 bytes.
bool CheckTvpSize(const std::wstring& path) {
  File f = OpenRead(path);
  std::uint64_t size = 0;
  TTvpHeader header;
  return f && SizeOf(f.get(), size) && ReadHeader(f.get(), size, header) &&
         size == TotalSize(header);
}

bool ValidateTvp(const std::wstring& path) {
  File f = OpenRead(path);
  std::uint64_t size = 0;
  TTvpHeader header;
  std::string text;
  if (!f || !SizeOf(f.get(), size) || !ReadHeader(f.get(), size, header) ||
      size != TotalSize(header) || !IsTvpHeader(header) ||
      !ReadXmlPart(f.get(), size, header, text)) {
    return false;
  }
  f.reset();
  TiXmlDocument doc;
  if (!ParseDescription(doc, text)) return false;
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* layers =
      root != nullptr && root->ValueStr() == "Tovrin" ? root->FirstChildElement("Layers") : nullptr;
  // With no layers to look up, the pack part is not opened at all.
  if (layers == nullptr) return true;
  CPackerDecode pack;
  pack.SetOffset(PackOffset(header));
  if (!pack.Open(path)) return false;
  for (const TiXmlElement* layer = layers->FirstChildElement("Layer"); layer != nullptr;
       layer = layer->NextSiblingElement("Layer")) {
    const char* type = layer->Attribute("type");
    // A layer without a type, or of a type that holds no pixels, is passed over and does not fail
    // the file.
    if (type == nullptr || !IsPixelLayerType(type)) continue;
    const char* bin = layer->Attribute("bin");
    TPackerHeader found;
    // One missing chunk fails the whole file. Only its presence is tested; no pixels are decoded
    // here.
    if (!pack.FindHeader(bin != nullptr ? bin : "", found)) return false;
  }
  return true;
}

bool ReadTvpXmlText(const std::wstring& path, std::string& text, std::uint64_t& packOffset,
                    std::uint64_t& packEnd) {
  TTvpHeader header;
  // Read into a local first, so the caller's text and offsets stay unchanged on failure.
  std::string xml;
  if (!ReadTvpStart(path, header, xml)) return false;
  text = std::move(xml);
  packOffset = PackOffset(header);
  packEnd = TotalSize(header);
  return true;
}

bool UnpackTvp(const std::wstring& path, std::wstring& xmlPath, std::uint64_t& packOffset,
               std::uint64_t& packEnd) {
  xmlPath.clear();
  std::string text;
  std::uint64_t offset = 0;
  std::uint64_t end = 0;
  if (!ReadTvpXmlText(path, text, offset, end)) return false;
  std::wstring tempPath;
  std::FILE* out = CreatePrivateTempFile("_tovrin_tvr_", ".tvr", tempPath);
  if (out == nullptr) return false;
  bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // The close comes first in the expression so that it runs even after a failed write. Its result
  // counts because buffered bytes may only reach the disk, and fail, at this point.
  ok = (std::fclose(out) == 0) && ok;
  if (!ok) {
    RemoveFile(tempPath);
    return false;
  }
  // Results are handed over only once the file is complete; after a failure the path is empty and
  // the offsets are as the caller left them.
  xmlPath = tempPath;
  packOffset = offset;
  packEnd = end;
  return true;
}

}  // namespace reru
