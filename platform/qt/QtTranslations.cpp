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

}  // namespace

std::string ToolkitTranslationsFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
}

bool LoadToolkitTranslations(const std::string& locale) {
  if (QCoreApplication::instance() == nullptr) return false;
  std::unique_ptr<QTranslator>& loaded = Loaded();
  if (loaded) {
    QCoreApplication::removeTranslator(loaded.get());
    loaded.reset();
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
  return true;
}

}  // namespace plat
