#include "project/NewWinFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "document/MangaEngineCMS.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/FileRead.h"
#include "foundation/TextConvert.h"
#include "image/Image32.h"
#include "image/RectGeometry.h"
#include "image/Resample.h"

namespace {

// Real profiles stay far below this; a larger file in a profile folder is not read whole.
constexpr std::uintmax_t kMaxProfileBytes = 64u << 20;

}  // namespace

bool ReadTemplatePreview(const std::wstring& path, int previewWidth, int previewHeight,
                         reru::CImage32& fitted, int& canvasWidth, int& canvasHeight) {
  reru::CImage32 thumbnail(1, 1);
  thumbnail.Fill(0);
  int width = 0, height = 0;
  const bool read = reru::LoadTvpThumbnail(thumbnail, path, width, height) &&
                    thumbnail.Width() > 0 && thumbnail.Height() > 0;
  if (read) {
    canvasWidth = width;
    canvasHeight = height;
  } else {
    thumbnail.Resize(1, 1);
    thumbnail.Fill(0);
  }
  reru::NRECT fit;
  reru::FitAspect(previewWidth, previewHeight, thumbnail.Width(), thumbnail.Height(), fit);
  fitted.Resize(std::max(fit.width, 1), std::max(fit.height, 1));
  fitted.Fill(0);
  reru::StretchImage32(fitted, thumbnail, true, nullptr);
  return read;
}

bool ReadProfileBytes(const std::wstring& path, std::string& bytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(reru::WideToUtf8(path), error);
  if (error || size == 0 || size > kMaxProfileBytes) return false;
  reru::CFileRead file;
  if (!file.Read(path)) return false;
  bytes.assign(reinterpret_cast<const char*>(file.m_buffer), std::size_t(file.m_size));
  return true;
}

bool ReadProfileKind(const std::wstring& path, int& kind, std::wstring& description) {
  std::string bytes;
  std::string text;
  if (!ReadProfileBytes(path, bytes) || bytes.size() < 132) return false;
  // A profile states its own length first; a file of another length was cut short or grown.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint32_t stated = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                               (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
  if (stated != bytes.size()) return false;
  // Every profile describes itself; one whose description cannot be read is damaged.
  if (!reru::CMangaEngineCMS::ProbeProfile(bytes.data(), bytes.size(), kind, text) || text.empty())
    return false;
  description = reru::Utf8ToWide(text);
  return true;
}
