#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppDataFolder.h"
#include "platform/FolderPicker.h"
#include "platform/FontSubstitution.h"
#include "platform/Monitors.h"
#include "platform/OpenUrl.h"
#include "platform/TextService.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AppDataFolder, ConfigHomeOrTheDotConfigFolderOfHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/tmp/cfg", "/home/u", "/tmp/cfg"},
      {nullptr, "/home/u", "/home/u/.config"},
      {"", "/home/u", "/home/u/.config"},
      // A relative setting is not a valid base folder.
      {"relative/cfg", "/home/u", "/home/u/.config"},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(plat::AppDataFolder().string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(plat::SettingsFolder().string(), std::string(c.expected) + "/tovrin++");
  }
}

TEST(FontSubstitution, ProgramFontNamesResolveToInstalledFamilies) {
  TestApp();
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {
      {"MS UI Gothic", "IPAPGothic"},
      {"MS Gothic", "IPAGothic"},
      {"ms gothic", "IPAGothic"},
      {"Tahoma", "DejaVu Sans"},
      {"Courier New", "DejaVu Sans Mono"},
      {"SimSun", "WenQuanYi Micro Hei"},
      {"DejaVu Serif", "DejaVu Serif"},  // installed names stay as they are
      {"No Such Face", "WenQuanYi Micro Hei"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ResolveFontFamily(c.name), c.family) << c.name;
  // A QFont asked for by the program's name draws with the substitute.
  QFont font(QString::fromUtf8("MS UI Gothic"));
  EXPECT_EQ(QFontInfo(font).family().toStdString().rfind("IPA", 0), 0u)
      << QFontInfo(font).family().toStdString();
}

// The widths of a Japanese, a Chinese and an English text in faces the program asks for by name,
// one line per name.
QString ProgramFaceWidths() {
  QString out;
  for (const char* name : {"MS UI Gothic", "MS Gothic", "SimSun", "Tahoma"}) {
    QFont font(QString::fromUtf8(name));
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    out += QStringLiteral("%1: %2 %3 %4\n")
               .arg(QString::fromUtf8(name))
               .arg(metrics.horizontalAdvance(QString::fromUtf8("アンチエイリアス")))
               .arg(metrics.horizontalAdvance(QString::fromUtf8("消除锯齿 (8bpp 灰度)")))
               .arg(metrics.horizontalAdvance(QStringLiteral("Anti-aliasing")));
  }
  return out;
}

// Run by the test below in a process of its own, with the desktop's language set.
TEST(FontSubstitution, DesktopLanguageProbe) {
  if (std::getenv("TV_FONT_PROBE") == nullptr) GTEST_SKIP() << "run by TheDesktopLanguageChoosesNoOtherFace";
  TestApp();
  std::printf("<<%s>>\n", ProgramFaceWidths().toUtf8().constData());
}

constexpr const char* kDesktopLanguages[] = {"ja_JP.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8"};

// Runs one probe test of this binary in a process of its own under the given desktop language
// and returns what it printed between "<<" and ">>" ("" when it printed no such thing).
std::string RunProbe(const char* test, const char* language) {
  QProcess probe;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TV_FONT_PROBE", "1");
  env.insert("LANG", language);
  env.insert("LC_ALL", language);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  probe.setProcessEnvironment(env);
  probe.start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + test});
  if (!probe.waitForFinished(60000)) {
    ADD_FAILURE() << test << " under " << language << " did not finish";
    return {};
  }
  const QString out = QString::fromUtf8(probe.readAllStandardOutput());
  const qsizetype from = out.indexOf("<<"), to = out.indexOf(">>");
  if (from < 0 || to <= from) {
    ADD_FAILURE() << test << " under " << language << ": " << out.toStdString();
    return {};
  }
  return out.mid(from + 2, to - from - 2).toStdString();
}

TEST(FontSubstitution, TheDesktopLanguageChoosesNoOtherFace) {
  // On a desktop in Japanese or Chinese fontconfig names the installed families in that language;
  // the program's texts still take the same faces, so the forms keep the room their captions need.
  TestApp();
  const QString expected = ProgramFaceWidths();
  for (const char* language : kDesktopLanguages) {
    EXPECT_EQ(RunProbe("FontSubstitution.DesktopLanguageProbe", language), expected.toStdString()) << language;
  }
}

