#include "test_support.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/encoding.h"

namespace zelvane::testing {

std::string Sjis(std::string_view utf8) {
  auto converted = Utf8ToSjis(utf8);
  if (!converted) throw std::runtime_error("test text has no Shift-JIS form");
  return *converted;
}

std::string Utf8(std::string_view sjis) { return SjisToUtf8Lossy(sjis); }

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zelvane-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFileBytes(const std::string& utf8Path, std::string_view bytes) {
  std::ofstream file(utf8Path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + utf8Path);
}

std::string ReadFileBytes(const std::string& utf8Path) {
  std::ifstream file(utf8Path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + utf8Path);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

bool PathExists(const std::string& utf8Path) {
  struct stat info;
  return ::stat(utf8Path.c_str(), &info) == 0;
}

std::string FixturePath(std::string_view relative) {
  return std::string(ZELVANE_SOURCE_DIR) + "/tests/" + std::string(relative);
}

}  // namespace zelvane::testing
