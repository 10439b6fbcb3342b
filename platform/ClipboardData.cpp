/*
 * Keeps clipboard items in a list with one entry per format, and owns the process-wide store that
 * Clipboard() hands out.
 */
#include "platform/ClipboardData.h"

#include <algorithm>

namespace plat {

bool MemoryClipboard::Replace(const std::vector<ClipItem>& items) {
  items_.clear();
  // Going through Add keeps formats unique: given two Text items, the later bytes win.
  for (const ClipItem& item : items) Add(item);
  return true;
}

bool MemoryClipboard::Add(const ClipItem& item) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const ClipItem& have) { return have.first == item.first; });
  if (it != items_.end()) {
    it->second = item.second;
  } else {
    items_.push_back(item);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> MemoryClipboard::Read(ClipFormat format) {
  for (const ClipItem& item : items_) {
    if (item.first == format) return item.second;
  }
  return std::nullopt;
}

bool MemoryClipboard::Has(ClipFormat format) {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const ClipItem& item) { return item.first == format; });
}

namespace {
std::unique_ptr<ClipboardStore>& Installed() {
  static std::unique_ptr<ClipboardStore> store = std::make_unique<MemoryClipboard>();
  return store;
}
}  // namespace

// The reference lasts only as long as the installed store; InstallClipboard passes that store's
// ownership to its caller.
ClipboardStore& Clipboard() { return *Installed(); }

std::unique_ptr<ClipboardStore> InstallClipboard(std::unique_ptr<ClipboardStore> store) {
  // Null is replaced before the exchange, so the slot is never empty and Clipboard() can
  // dereference it unchecked.
  if (!store) store = std::make_unique<MemoryClipboard>();
  return std::exchange(Installed(), std::move(store));
}

}  // namespace plat
