#include "app/OpenHooks.h"

namespace {

std::unique_ptr<IOpenServices>& Installed() {
  static std::unique_ptr<IOpenServices> services;
  return services;
}

}  // namespace

IOpenServices& OpenServices() {
  std::unique_ptr<IOpenServices>& services = Installed();
  if (!services) services = std::make_unique<IOpenServices>();
  return *services;
}

std::unique_ptr<IOpenServices> InstallOpenServices(std::unique_ptr<IOpenServices> services) {
  std::unique_ptr<IOpenServices> previous = std::move(Installed());
  Installed() = std::move(services);
  return previous;
}
