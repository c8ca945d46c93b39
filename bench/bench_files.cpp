// Cost of scanning a large two-line element file: 100 MB of sets of other
// catalogue numbers with one matching set at the end, read from disk as the
// import reads it. The peak resident memory of the process is reported as a
// counter: the scan holds one chunk of the file, not the file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "elements/engine.h"
#include "elements/two_line_import.h"
#include "support/iss_record.h"
#include "textio/pc.h"

namespace korvel {
namespace {

constexpr std::size_t FILE_BYTES = 100u * 1000u * 1000u;

const std::string OTHER_SET =
    "OBJECT A\r\n"
    "1 99999U 74089B   18184.50000000 -.00000030  00000-0  10000-3 0  9998\r\n"
    "2 99999 101.7000 150.0000 0012000 100.0000 260.0000 12.53600000 19999\r\n";
const std::string ISS_SET =
    "ISS (ZARYA)\r\n"
    "1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993\r\n"
    "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106\r\n";

// Writes the file once, a megabyte at a time.
std::string largeTwoLineFile() {
  const std::string path = "/tmp/korvel-bench-" + std::to_string(::getpid()) + ".TXT";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::string block;
  while (block.size() < 1000000) block += OTHER_SET;
  for (std::size_t written = 0; written < FILE_BYTES; written += block.size())
    std::fwrite(block.data(), 1, block.size(), f);
  std::fwrite(ISS_SET.data(), 1, ISS_SET.size(), f);
  std::fclose(f);
  return path;
}

void BM_ScanTwoLineFile100MB(benchmark::State& state) {
  const std::string path = largeTwoLineFile();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto pc = std::make_unique<Pc>();
    ElementTable table;
    prepareElementTable(table);
    table.slots[1] = testing::issSet();
    InputFile file = openInput(path);
    scanTwoLineFile(*pc, table, 1, "ISS  ", file);
    benchmark::DoNotOptimize(table.slots[1].meanMotion);
    bytes += FILE_BYTES;
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ScanTwoLineFile100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace korvel
BENCHMARK_MAIN();
