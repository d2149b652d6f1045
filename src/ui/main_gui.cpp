// zelvane-gui: the desktop program, the main window and the format settings dialog.
//   zelvane-gui [--user-folder] [FILE]   (see ui/start_up.h)
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

#include <exception>

#include "platform/files.h"
#include "platform/translation.h"
#include "ui/form_dialogs.h"
#include "ui/form_texts.h"
#include "ui/main_form.h"
#include "ui/sjis_qt.h"
#include "ui/start_up.h"

int main(int argc, char** argv) {
  zelvane::IgnoreFileSizeLimitSignal();
  zelvane::StartTranslation();
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("zelvane"));
  QApplication::setApplicationName(QStringLiteral("zelvane-gui"));
  QApplication::setDesktopFileName(QStringLiteral("zelvane-gui"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zelvane-gui.png")));
  // Qt's own buttons and dialogs in the language of the program's own texts.
  if (zelvane::JapaneseAsked()) zelvane::InstallJapaneseTranslations(application);
  try {
    zelvane::QtMessageBoxes messages;
    zelvane::QtFileDialogs dialogs;
    const zelvane::StartOptions options = zelvane::ParseStartArguments(QApplication::arguments());
    std::optional<QString> file = options.file;
    if (options.userFolder) {
      // A name relative to where the program was started still names the same file.
      if (file) file = QFileInfo(*file).absoluteFilePath();
      if (!zelvane::EnterUserFolder()) {
        messages.ShowMessage(std::string(zelvane::form_texts::kUserFolderCannotMake) +
                                 zelvane::ToSjisForMessage(zelvane::UserFolder()),
                             zelvane::MessageKind::kFailure);
      }
    }
    const std::unique_ptr<zelvane::TForm1> form1 = zelvane::CreateForms(messages, dialogs);
    if (file) form1->OpenInputFile(*file);
    // Room for the preview to show a page at its type size, as far as the screen allows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      form1->resize(form1->sizeHint()
                        .expandedTo(QSize(1100, 720))
                        .boundedTo(screen->availableGeometry().size() * 9 / 10));
    }
    form1->show();
    return QApplication::exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("zelvane-gui"),
                          QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
