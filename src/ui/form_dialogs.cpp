#include "ui/form_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "convert/failure_reason.h"
#include "ui/sjis_qt.h"

namespace zelvane {
namespace {

std::optional<QString> RunFileDialog(QWidget* owner, std::string_view sjisFilter, int filterIndex,
                                     QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDirectory(QDir::currentPath());
  const QStringList filters = QtNameFilters(sjisFilter);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) {
    dialog.selectNameFilter(filters.at(filterIndex - 1));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

}  // namespace

QStringList QtNameFilters(std::string_view sjisFilter) {
  const QStringList parts = FromSjis(sjisFilter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // The description names its patterns already, in its own spelling ("*.htm,*.html"); Qt reads
    // the patterns from the last parentheses, so those become the patterns that apply.
    QString description = parts.at(i);
    if (description.endsWith(QLatin1Char(')'))) {
      const qsizetype open = description.lastIndexOf(QLatin1Char('('));
      if (open >= 0) description.truncate(open);
    }
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(description.trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters;
}

std::optional<QString> QtFileDialogs::OpenFile(QWidget* owner, std::string_view sjisFilter,
                                               int filterIndex) {
  return RunFileDialog(owner, sjisFilter, filterIndex, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::SaveFile(QWidget* owner, std::string_view sjisFilter,
                                               int filterIndex) {
  return RunFileDialog(owner, sjisFilter, filterIndex, QFileDialog::AcceptSave);
}

std::optional<RgbColor> QtFileDialogs::ChooseColor(QWidget* owner) {
  const QColor chosen =
      QColorDialog::getColor(QColor(last_color_.red, last_color_.green, last_color_.blue), owner);
  if (!chosen.isValid()) return std::nullopt;
  last_color_ =
      RgbColor{static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
               static_cast<std::uint8_t>(chosen.blue())};
  return last_color_;
}

namespace {

void ShowBox(std::string_view text, const std::optional<std::string>& reason) {
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("MsgBox"), FromSjis(text), QMessageBox::Ok,
                  owner);
  box.setTextFormat(Qt::PlainText);
  if (reason) box.setInformativeText(QString::fromStdString(*reason));
  box.exec();
}

}  // namespace

void QtMessageBoxes::ShowMessage(std::string_view text, MessageKind /*kind*/) {
  ShowBox(text, std::nullopt);
}

void QtMessageBoxes::ShowFailure(std::string_view text, const Failure& failure) {
  ShowBox(text, FailureReason(failure));
}

}  // namespace zelvane
