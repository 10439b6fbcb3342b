#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it.

#include <filesystem>
#include <string>

#include "foundation/TextConvert.h"

namespace tvtest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvtestXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder as a wide path ending with "/".
  std::wstring W() const { return reru::Utf8ToWide(path_.string() + "/"); }
  std::wstring W(const std::string& name) const { return reru::Utf8ToWide(path_.string() + "/" + name); }
  std::filesystem::path P(const std::string& name = "") const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace tvtest
