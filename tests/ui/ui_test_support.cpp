#include "ui/ui_test_support.h"

#include <unistd.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <climits>
#include <stdexcept>

#include "test_support.h"

namespace zelvane::testing {

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder) {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) throw std::runtime_error("getcwd failed");
  previous_ = buffer;
  if (::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  if (::chdir(previous_.c_str()) != 0) std::abort();
}

void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    i += length;
    if (character[0].unicode() >= 0x20 && character[0].unicode() < 0x7F) {
      QTest::keyClick(widget, character[0].toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(character);
      QApplication::sendEvent(widget, &commit);
    }
  }
}

std::vector<std::string> ShownTexts(const RecordingMessages& messages) {
  std::vector<std::string> texts;
  for (const auto& entry : messages.entries) texts.push_back(Utf8(entry.text));
  return texts;
}

}  // namespace zelvane::testing
