// Another program's clipboard for the end-to-end checks: offers the given files' bytes under the
// given MIME types at once, as GIMP offers a PNG with alpha beside a BMP without (xclip offers
// one type). Writes READY once the X server names it the clipboard's owner, and ends when
// another program takes the clipboard, or after an hour at the latest.
//   tovrin-e2e-clipboard-offer READY TYPE=FILE [TYPE=FILE ...]

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s READY TYPE=FILE [TYPE=FILE ...]\n", argv[0]);
    return 2;
  }
  auto* data = new QMimeData;
  QStringList types;
  for (int i = 2; i < argc; ++i) {
    const QString pair = QString::fromLocal8Bit(argv[i]);
    const qsizetype at = pair.indexOf('=');
    QFile file(pair.mid(at + 1));
    if (at <= 0 || !file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot offer %s\n", argv[i]);
      return 2;
    }
    data->setData(pair.left(at), file.readAll());
    types << pair.left(at);
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setMimeData(data);
  const QString ready = QString::fromLocal8Bit(argv[1]);
  // The selection is the program's once the server has answered; a look each 50 ms until then.
  auto* owned = new QTimer(&app);
  QObject::connect(owned, &QTimer::timeout, [&] {
    if (!clipboard->ownsClipboard()) return;
    owned->stop();
    QFile out(ready);
    if (out.open(QIODevice::WriteOnly)) out.write(("offered " + types.join(' ') + "\n").toUtf8());
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [&] {
      if (!clipboard->ownsClipboard()) app.quit();
    });
  });
  owned->start(50);
  QTimer::singleShot(3600 * 1000, &app, &QGuiApplication::quit);
  return app.exec();
}
