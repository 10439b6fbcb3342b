#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace plat {
namespace {

std::unique_ptr<QTranslator>& Loaded() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// Texts the toolkit shows that the system's translation files lack: the file dialogs' type of a
// folder (and of the root, a drive), which would read "Folder" in English in a list otherwise
// in the interface language.
struct Supplied {
  const char* locale;
  const char* context;
  const char* source;
  const char* text;
};
constexpr Supplied kSupplied[] = {
    {"ja", "QAbstractFileIconProvider", "Folder", "フォルダー"},
    {"ja", "QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"zh_CN", "QAbstractFileIconProvider", "Folder", "文件夹"},
    {"zh_CN", "QAbstractFileIconProvider", "Drive", "驱动器"},
};

// Consulted before the system's file (the toolkit asks the translator installed last first); a
// text it does not hold falls through to that file.
class SuppliedTranslator : public QTranslator {
 public:
  explicit SuppliedTranslator(QString locale) : locale_(std::move(locale)) {}
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (context == nullptr || source == nullptr) return {};
    for (const Supplied& s : kSupplied) {
      if (locale_ == QLatin1String(s.locale) && qstrcmp(context, s.context) == 0 && qstrcmp(source, s.source) == 0) {
        return QString::fromUtf8(s.text);
      }
    }
    return {};
  }

 private:
  QString locale_;
};

std::unique_ptr<QTranslator>& Supplement() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

std::string ToolkitTranslationsFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
}

bool LoadToolkitTranslations(const std::string& locale) {
  if (QCoreApplication::instance() == nullptr) return false;
  std::unique_ptr<QTranslator>& loaded = Loaded();
  std::unique_ptr<QTranslator>& supplement = Supplement();
  for (std::unique_ptr<QTranslator>* earlier : {&supplement, &loaded}) {
    if (*earlier) {
      QCoreApplication::removeTranslator(earlier->get());
      earlier->reset();
    }
  }
  const QString name = QString::fromStdString(locale);
  if (name.isEmpty() || name == "en" || name.startsWith("en_")) return true;
  // The widgets' texts are in the base module's catalogue ("qtbase_ja.qm").
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      translator->isEmpty()) {
    return false;
  }
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  loaded = std::move(translator);
  // After the system's file, so that it is asked first.
  auto supplied = std::make_unique<SuppliedTranslator>(name);
  if (QCoreApplication::installTranslator(supplied.get())) supplement = std::move(supplied);
  return true;
}

}  // namespace plat
