/*
 * Keeps the one replaceable services object for opening files, and gives the default vector
 * loading and edit commit by forwarding to the vector reader and the main window.
 */
#include "app/OpenHooks.h"

#include "app/main.h"
#include "fileformats/objects/VectorFile.h"

namespace {

std::unique_ptr<IOpenServices>& Installed() {
  static std::unique_ptr<IOpenServices> services;
  return services;
}

}  // namespace

bool IOpenServices::LoadVectorFile(reru::CMangaLayer& layer, const std::wstring& path, const reru::CFontList* fonts,
                                   reru::TProgressFunc progress) {
  return reru::LoadVectorFile(layer, path, fonts, progress);
}

bool IOpenServices::CommitPendingEdit() { return MainForm == nullptr || MainForm->CommitPendingEdit(); }

IOpenServices& OpenServices() {
  std::unique_ptr<IOpenServices>& services = Installed();
  // After a null install the default is built here, on the next request.
  if (!services) services = std::make_unique<IOpenServices>();
  return *services;
}

std::unique_ptr<IOpenServices> InstallOpenServices(std::unique_ptr<IOpenServices> services) {
  // Taken out first, since the assignment below would otherwise destroy the old object.
  std::unique_ptr<IOpenServices> previous = std::move(Installed());
  Installed() = std::move(services);
  return previous;
}
