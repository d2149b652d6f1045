// Whole conversions of a generated 20 MB text: input and output throughput, and the ratio of the
// conversion's time to the time cat takes to write the same output bytes, measured side by side.
// The same with --ie --nn --horizontal, and as a page-split edition (one file per page, the
// versions of the pages with ruby, the control window). After the benchmarks, the peak memory of
// command-line conversions of 1 MB and 100 MB texts, without and with the IE and NN files and as a
// page-split edition, with the number of files written.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/text_generator.h"
#include "core/conversion_job.h"
#include "convert/driver.h"
#include "core/format_settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zelvane::bench::GenerateJapaneseText;

struct Workspace {
  fs::path folder;
  fs::path input;
  std::size_t input_bytes = 0;
  Workspace() {
    char pattern[] = "/tmp/zelvane-bench-XXXXXX";
    folder = ::mkdtemp(pattern);
    input = folder / "novel.txt";
  }
  ~Workspace() { fs::remove_all(folder); }
  void WriteInput(std::size_t bytes) {
    const std::string text = GenerateJapaneseText(bytes);
    std::ofstream(input, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    input_bytes = text.size();
  }
};

// Runs a program and waits; false when it could not start or did not succeed.
bool RunProgram(std::vector<std::string> arguments, const char* stdoutPath = nullptr) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutPath) {
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int status = 0;
  return waitpid(pid, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The files a conversion wrote beside novel.txt (the input and earlier copies left out).
std::vector<fs::path> WrittenFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "novel.txt" && name != "copy.htm" && name != "list") {
      files.push_back(entry.path());
    }
  }
  return files;
}

// Converts the 20 MB text with the given settings and outputs wanted; the files it wrote are then
// written by cat (through xargs: a page-split edition has too many for one command line) into
// one copy for the comparison.
void RunConversionBenchmark(benchmark::State& state, const zelvane::TFormatSettings& settings,
                            int wantIE, int wantNN) {
  Workspace workspace;
  workspace.WriteInput(20u << 20);
  auto job = std::make_unique<zelvane::TConversionJob>();
  std::memset(job.get(), 0, sizeof *job);
  zelvane::RecordingMessages messages;
  zelvane::ConversionRequest request;
  const std::string input = workspace.input.string();
  const std::string output = (workspace.folder / "novel.htm").string();
  request.InputText = input;
  request.OutputText = output;
  request.WantIE = wantIE;
  request.WantNN = wantNN;
  request.WantHorizontal = 1;
  if (!zelvane::PrepareJob(*job, messages, request, "/")) {
    state.SkipWithError("request refused");
    return;
  }
  const std::string copy = (workspace.folder / "copy.htm").string();
  const std::string list = (workspace.folder / "list").string();
  double conversion_seconds = 0, cat_seconds = 0;
  std::uintmax_t output_bytes = 0;
  std::size_t files = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    zelvane::RunConversion(settings, *job, messages);
    const auto converted = std::chrono::steady_clock::now();
    const std::vector<fs::path> written = WrittenFiles(workspace.folder);
    {
      std::ofstream names(list, std::ios::binary);
      for (const fs::path& file : written) names << file.string() << '\0';
    }
    const auto listed = std::chrono::steady_clock::now();
    RunProgram({"xargs", "-0", "-a", list, "cat"}, copy.c_str());
    const auto copied = std::chrono::steady_clock::now();
    const double conversion = std::chrono::duration<double>(converted - start).count();
    state.SetIterationTime(conversion);
    conversion_seconds += conversion;
    cat_seconds += std::chrono::duration<double>(copied - listed).count();
    output_bytes = 0;
    for (const fs::path& file : written) output_bytes += fs::file_size(file);
    files = written.size();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["input_MBps"] = workspace.input_bytes / 1e6 / (conversion_seconds / iterations);
  state.counters["output_MBps"] = output_bytes / 1e6 / (conversion_seconds / iterations);
  state.counters["output_MB"] = output_bytes / 1e6;
  state.counters["files"] = static_cast<double>(files);
  state.counters["ratio_to_cat"] = conversion_seconds / cat_seconds;
}

void BM_ConvertStandardAndHorizontal(benchmark::State& state) {
  RunConversionBenchmark(state, zelvane::DefaultFormatSettings(), 0, 0);
}
BENCHMARK(BM_ConvertStandardAndHorizontal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// --ie --nn --horizontal: the dispatch page, the standard, IE, NN and horizontal files.
void BM_ConvertWithBrowserFiles(benchmark::State& state) {
  RunConversionBenchmark(state, zelvane::DefaultFormatSettings(), 1, 1);
}
BENCHMARK(BM_ConvertWithBrowserFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same as a page-split edition with its control window: besides the standard and horizontal
// files, a file for every page and three more for every page with ruby.
void BM_ConvertPageSplitEdition(benchmark::State& state) {
  zelvane::TFormatSettings settings = zelvane::DefaultFormatSettings();
  settings.PageBreak = 1;
  settings.PageWindow = 1;
  zelvane::NormalizePageOptions(settings);
  RunConversionBenchmark(state, settings, 1, 1);
}
BENCHMARK(BM_ConvertPageSplitEdition)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// /usr/bin/time measures its own child, which it forks from a small process: the figure is the
// conversion's alone, not inherited from this benchmark's address space.
void ReportPeakMemory() {
  const std::vector<std::vector<std::string>> option_sets = {
      {"--horizontal"},
      {"--ie", "--nn", "--horizontal"},
      {"--ie", "--nn", "--horizontal", "--set", "PageBreak=1", "--set", "PageWindow=1"}};
  for (const auto& options : option_sets) {
    std::string label;
    for (const std::string& option : options) label += " " + option;
    std::printf("\nPeak memory of whole conversions (zelvane convert%s):\n", label.c_str());
    for (const std::size_t megabytes : {1u, 100u}) {
      Workspace workspace;
      workspace.WriteInput(megabytes << 20);
      const std::string report = (workspace.folder / "time.txt").string();
      std::vector<std::string> command = {"/usr/bin/time", "-f", "%M", "-o", report,
                                          ZELVANE_CLI_PATH, "convert", workspace.input.string(),
                                          (workspace.folder / "novel.htm").string(), "-q"};
      command.insert(command.end(), options.begin(), options.end());
      RunProgram(command);
      std::ifstream file(report);
      long kib = -1;
      file >> kib;
      // time.txt itself is not the conversion's.
      const std::size_t files = WrittenFiles(workspace.folder).size() - 1;
      std::printf("  %4zu MB input: %ld KiB, %zu files written\n", megabytes, kib, files);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReportPeakMemory();
  return 0;
}
