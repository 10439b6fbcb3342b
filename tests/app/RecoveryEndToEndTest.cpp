// Crash recovery with the real program: a drawing made in a picture, the auto-save pass, the
// process killed without any chance to clean up, and the next start offering the copy back. Each
// run has its own settings and runtime folders; the program's minute rule is met by shifting its
// clock from the test script, never by waiting.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include "tests/app/SignalStarted.h"

namespace {

class RecoveryEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("run");
    QFile::setPermissions(dir_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("XDG_RUNTIME_DIR", dir_.path() + "/run");
    env_.insert("XDG_CONFIG_HOME", dir_.path() + "/config");
    env_.insert("TOVRIN_TEST_LOG", dir_.path() + "/log.txt");
    env_.insert("QT_QPA_PLATFORM", "offscreen");
  }
  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
  }

  QStringList Log() const {
    QFile f(dir_.path() + "/log.txt");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  // The first line starting with the prefix from the count-th run on, waiting for it.
  QString WaitFor(const QString& prefix, int timeoutMs = 30000) const {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
      const QStringList lines = Log().mid(logStart_);
      for (const QString& line : lines) {
        if (line.startsWith(prefix)) return line;
      }
      QThread::msleep(20);
    }
    return {};
  }
  // Starts the program with a script of user steps and an answer to its questions.
  // A failed start ends the test at its call (ASSERT_TRUE): nothing runs that the test could
  // signal.
  ::testing::AssertionResult Start(const QStringList& script, const QString& answer, const QStringList& args = {}) {
    logStart_ = static_cast<int>(Log().size());
    const QString path = dir_.path() + "/script" + QString::number(logStart_) + ".txt";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    file.write(script.join('\n').toUtf8());
    file.close();
    QProcessEnvironment env = env_;
    env.insert("TOVRIN_TEST_SCRIPT", path);
    if (!answer.isEmpty()) env.insert("TOVRIN_TEST_ANSWER", answer);
    program_.setProcessEnvironment(env);
    program_.start(TOVRIN_EXE, args);
    if (!program_.waitForStarted(10000)) {
      return ::testing::AssertionFailure() << "the program did not start: " << program_.errorString().toStdString();
    }
    return ::testing::AssertionSuccess();
  }
  // The way a crash ends it: no close, no clean-up.
  void KillHard() {
    program_.kill();
    ASSERT_TRUE(program_.waitForFinished(10000));
    EXPECT_EQ(program_.exitStatus(), QProcess::CrashExit);
  }
  QStringList Sets() const {
    return QDir(dir_.path() + "/config/tovrin++/autosave").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir_;
  QProcessEnvironment env_;
  QProcess program_;
  int logStart_ = 0;
};

TEST_F(RecoveryEndToEndTest, ADrawingComesBackAfterAKillAndADeclinedCopyIsGone) {
  // A light yellow picture, opened from the command line.
  const QString picture = dir_.path() + "/page.png";
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 204));
  ASSERT_TRUE(image.save(picture));

  // First run: a stroke across the middle, the minute passes, the pass completes, then the kill.
  ASSERT_TRUE(Start({"wait 300", "stroke 50 150 350 150", "pixel 200 150", "pixel 200 40", "wait 600", "clock 65000"},
                    "", {picture}));
  const QString drawn = WaitFor("pixel 200 150 ");
  const QString untouched = WaitFor("pixel 200 40 ");
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_NE(drawn.section(' ', 3), untouched.section(' ', 3)) << "the stroke changed the page";
  const QString done = WaitFor("autosave done ");
  ASSERT_FALSE(done.isEmpty()) << Log().join('|').toStdString();
  const QString id = done.section(' ', 2);
  KillHard();
  ASSERT_EQ(Sets(), QStringList{id});

  // Second run: the copy is offered with the document's path, taken, and shows the stroke under
  // the picture's own name.
  ASSERT_TRUE(Start({"document", "pixel 200 150", "pixel 200 40"}, "yes"));
  EXPECT_EQ(WaitFor("message "), "message Recover Auto Saved Image?  " + picture);
  ASSERT_FALSE(WaitFor("script done").isEmpty());
  EXPECT_EQ(WaitFor("recovered "), "recovered " + id + " " + picture);
  EXPECT_EQ(WaitFor("document "), "document " + picture);
  EXPECT_EQ(WaitFor("pixel 200 150 "), drawn);
  EXPECT_EQ(WaitFor("pixel 200 40 "), untouched);
  KillHard();
  // The recovered window had taken the set over, so the crash left it again.
  ASSERT_EQ(Sets(), QStringList{id});

  // Third run: declined, the set is deleted and no window opens.
  ASSERT_TRUE(Start({"document"}, "no"));
  EXPECT_EQ(WaitFor("message "), "message Recover Auto Saved Image?  " + picture);
  EXPECT_EQ(WaitFor("document "), "document none");
  EXPECT_TRUE(Sets().isEmpty());
  KillHard();

  // Fourth run: nothing left to offer.
  ASSERT_TRUE(Start({"document"}, "yes"));
  EXPECT_EQ(WaitFor("document "), "document none");
  EXPECT_TRUE(WaitFor("message ", 500).isEmpty());
}

