// Starts the real program twice, as a user would, each test in its own runtime and settings
// folders so that it never meets another test or a real instance.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <csignal>
#include <memory>

#include "foundation/ConfigFile.h"
#include "tests/app/SignalStarted.h"

namespace {

constexpr quint32 kTag = 0x48064806;

class SecondInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("run");
    QFile::setPermissions(dir_.path() + "/run",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("XDG_RUNTIME_DIR", dir_.path() + "/run");
    env_.insert("XDG_CONFIG_HOME", dir_.path() + "/config");
    env_.insert("TOVRIN_TEST_LOG", LogPath());
    env_.insert("QT_QPA_PLATFORM", "offscreen");
  }
  void TearDown() override {
    if (first_.state() != QProcess::NotRunning) {
      first_.kill();
      first_.waitForFinished(5000);
    }
  }

  QString LogPath() const { return dir_.path() + "/log.txt"; }
  QStringList Log() const {
    QFile f(LogPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  bool WaitForLine(const QString& line, int count = 1, int timeoutMs = 15000) const {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
      if (Log().count(line) >= count) return true;
      QThread::msleep(20);
    }
    return false;
  }
  // A failed start ends the test at its call (ASSERT_TRUE): nothing runs that the test could
  // signal.
  ::testing::AssertionResult StartFirst() {
    const int before = static_cast<int>(Log().count("ready"));
    first_.setProcessEnvironment(env_);
    first_.start(TOVRIN_EXE, {});
    if (!first_.waitForStarted(10000)) {
      return ::testing::AssertionFailure() << "the program did not start: " << first_.errorString().toStdString();
    }
    if (!WaitForLine("ready", before + 1)) return ::testing::AssertionFailure() << "the program never got ready";
    return ::testing::AssertionSuccess();
  }
  // Runs a second start to its end and gives its exit status.
  int RunSecond(const QStringList& args) {
    QProcess second;
    second.setProcessEnvironment(env_);
    second.start(TOVRIN_EXE, args);
    if (!second.waitForFinished(15000)) {
      second.kill();
      return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
  }
  // Sends raw bytes to the running instance's socket and gives its answer byte (-1 none).
  int SendRaw(const QByteArray& bytes, bool waitForAnswer = true) {
    QLocalSocket socket;
    socket.connectToServer(dir_.path() + "/run/tvr_app.socket");
    if (!socket.waitForConnected(5000)) return -2;
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    if (!waitForAnswer) {
      socket.disconnectFromServer();
      return -1;
    }
    if (socket.bytesAvailable() < 1) socket.waitForReadyRead(10000);
    char c = 0;
    return socket.read(&c, 1) == 1 ? c : -1;
  }
  static QByteArray Message(quint32 tag, quint32 length, const QByteArray& body) {
    QByteArray m(8, '\0');
    qToLittleEndian<quint32>(tag, m.data());
    qToLittleEndian<quint32>(length, m.data() + 4);
    return m + body;
  }
  static QByteArray Utf16(const QString& s) {
    QByteArray b;
    for (QChar c : s) {
      b.append(static_cast<char>(c.unicode() & 0xFF));
      b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b;
  }

  QTemporaryDir dir_;
  QProcessEnvironment env_;
  QProcess first_;
};

TEST_F(SecondInstanceTest, TheSecondStartHandsItsPathToTheFirstAndEnds) {
  ASSERT_TRUE(StartFirst());
  const QString path = dir_.path() + "/drawing \u00E9t\u00E9.tvp";
  EXPECT_EQ(RunSecond({path}), 0);
  EXPECT_TRUE(WaitForLine("message " + path + "  File does not exist"));
  EXPECT_EQ(Log().count("handover " + path), 1);
  EXPECT_EQ(Log().filter("handover ").size(), 1);

  // Without an argument nothing is opened, and the second start still ends with 0.
  EXPECT_EQ(RunSecond({}), 0);
  EXPECT_EQ(Log().filter("handover ").size(), 1);
  EXPECT_EQ(first_.state(), QProcess::Running);
  EXPECT_EQ(Log().count("ready"), 1);
}

TEST_F(SecondInstanceTest, TheSecondStartEndsWhileTheFirstIsStillAsking) {
  // Every message box of the first instance stays open until the test answers it.
  const QString answer = dir_.path() + "/answer";
  env_.insert("TOVRIN_TEST_HOLD", answer);
  ASSERT_TRUE(StartFirst());
  const QString path = dir_.path() + "/missing.tvp";
  EXPECT_EQ(RunSecond({path}), 0);
  ASSERT_TRUE(WaitForLine("message " + path + "  File does not exist"));
  EXPECT_FALSE(Log().contains("answered"));
  // Long past the cut-off for half-sent messages, the first instance still asks, and a third
  // start is still taken.
  QThread::msleep(5500);
  EXPECT_EQ(RunSecond({}), 0);
  EXPECT_FALSE(Log().contains("answered"));
  QFile(answer).open(QIODevice::WriteOnly);
  EXPECT_TRUE(WaitForLine("answered"));
  EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(SecondInstanceTest, TheExitStatusOfASecondStartTellsWhetherItWasHandedOver) {
  ASSERT_TRUE(StartFirst());
  // A path that does not fit the receive buffer is refused.
  EXPECT_EQ(RunSecond({dir_.path() + "/" + QString(300, 'c')}), 1);
  EXPECT_EQ(RunSecond({dir_.path() + "/fits.tvp"}), 0);
  first_.kill();
  ASSERT_TRUE(first_.waitForFinished(10000));

  // A guard held by a live process that does not answer: nothing to hand over to.
  QLockFile held(dir_.path() + "/run/tvr_app.lock");
  ASSERT_TRUE(held.tryLock(0));
  EXPECT_EQ(RunSecond({dir_.path() + "/x.tvp"}), 1);
}

TEST_F(SecondInstanceTest, ASignalEndsTheProgramThroughItsNormalShutDown) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ASSERT_TRUE(StartFirst()) << signal;
    ASSERT_TRUE(tvtest::SignalStarted(first_, signal));
    ASSERT_TRUE(first_.waitForFinished(10000)) << signal;
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(first_.exitCode(), 0) << signal;
    EXPECT_TRUE(Log().contains("signal " + QString::number(signal)));
    EXPECT_EQ(Log().count("closed"), Log().count("ready")) << signal;
    EXPECT_FALSE(QFile::exists(dir_.path() + "/run/tvr_app.lock")) << signal;
    EXPECT_FALSE(QFile::exists(dir_.path() + "/run/tvr_app.socket")) << signal;
  }
}

TEST_F(SecondInstanceTest, WithoutADisplayItSaysSoInOneLineAndLeavesNoGuard) {
  struct Case {
    const char* name;
    QStringList set;  // "NAME=value"
  };
  const Case cases[] = {
      {"nothing set", {}},
      {"unreachable X display", {"DISPLAY=:97", "QT_QPA_PLATFORM=xcb"}},
  };
  for (const Case& c : cases) {
    QProcessEnvironment env = env_;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    for (const QString& kv : c.set) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TOVRIN_EXE, {});
    ASSERT_TRUE(p.waitForFinished(15000)) << c.name;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(p.exitCode(), 1) << c.name;
    const QStringList lines =
        QString::fromLocal8Bit(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << c.name << ": " << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith("tovrin+: cannot open a window")) << lines[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir_.path() + "/run/tvr_app.lock")) << c.name;
  }
}

