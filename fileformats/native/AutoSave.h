#pragma once
// The auto-save copy of one document, written a little at a time from the main window's timer so
// that the user never waits long. A pass writes one layer's pixels per Step into a chunk pack
// ("layer" + index + "img", snappy tiles), then the description, which refers to those chunks.
// The caller then records the document's path in a small info file and joins description and pack
// into a .tvp container.
//
// Change detection compares the undo history's serial, which grows at every record, undo and redo:
// a position in the 128-slot ring would repeat after an undo and a new edit, or after 128 edits,
// and the copy would silently stay old.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace reru {

class CMangaEngine;
class CMangaUndo;
class CPackerEncode;

// The files of one auto-save set, inside the set's folder.
inline constexpr const wchar_t* kAutoSaveDescription = L"auto_save.tvr";
inline constexpr const wchar_t* kAutoSavePack = L"auto_save.tvrbin";
inline constexpr const wchar_t* kAutoSaveInfo = L"auto_save_path.xml";
inline constexpr const wchar_t* kAutoSaveContainer = L"auto_save.tvp";

class CMangaAutoSave {
 public:
  // Step results.
  static constexpr int kPassBegun = 0;
  static constexpr int kLayerWritten = 1;
  static constexpr int kPassComplete = 2;
  static constexpr int kNotDue = 3;
  static constexpr int kFailed = 4;

  // A change must be older than this before a pass starts, and the user idle for longer than
  // kIdleMs (no pointer release).
  static constexpr std::uint32_t kChangeAgeMs = 59999;
  static constexpr std::uint32_t kIdleMs = 4999;
  // Allocated and freed before every step; failing it disables auto-save for the window. A
  // write that fails does not: the disk may be freed, and the next turn (the change aged past
  // the quiet minute again) tries again.
  static constexpr std::size_t kMemoryProbeBytes = 33554432;
  static constexpr std::uint32_t kNoSerial = 0xFFFFFFFFu;

  CMangaAutoSave();
  ~CMangaAutoSave();
  CMangaAutoSave(const CMangaAutoSave&) = delete;
  CMangaAutoSave& operator=(const CMangaAutoSave&) = delete;

  // A change older than a minute, the user idle for five seconds, and the document modified.
  bool IsDue(const CMangaEngine& engine, const CMangaUndo& undo);
  // One step of the pass: one of the statuses above. compression 0 writes snappy tiles.
  int Step(CMangaEngine& engine, const CMangaUndo& undo, const std::wstring& descriptionPath,
           const std::wstring& packPath, std::uint8_t compression);
  // A whole pass at once, whatever the schedule (the program is about to end): kPassComplete
  // or kFailed.
  int WriteWhole(CMangaEngine& engine, const CMangaUndo& undo, const std::wstring& descriptionPath,
                 const std::wstring& packPath, std::uint8_t compression);
  // A pointer button was released over the document window.
  void TouchInput();
  // The document was saved by hand.
  void ResetChange() { changeSeen_ = false; }
  // Starts a new pack writer on the file (created or truncated when the pass completes).
  bool OpenPack(const std::wstring& packPath);
  // The 32 MiB probe; on failure disables auto-save, drops the pack writer and returns false.
  bool CheckMemory();
  // A failure the caller met on its own files after the pass (the info file or the joined
  // container): as a failed step, `write` as WriteFailed reports it.
  void FailPass(bool write) { Fail(write); }
  // A failure is told once per run of failures: true for the first one since the window opened
  // or since the last copy that was kept, false for the failures of later turns that follow it.
  bool FirstFailureOfRun() { return !std::exchange(failureTold_, true); }
  // The caller kept a complete copy (info file and container): the next failure is news again.
  void CopyKept() { failureTold_ = false; }

  // A change waits out its quiet minute: IsDue has seen it (or a failure made the next try wait).
  bool ChangeSeen() const { return changeSeen_; }
  bool Disabled() const { return disabled_; }
  bool Running() const { return nextLayer_ >= 0; }
  int NextLayer() const { return nextLayer_; }
  std::uint32_t SavedSerial() const { return savedSerial_; }
  std::uint32_t SavingSerial() const { return savingSerial_; }
  // Milliseconds spent writing layers in the current (or last) pass, and when it began.
  std::int32_t WriteTime() const { return writeTime_; }
  std::uint32_t PassStart() const { return passStart_; }
  // True when the last failure was a write (not the memory probe), so that the caller can
  // report it with its own text.
  bool WriteFailed() const { return writeFailed_; }

  // Replaces the memory probe (tests); an empty function restores the real allocation. Returns
  // the previous probe.
  using MemoryProbe = std::function<bool(std::size_t)>;
  static MemoryProbe InstallMemoryProbe(MemoryProbe probe);

 private:
  // One step of a pass, due or not.
  int PassStep(CMangaEngine& engine, const CMangaUndo& undo, const std::wstring& descriptionPath,
               const std::wstring& packPath, std::uint8_t compression);
  void Fail(bool write);

  std::uint32_t savingSerial_ = kNoSerial;
  std::uint32_t savedSerial_ = 0;
  bool changeSeen_ = false;
  std::uint32_t changeTime_;
  std::uint32_t inputTime_;
  std::int32_t writeTime_ = 0;
  std::uint32_t passStart_;
  std::unique_ptr<CPackerEncode> pack_;
  bool disabled_ = false;
  bool writeFailed_ = false;
  bool failureTold_ = false;
  int nextLayer_ = -1;
};

// Writes the info file: declaration 1.0 / UTF-8 and one empty Tovrin element whose "path" is the
// document's path in UTF-8. The file is replaced only when the whole write succeeded.
bool WriteAutoSavePath(const std::wstring& infoPath, const std::wstring& documentPath);
// The "path" of the info file's Tovrin element; "Untitled" when the file cannot be read or parsed
// or has no Tovrin element, "" when the element has no "path". An info file holds one path: one
// longer than kAutoSaveInfoMaxBytes (or a device that never ends) is not read at all, and is as
// damaged as an unparsable one.
inline constexpr std::size_t kAutoSaveInfoMaxBytes = 64 * 1024;
std::wstring ReadAutoSavePath(const std::wstring& infoPath);
// The same for the file's bytes.
std::wstring ReadAutoSavePathText(const std::string& text);
// Joins description and pack into the container; the container is replaced only by a joined file
// that validates.
bool PackAutoSave(const std::wstring& descriptionPath, const std::wstring& packPath,
                  const std::wstring& containerPath);

}  // namespace reru
