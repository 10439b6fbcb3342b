#include "tests/app/AppTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

class PrivateFolders : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("config");
    QDir(dir_.path()).mkpath("run");
    QFile::setPermissions(dir_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_.path() + "/run").toLocal8Bit().constData(), 1);
  }
  QTemporaryDir dir_;
};

// Registered before main runs; gtest owns it.
const auto* const kFolders = ::testing::AddGlobalTestEnvironment(new PrivateFolders);

}  // namespace

QString TestConfigHome() { return QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME")); }

std::wstring TestSettingsFolder() { return (TestConfigHome() + "/tovrin++/").toStdWString(); }
