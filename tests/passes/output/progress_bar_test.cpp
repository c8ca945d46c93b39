// The progress bar's text: the counts agree in number with what they count.
#include "passes/output/progress_bar.h"

#include <gtest/gtest.h>

namespace korvel::passes {
namespace {

TEST(ProgressBar, CountsAgreeInNumber) {
  const struct {
    std::size_t done, total, crossings;
    const char* counts;
  } cases[] = {
      {0, 1, 0, " 0/1 object, 0 crossings, 2.5 s"},
      {1, 1, 1, " 1/1 object, 1 crossing, 2.5 s"},
      {3, 20000, 567, " 3/20000 objects, 567 crossings, 2.5 s"},
  };
  for (const auto& c : cases) {
    const std::string line = progressLine(c.done, c.total, c.crossings, 2.5, 80);
    EXPECT_NE(line.find(c.counts), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - std::string(c.counts).size()), c.counts) << line;
  }
}

}  // namespace
}  // namespace korvel::passes
