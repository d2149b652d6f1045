#include "input/import_warnings.h"

#include <algorithm>

namespace zelvane {

void ImportWarnings::SortByPlace() {
  std::stable_sort(kept_.begin(), kept_.end(), [](const ImportWarning& a, const ImportWarning& b) {
    return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
  });
}

std::string ImportWarnings::Summary() const {
  std::string text;
  for (const ImportWarning& warning : kept_) {
    text += std::to_string(warning.at.line) + ":" + std::to_string(warning.at.column) + ": " +
            warning.message + "\n";
  }
  if (more_ > 0) text += "and " + std::to_string(more_) + " more\n";
  return text;
}

}  // namespace zelvane