// What the text service draws for document text in the faces documents name: per face the
// metrics, the advances of Japanese, Chinese and Latin characters and a digest of the string
// drawn, one line per name. The default face (empty name), an unknown name and a family's
// Japanese name (as the font list offers it on a desktop in Japanese) are among them.
std::string DocumentFaceDrawing() {
  std::string out;
  const std::u32string text = U"\u3042\u30A2\u6F22\u5B57\u56FEAg";
  for (const wchar_t* name : {L"MS UI Gothic", L"MS Gothic", L"MS Mincho", L"SimSun", L"", L"No Such Face",
                              L"IPA P\u30B4\u30B7\u30C3\u30AF"}) {
    plat::TextFaceRequest request;
    request.name = name;
    request.cellHeight = 40;
    request.style.antiAlias = true;
    const std::unique_ptr<plat::TextFace> face = plat::CurrentTextService()->OpenFace(request);
    out += QString::fromStdWString(name).toStdString() + ":";
    if (!face) {
      out += " no face\n";
      continue;
    }
    const plat::TextFaceMetrics m = face->Metrics();
    out += " " + std::to_string(m.ascent) + "/" + std::to_string(m.descent);
    std::vector<std::uint8_t> pixels(400 * 48, 0);
    const plat::TextCanvas canvas{pixels.data(), 400, 48, 400, plat::TextPixelFormat::Grey8};
    int x = 4;
    for (char32_t ch : text) {
      const int advance = face->Advance(ch);
      out += " " + std::to_string(advance);
      face->DrawChar(ch, x, 4, canvas, 0xFFFFFF);
      x += advance;
    }
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a
    for (std::uint8_t p : pixels) digest = (digest ^ p) * 1099511628211ull;
    char hex[24];
    std::snprintf(hex, sizeof hex, " %016llx\n", static_cast<unsigned long long>(digest));
    out += hex;
  }
  return out;
}

// Run by the test below in a process of its own, with the desktop's language set.
TEST(FontSubstitution, DocumentFaceProbe) {
  if (std::getenv("TV_FONT_PROBE") == nullptr) GTEST_SKIP() << "run by DocumentTextLooksTheSameInEveryDesktopLanguage";
  TestApp();
  std::printf("<<%s>>\n", DocumentFaceDrawing().c_str());
}

TEST(FontSubstitution, DocumentTextLooksTheSameInEveryDesktopLanguage) {
  // Text objects, balloons and page numbers keep their glyphs and widths, and so their line
  // breaks, whatever language the desktop names the installed families in.
  TestApp();
  const std::string expected = DocumentFaceDrawing();
  for (const char* language : kDesktopLanguages) {
    EXPECT_EQ(RunProbe("FontSubstitution.DocumentFaceProbe", language), expected) << language;
  }
}

TEST(FontSubstitution, FallsBackAlongTheCandidateList) {
  auto restore = [] { plat::SetFontFamiliesProvider(nullptr); };
  plat::SetFontFamiliesProvider([] { return std::vector<std::string>{"DejaVu Sans"}; });
  EXPECT_EQ(plat::ResolveFontFamily("MS Gothic"), "DejaVu Sans");
  plat::SetFontFamiliesProvider([] { return std::vector<std::string>{"Foo"}; });
  EXPECT_EQ(plat::ResolveFontFamily("Tahoma"), "Foo");
  plat::SetFontFamiliesProvider([] { return std::vector<std::string>{}; });
  EXPECT_EQ(plat::ResolveFontFamily("Tahoma"), "Tahoma");
  restore();
  TestApp();
  plat::InstallQtServices();
}

