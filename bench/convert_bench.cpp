// Whole conversions of generated 20 MB and 2 MB texts, each run paired with cat writing the same
// output bytes on the same machine: the conversion, then cat of the files it wrote into a copy
// that is already there (as the conversion writes over its own files of the run before), then
// into a new copy, the cheapest way to write those bytes. Medians over the runs: input and output
// MB/s and the ratio of the conversion's time to each cat's. Three editions: the standard and
// horizontal files; with the IE and NN files (--ie --nn --horizontal); a page-split edition (one
// file per page, the versions of the pages with ruby, the control window). After the benchmarks,
// the peak memory of command-line conversions of 1 MB and 100 MB texts, without and with the IE
// and NN files and as a page-split edition, with the number of files written.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Converts a text of state.range(0) MB with the given settings and outputs wanted; the files it
// wrote are then written by cat (through xargs: a page-split edition has too many for one command
// line) into one copy, over the copy of the run before and then as a new file.
void RunConversionBenchmark(benchmark::State& state, const zelvane::TFormatSettings& settings,
                            int wantIE, int wantNN) {
  Workspace workspace;
  workspace.WriteInput(static_cast<std::size_t>(state.range(0)) << 20);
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
  std::vector<double> conversions, catsOver, catsNew;
  std::uintmax_t output_bytes = 0;
  std::size_t files = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    zelvane::RunConversion(settings, *job, messages);
    const double conversion = SecondsSince(start);
    state.SetIterationTime(conversion);
    const std::vector<fs::path> written = WrittenFiles(workspace.folder);
    {
      std::ofstream names(list, std::ios::binary);
      for (const fs::path& file : written) names << file.string() << '\0';
    }
    const auto over = std::chrono::steady_clock::now();
    RunProgram({"xargs", "-0", "-a", list, "cat"}, copy.c_str());
    catsOver.push_back(SecondsSince(over));
    fs::remove(copy);
    const auto fresh = std::chrono::steady_clock::now();
    RunProgram({"xargs", "-0", "-a", list, "cat"}, copy.c_str());
    catsNew.push_back(SecondsSince(fresh));
    conversions.push_back(conversion);
    output_bytes = 0;
    for (const fs::path& file : written) output_bytes += fs::file_size(file);
    files = written.size();
  }
  std::vector<double> ratiosNew, ratiosOver;
  for (std::size_t i = 0; i < conversions.size(); ++i) {
    ratiosNew.push_back(conversions[i] / catsNew[i]);
    ratiosOver.push_back(conversions[i] / catsOver[i]);
  }
  const double conversion = Median(conversions);
  state.counters["input_MBps"] = workspace.input_bytes / 1e6 / conversion;
  state.counters["output_MBps"] = output_bytes / 1e6 / conversion;
  state.counters["output_MB"] = output_bytes / 1e6;
  state.counters["files"] = static_cast<double>(files);
  state.counters["median_ms"] = conversion * 1e3;
  state.counters["cat_new_ms"] = Median(catsNew) * 1e3;
  state.counters["ratio_new"] = Median(ratiosNew);
  state.counters["ratio_over"] = Median(ratiosOver);
}

void BM_ConvertStandardAndHorizontal(benchmark::State& state) {
  RunConversionBenchmark(state, zelvane::DefaultFormatSettings(), 0, 0);
}
BENCHMARK(BM_ConvertStandardAndHorizontal)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7)->Arg(20)->Arg(2);

// --ie --nn --horizontal: the dispatch page, the standard, IE, NN and horizontal files.
void BM_ConvertWithBrowserFiles(benchmark::State& state) {
  RunConversionBenchmark(state, zelvane::DefaultFormatSettings(), 1, 1);
}
BENCHMARK(BM_ConvertWithBrowserFiles)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7)->Arg(20)->Arg(2);

// The same as a page-split edition with its control window: besides the standard and horizontal
// files, a file for every page and three more for every page with ruby.
void BM_ConvertPageSplitEdition(benchmark::State& state) {
  zelvane::TFormatSettings settings = zelvane::DefaultFormatSettings();
  settings.PageBreak = 1;
  settings.PageWindow = 1;
  zelvane::NormalizePageOptions(settings);
  RunConversionBenchmark(state, settings, 1, 1);
}
BENCHMARK(BM_ConvertPageSplitEdition)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7)->Arg(20)->Arg(2);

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

// The processor, for the record beside the figures (the benchmark library gives the load).
void ReportMachine() {
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("model name", 0) == 0) {
      std::printf("CPU:%s\n", line.substr(line.find(':') + 1).c_str());
      return;
    }
  }
}

int main(int argc, char** argv) {
  // --no_peak_memory leaves out the conversions of 100 MB texts, which take minutes.
  bool peakMemory = true;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no_peak_memory") == 0) {
      peakMemory = false;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  ReportMachine();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (peakMemory) ReportPeakMemory();
  return 0;
}
