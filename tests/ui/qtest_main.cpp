// Runs every registered Qt test class; "zelvane_ui_tests CLASS [QTest options]" runs one class.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/translation.h"
#include "ui/qtest_registry.h"

namespace zelvane::testing {

std::vector<QtTestEntry>& QtTests() {
  static std::vector<QtTestEntry> tests;
  return tests;
}

}  // namespace zelvane::testing

int main(int argc, char** argv) {
  // Qt's offscreen screen is smaller than a desktop's: one as large lets windows stand beside
  // each other as they do on a desktop.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" ZELVANE_SOURCE_DIR "/tests/ui/offscreen_screen.json");
  }
  // The window's own texts as a Japanese desktop shows them.
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  qputenv("LANG", "ja_JP.UTF-8");
  zelvane::StartTranslation();
  QApplication application(argc, argv);
  // The windows keep choices in the user's configuration folder: the tests keep theirs apart.
  const QTemporaryDir userConfiguration;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(userConfiguration.path()));
  std::vector<char*> arguments(argv, argv + argc);
  const char* only = nullptr;
  if (arguments.size() > 1 && arguments[1][0] != '-') {
    only = arguments[1];
    arguments.erase(arguments.begin() + 1);
  }
  int failedClasses = 0;
  int ran = 0;
  for (const auto& entry : zelvane::testing::QtTests()) {
    if (only != nullptr && entry.name != only) continue;
    ++ran;
    const auto test = entry.create();
    if (QTest::qExec(test.get(), static_cast<int>(arguments.size()), arguments.data()) != 0) {
      ++failedClasses;
    }
  }
  if (ran == 0) {
    std::fprintf(stderr, "no test class named %s\n", only != nullptr ? only : "(any)");
    return 1;
  }
  std::printf("%d passed, %d failed\n", ran - failedClasses, failedClasses);
  return failedClasses == 0 ? 0 : 1;
}