TEST(FontSubstitution, AnInstalledFamilyCountsByAnyOfItsNames) {
  // A desktop in Japanese: the IPA families listed by their Japanese names, WenQuanYi by its
  // English one; each family answers to its other names as well.
  const std::string pGothic = "IPA P\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
  const std::vector<std::string> listed{"DejaVu Sans", pGothic, "WenQuanYi Micro Hei"};
  plat::SetFontFamiliesProvider([&] { return listed; },
                                [&](const std::string& name) {
                                  return name == "IPAPGothic" || name == "ipapgothic" || name == "IPAGothic" ||
                                         name == pGothic || name == "WenQuanYi Micro Hei";
                                });
  struct Case {
    std::string name, family;
  } cases[] = {
      {"MS UI Gothic", "IPAPGothic"},  // the candidate by the table's name, not the fallback
      {"MS PGothic", "IPAPGothic"},
      {"ipapgothic", "ipapgothic"},    // an installed family's other name stays as it is
      {pGothic, pGothic},              // so does the listed name a user picked
      {"dejavu sans", "DejaVu Sans"},  // a listed name comes back as listed
      {"MS Mincho", "IPAGothic"},      // neither Mincho answers: the next candidate
      {"No Such Face", "WenQuanYi Micro Hei"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ResolveFontFamily(c.name), c.family) << c.name;
  // The general fallback is found the same way when the desktop lists it in another language.
  const std::vector<std::string> chineseDesktop{"DejaVu Sans", "IPAPGothic", "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF"};
  plat::SetFontFamiliesProvider([&] { return chineseDesktop; },
                                [](const std::string& name) { return name == "WenQuanYi Micro Hei"; });
  EXPECT_EQ(plat::ResolveFontFamily("SimSun"), "WenQuanYi Micro Hei");
  EXPECT_EQ(plat::ResolveFontFamily(""), "WenQuanYi Micro Hei");
  // Without a lookup only the listed names count.
  plat::SetFontFamiliesProvider([&] { return listed; });
  EXPECT_EQ(plat::ResolveFontFamily("MS UI Gothic"), "WenQuanYi Micro Hei");
  TestApp();
  plat::InstallQtServices();
}

TEST(Monitors, TheToolkitReportsThePrimaryScreenFirst) {
  TestApp();
  const auto list = plat::Monitors();
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(list.front().primary);
  EXPECT_GT(list.front().bounds.width, 0);
  EXPECT_GT(list.front().bounds.height, 0);
  EXPECT_LE(list.front().workArea.width, list.front().bounds.width);
}

TEST(Seams, FolderPickerAndUrlOpenerTakeScriptedAnswers) {
  TestApp();
  plat::SetFolderPicker([](const plat::FolderRequest& r, std::filesystem::path& out) {
    if (r.title == L"cancel") return false;
    out = r.start / "picked";
    return true;
  });
  std::filesystem::path chosen = "/unchanged";
  EXPECT_FALSE(plat::PickFolder({L"cancel", "/a"}, chosen));
  EXPECT_EQ(chosen, "/unchanged");
  EXPECT_TRUE(plat::PickFolder({L"choose", "/a"}, chosen));
  EXPECT_EQ(chosen, "/a/picked");

  std::vector<std::string> opened;
  plat::SetUrlOpener([&](const std::string& t) {
    opened.push_back(t);
    return true;
  });
  EXPECT_TRUE(plat::OpenUrl("https://example.org/help"));
  EXPECT_FALSE(plat::OpenUrl(""));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
  plat::InstallQtServices();
}

}  // namespace

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include "platform/ClipboardText.h"
#include "platform/Cursor.h"
#include "platform/MessagePump.h"

namespace {

TEST(QtServices, WaitCursorPumpAndClipboardText) {
  TestApp();
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const plat::CursorToken before = plat::SetWaitCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // A nested wait does not stack a second cursor that would outlive the outer one.
  const plat::CursorToken nested = plat::SetWaitCursor();
  plat::RestoreCursor(nested);
  plat::RestoreCursor(before);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  plat::ProcessMessages();
  EXPECT_TRUE(ran);

  QGuiApplication::clipboard()->setText(QString::fromUtf8("\xE7\x94\xBB layer"));
  EXPECT_EQ(plat::ClipboardText(), std::optional<std::string>("\xE7\x94\xBB layer"));
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(plat::ClipboardText(), std::nullopt);
}

}  // namespace
