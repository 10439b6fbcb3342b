// Numbers typed into number boxes, full-width forms of an input method included.

#include "foundation/TypedNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

#include "foundation/NumberText.h"
#include "foundation/TextConvert.h"

namespace {

std::string Shown(const wchar_t* text) { return "\"" + reru::WideToUtf8(text) + "\""; }

TEST(TypedNumber, FullWidthFormsAndBlanksAroundBecomeASCII) {
  const struct {
    const wchar_t* typed;
    const wchar_t* normal;
  } cases[] = {
      {L"０１２３４５６７８９", L"0123456789"},
      {L"－２", L"-2"},
      {L"\u22123", L"-3"},  // the minus sign
      {L"＋４", L"+4"},
      {L"１．５", L"1.5"},
      {L"\u3000３００\u3000", L"300"},  // ideographic spaces around it
      {L" \t１２\r\n", L"12"},
      {L"ａｂｃ", L"abc"},
      {L"１ ２", L"1 2"},  // a blank inside stays
      {L"", L""},
      {L"\u3000", L""},
      {L"３ｐｘ", L"3px"},
      {L"３ページ", L"3ページ"},  // what is not a full-width form of ASCII stays as it is
  };
  for (const auto& c : cases) EXPECT_EQ(reru::NormalTypedNumber(c.typed), c.normal) << Shown(c.typed);
}

TEST(TypedNumber, WholeNumbers) {
  enum Read { kNo, kYes, kSaturates };
  const struct {
    const wchar_t* typed;
    Read read;
    int value;
  } cases[] = {
      {L"3", kYes, 3},
      {L"３", kYes, 3},
      {L"３００", kYes, 300},
      {L" +72 ", kYes, 72},
      {L"＋７２", kYes, 72},
      {L"－９", kYes, -9},
      {L"\u22129", kYes, -9},
      {L"\u3000１２\u3000", kYes, 12},
      {L"2147483647", kYes, INT_MAX},
      {L"-2147483648", kYes, INT_MIN},
      {L"2147483648", kSaturates, INT_MAX},
      {L"９９９９９９９９９９９", kSaturates, INT_MAX},
      {L"-5000000000", kSaturates, INT_MIN},
      {L"abc", kNo, 0},
      {L"ａｂｃ", kNo, 0},
      {L"", kNo, 0},
      {L"\u3000", kNo, 0},
      {L"+", kNo, 0},
      {L"-", kNo, 0},
      {L"+-4", kNo, 0},
      {L"＋－４", kNo, 0},
      {L"--4", kNo, 0},
      {L"1.5", kNo, 0},
      {L"１．５", kNo, 0},
      {L"1e3", kNo, 0},
      {L"1 2", kNo, 0},
      {L"12x", kNo, 0},
      {L"３ページ", kNo, 0},
      {L"0x10", kNo, 0},
      {L"\u0663", kNo, 0},  // a digit of another script is no digit here
  };
  for (const auto& c : cases) {
    int strict = -7;
    int saturated = -7;
    EXPECT_EQ(reru::ReadTypedWhole(c.typed, strict), c.read == kYes) << Shown(c.typed);
    EXPECT_EQ(strict, c.read == kYes ? c.value : -7) << Shown(c.typed);
    EXPECT_EQ(reru::ReadTypedWholeSaturated(c.typed, saturated), c.read != kNo) << Shown(c.typed);
    EXPECT_EQ(saturated, c.read != kNo ? c.value : -7) << Shown(c.typed);
  }
}

TEST(TypedNumber, DecimalNumbers) {
  const struct {
    const wchar_t* typed;
    bool read;
    double value;
  } cases[] = {
      {L"72.5", true, 72.5},   {L"７２．５", true, 72.5}, {L"－１．２５", true, -1.25},
      {L"\u22120.5", true, -0.5}, {L"+3", true, 3},      {L"＋３", true, 3},
      {L".5", true, 0.5},      {L"．５", true, 0.5},      {L"1e3", true, 1000},
      {L"１ｅ３", true, 1000}, {L"\u3000２５．７ ", true, 25.7},
      {L"abc", false, 0},      {L"", false, 0},          {L".", false, 0},
      {L"1.2.3", false, 0},    {L"1,5", false, 0},       {L"inf", false, 0},
      {L"ｎａｎ", false, 0},   {L"1e999", false, 0},     {L"+-1", false, 0},
      {L"0x10", false, 0},     {L"12cm", false, 0},
  };
  for (const auto& c : cases) {
    double value = -7;
    EXPECT_EQ(reru::ReadTypedReal(c.typed, value), c.read) << Shown(c.typed);
    EXPECT_EQ(value, c.read ? c.value : -7) << Shown(c.typed);
  }
}

// The program runs under the user's locale (the toolkit sets it from the environment at start),
// and a desktop whose locale writes a decimal comma and groups thousands with a point must not
// change what a box reads: the point stays the point, a comma is no point, a grouping is none.
// A reader built on strtod, wcstod, a stream or a locale-aware toolkit call would read the
// process locale (the C one, or the C++ global one for a stream); under such a locale each of
// these cases comes out otherwise. Both locales are set, as the program has them.
class UserLocale {
 public:
  explicit UserLocale(const char* name) : oldC_(std::setlocale(LC_ALL, nullptr)) {
    try {
      oldCpp_ = std::locale::global(std::locale(name));
      active_ = std::setlocale(LC_ALL, name) != nullptr;
    } catch (const std::runtime_error&) {
      active_ = false;
    }
  }
  ~UserLocale() {
    std::setlocale(LC_ALL, oldC_.c_str());
    std::locale::global(oldCpp_);
  }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::string oldC_;
  std::locale oldCpp_;
  bool active_ = false;
};

TEST(TypedNumber, TheLocaleDoesNotChangeTheReading) {
  const struct {
    const wchar_t* typed;
    bool read;
    double value;
  } reals[] = {
      {L"1.5", true, 1.5},       {L"１．５", true, 1.5},  {L"-0.25", true, -0.25},
      {L"2.5e-1", true, 0.25},   {L".5", true, 0.5},      {L"1.000", true, 1},
      {L"1,5", false, 0},        {L"１，５", false, 0},   {L"1.000,5", false, 0},
  };
  const struct {
    const wchar_t* typed;
    bool read;
    int value;
  } wholes[] = {
      {L"1500", true, 1500}, {L"-7", true, -7}, {L"1.500", false, 0}, {L"1,500", false, 0},
  };
  int tried = 0;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
    UserLocale locale(name);
    if (!locale.Active()) continue;
    ++tried;
    for (const auto& c : reals) {
      double value = -7;
      EXPECT_EQ(reru::ReadTypedReal(c.typed, value), c.read) << name << " " << Shown(c.typed);
      EXPECT_EQ(value, c.read ? c.value : -7) << name << " " << Shown(c.typed);
    }
    for (const auto& c : wholes) {
      int value = -7;
      EXPECT_EQ(reru::ReadTypedWhole(c.typed, value), c.read) << name << " " << Shown(c.typed);
      EXPECT_EQ(value, c.read ? c.value : -7) << name << " " << Shown(c.typed);
    }
    // What the program writes into a box reads back as the value it wrote.
    for (double shown : {2.75, -0.5, 1234.25}) {
      double value = 0;
      EXPECT_TRUE(reru::ReadTypedReal(reru::RealToWStrPrec(shown, 2), value)) << name << " " << shown;
      EXPECT_EQ(value, shown) << name;
    }
  }
  if (tried == 0) GTEST_SKIP() << "no German or French locale installed";
}

}  // namespace
