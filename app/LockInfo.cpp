/*
 * Marks a document as in use by a lock file beside it, holding the user's name in UTF-16
 * little-endian, and by an entry in an XML list in the settings folder. Lock adds to both; Unlock
 * and UnlockAll work from the list and delete a lock file only if it holds the bytes of the user
 * recorded with it. holds_ counts the Lock calls for each lock in this object, so the file goes
 * with the last matching Unlock.
 */
#include "app/LockInfo.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <tinyxml.h>

#include "foundation/ConfigFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextConvert.h"

namespace {

constexpr const wchar_t* kUntitled = L"Untitled";
constexpr const wchar_t* kLockSuffix = L".lock";
constexpr const char* kListName = "lock.xml";

bool EndsWith(const std::wstring& s, const std::wstring& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string NarrowPath(const std::wstring& path) { return reru::WideToUtf8(path); }

}  // namespace

std::wstring CLockInfo::ListPath(const std::wstring& settingsFolder) {
  // The folder is joined as it stands, so it must end in a path separator.
  return settingsFolder + reru::Utf8ToWide(kListName);
}

std::string CLockInfo::LockBytes(const std::wstring& user) {
  std::string bytes;
  auto unit = [&](std::uint32_t u) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  for (wchar_t ch : user) {
    const auto c = static_cast<std::uint32_t>(ch);
    // A character beyond U+FFFF becomes a surrogate pair: U+1F600 gives D83D and DE00, stored as
    // the bytes 3D D8 00 DE. No byte order mark or terminator is written.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return bytes;
}

bool CLockInfo::DeleteOwnLock(const std::wstring& lockPath, const std::wstring& user) {
  if (!EndsWith(lockPath, kLockSuffix)) return false;
  const std::string name = NarrowPath(lockPath);
  struct stat st {};
  // lstat: a link named like a lock is not followed to whatever it points at.
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string expected = LockBytes(user);
  // Comparing sizes first avoids reading a file that cannot match.
  if (static_cast<std::size_t>(st.st_size) != expected.size()) return false;
  std::ifstream in(name, std::ios::binary);
  const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return false;
  if (held != expected) return false;
  reru::RemoveFile(lockPath);
  return true;
}

void CLockInfo::ReadList(const std::wstring& settingsFolder, std::vector<Entry>& list) const {
  TiXmlDocument doc;
  // Entries are appended to the caller's list. A list file that is absent or cannot be parsed adds
  // none, so the callers here carry on with an empty list.
  if (!reru::LoadXmlDocument(doc, ListPath(settingsFolder)) || doc.Error()) return;
  const TiXmlElement* files = doc.FirstChildElement("Files");
  if (files == nullptr) return;
  for (const TiXmlElement* e = files->FirstChildElement("File"); e != nullptr;
       e = e->NextSiblingElement("File")) {
    Entry entry;
    if (const char* name = e->Attribute("name")) entry.lockPath = reru::Utf8ToWide(name);
    // Lists written before the user was kept beside each entry name the current user.
    if (const char* user = e->Attribute("user")) {
      entry.user = reru::Utf8ToWide(user);
    } else {
      entry.user = FileLockUser;
    }
    list.push_back(std::move(entry));
  }
}

bool CLockInfo::WriteList(const std::wstring& settingsFolder, const std::vector<Entry>& list) const {
  TiXmlDocument doc;
  // LinkEndChild hands a node to its parent, which deletes it, so nothing allocated here is freed
  // by hand.
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* files = new TiXmlElement("Files");
  doc.LinkEndChild(files);
  for (const Entry& entry : list) {
    auto* file = new TiXmlElement("File");
    file->SetAttribute("name", reru::WideToUtf8(entry.lockPath));
    file->SetAttribute("user", reru::WideToUtf8(entry.user));
    files->LinkEndChild(file);
  }
  return reru::SaveXmlDocument(doc, ListPath(settingsFolder));
}

void CLockInfo::Lock(const std::wstring& settingsFolder, const std::wstring& documentPath) {
  if (!FileLock || documentPath == kUntitled) return;
  const std::wstring lock = documentPath + kLockSuffix;
  std::vector<Entry> list;
  ReadList(settingsFolder, list);
  // A lock already listed, by another window or an earlier run, is not written again; only its
  // count rises.
  const bool listed = std::any_of(list.begin(), list.end(),
                                  [&](const Entry& e) { return e.lockPath == lock; });
  if (!listed) {
    list.push_back({lock, FileLockUser});
    // Not checked: a lock that cannot be written (a read-only share) is still listed.
    std::ofstream out(NarrowPath(lock), std::ios::binary | std::ios::trunc);
    const std::string bytes = LockBytes(FileLockUser);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A new key starts at 0, so the first window makes it 1 and a second makes it 2. Each Lock needs
  // its own Unlock.
  ++holds_[lock];
  WriteList(settingsFolder, list);
}

void CLockInfo::Unlock(const std::wstring& settingsFolder, const std::wstring& documentPath) {
  if (!FileLock || documentPath == kUntitled) return;
  // From a count of 2 the first call stops at 1 and returns; the second reaches 0 and goes on. A
  // lock without a count, listed by an earlier run, goes on at once.
  const std::wstring lock = documentPath + kLockSuffix;
  // Another window still shows the document: its lock stays.
  if (auto hold = holds_.find(lock); hold != holds_.end() && --hold->second > 0) return;
  holds_.erase(lock);
  std::vector<Entry> list;
  ReadList(settingsFolder, list);
  auto last = std::find_if(list.rbegin(), list.rend(),
                           [&](const Entry& e) { return e.lockPath == lock; });
  if (last != list.rend()) {
    DeleteOwnLock(last->lockPath, last->user);
    // The base of a reverse iterator points one past its element, so it is advanced first to erase
    // the entry found. The entry goes even when the file was left in place.
    list.erase(std::next(last).base());
  }
  WriteList(settingsFolder, list);
}

// Works from the list and not from holds_, so locks an earlier run left listed are covered too.
void CLockInfo::UnlockAll(const std::wstring& settingsFolder) {
  std::vector<Entry> list;
  ReadList(settingsFolder, list);
  for (const Entry& entry : list) DeleteOwnLock(entry.lockPath, entry.user);
  reru::RemoveFile(ListPath(settingsFolder));
  holds_.clear();
}

// Reverses LockBytes: D83D and DE00 join again into U+1F600. Half a pair on its own becomes
// U+FFFD, an odd last byte is ignored, and units past kOwnerUnits are not read.
std::wstring CLockInfo::DecodeOwner(const unsigned char* bytes, std::size_t size) {
  std::wstring name;
  const std::size_t units = std::min(size / 2, kOwnerUnits);
  auto unit = [bytes](std::size_t i) { return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      name.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00)));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      name.push_back(L'\xFFFD');
    } else {
      name.push_back(static_cast<wchar_t>(u));
    }
  }
  return name;
}

std::wstring CLockInfo::ReadOwner(const std::wstring& lockPath) {
  std::ifstream in(NarrowPath(lockPath), std::ios::binary);
  if (!in) return {};
  std::vector<char> bytes(kOwnerUnits * 2);
  // A shorter file puts the stream in a failed state, yet gcount still tells how many bytes
  // arrived, so that count is used and the state is not tested.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return DecodeOwner(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::size_t>(in.gcount()));
}
