#pragma once
// The command line a window test process gives its application.
//
// The window tests run under Qt's offscreen platform at a scale of 1 and once more at a scale of 2
// (QT_SCALE_FACTOR). The platform's one screen is 800 x 800 device pixels, which a scale of 2 makes
// 400 x 400 interface pixels: smaller than the main window, the tool windows and the dialogs the
// tests lay out, so they would test a tiny screen rather than a scaled one. At a scale other than 1
// the screen is made as large in interface pixels as it is unscaled, as a desktop scaled up on a
// display with more pixels is.

#include <QByteArray>
#include <QTemporaryFile>
#include <cmath>
#include <string>

struct TestAppCommandLine {
  int argc = 1;
  char* argv[4] = {};
};

inline TestAppCommandLine& ScaledScreenCommandLine() {
  static char name[] = "tests";
  static char platformOption[] = "-platform";
  static std::string platform;
  static QTemporaryFile config;
  static TestAppCommandLine line = [] {
    TestAppCommandLine made;
    made.argv[0] = name;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || scale <= 0 || scale == 1) return made;
    constexpr int kInterfaceSide = 800;
    const int side = static_cast<int>(std::lround(kInterfaceSide * scale));
    if (!config.open()) return made;
    config.write(QByteArray("{\"screens\": [{\"name\": \"offscreen\", \"x\": 0, \"y\": 0, \"width\": ") +
                 QByteArray::number(side) + ", \"height\": " + QByteArray::number(side) +
                 ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    config.flush();
    platform = "offscreen:configfile=" + config.fileName().toStdString();
    made.argc = 3;
    made.argv[1] = platformOption;
    made.argv[2] = platform.data();
    return made;
  }();
  return line;
}
