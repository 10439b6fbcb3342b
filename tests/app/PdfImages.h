#pragma once
// The pictures of a PDF file as a printer wrote them: each image object's size, colour space, bits
// a sample and filter, and its samples inflated (a 1-bit picture's spread to 0 and 255, one byte a
// sample), in the order they stand in the file (the order they were drawn); and the sheets of its
// pages. Enough of PDF for the files the program's printers write; a picture whose samples cannot
// be read comes back without them.

#include <zlib.h>

#include <charconv>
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
  int bits = 8;            // bits a sample in the file: 8, or 1 for a black and white picture
  std::vector<std::uint8_t> samples;
};

inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An object of the file: its dictionary (up to its stream, or its end), and where the word
// "stream" stands in the text (npos for an object without one).
struct TPdfObject {
  std::string dict;
  std::size_t stream = std::string::npos;
};

// The objects of a PDF file's text, in the order they stand. Only their dictionaries are copied:
// a stream's bytes never go through the regular expressions.
inline std::vector<TPdfObject> PdfObjects(const std::string& text) {
  std::vector<TPdfObject> objects;
  std::size_t at = 0;
  for (;;) {
    const std::size_t object = text.find(" obj", at);
    if (object == std::string::npos) break;
    const std::size_t next = text.find("endobj", object);
    if (next == std::string::npos) break;
    at = next + 6;
    std::size_t stream = text.find("stream", object);
    if (stream > next) stream = std::string::npos;
    objects.push_back({text.substr(object, (stream != std::string::npos ? stream : next) - object), stream});
  }
  return objects;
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
  for (const auto& [dict, stream] : PdfObjects(text)) {
    if (stream == std::string::npos || !std::regex_search(dict, imageType)) continue;
    TPdfImage image;
    image.width = number(dict, "Width");
    image.height = number(dict, "Height");
    image.colorSpace = name(dict, "ColorSpace");
    image.filter = name(dict, "Filter");
    image.bits = number(dict, "BitsPerComponent");
    std::size_t start = stream + 6;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
    const std::size_t end = text.find("endstream", start);
    if (end != std::string::npos && image.filter == "FlateDecode" && (image.bits == 8 || image.bits == 1)) {
      const int components = image.colorSpace == "DeviceRGB" ? 3 : 1;
      // Rows of 1-bit samples start on whole bytes.
      const uLongf rowBytes = image.bits == 1 ? (uLongf(image.width) + 7) / 8 : uLongf(image.width) * uLongf(components);
      std::vector<std::uint8_t> packed(rowBytes * uLongf(image.height));
      uLongf size = packed.size();
      if (uncompress(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data() + start),
                     uLong(end - start)) == Z_OK &&
          size == packed.size()) {
        if (image.bits == 8) {
          image.samples = std::move(packed);
        } else {
          for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
              image.samples.push_back((packed[std::size_t(y) * rowBytes + std::size_t(x) / 8] >> (7 - x % 8)) & 1 ? 255
                                                                                                              : 0);
        }
      }
    }
    images.push_back(std::move(image));
  }
  return images;
}

// Each page's sheet in points (its media box's width and height), in the order the pages stand in
// the file, which is the order they were printed.
struct TPdfSheet {
  double width = 0;
  double height = 0;
};

inline std::vector<TPdfSheet> ReadPdfSheets(const std::filesystem::path& path) {
  const std::string text = ReadFileText(path);
  std::vector<TPdfSheet> sheets;
  const std::regex page(R"(/Type\s*/Page\b)");
  const std::regex box(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
  for (const TPdfObject& object : PdfObjects(text)) {
    const std::string& dict = object.dict;
    std::smatch m;
    if (!std::regex_search(dict, page) || !std::regex_search(dict, m, box)) continue;
    // Whatever the locale: a PDF's numbers have a point.
    auto number = [&m](int i) {
      const std::string digits = m[i];
      double value = 0;
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
      return value;
    };
    sheets.push_back({number(3) - number(1), number(4) - number(2)});
  }
  return sheets;
}

}  // namespace pdftest
