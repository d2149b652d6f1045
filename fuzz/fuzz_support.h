#pragma once
// What the fuzz targets share: a folder of their own for page-split runs.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zelvane::fuzzing {

// A fresh temporary folder with its page folder "novel/", removed with everything in it when the
// fuzzer exits. path ends with "/".
struct ScratchFolder {
  std::string path;

  ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/zelvane-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::create_directory(pattern + "/novel");
    path = pattern + "/";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace zelvane::fuzzing