// What a start says that opens no window of its own: it is the program's text, in the language
// the main window would take (config.xml's LangIndex, else the user's locale).
class StartLanguageTest : public SecondInstanceTest {
 protected:
  enum Language { kJapanese, kEnglish, kChinese };
  // Runs a start in the locale and gives the lines it wrote that are the program's own (the
  // toolkit may warn of a locale the machine has not installed).
  QStringList RunWithLocale(QProcessEnvironment env, const QString& locale, const QStringList& args,
                            int& exitCode) {
    for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LC_NUMERIC", "LANG"}) env.remove(name);
    env.insert("LC_ALL", locale);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TOVRIN_EXE, args);
    exitCode = -1;
    if (!p.waitForFinished(15000)) {
      p.kill();
      return {};
    }
    exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    QStringList ours;
    for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts))
      if (line.startsWith("tovrin+: ")) ours.push_back(line);
    return ours;
  }
  // The stored choice of language (Help > Language), as the main window writes it.
  void StoreLangIndex(int index) {
    const QString folder = dir_.path() + "/config/tovrin++";
    ASSERT_TRUE(QDir().mkpath(folder));
    reru::CConfigFile config;
    config.SetNum("MainWindow", "LangIndex", index);
    ASSERT_TRUE(config.Save((folder + "/config.xml").toStdWString()));
  }
};

