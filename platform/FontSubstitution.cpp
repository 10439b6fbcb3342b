#include "platform/FontSubstitution.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace plat {
namespace {

using List = std::vector<std::string>;

const List kJapaneseGothic{"IPAGothic", "IPAPGothic", "WenQuanYi Micro Hei", "DejaVu Sans"};
const List kJapaneseProportional{"IPAPGothic", "IPAGothic", "WenQuanYi Micro Hei", "DejaVu Sans"};
const List kJapaneseMincho{"IPAMincho", "IPAPMincho", "IPAGothic", "WenQuanYi Micro Hei"};
const List kChinese{"WenQuanYi Micro Hei", "IPAPGothic", "DejaVu Sans"};
const List kChineseMono{"WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei", "IPAGothic"};
const List kSans{"DejaVu Sans", "WenQuanYi Micro Hei"};
const List kSerif{"DejaVu Serif", "DejaVu Sans"};
const List kMono{"DejaVu Sans Mono", "WenQuanYi Micro Hei Mono"};

const std::vector<std::pair<std::string, const List*>>& Table() {
  static const std::vector<std::pair<std::string, const List*>> table{
      {"MS UI Gothic", &kJapaneseProportional},
      {"MS Gothic", &kJapaneseGothic},
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", &kJapaneseGothic},  // MS Gothic in full-width letters
      {"MS PGothic", &kJapaneseProportional},
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", &kJapaneseProportional},
      {"MS Mincho", &kJapaneseMincho},
      {"MS PMincho", &kJapaneseMincho},
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D", &kJapaneseMincho},
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE6\x98\x8E\xE6\x9C\x9D", &kJapaneseMincho},
      {"Meiryo", &kJapaneseProportional},
      {"Meiryo UI", &kJapaneseProportional},
      {"Yu Gothic", &kJapaneseProportional},
      {"Yu Gothic UI", &kJapaneseProportional},
      {"SimSun", &kChinese},
      {"NSimSun", &kChineseMono},
      {"SimHei", &kChinese},
      {"\xE5\xAE\x8B\xE4\xBD\x93", &kChinese},  // SimSun by its own name
      {"\xE9\xBB\x91\xE4\xBD\x93", &kChinese},  // SimHei by its own name
      {"Tahoma", &kSans},
      {"Arial", &kSans},
      {"Verdana", &kSans},
      {"Segoe UI", &kSans},
      {"MS Sans Serif", &kSans},
      {"Times New Roman", &kSerif},
      {"Courier New", &kMono},
      {"Consolas", &kMono},
  };
  return table;
}

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::mutex g_mutex;
FontFamiliesProvider g_provider;
FontAliasLookup g_aliases;

}  // namespace

const std::vector<std::string>& FontCandidates(const std::string& name) {
  static const List empty;
  for (const auto& [key, list] : Table()) {
    if (SameName(key, name)) return *list;
  }
  return empty;
}

std::vector<std::string> SubstitutedFontNames() {
  std::vector<std::string> names;
  for (const auto& entry : Table()) names.push_back(entry.first);
  return names;
}

std::vector<std::string> FontFamilies() {
  FontFamiliesProvider provider;
  {
    std::lock_guard lock(g_mutex);
    provider = g_provider;
  }
  return provider ? provider() : std::vector<std::string>{};
}

void SetFontFamiliesProvider(FontFamiliesProvider provider, FontAliasLookup aliases) {
  std::lock_guard lock(g_mutex);
  g_provider = std::move(provider);
  g_aliases = std::move(aliases);
}

std::string ResolveFontFamily(const std::string& name) {
  const std::vector<std::string> installed = FontFamilies();
  if (installed.empty()) return name;
  FontAliasLookup aliases;
  {
    std::lock_guard lock(g_mutex);
    aliases = g_aliases;
  }
  // The list names each family once, in the desktop's language; the table and stored files
  // name them in English (or in whatever language they were picked in). Going by the list
  // alone, a desktop in Japanese would pass over the IPA families and draw Japanese text in a
  // Chinese face, with other glyph shapes and other widths.
  auto find = [&](const std::string& family) -> std::optional<std::string> {
    for (const std::string& f : installed) {
      if (SameName(f, family)) return f;
    }
    if (!family.empty() && aliases && aliases(family)) return family;
    return std::nullopt;
  };
  if (auto f = find(name)) return *f;
  for (const std::string& candidate : FontCandidates(name)) {
    if (auto f = find(candidate)) return *f;
  }
  // An unknown name still gets a family that covers the program's three languages.
  for (const std::string& fallback : kChinese) {
    if (auto f = find(fallback)) return *f;
  }
  return installed.front();
}

}  // namespace plat
