#include "app/PendingImports.h"

#include "app/ImageImport.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "foundation/MsgBox.h"
#include "foundation/ProgressWindow.h"
#include "i18n/messages/MessageTables.h"
#include "input/MangaEvent.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QPointer>
#include <QWidget>

struct TPendingImports::TEntry {
  // Set for a file that opens as a document of its own; the window fields are then unused.
  std::function<void(const std::wstring&)> open;
  TMDIChild* child = nullptr;
  // The window's own widget goes with it: a window opened later may take the same address.
  QPointer<QWidget> window;
  std::wstring path;
};

TPendingImports::TPendingImports() = default;
TPendingImports::~TPendingImports() = default;

void TPendingImports::Add(TMDIChild& child, const std::wstring& path) {
  auto entry = std::make_unique<TEntry>();
  entry->child = &child;
  entry->window = child.Widget();
  entry->path = path;
  entries_.push_back(std::move(entry));
}

void TPendingImports::AddDocument(const std::wstring& path, std::function<void(const std::wstring&)> open) {
  auto entry = std::make_unique<TEntry>();
  entry->open = std::move(open);
  entry->path = path;
  entries_.push_back(std::move(entry));
}

void TPendingImports::Run() {
  // An import shows its progress and its messages, and the event loop they run calls here again.
  if (running_) return;
  running_ = true;
  while (!entries_.empty() && !reru::CMangaEngine::IsBusy() && !reru::IsProgressRunning()) {
    TEntry& next = *entries_.front();
    if (next.open) {
      const std::function<void(const std::wstring&)> open = std::move(next.open);
      const std::wstring path = std::move(next.path);
      entries_.erase(entries_.begin());
      open(path);
      continue;
    }
    const bool closed = next.window.isNull() || next.child->IsClosing() || next.child->Document() == nullptr;
    TMDIChild* child = closed ? nullptr : next.child;
    if (child != nullptr &&
        (!child->IsReady() || ShellHooks().childInput->Processing(*child) || child->Event().IsDrawing()))
      break;
    const std::wstring path = std::move(next.path);
    entries_.erase(entries_.begin());
    if (child == nullptr) {
      reru::MsgBox(nullptr, MainMessageText(kMainMsgAddImageWindowClosed) + L"\n\n" + path, 2, 0);
    } else {
      if (LowerExtension(path) == L".tvp")
        ImportDocumentLayers(*child, path);
      else
        child->AddImageAsLayer(path);
    }
  }
  running_ = false;
}
