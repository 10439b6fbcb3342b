#pragma once
// CLockInfo: lock files beside the documents this user has open, so that someone opening the
// same document from a shared folder is warned, and the list of them ("lock.xml" in the
// settings folder), so that every lock goes at exit and stale ones at the next start.
// Plain C++: no toolkit header.

#include <map>
#include <string>
#include <vector>

class CLockInfo {
 public:
  // A listed lock file and the name written into it.
  struct Entry {
    std::wstring lockPath;
    std::wstring user;
  };

  bool FileLock = false;
  std::wstring FileLockUser = L"UserName";

  // Writes "<document>.lock" holding FileLockUser as UTF-16LE (no BOM, no terminator) and lists
  // it. Nothing when locking is off or the document was never saved ("Untitled"). A document
  // open in several windows is locked once and counted.
  void Lock(const std::wstring& settingsFolder, const std::wstring& documentPath);
  // Releases one window's hold; the last one deletes the lock file and its entry.
  void Unlock(const std::wstring& settingsFolder, const std::wstring& documentPath);
  // Deletes every listed lock file and "lock.xml" itself, whatever FileLock says.
  void UnlockAll(const std::wstring& settingsFolder);

  // Appends the listed lock files; a missing or malformed list adds nothing.
  void ReadList(const std::wstring& settingsFolder, std::vector<Entry>& list) const;
  // Replaces "lock.xml" by the list. False when it could not be written.
  bool WriteList(const std::wstring& settingsFolder, const std::vector<Entry>& list) const;

  static std::wstring ListPath(const std::wstring& settingsFolder);
  // The bytes a lock file holds for a user name.
  static std::string LockBytes(const std::wstring& user);
  // Deletes a lock file only when it is still the one written: a regular file whose name ends
  // in ".lock" and whose bytes are those of `user`. Another user's lock, or anything else that
  // happens to be listed, stays.
  static bool DeleteOwnLock(const std::wstring& lockPath, const std::wstring& user);

  // The user name a lock file holds: UTF-16LE units without terminator. Only the first
  // kOwnerUnits are read, so a huge or foreign file cannot take the memory; a torn last unit is
  // dropped and an unpaired surrogate reads as U+FFFD. Empty when the file cannot be read.
  static constexpr std::size_t kOwnerUnits = 1024;
  static std::wstring ReadOwner(const std::wstring& lockPath);
  // The same over bytes already read.
  static std::wstring DecodeOwner(const unsigned char* bytes, std::size_t size);

 private:
  // Windows holding each locked document in this run.
  std::map<std::wstring, int> holds_;
};
