/*
 * Names, creates, deletes and backs up auto-save sets on disk. An id serves as a folder name under
 * the auto-save folder and as the stem of a backup file, so pruning can tell the oldest backup by
 * its number. Both folder arguments are joined to names by plain concatenation and must end with a
 * slash.
 */
#include "app/AutoSaveFiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "fileformats/native/AutoSave.h"
#include "fileformats/native/TvpContainer.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextConvert.h"

namespace reru {

namespace fs = std::filesystem;

namespace {

std::wstring SetFolder(const std::wstring& autoSaveFolder, const std::string& id) {
  return autoSaveFolder + Utf8ToWide(id) + L"/";
}

fs::path Native(const std::wstring& path) { return fs::path(WideToUtf8(path)); }

// The whole name as a decimal integer, or nothing.
std::optional<long long> NumberOf(const std::string& name) {
  if (name.empty()) return std::nullopt;
  long long value = 0;
  const char* end = name.data() + name.size();
  const auto [at, ec] = std::from_chars(name.data(), end, value);
  // Trailing characters reject the name, so "12a" is no number; a value too large for long long
  // sets ec and is rejected too.
  if (ec != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace

std::string NextAutoSaveId(std::int64_t secondsSince1970) {
  static std::int64_t last = INT64_MIN;
  // Holds even when the clock stands still or runs back: after 100, a second call with 100 gives
  // 101, and one with 90 then gives 102.
  const std::int64_t id = last != INT64_MIN && secondsSince1970 <= last ? last + 1 : secondsSince1970;
  last = id;
  return std::to_string(id);
}

std::string FreshAutoSaveId(const std::wstring& autoSaveFolder, std::int64_t secondsSince1970) {
  std::string id = NextAutoSaveId(secondsSince1970);
  // With no folder there is no set to collide with, and the test below would look in the working
  // directory.
  if (autoSaveFolder.empty()) return id;
  // Each pass raises the last id, so the loop advances although the time stays the same: with
  // folders 100 and 101 present, a first call with 100 ends at 102.
  std::error_code ec;
  while (fs::exists(Native(SetFolder(autoSaveFolder, id)), ec)) id = NextAutoSaveId(secondsSince1970);
  return id;
}

TAutoSavePaths AutoSavePathsIn(const std::wstring& autoSaveFolder, const std::string& id) {
  const std::wstring folder = SetFolder(autoSaveFolder, id);
  std::error_code ec;
  fs::create_directories(Native(folder), ec);
  return {folder + kAutoSaveDescription, folder + kAutoSavePack, folder + kAutoSaveInfo,
          folder + kAutoSaveContainer};
}

void DeleteAutoSaveSet(const std::wstring& autoSaveFolder, const std::string& id, bool wholeSet) {
  const std::wstring folder = SetFolder(autoSaveFolder, id);
  std::error_code ec;
  if (!fs::is_directory(Native(folder), ec)) return;
  fs::remove(Native(folder + kAutoSaveDescription), ec);
  fs::remove(Native(folder + kAutoSavePack), ec);
  if (!wholeSet) return;
  fs::remove(Native(folder + kAutoSaveInfo), ec);
  fs::remove(Native(folder + kAutoSaveContainer), ec);
  // Only an empty folder goes; one holding other files stays.
  fs::remove(Native(folder), ec);
}

void PruneAutoSaveBackups(const std::wstring& backupFolder) {
  std::error_code ec;
  int count = 0;
  std::optional<long long> smallest;
  fs::path oldest;
  for (fs::directory_iterator it(Native(backupFolder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".tvp") continue;
    ++count;
    const std::optional<long long> n = NumberOf(it->path().stem().string());
    // Names that are not numbers raise the count but are never chosen: with a.tvp and 101.tvp to
    // 105.tvp there are six, and 101.tvp goes.
    if (n && (!smallest || *n < *smallest)) {
      smallest = n;
      oldest = it->path();
    }
  }
  if (count > 5 && smallest) fs::remove(oldest, ec);
}

bool BackupAutoSaveSet(const std::wstring& autoSaveFolder, const std::wstring& backupFolder,
                       const std::string& id) {
  const std::wstring container = SetFolder(autoSaveFolder, id) + kAutoSaveContainer;
  if (!ValidateTvp(container)) return false;
  std::error_code ec;
  fs::create_directories(Native(backupFolder), ec);
  const bool copied = CopyFileTo(container, backupFolder + Utf8ToWide(id) + L".tvp");
  // Runs after the copy so that the new backup is counted, and also when the copy failed; the
  // result reports the copy alone.
  PruneAutoSaveBackups(backupFolder);
  return copied;
}

}  // namespace reru
