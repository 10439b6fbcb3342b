/*
 * Runs the installed folder dialog unless an operation's pump is handling events.
 */
#include "platform/FolderPicker.h"

#include <mutex>

#include "platform/OperationPump.h"

namespace plat {
namespace {
std::mutex g_mutex;
FolderPickerFn g_picker;
}  // namespace

bool PickFolder(const FolderRequest& request, std::filesystem::path& chosen) {
  FolderPickerFn picker;
  {
    std::lock_guard lock(g_mutex);
    // Copied so that the dialog runs without the lock, and SetFolderPicker is not blocked
    // meanwhile.
    picker = g_picker;
  }
  if (!picker) return false;
  if (RefusedWhileOperationRuns()) return false;
  std::filesystem::path answer;
  // An empty path counts as cancelled, and `chosen` stays untouched.
  if (!picker(request, answer) || answer.empty()) return false;
  chosen = answer;
  return true;
}

void SetFolderPicker(FolderPickerFn picker) {
  std::lock_guard lock(g_mutex);
  g_picker = std::move(picker);
}

}  // namespace plat
