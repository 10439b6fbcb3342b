#pragma once
// The clipboard as a store of a few formats the program exchanges: packed device-independent
// bitmaps, the program's own small record and 8-bit text. The desktop layer installs the real
// clipboard; headless processes get one kept in memory, so the engine's transfer logic runs the
// same way in tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plat {

enum class ClipFormat {
  // The program's own packed bitmap (information header, colour table, rows), exactly as its
  // paste takes it back; other programs are shown the Picture beside it, or this bitmap itself
  // when no Picture was put.
  Dib,
  // A packed bitmap of the picture as every program is to see it: the fourth byte of 32-bit
  // pixels and of each colour-table entry is straight alpha. Read, the picture another program
  // offers, from the format that carries the most, as a packed bitmap.
  Picture,
  Record,  // the program's own record, opaque bytes to this layer
  Text,    // 8-bit text without terminator (UTF-8 on the desktop)
};

using ClipItem = std::pair<ClipFormat, std::vector<std::uint8_t>>;

class ClipboardStore {
 public:
  virtual ~ClipboardStore() = default;
  // Empties the clipboard and puts the items on it in one go; an empty list only empties it.
  // False when the clipboard cannot be written now (another program holds it, no desktop).
  virtual bool Replace(const std::vector<ClipItem>& items) = 0;
  // Puts one format beside what the clipboard already holds, replacing only that format.
  virtual bool Add(const ClipItem& item) = 0;
  // The bytes of a format; nothing when it is absent or the clipboard cannot be read.
  virtual std::optional<std::vector<std::uint8_t>> Read(ClipFormat format) = 0;
  virtual bool Has(ClipFormat format) = 0;
};

// A clipboard of this process only.
class MemoryClipboard : public ClipboardStore {
 public:
  bool Replace(const std::vector<ClipItem>& items) override;
  bool Add(const ClipItem& item) override;
  std::optional<std::vector<std::uint8_t>> Read(ClipFormat format) override;
  bool Has(ClipFormat format) override;

 private:
  std::vector<ClipItem> items_;
};

// The installed clipboard; a memory clipboard until something else is installed.
ClipboardStore& Clipboard();
// Installs a clipboard (null restores a fresh memory clipboard) and hands back the previous one.
std::unique_ptr<ClipboardStore> InstallClipboard(std::unique_ptr<ClipboardStore> store);

}  // namespace plat
