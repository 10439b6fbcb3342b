#pragma once
// The pictures of a PDF file as a printer wrote them: each image object's size, colour space and
// filter, and its samples inflated, in the order they stand in the file (the order they were
// drawn). Enough of PDF for the files the program's printers write; a picture whose samples cannot
// be read comes back without them.

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace pdftest {

struct TPdfImage {
  int width = 0;
  int height = 0;
  std::string colorSpace;  // "DeviceGray", "DeviceRGB"
  std::string filter;      // "FlateDecode", "DCTDecode", ...
  std::vector<std::uint8_t> samples;
};

inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<TPdfImage> ReadPdfImages(const std::filesystem::path& path) {
  const std::string text = ReadFileText(path);
  std::vector<TPdfImage> images;
  // Only the short dictionaries go through the regular expressions.
  auto number = [](const std::string& dict, const char* key) {
    std::smatch m;
    return std::regex_search(dict, m, std::regex(std::string("/") + key + R"(\s+(\d+))")) ? std::stoi(m[1]) : 0;
  };
  auto name = [](const std::string& dict, const char* key) {
    std::smatch m;
    return std::regex_search(dict, m, std::regex(std::string("/") + key + R"(\s*/(\w+))")) ? std::string(m[1])
                                                                                          : std::string();
  };
  const std::regex imageType(R"(/Subtype\s*/Image\b)");
  std::size_t at = 0;
  for (;;) {
    const std::size_t object = text.find(" obj", at);
    if (object == std::string::npos) break;
    const std::size_t next = text.find("endobj", object);
    if (next == std::string::npos) break;
    at = next + 6;
    const std::size_t stream = text.find("stream", object);
    if (stream == std::string::npos || stream > next) continue;
    const std::string dict = text.substr(object, stream - object);
    if (!std::regex_search(dict, imageType)) continue;
    TPdfImage image;
    image.width = number(dict, "Width");
    image.height = number(dict, "Height");
    image.colorSpace = name(dict, "ColorSpace");
    image.filter = name(dict, "Filter");
    std::size_t start = stream + 6;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
    const std::size_t end = text.find("endstream", start);
    if (end != std::string::npos && image.filter == "FlateDecode") {
      const int components = image.colorSpace == "DeviceRGB" ? 3 : 1;
      uLongf size = uLongf(image.width) * uLongf(image.height) * uLongf(components);
      image.samples.resize(size);
      if (uncompress(image.samples.data(), &size, reinterpret_cast<const Bytef*>(text.data() + start),
                     uLong(end - start)) != Z_OK ||
          size != image.samples.size())
        image.samples.clear();
    }
    images.push_back(std::move(image));
  }
  return images;
}

}  // namespace pdftest
