#include "platform/TextService.h"

#include <mutex>
#include <utility>

namespace plat {
namespace {

class HeadlessTextService : public TextService {
 public:
  std::unique_ptr<TextFace> OpenFace(const TextFaceRequest&) override { return nullptr; }
  std::vector<FontFamilyInfo> Families() override { return {}; }
};

std::mutex g_mutex;
std::shared_ptr<TextService> g_installed;

std::shared_ptr<TextService> Headless() {
  static const std::shared_ptr<TextService> headless = std::make_shared<HeadlessTextService>();
  return headless;
}

}  // namespace

std::shared_ptr<TextService> CurrentTextService() {
  std::lock_guard lock(g_mutex);
  return g_installed ? g_installed : Headless();
}

std::shared_ptr<TextService> InstallTextService(std::shared_ptr<TextService> service) {
  std::lock_guard lock(g_mutex);
  // After the swap the parameter holds the previous service, which is null if none was installed.
  std::swap(g_installed, service);
  return service;
}

}  // namespace plat
