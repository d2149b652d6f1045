// Before the windows: the command line, the user's folder of a start from the desktop menu, and
// Qt's Japanese texts.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <filesystem>
#include <optional>

#include "platform/files.h"
#include "test_support.h"
#include "ui/qtest_registry.h"
#include "ui/start_up.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

// Sets an environment variable for the lifetime of the object (nullopt: unset).
class ScopedEnvironment {
 public:
  // Reads whether the variable is set and its old bytes before changing it, so the destructor can
  // put back exactly what was there.
  ScopedEnvironment(const char* name, std::optional<QByteArray> value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }
  // Each object restores only its own variable, so nested scopes such as config and home unwind
  // independently.
  ~ScopedEnvironment() {
    if (had_) {
      qputenv(name_, previous_);
    } else {
      qunsetenv(name_);
    }
  }
  // Copies are deleted because two objects restoring the same variable would overwrite each
  // other's restore.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  // Needed because qgetenv gives an empty array both for an unset variable and for one set to
  // empty.
  bool had_;
  QByteArray previous_;
};

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void arguments() {
    // Each case pairs a full argument list, the program name included, with the expected flag and
    // the expected file.
    const struct {
      QStringList arguments;
      bool userFolder;
      std::optional<QString> file;
    } cases[] = {
        {{"zelvane-gui"}, false, std::nullopt},
        {{"zelvane-gui", "novel.txt"}, false, QStringLiteral("novel.txt")},
        {{"zelvane-gui", "--user-folder"}, true, std::nullopt},
        {{"zelvane-gui", "--user-folder", "/home/u/a.txt"}, true, QStringLiteral("/home/u/a.txt")},
        {{"zelvane-gui", "/home/u/a.txt", "--user-folder"}, true, QStringLiteral("/home/u/a.txt")},
        {{"zelvane-gui", "a.txt", "b.txt"}, false, QStringLiteral("a.txt")},  // the first only
        {{"zelvane-gui", "--unknown", "a.txt"}, false, QStringLiteral("a.txt")},
        {{"zelvane-gui", "--", "--user-folder"}, false, QStringLiteral("--user-folder")},
        {{"zelvane-gui", "--", "-a.txt"}, false, QStringLiteral("-a.txt")},
        {{"zelvane-gui", "-"}, false, QStringLiteral("-")},
    };
    // The cases check that the flag counts wherever it stands, that unknown options are skipped,
    // that only the first file is kept, and that after "--" even "--user-folder" or "-a.txt" is
    // taken as a file.
    for (const auto& c : cases) {
      const StartOptions options = ParseStartArguments(c.arguments);
      QCOMPARE(options.userFolder, c.userFolder);
      QCOMPARE(options.file, c.file);
    }
  }

  // ${XDG_CONFIG_HOME:-~/.config}/zelvane/, made with the folders above it when missing, becomes
  // the working directory.
  void userFolder() {
    TempFolder folder;
    ScopedWorkingDirectory back(folder.path());
    {
      ScopedEnvironment config("XDG_CONFIG_HOME", QByteArray::fromStdString(folder / "cfg/deep"));
      QCOMPARE(UserFolder(), Screen(folder / "cfg/deep/zelvane/"));
      // The second call checks that entering a folder that already exists and is already current
      // still succeeds.
      QVERIFY(EnterUserFolder());
      QCOMPARE(CurrentDirectory(), std::optional<std::string>(folder / "cfg/deep/zelvane/"));
      QVERIFY(EnterUserFolder());  // there already
    }
    {
      // An empty XDG_CONFIG_HOME is expected to act like an unset one and fall back to
      // HOME/.config, which the next block checks.
      ScopedEnvironment config("XDG_CONFIG_HOME", QByteArray());
      ScopedEnvironment home("HOME", QByteArray::fromStdString(folder / "home"));
      QCOMPARE(UserFolder(), Screen(folder / "home/.config/zelvane/"));
    }
    {
      ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
      ScopedEnvironment home("HOME", QByteArray::fromStdString(folder / "home"));
      QCOMPARE(UserFolder(), Screen(folder / "home/.config/zelvane/"));
    }
    // A folder that cannot be made leaves the working directory as it was.
    WriteFileBytes(folder / "file", "x");
    // The earlier EnterUserFolder moved the working directory, so it is set back to the temp
    // folder to give the failure check a known value.
    ScopedWorkingDirectory here(folder.path());
    // A plain file stands where the config folder should be, so zelvane/ cannot be made under it.
    ScopedEnvironment config("XDG_CONFIG_HOME", QByteArray::fromStdString(folder / "file"));
    QVERIFY(!EnterUserFolder());
    QCOMPARE(CurrentDirectory(), std::optional<std::string>(folder.path()));
  }

  // With Qt's translations the standard buttons speak Japanese.
  void japaneseStandardButtons() {
    QTranslator* translator = InstallJapaneseTranslations(*QApplication::instance());
    // The translator is null when the Japanese Qt catalogue cannot be found, and the message names
    // the package to install.
    QVERIFY2(translator != nullptr, "qtbase_ja.qm is missing: install qt6-translations-l10n");
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), Screen("キャンセル"));
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), Screen("保存"));
    // The translator is removed before it is deleted, so the application holds no pointer to it
    // and later tests see untranslated texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
};

ZELVANE_QTEST(StartUpTest);

}  // namespace zelvane::testing

#include "start_up_qtest.moc"
