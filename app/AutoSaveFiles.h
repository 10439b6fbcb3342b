#pragma once
// The files the main window keeps for auto-save: one folder per document window, named by the
// window's id, holding the set (description, pack, info file, container), and a backup folder with
// one container per window, named by id, of which at most five are kept.

#include <cstdint>
#include <string>

namespace reru {

// Ids are seconds since 1970 in decimal. Two windows made within one second would share one set,
// so an id is never smaller than or equal to one given before in this process: it is the later
// of the given time and the last id plus one. The backups are pruned by their numbers, so ids
// stay numeric and increasing.
std::string NextAutoSaveId(std::int64_t secondsSince1970);
// The next id whose set folder does not exist yet in the auto-save folder: a run that ended
// moments ago may have left sets numbered ahead of the clock, and a new window must not write
// into one of them before it has been offered for recovery.
std::string FreshAutoSaveId(const std::wstring& autoSaveFolder, std::int64_t secondsSince1970);

struct TAutoSavePaths {
  std::wstring description;
  std::wstring pack;
  std::wstring info;
  std::wstring container;
};

// The four paths of the set `id` in the auto-save folder (ending with "/"); the set's folder is
// created when it does not exist.
TAutoSavePaths AutoSavePathsIn(const std::wstring& autoSaveFolder, const std::string& id);
// Deletes the set's description and pack; with wholeSet also its info file and container and the
// folder when it is then empty. Failures are ignored; a missing folder is left alone.
void DeleteAutoSaveSet(const std::wstring& autoSaveFolder, const std::string& id, bool wholeSet);
// Copies the set's container to backupFolder + id + ".tvp" when it validates (a damaged container
// never replaces a good backup), then deletes at most one backup: when more than five ".tvp" files
// exist, the one whose name is the smallest number. Names that are not numbers are kept. False
// when nothing was copied.
bool BackupAutoSaveSet(const std::wstring& autoSaveFolder, const std::wstring& backupFolder,
                       const std::string& id);
// The pruning step alone.
void PruneAutoSaveBackups(const std::wstring& backupFolder);

}  // namespace reru
