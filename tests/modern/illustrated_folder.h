#pragma once
// A text's folder with images in it, and names that lead out of it, for the tests of the modern
// edition and the book alike:
//   folder/secret.png               an image outside the text's folder
//   folder/text/fig.png             a PNG
//   folder/text/sub/b.jpg           a GIF under the name of a JPEG: its bytes decide
//   folder/text/inner.png -> fig.png          a link that stays inside
//   folder/text/out.png   -> ../secret.png    a link that leads out
//   folder/text/notes.png           words, no image
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace zelvane::testing {

inline const std::string kTinyGif("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);

// The text's folder, with its "/".
inline std::string WriteIllustratedFolder(const TempFolder& folder) {
  const std::string text = folder / "text/";
  std::filesystem::create_directories(text + "sub");
  WriteFileBytes(folder / "secret.png", TinyPng());
  WriteFileBytes(text + "fig.png", TinyPng());
  WriteFileBytes(text + "sub/b.jpg", kTinyGif);
  WriteFileBytes(text + "notes.png", "plain words\n");
  std::filesystem::create_symlink("fig.png", text + "inner.png");
  std::filesystem::create_symlink("../secret.png", text + "out.png");
  return text;
}

}  // namespace zelvane::testing
