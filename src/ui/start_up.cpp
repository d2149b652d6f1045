/*
 * Reads the command line, finds the per-user folder under the XDG config home, and installs Qt's
 * Japanese translator. Each function stands alone and none keeps state.
 */
#include "ui/start_up.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace zelvane {

StartOptions ParseStartArguments(const QStringList& arguments) {
  StartOptions options;
  bool optionsEnded = false;
  // Index 0 is the program. After "--" every argument, even one starting with "-", counts as a
  // file name, and only the first name is kept.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (!optionsEnded && argument == QLatin1String("--")) {
      optionsEnded = true;
    } else if (!optionsEnded && argument == QLatin1String("--user-folder")) {
      options.userFolder = true;
    } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      continue;
    } else if (!options.file) {
      options.file = argument;
    }
  }
  return options;
}

QString UserFolder() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return QDir::cleanPath(base + QStringLiteral("/zelvane")) + QLatin1Char('/');
}

QString ChoicesFile() {
  return UserFolder() + QStringLiteral("zelvane-gui.conf");
}

bool EnterUserFolder() {
  const QString folder = UserFolder();
  return QDir().mkpath(folder) && QDir::setCurrent(folder);
}

QTranslator* InstallJapaneseTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  // When loading or installing fails, the translator is deleted at once rather than left to the
  // application.
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace zelvane
