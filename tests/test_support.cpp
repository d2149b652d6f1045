#include "test_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "classic/browser/browser_composer.h"
#include "platform/encoding.h"
#include "classic/vertical/composer.h"

namespace zelvane::testing {

std::string Sjis(std::string_view utf8) {
  auto converted = Utf8ToSjis(utf8);
  if (!converted) throw std::runtime_error("test text has no Shift-JIS form");
  return *converted;
}

std::string Utf8(std::string_view sjis) { return SjisToUtf8Lossy(sjis); }

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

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

TFormatSettings PageSettings(int linesPerPage, int charsPerLine, int noRubyPlain) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.LinesPerPage = linesPerPage;
  settings.CharsPerLine = charsPerLine;
  settings.NoRubyPlain = noRubyPlain;
  return settings;
}

std::string Cells(std::string_view utf8) {
  const std::string sjis = Sjis(utf8);
  std::string cells;
  for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) cells += " " + sjis.substr(i, 2) + " ";
  return cells;
}

std::string Pair(std::string_view bytes) {
  return " " + std::string(bytes) + std::string(2 - bytes.size(), ' ') + " ";
}

namespace {

std::size_t CellOffset(const TFormatSettings& settings, int row, int column) {
  return static_cast<std::size_t>(row) * kGridRowBytes +
         static_cast<std::size_t>(settings.LinesPerPage - 1 - column) * kCellBytes;
}

}  // namespace

void PutGridCell(const TFormatSettings& settings, PageGrid& grid, int row, int column,
                 std::string_view cell) {
  if (cell.size() != kCellBytes) throw std::runtime_error("a grid cell has four bytes");
  std::memcpy(&grid.rows[0][0] + CellOffset(settings, row, column), cell.data(), kCellBytes);
}

std::string GridCell(const TFormatSettings& settings, const PageGrid& grid, int row, int column) {
  return std::string(&grid.rows[0][0] + CellOffset(settings, row, column), kCellBytes);
}

std::string ColumnCells(const std::vector<std::string>& rows, int column) {
  std::string cells;
  for (const std::string& row : rows) {
    const int cellCount = static_cast<int>(row.size()) / kCellBytes;
    cells += row.substr(static_cast<std::size_t>(cellCount - 1 - column) * kCellBytes, kCellBytes);
  }
  while (cells.size() >= kCellBytes &&
         cells.compare(cells.size() - kCellBytes, kCellBytes, kBlankCell) == 0) {
    cells.erase(cells.size() - kCellBytes);
  }
  return cells;
}

StandardComposed ComposeStandardText(const TFormatSettings& settings, std::string_view input,
                                     std::size_t window, StreamMode mode) {
  auto job = EmptyJob();
  InputStream in;
  in.OpenMemory(input, mode, window);
  StandardComposed composed;
  composed.output = CaptureOutput([&](OutputStream& out) {
    composed.result = ComposeStandardStream(settings, *job, in, out, "/out/a.htm");
  });
  composed.pageCount = job->PageCount;
  return composed;
}

BrowserComposed ComposeBrowserText(const TFormatSettings& settings, std::string_view input,
                                   int wantIE, int wantNN, std::size_t window, StreamMode mode) {
  auto job = EmptyJob();
  job->WantIEFile = wantIE;
  job->WantNNFile = wantNN;
  InputStream in;
  in.OpenMemory(input, mode, window);
  OutputStream ie, nn;
  ie.OpenMemory(StreamMode::kRaw);
  nn.OpenMemory(StreamMode::kRaw);
  BrowserComposed composed;
  composed.result =
      ComposeBrowserStreams(settings, *job, in, &ie, "/out/ai.htm", &nn, "/out/an.htm");
  ie.Close();
  nn.Close();
  composed.ie = ie.Captured();
  composed.nn = nn.Captured();
  return composed;
}

std::string FixturePath(std::string_view relative) {
  return std::string(ZELVANE_SOURCE_DIR) + "/tests/" + std::string(relative);
}

void CopyTextFiles(const std::string& fromFolder, const TempFolder& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(fromFolder)) {
    if (entry.path().extension() == ".txt") {
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename().string());
    }
  }
}

namespace {

// The bytes from 40 before at on, readable in a failure message: Shift-JIS as UTF-8, line feeds
// and other control bytes escaped.
std::string Excerpt(std::string_view bytes, std::size_t at, std::size_t length = 120) {
  constexpr std::size_t kBefore = 40;
  const std::size_t from = std::min(at > kBefore ? at - kBefore : 0, bytes.size());
  const std::string text = Utf8(bytes.substr(from, length));
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::string Printable(std::string_view bytes) {
  return Excerpt(bytes, 0, bytes.size());
}

std::string DescribeDifference(std::string_view expected, std::string_view actual) {
  if (expected == actual) return {};
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const auto line = 1 + std::count(expected.begin(), expected.begin() + at, '\n');
  std::ostringstream text;
  text << "differs at byte " << at << ", line " << line << " (expected " << expected.size()
       << " bytes, got " << actual.size() << ")\nexpected: " << Excerpt(expected, at)
       << "\nactual:   " << Excerpt(actual, at);
  return text.str();
}

std::string TinyPng() {
  const auto bigEndian = [](std::uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  const auto crc32 = [](std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
      crc ^= static_cast<unsigned char>(byte);
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
  };
  const auto chunk = [&](std::string_view type, std::string_view data) {
    const std::string body = std::string(type) + std::string(data);
    return bigEndian(static_cast<std::uint32_t>(data.size())) + body + bigEndian(crc32(body));
  };
  // Width 1, height 1, 8-bit grey; the one row is filter 0 and the pixel 0x80, deflated as one
  // stored block inside zlib's header and Adler-32.
  const std::string header = bigEndian(1) + bigEndian(1) + std::string("\x08\0\0\0\0", 5);
  const std::string row("\0\x80", 2);
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : row) {
    a = (a + static_cast<unsigned char>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  const std::string zlib =
      std::string("\x78\x01\x01\x02\0\xFD\xFF", 7) + row + bigEndian((b << 16) | a);
  return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
         chunk("IEND", "");
}

}  // namespace zelvane::testing
