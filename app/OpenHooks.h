#pragma once
// What opening and importing files needs of windows and readers that come later: the brush
// window's script loader, the comic project window and the layer panel's drop import; and the
// vector file reader, which tests replace. The defaults do what the program can do without them;
// owners install theirs at start-up and tests install recorders.

#include <memory>
#include <string>

#include "foundation/Progress.h"

class TMDIChild;

namespace reru {
class CFontList;
class CMangaLayer;
}  // namespace reru

class IOpenServices {
 public:
  virtual ~IOpenServices() = default;
  // Hands a ".bs" file to the brush window's script loader.
  virtual void LoadBrushScript(const std::wstring& /*path*/) {}
  // Loads a comic project into the project window's view; `missingPages` tells whether linked
  // pages could not be found. Without the project window nothing can be loaded.
  // The default reads into a model of the project window's own, which replaces the shown project
  // only at ShowProject; a failure has been told to the user.
  virtual bool LoadProject(const std::wstring& path, bool& missingPages);
  // Forgets the project just loaded; the shown one stays.
  virtual void CloseProject();
  // Puts the project just loaded in place, shows the project window and lays it out.
  virtual void ShowProject();
  // Reads a vector file into a vector layer.
  virtual bool LoadVectorFile(reru::CMangaLayer& layer, const std::wstring& path, const reru::CFontList* fonts,
                              reru::TProgressFunc progress);
  // The layer panel's import of a file dropped on a document window: a ".tvp" has its layers
  // added to that window's document as one step, anything else goes through AddImageAsLayer.
  virtual void ImportDroppedFile(TMDIChild& child, const std::wstring& path);
  // Finishes a floating transform or anchor edit still open before a drop changes the
  // document; false when the user declined, and the drop is then dropped whole. The default is
  // the main window's commit (true without the main window).
  virtual bool CommitPendingEdit();
};

IOpenServices& OpenServices();
// Returns the one it replaces; null puts the default back.
std::unique_ptr<IOpenServices> InstallOpenServices(std::unique_ptr<IOpenServices> services);
