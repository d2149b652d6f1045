/*
 * Qt versions of the file, colour and message dialogs. The file dialogs turn a Shift-JIS filter of
 * "description|patterns" pairs into Qt name filters and return a cleaned absolute path, or nothing
 * when cancelled. QtMessageBoxes builds each box with MakeMessageBox, which takes its icon and
 * informative text from the message kind and BoxDetails. When a page is given, the box also gets
 * an open button, which is found again by its object name after exec and opens the page through
 * OpenUrl or the desktop services.
 */
#include "ui/form_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "convert/failure_reason.h"
#include "platform/encoding.h"
#include "platform/translation.h"
#include "ui/sjis_qt.h"

namespace zelvane {
namespace {

// The program's own words in its boxes, not the design's: in the user's language (Tr).
namespace own_texts {
constexpr const char* kProgramName = "Zelvane";
// These texts go through Tr when shown; kProgramName is used as it stands.
constexpr const char* kWrittenFiles = N_("Files written:");
constexpr const char* kFailedFile = N_("File: ");
constexpr const char* kReason = N_("Reason: ");
constexpr const char* kOpenResult = N_("&Open");
}  // namespace own_texts

// MakeMessageBox gives the open button this object name, and OpenButtonOf finds the button by it.
const char* const kOpenButtonName = "OpenButton";

std::optional<QString> RunFileDialog(QWidget* owner, std::string_view sjisFilter, int filterIndex,
                                     const QString& startFolder, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // The dialog itself never asks before an existing file is overwritten.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDirectory(startFolder.isEmpty() ? QDir::currentPath() : startFolder);
  const QStringList filters = QtNameFilters(sjisFilter);
  dialog.setNameFilters(filters);
  // filterIndex counts from 1; a value out of range leaves Qt's own choice of filter.
  if (filterIndex >= 1 && filterIndex <= filters.size()) {
    dialog.selectNameFilter(filters.at(filterIndex - 1));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

}  // namespace

QStringList QtNameFilters(std::string_view sjisFilter) {
  // The parts come in pairs. Example: "HTML (*.htm,*.html)|*.htm;*.html" becomes "HTML (*.htm
  // *.html)". A lone last part has no pair and is dropped by the loop condition.
  const QStringList parts = FromSjis(sjisFilter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // The description names its patterns already, in its own spelling ("*.htm,*.html"); Qt reads
    // the patterns from the last parentheses, so those become the patterns that apply.
    QString description = parts.at(i);
    if (description.endsWith(QLatin1Char(')'))) {
      const qsizetype open = description.lastIndexOf(QLatin1Char('('));
      // Only a parenthesised part at the very end is removed; a description with no "(" is kept
      // whole.
      if (open >= 0) description.truncate(open);
    }
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(description.trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters;
}

std::optional<QString> QtFileDialogs::OpenFile(QWidget* owner, std::string_view sjisFilter,
                                               int filterIndex, const QString& startFolder) {
  return RunFileDialog(owner, sjisFilter, filterIndex, startFolder, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::SaveFile(QWidget* owner, std::string_view sjisFilter,
                                               int filterIndex, const QString& startFolder) {
  return RunFileDialog(owner, sjisFilter, filterIndex, startFolder, QFileDialog::AcceptSave);
}

std::optional<RgbColor> QtFileDialogs::ChooseColor(QWidget* owner) {
  // The dialog opens on the last colour chosen, and last_color_ changes only when a colour is
  // accepted.
  const QColor chosen =
      QColorDialog::getColor(QColor(last_color_.red, last_color_.green, last_color_.blue), owner);
  // A cancelled colour dialog gives an invalid colour.
  if (!chosen.isValid()) return std::nullopt;
  last_color_ =
      RgbColor{static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
               static_cast<std::uint8_t>(chosen.blue())};
  return last_color_;
}

namespace {

QString Utf8Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FileShown(std::string_view sjisName) {
  // The lossy conversion lets a name that is not valid Shift-JIS still be shown.
  return QDir::cleanPath(QFileInfo(Utf8Text(SjisToUtf8Lossy(sjisName))).absoluteFilePath());
}

// The system could not do what was asked; anything else was refused before a file was touched.
bool SystemFailed(const Failure& failure) {
  switch (failure.operation) {
    case FailedOperation::kOpenToRead:
    case FailedOperation::kCreate:
    case FailedOperation::kWrite:
    case FailedOperation::kReplace: return true;
    default: return false;
  }
}

QString InformativeText(MessageKind kind, const BoxDetails& details) {
  QStringList lines;
  // A completion box lists only the written files, with a heading only when there are any; its
  // failure details are not shown.
  if (kind == MessageKind::kCompletion) {
    if (!details.written.empty()) lines << QString::fromUtf8(Tr(own_texts::kWrittenFiles));
    for (const std::string& name : details.written) lines << FileShown(name);
    return lines.join(QLatin1Char('\n'));
  }
  if (!details.failure.file.empty()) {
    lines << QString::fromUtf8(Tr(own_texts::kFailedFile)) + FileShown(details.failure.file);
  }
  // The reason line is left out when FailureReason gives none.
  if (const auto reason = FailureReason(details.failure)) {
    lines << QString::fromUtf8(Tr(own_texts::kReason)) + Utf8Text(*reason);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(std::string_view text, MessageKind kind,
                                            const BoxDetails& details, QWidget* owner) {
  // Completion shows information, a failure of the system itself shows as critical, and any other
  // failure shows as a warning.
  const QMessageBox::Icon icon = kind == MessageKind::kCompletion ? QMessageBox::Information
                                 : SystemFailed(details.failure)  ? QMessageBox::Critical
                                                                  : QMessageBox::Warning;
  auto box = std::make_unique<QMessageBox>(icon, QString::fromUtf8(own_texts::kProgramName),
                                           FromSjis(text), QMessageBox::Ok, owner);
  // Plain text, so a file name or message is never taken for rich text.
  box->setTextFormat(Qt::PlainText);
  box->setInformativeText(InformativeText(kind, details));
  if (!details.page.empty()) {
    QPushButton* open =
        box->addButton(QString::fromUtf8(Tr(own_texts::kOpenResult)), QMessageBox::AcceptRole);
    open->setObjectName(QLatin1String(kOpenButtonName));
  }
  // With Ok as both default and escape button, Enter and Escape close the box without opening the
  // page.
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  return box;
}

QAbstractButton* OpenButtonOf(const QMessageBox& box) {
  return box.findChild<QAbstractButton*>(QLatin1String(kOpenButtonName));
}

void QtMessageBoxes::ShowMessage(std::string_view text, MessageKind kind) {
  Show(text, kind, {});
}

void QtMessageBoxes::ShowFailure(std::string_view text, const Failure& failure) {
  Show(text, MessageKind::kFailure, {{}, {}, failure});
}

void QtMessageBoxes::ShowWritten(std::string_view text, const std::vector<std::string>& written,
                                 std::string_view page) {
  Show(text, MessageKind::kCompletion, {written, std::string(page), {}});
}

void QtMessageBoxes::Show(std::string_view text, MessageKind kind, const BoxDetails& details) {
  // A modal dialog that is open owns the box, so the box stays above it; otherwise the active
  // window does, and with neither the owner is null.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(text, kind, details, owner);
  box->exec();
  const QAbstractButton* open = OpenButtonOf(*box);
  // Without an open button, or when another button closed the box, nothing is opened.
  if (open == nullptr || box->clickedButton() != open) return;
  const QUrl page = QUrl::fromLocalFile(FileShown(details.page));
  // An OpenUrl function, when set, takes the place of the desktop services.
  if (OpenUrl) {
    OpenUrl(page);
  } else {
    QDesktopServices::openUrl(page);
  }
}

}  // namespace zelvane