TEST_F(StartLanguageTest, ARefusedSecondStartSaysSoInTheUsersLanguage) {
  ASSERT_TRUE(StartFirst());
  // Too long a path for the running instance to take.
  const QString path = dir_.path() + "/" + QString(300, 'c');
  const struct {
    const char* locale;
    QString line;
  } cases[] = {
      {"C", "tovrin+: the running instance refused " + path},
      {"en_GB.UTF-8", "tovrin+: the running instance refused " + path},
      {"ja_JP.UTF-8", "tovrin+: 実行中のインスタンスが " + path + " を受け付けませんでした"},
      {"zh_CN.UTF-8", "tovrin+: 正在运行的实例拒绝了 " + path},
      {"zh_TW.UTF-8", "tovrin+: 正在运行的实例拒绝了 " + path},
  };
  for (const auto& c : cases) {
    int exitCode = 0;
    const QStringList lines = RunWithLocale(env_, c.locale, {path}, exitCode);
    EXPECT_EQ(exitCode, 1) << c.locale;
    EXPECT_EQ(lines.join('\n').toStdString(), c.line.toStdString()) << c.locale;
  }
  EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(StartLanguageTest, WithoutAWindowTheStoredChoiceOfLanguageIsSpoken) {
  enum class Start { NoInstance, NoDisplay, UnreachableDisplay };
  const QString noInstance[] = {"別のインスタンスが起動中または終了中です。もう一度お試しください",
                                "another instance is starting or closing; try again",
                                "另一个实例正在启动或关闭，请重试"};
  const QString noDisplay[] = {
      "ウィンドウを開けません: ディスプレイがありません (DISPLAY が設定されていません)。デスクトップのセッションから起動してください",
      "cannot open a window: no display (DISPLAY is not set); start it from a desktop session",
      "无法打开窗口: 没有显示器 (未设置 DISPLAY)，请在桌面会话中启动"};
  const QString unreachable[] = {"ウィンドウを開けません: ディスプレイに接続できませんでした (DISPLAY=:97)",
                                 "cannot open a window: no display could be reached (DISPLAY=:97)",
                                 "无法打开窗口: 无法连接到显示器 (DISPLAY=:97)"};
  const struct {
    int langIndex;  // -1: none stored
    const char* locale;
    Start start;
    Language language;
  } cases[] = {
      {-1, "ja_JP.UTF-8", Start::NoInstance, kJapanese},
      {0, "zh_CN.UTF-8", Start::NoDisplay, kChinese},
      {3, "ja_JP.UTF-8", Start::NoInstance, kChinese},
      {2, "zh_CN.UTF-8", Start::NoDisplay, kEnglish},
      {1, "C", Start::NoDisplay, kJapanese},
      {3, "C", Start::UnreachableDisplay, kChinese},
      {1, "de_DE.UTF-8", Start::NoInstance, kJapanese},
  };
  for (const auto& c : cases) {
    QDir(dir_.path() + "/config").removeRecursively();
    if (c.langIndex >= 0) StoreLangIndex(c.langIndex);
    QProcessEnvironment env = env_;
    QString expected;
    std::unique_ptr<QLockFile> held;
    switch (c.start) {
      case Start::NoInstance:
        // A guard held by a live process that does not answer.
        held = std::make_unique<QLockFile>(dir_.path() + "/run/tvr_app.lock");
        ASSERT_TRUE(held->tryLock(0));
        expected = noInstance[c.language];
        break;
      case Start::NoDisplay:
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        expected = noDisplay[c.language];
        break;
      case Start::UnreachableDisplay:
        env.remove("WAYLAND_DISPLAY");
        env.insert("DISPLAY", ":97");
        env.insert("QT_QPA_PLATFORM", "xcb");
        expected = unreachable[c.language];
        break;
    }
    int exitCode = 0;
    const QStringList lines = RunWithLocale(env, c.locale, {dir_.path() + "/x.tvp"}, exitCode);
    EXPECT_EQ(exitCode, 1) << c.langIndex << " " << c.locale;
    EXPECT_EQ(lines.join('\n').toStdString(), ("tovrin+: " + expected).toStdString())
        << c.langIndex << " " << c.locale;
  }
}

TEST_F(SecondInstanceTest, AFirstStartMakesItsSettingsFolderAndClosingWritesTheSettings) {
  ASSERT_TRUE(StartFirst());
  const QString folder = dir_.path() + "/config/tovrin++/";
  for (const char* sub : {"template", "autosave", "autosave_backup", "icc_profile"}) {
    EXPECT_TRUE(QDir(folder + sub).exists()) << sub;
  }
  EXPECT_FALSE(QFile::exists(folder + "config.xml"));
  // The signal closes the window as File > Quit does.
  first_.terminate();
  ASSERT_TRUE(first_.waitForFinished(10000));
  EXPECT_EQ(first_.exitCode(), 0);
  EXPECT_EQ(Log().count("settings written"), 1);
  QFile config(folder + "config.xml");
  ASSERT_TRUE(config.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(config.readAll());
  // The window's own keys first, then the main settings, in one section.
  const int left = text.indexOf("<Left ");
  const int lockUser = text.indexOf("<FileLockUser ");
  const int child = text.indexOf("<ChildLeft ");
  const int font = text.indexOf("<RecentFont10 ");
  EXPECT_TRUE(left > 0 && left < lockUser && lockUser < child && child < font) << text.toStdString();
  EXPECT_EQ(text.count("<MainWindow>"), 1);
  // The document windows' state stands in a section of its own.
  EXPECT_EQ(text.count("<ChildWindow>"), 1);
  EXPECT_TRUE(QFile::exists(folder + "label.xml"));
}

TEST_F(SecondInstanceTest, NumbersStayInTheCLocaleWhateverTheUsersLocale) {
  // Qt takes the user's locale at start-up; a German one would write "0,5" into files.
  env_.insert("LC_ALL", "de_DE.UTF-8");
  ASSERT_TRUE(StartFirst());
  EXPECT_TRUE(Log().contains("numeric C")) << Log().join('|').toStdString();
}

TEST_F(SecondInstanceTest, ARelativePathArrivesAsTheSecondStartMeantIt) {
  ASSERT_TRUE(StartFirst());
  QProcess second;
  second.setProcessEnvironment(env_);
  second.setWorkingDirectory(dir_.path());
  second.start(TOVRIN_EXE, {"page 1.png"});
  ASSERT_TRUE(second.waitForFinished(15000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(WaitForLine("handover " + dir_.path() + "/page 1.png"));
}

TEST_F(SecondInstanceTest, LongOrMalformedHandOversAreRefusedWithoutHarm) {
  ASSERT_TRUE(StartFirst());
  // 260 units leave no room for the terminator; far longer bodies are not even read.
  EXPECT_EQ(SendRaw(Message(kTag, 520, QByteArray(520, 'a'))), 0);
  EXPECT_EQ(SendRaw(Message(kTag, 100000, QByteArray(64, 'a'))), 0);
  EXPECT_EQ(SendRaw(Message(kTag, 7, QByteArray(7, 'a'))), 0);  // half a unit
  EXPECT_EQ(SendRaw(Message(0x1234, 4, Utf16("/x"))), 0);        // another tag
  // A sender that gives up half-way, and one that sends a torn header.
  EXPECT_EQ(SendRaw(Message(kTag, 40, QByteArray(10, 'a')), false), -1);
  EXPECT_EQ(SendRaw(QByteArray("\x06\x48", 2), false), -1);
  EXPECT_EQ(Log().filter("handover ").size(), 0);
  EXPECT_EQ(Log().filter("refused ").size(), 2);

  // The instance is unharmed: a proper hand-over of 259 units still opens.
  QString longest = dir_.path() + "/";
  longest += QString(259 - longest.size(), 'b');
  EXPECT_EQ(SendRaw(Message(kTag, 518, Utf16(longest))), 1);
  EXPECT_TRUE(WaitForLine("handover " + longest));
  EXPECT_EQ(RunSecond({dir_.path() + "/after.tvp"}), 0);
  EXPECT_TRUE(WaitForLine("handover " + dir_.path() + "/after.tvp"));
  EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(SecondInstanceTest, TheGuardGoesWithTheProcessThatHeldIt) {
  ASSERT_TRUE(StartFirst());
  first_.kill();
  ASSERT_TRUE(first_.waitForFinished(10000));
  // The next start runs as the first instance, although the old lock and socket are left.
  ASSERT_TRUE(StartFirst());
  EXPECT_EQ(Log().count("ready"), 2);
  EXPECT_EQ(RunSecond({dir_.path() + "/z.tvp"}), 0);
  EXPECT_TRUE(WaitForLine("handover " + dir_.path() + "/z.tvp"));
}

}  // namespace
