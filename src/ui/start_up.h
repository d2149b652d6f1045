#pragma once
// What the desktop program does before its windows exist: Qt's own Japanese texts for the file
// dialogs and standard buttons, the command line, and the user's folder that a start from the
// desktop menu works in.
//
//   zelvane-gui [--user-folder] [FILE]
//     --user-folder  work in ${XDG_CONFIG_HOME:-~/.config}/zelvane/ (made when missing), where
//                    "zelvane.ini", "setup.ini" and "toolm/" then live
//     FILE           the text to convert, put into the input box
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QTranslator;

namespace zelvane {

struct StartOptions {
  bool userFolder = false;
  std::optional<QString> file;
};

// arguments as QCoreApplication::arguments() gives them, the program first. "--" ends the
// options; an option the program does not know is ignored, and so is every name after the first.
StartOptions ParseStartArguments(const QStringList& arguments);

// ${XDG_CONFIG_HOME:-$HOME/.config}/zelvane/, with the trailing "/".
QString UserFolder();

// The desktop program's own choices beyond the design's files, read and written with QSettings
// in IniFormat: UserFolder() + "zelvane-gui.conf" (~/.config/zelvane/zelvane-gui.conf).
QString ChoicesFile();

// Makes UserFolder (and the folders above it) when missing and makes it the working directory.
// False when either fails; the working directory is then unchanged.
bool EnterUserFolder();

// Loads Qt's Japanese translations (qtbase_ja.qm from Qt's translation folder) into application,
// so that file dialogs and standard buttons speak Japanese. The translator belongs to
// application; nullptr when the translations are not installed.
QTranslator* InstallJapaneseTranslations(QCoreApplication& application);

}  // namespace zelvane
