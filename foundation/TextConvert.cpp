#include "foundation/TextConvert.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace reru {
namespace {

// Undecodable input becomes the replacement character; unencodable output becomes '?', the
// code page's default character.
constexpr wchar_t kReplacement = 0xFFFD;
constexpr char kAnsiDefault = '?';
constexpr const char* kAnsiCodePage = "CP932";

bool IsScalar(std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void AppendUtf8(std::string& out, std::uint32_t c) {
  if (!IsScalar(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// One sequence at a time; a malformed or overlong sequence yields one replacement character and
// decoding resumes at the next byte that could start a sequence.
std::wstring DecodeUtf8(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len = 0;
    std::uint32_t c = 0;
    std::uint32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
      len = 2, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, c = b & 0x07, min = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j < static_cast<std::size_t>(len) && i + j < n; ++j) {
      if ((s[i + j] & 0xC0) != 0x80) break;
      c = (c << 6) | (s[i + j] & 0x3F);
    }
    if (j < static_cast<std::size_t>(len)) {
      out.push_back(kReplacement);
      i += j;
      continue;
    }
    out.push_back((c < min || !IsScalar(c)) ? kReplacement : static_cast<wchar_t>(c));
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) AppendUtf8(out, static_cast<std::uint32_t>(w));
  return out;
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

std::string EncodeAnsi(const std::wstring& text) {
  std::string out;
  Iconv cv(kAnsiCodePage, "UTF-8");
  if (!cv.ok()) {
    // Without the code page only ASCII survives.
    for (wchar_t w : text) out.push_back(w < 0x80 ? static_cast<char>(w) : kAnsiDefault);
    return out;
  }
  // Character by character, so that one unmappable character costs exactly one default byte.
  std::string one;
  char buf[16];
  for (wchar_t w : text) {
    one.clear();
    AppendUtf8(one, static_cast<std::uint32_t>(w));
    char* in = one.data();
    std::size_t inLeft = one.size();
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
    // The converter drops some characters (tags, for one) without an error; a character that
    // comes out as nothing has no form in the code page either.
    if (iconv(cv.get(), &in, &inLeft, &o, &oLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        o == buf) {
      out.push_back(kAnsiDefault);
      continue;
    }
    out.append(buf, static_cast<std::size_t>(o - buf));
  }
  return out;
}

std::wstring DecodeAnsi(const std::string& text) {
  if (text.empty()) return {};
  Iconv cv("UTF-8", kAnsiCodePage);
  if (!cv.ok()) return DecodeUtf8(text);
  std::string utf8;
  char buf[256];
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    const std::size_t r = iconv(cv.get(), &in, &inLeft, &o, &oLeft);
    utf8.append(buf, static_cast<std::size_t>(o - buf));
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // Invalid or truncated byte: replace it and go on with the next one.
      AppendUtf8(utf8, kReplacement);
      ++in;
      --inLeft;
      iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return DecodeUtf8(utf8);
}

}  // namespace

std::wstring Utf8ToWide(std::string text) { return DecodeUtf8(text); }
std::string WideToUtf8(std::wstring text) { return EncodeUtf8(text); }
std::string Utf8ToAnsi(std::string text) { return EncodeAnsi(DecodeUtf8(text)); }
std::wstring AnsiToWide(std::string text) { return DecodeAnsi(text); }
std::string WideToAnsi(std::wstring text) { return EncodeAnsi(text); }
std::wstring Utf8ToUString(std::string text) { return DecodeUtf8(text); }
std::wstring ToWString(std::wstring text) { return text; }

}  // namespace reru