// A termination signal (a logout, a shut-down, a kill from a terminal) has nobody to answer
// "Save before closing?": the program writes the changed document's auto-save copy, gives up
// its guard and ends at once, and the next start offers the copy back.
TEST_F(RecoveryEndToEndTest, ASignalKeepsUnsavedWorkForTheNextStartWithoutAsking) {
  const QString picture = dir_.path() + "/page.png";
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 204));
  ASSERT_TRUE(image.save(picture));
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ASSERT_TRUE(Start({"wait 300", "stroke 50 150 350 150", "pixel 200 150"}, "", {picture}));
    const QString drawn = WaitFor("pixel 200 150 ");
    ASSERT_FALSE(drawn.isEmpty()) << signal;
    ASSERT_FALSE(WaitFor("script done").isEmpty()) << signal;
    ASSERT_TRUE(tvtest::SignalStarted(program_, signal));
    ASSERT_TRUE(program_.waitForFinished(10000)) << signal << ": still waiting for an answer";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(program_.exitCode(), 0) << signal;
    const QStringList run = Log().mid(logStart_);
    EXPECT_TRUE(run.filter(QRegularExpression("^message ")).isEmpty()) << signal << ": " << run.join('|').toStdString();
    EXPECT_TRUE(run.contains("closed")) << signal;
    EXPECT_FALSE(QFile::exists(dir_.path() + "/run/tvr_app.lock")) << signal;
    ASSERT_EQ(Sets().size(), 1) << signal;
    EXPECT_TRUE(QFile::exists(dir_.path() + "/config/tovrin++/autosave/" + Sets()[0] + "/auto_save.tvp")) << signal;

    ASSERT_TRUE(Start({"document", "pixel 200 150"}, "yes"));
    EXPECT_EQ(WaitFor("message "), "message Recover Auto Saved Image?  " + picture) << signal;
    EXPECT_EQ(WaitFor("document "), "document " + picture) << signal;
    EXPECT_EQ(WaitFor("pixel 200 150 "), drawn) << signal;
    KillHard();
    ASSERT_TRUE(QDir(dir_.path() + "/config/tovrin++/autosave").removeRecursively());
  }
}

// A signal whose copy cannot be written (here the auto-save folder has become a file) still ends
// the program, and says on standard error, in the user's language, which document's work is
// lost: there is no window to say it in.
TEST_F(RecoveryEndToEndTest, ASignalThatCannotKeepTheWorkSaysSoInTheUsersLanguage) {
  const QString picture = dir_.path() + "/page.png";
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 204));
  ASSERT_TRUE(image.save(picture));
  const struct {
    const char* locale;
    QString line;
  } cases[] = {
      {"ja_JP.UTF-8", "tovrin+: " + picture + " の未保存の変更を残せませんでした"},
      {"C.UTF-8", "tovrin+: the unsaved changes of " + picture + " could not be kept"},
      {"zh_CN.UTF-8", "tovrin+: 无法保留 " + picture + " 未保存的更改"},
  };
  const QString autosave = dir_.path() + "/config/tovrin++/autosave";
  for (const auto& c : cases) {
    for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG"}) env_.remove(name);
    env_.insert("LC_ALL", c.locale);
    ASSERT_TRUE(Start({"wait 300", "stroke 50 150 350 150", "pixel 200 150"}, "", {picture}));
    ASSERT_FALSE(WaitFor("pixel 200 150 ").isEmpty()) << c.locale;
    ASSERT_FALSE(WaitFor("script done").isEmpty()) << c.locale;
    ASSERT_TRUE(QDir(autosave).removeRecursively());
    QFile blocker(autosave);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(tvtest::SignalStarted(program_, SIGTERM));
    ASSERT_TRUE(program_.waitForFinished(10000)) << c.locale << ": still waiting for an answer";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << c.locale;
    QStringList ours;
    for (const QString& line : QString::fromUtf8(program_.readAllStandardError()).split('\n', Qt::SkipEmptyParts))
      if (line.startsWith("tovrin+: ")) ours.push_back(line);
    EXPECT_EQ(ours.join('\n').toStdString(), c.line.toStdString()) << c.locale;
    ASSERT_TRUE(QFile::remove(autosave));
  }
}

}  // namespace
