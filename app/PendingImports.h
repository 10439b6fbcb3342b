#pragma once
// Pictures and documents given to a document window while a long command held the documents
// (dropped, or added from a file through the layer panel). No edit may start then, so each waits,
// bound to the window it was given to, and goes in once the command has ended, in the order
// given. Files to open as documents of their own (dropped on the frame, handed over by a second
// start) wait likewise: opened under the command, their questions would hold it up and their own
// progress would restart its window; so do files dropped on a tool window (brushes, patterns),
// bound to that window. Header free of Qt: the frame holds it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TMDIChild;

class TPendingImports {
 public:
  TPendingImports();
  ~TPendingImports();
  TPendingImports(const TPendingImports&) = delete;
  TPendingImports& operator=(const TPendingImports&) = delete;

  void Add(TMDIChild& child, const std::wstring& path);
  // A file that `open` opens as a document once the command has ended.
  void AddDocument(const std::wstring& path, std::function<void(const std::wstring&)> open);
  // Files given to `form`, which `take` takes once the command has ended, unless the form is gone.
  void AddFor(TForm& form, std::function<void()> take);
  // Adds and opens what waits, front first, once no command holds the documents; a window still
  // busy with a stroke or a resize keeps its picture (and those behind it) for a later call. A
  // picture whose window has closed is said with its path. Run by the frame's watch timer.
  void Run();

 private:
  struct TEntry;
  std::vector<std::unique_ptr<TEntry>> entries_;
  bool running_ = false;
};
