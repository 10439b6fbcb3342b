/*
 * Gives harnesses real files to hand to readers: ScratchPath names one, WriteFileBytes replaces
 * its content and ReadFileBytes takes it back whole. The folder is made on the first request, and
 * writing the same name again overwrites the earlier input.
 */
#pragma once
// A scratch folder for harnesses whose readers take a path: made once per process under the
// temporary folder and removed at exit.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tvfuzz {

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvfuzzXXXXXX").string();
    std::filesystem::path made = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    // atexit takes a plain function pointer, so the handler cannot capture the path and reads this
    // static. Being constructed before the handler is registered, it is still alive when the
    // handler runs.
    static const std::filesystem::path removed = made;
    std::atexit([] {
      std::error_code ec;
      if (!removed.empty()) std::filesystem::remove_all(removed, ec);
    });
    return made;
  }();
  return folder;
}

inline std::filesystem::path ScratchPath(const std::string& name) { return ScratchFolder() / name; }

inline bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tvfuzz
