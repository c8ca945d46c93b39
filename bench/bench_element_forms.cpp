// Reading a 30,000-object element file in each form on one core: the
// made-up catalogue (tools/make_catalogue.py) as two-line text and as OMM
// CSV, JSON, XML and KVN (tools/make_omm.py). Reported: the time to the
// records of a run, and, measured in a fresh process of this program
// (--peak FILE), the peak memory the read adds as a multiple of the
// file's size: in all (the file's bytes, the parser's and the records of
// the run) and without the records the run keeps.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "passes/inputs/element_sources.h"

namespace korvel::passes {
namespace {

long statusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return 0;
}

// The peak memory of one read in a fresh process: in all, and that of
// the records alone (which the run keeps, whatever the form).
std::pair<double, double> peakOfRead(const std::string& path) {
  const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --peak '" + path + "'";
  std::FILE* child = ::popen(command.c_str(), "r");
  double all = 0, records = 0;
  if (child) {
    if (std::fscanf(child, "%lf %lf", &all, &records) != 2) all = records = 0;
    ::pclose(child);
  }
  return {all, records};
}

void BM_ReadElementFile(benchmark::State& state, const char* form) {
  const std::string path = std::string(KORVEL_BENCH_FORMS) + "." + form;
  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  const auto fileBytes = static_cast<double>(probe.tellg());
  std::size_t records = 0;
  for (auto _ : state) {
    const Result<ElementFiles> files = readElementFiles({path}, {}, 1);
    records = files->records.size();
    benchmark::DoNotOptimize(files->records.data());
  }
  const auto [all, kept] = peakOfRead(path);
  state.counters["records"] = static_cast<double>(records);
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["peak_x_file"] = all / fileBytes;
  state.counters["peak_without_records_x_file"] = (all - kept) / fileBytes;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fileBytes));
}
BENCHMARK_CAPTURE(BM_ReadElementFile, two_line, "tle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadElementFile, omm_csv, "csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadElementFile, omm_json, "json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadElementFile, omm_xml, "xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadElementFile, omm_kvn, "kvn")->Unit(benchmark::kMillisecond);

// The child of peakOfRead: prints the peak bytes one read adds, and the
// bytes its records hold once the read is done.
int measurePeak(const std::string& path) {
  const long before = statusKilobytes("VmRSS:");
  const std::size_t inUse = ::mallinfo2().uordblks + ::mallinfo2().hblkhd;
  const Result<ElementFiles> files = readElementFiles({path}, {}, 1);
  const long peak = statusKilobytes("VmHWM:");
  const std::size_t kept = ::mallinfo2().uordblks + ::mallinfo2().hblkhd - inUse;
  benchmark::DoNotOptimize(files->records.data());
  std::printf("%f %f\n", double(peak - before) * 1024, double(kept));
  return 0;
}

}  // namespace
}  // namespace korvel::passes

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--peak") return korvel::passes::measurePeak(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
