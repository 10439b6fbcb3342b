#pragma once
// What the project window needs of the main window and its document windows, which live above
// this folder: opening a page document, making a new one, saving it under a name, and reaching
// the open document windows (their documents, re-layout, focus). The application installs its
// host at start-up; tests install a fake. The default knows no document window and opens
// nothing.

#include <memory>
#include <string>
#include <vector>

class TForm;
namespace reru {
class CMangaEngine;
struct CTVROpenInfo;
}
namespace plat {
class Printer;
struct PrinterCaps;
}

// A blank page document: size in whole pixels, resolution, the kind of its first layer (0 1-bit,
// 1 8-bit grey, 2 32-bit colour, 4 vector) and the comic guide preset (0 to 3, -1 none). Its
// background is transparent.
struct TNewPageDocument {
  int width = 0;
  int height = 0;
  int dpi = 600;
  int layerKind = 0;
  int preset = -1;
};

class IProjectWindowHost {
 public:
  virtual ~IProjectWindowHost() = default;
  // The open document windows, in window order.
  virtual std::vector<TForm*> DocumentWindows() { return {}; }
  // The window's document; null while it has none.
  virtual reru::CMangaEngine* Document(TForm& /*window*/) { return nullptr; }
  // The window lays its canvas out again and redraws it (after its overlay images changed).
  virtual void Relayout(TForm& /*window*/) {}
  virtual void Redraw(TForm& /*window*/) {}
  virtual void Focus(TForm& /*window*/) {}
  virtual void UpdateCaption(TForm& /*window*/) {}
  // Opens a document in a new active window without adding it to the recent lists; the window,
  // or null when nothing was opened (the user has been told why).
  virtual TForm* OpenDocument(const std::wstring& /*path*/) { return nullptr; }
  // A new untitled document window; null when the document could not be made.
  virtual TForm* NewDocument(const TNewPageDocument& /*page*/) { return nullptr; }
  // Writes the window's document to the path, which it then carries as its name; false when
  // it was not written (the user has been told).
  virtual bool SaveDocumentAs(TForm& /*window*/, const std::wstring& /*path*/) { return false; }
  // The progress window is showing (a long operation runs).
  virtual bool ProgressVisible() { return false; }
  // The timings of a page document just read for an export, into the debug log as the main
  // window reports its own loads.
  virtual void ReportLoadTime(const reru::CTVROpenInfo& /*info*/) {}
  // Prints the document as one job on the printer with the page settings; position 0 at the
  // margin, 1 centred. False when nothing was printed.
  virtual bool PrintDocument(plat::Printer& /*printer*/, reru::CMangaEngine& /*document*/,
                             const plat::PrinterCaps& /*settings*/, int /*position*/) {
    return false;
  }
};

IProjectWindowHost& ProjectWindowHost();
// Returns the one it replaces; null puts the default back.
std::unique_ptr<IProjectWindowHost> InstallProjectWindowHost(std::unique_ptr<IProjectWindowHost> host);
