// zelvane-gui: the desktop program, the main window and the format settings dialog.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <exception>

#include "ui/form_dialogs.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zelvane-gui"));
  QApplication::setDesktopFileName(QStringLiteral("zelvane-gui"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zelvane-gui.png")));
  try {
    zelvane::QtMessageBoxes messages;
    zelvane::QtFileDialogs dialogs;
    const std::unique_ptr<zelvane::TForm1> form1 = zelvane::CreateForms(messages, dialogs);
    form1->show();
    return QApplication::exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("zelvane-gui"),
                          QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
