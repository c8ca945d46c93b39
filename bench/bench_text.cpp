// Cost of the text rules on the program's hot paths: number texts for the
// report rows and plot labels, and a full screen of printed items.
#include <benchmark/benchmark.h>

#include <vector>

#include "textio/number_text.h"
#include "textio/parse_number.h"
#include "textio/pc.h"
#include "textio/print_layout.h"
#include "textio/using_field.h"

namespace korvel {
namespace {

// Values of the kind a report row holds: angles, ranges, signals, days.
std::vector<Single> singleValues() {
  std::vector<Single> v;
  for (int i = 0; i < 256; ++i) {
    v.push_back(static_cast<Single>(i) * 1.37f);
    v.push_back(359.99f / static_cast<Single>(i + 1));
    v.push_back(-static_cast<Single>(i) * 0.25f);
    v.push_back(1234.5f + static_cast<Single>(i) * 10.0f);
  }
  return v;
}

std::vector<Double> doubleValues() {
  std::vector<Double> v;
  for (int i = 0; i < 1024; ++i) v.push_back(24000.0 + i / 7.0);
  return v;
}

void BM_NumberTextSingle(benchmark::State& state) {
  const auto values = singleValues();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numberText(values[i], NumberKind::Single));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_NumberTextSingle);

void BM_NumberTextDouble(benchmark::State& state) {
  const auto values = doubleValues();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numberText(values[i], NumberKind::Double));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_NumberTextDouble);

void BM_UsingField(benchmark::State& state) {
  const auto values = singleValues();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(usingField(values[i], NumberKind::Single, "####.####"));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_UsingField);

void BM_ParseNumber(benchmark::State& state) {
  const char* texts[] = {" 51.6416", "0.0001234", "15.48881556", "-3.25", "1.5e3"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(parseNumber(texts[i]));
    i = (i + 1) % 5;
  }
}
BENCHMARK(BM_ParseNumber);

// 24 report-like rows of text and numbers through the screen model,
// with the scrolling that follows each line end.
void BM_FullScreenOfRows(benchmark::State& state) {
  Pc pc;
  const TextSink out = TextSink::of(pc);
  const auto values = singleValues();
  std::size_t k = 0;
  for (auto _ : state) {
    for (int row = 0; row < 24; ++row) {
      printItem(out, "ISS  ");
      printItem(out, "12:34:56");
      for (int col = 0; col < 8; ++col) {
        tabTo(out, 16 + col * 8);
        printNumber(out, values[k]);
        k = (k + 1) % values.size();
      }
      endLine(out);
    }
    pc.screen.scrolledOff.clear();
  }
  state.SetItemsProcessed(state.iterations() * 24 * 8);
}
BENCHMARK(BM_FullScreenOfRows);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
