/*
 * Holds the installed host in a function-local static; a reference from ObjectPanelHost is good
 * only until the next install.
 */
#include "objects/ObjectPanelHost.h"

namespace {

std::unique_ptr<IObjectPanelHost>& Installed() {
  static std::unique_ptr<IObjectPanelHost> host = std::make_unique<IObjectPanelHost>();
  return host;
}

}  // namespace

IObjectPanelHost& ObjectPanelHost() { return *Installed(); }

void InstallObjectPanelHost(std::unique_ptr<IObjectPanelHost> host) {
  Installed() = host ? std::move(host) : std::make_unique<IObjectPanelHost>();
}
