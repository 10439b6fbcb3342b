#include "app/PendingImports.h"

#include "app/ImageImport.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "forms/Form.h"
#include "document/MangaEngine.h"
#include "foundation/MsgBox.h"
#include "foundation/ProgressWindow.h"
#include "i18n/messages/MessageTables.h"
#include "input/MangaEvent.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QPointer>
#include <QWidget>

struct TPendingImports::TEntry {
  // Set for what is not a picture for a document window: a file that opens as a document of its
  // own, or files given to a tool window (then `forWindow`, and `window` is that window's).
  std::function<void()> take;
  bool forWindow = false;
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
  entry->take = [open = std::move(open), path] { open(path); };
  entries_.push_back(std::move(entry));
}

void TPendingImports::AddFor(TForm& form, std::function<void()> take) {
  auto entry = std::make_unique<TEntry>();
  entry->take = std::move(take);
  entry->forWindow = true;
  entry->window = form.Widget();
  entries_.push_back(std::move(entry));
}

void TPendingImports::Run() {
  // An import shows its progress and its messages, and the event loop they run calls here again.
  if (running_) return;
  running_ = true;
  while (!entries_.empty() && !TMDIChild::CommandRunning()) {
    TEntry& next = *entries_.front();
    if (next.take) {
      const std::function<void()> take = std::move(next.take);
      const bool gone = next.forWindow && next.window.isNull();
      entries_.erase(entries_.begin());
      if (!gone) take();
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
