#pragma once
// What the object panel needs beyond the tool window host: every open document window (a paste
// copies objects out of another document, a cut removes them there and records the step in that
// document's history), and the dialogs of later windows it opens. The application installs its
// own at start-up; the default knows no document window and opens nothing.

#include <memory>
#include <vector>

namespace reru {
class CMangaEngine;
class CMangaUndo;
}  // namespace reru

struct TObjectDocument {
  reru::CMangaEngine* engine = nullptr;
  reru::CMangaUndo* undo = nullptr;
};

class IObjectPanelHost {
 public:
  virtual ~IObjectPanelHost() = default;
  // The open document windows with a document, in the order they were opened.
  virtual std::vector<TObjectDocument> Documents() { return {}; }
  // The document window showing this document draws it again with fresh caches.
  virtual void RedrawDocument(reru::CMangaEngine& /*document*/) {}
  // The active document window lays out its view again.
  virtual void LayoutDocument() {}
  // The levels dialog on the active document, showing the histogram of a channel: 0 the
  // combined one, 1 red, green and blue. Nothing until that dialog is connected.
  virtual void OpenLevels(int /*channel*/) {}
};

IObjectPanelHost& ObjectPanelHost();
// Null puts the default back.
void InstallObjectPanelHost(std::unique_ptr<IObjectPanelHost> host);
