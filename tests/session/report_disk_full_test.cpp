// A File run on a disk that fills up: the run ends with "Disk full", and
// KORVEL.OUT holds only whole records, the ones written before the disk
// filled, so a program reading the report never meets half a row.
#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/session.h"

namespace korvel {
namespace {

using testing::FileSizeLimit;
using testing::ISS_RECORD;
using testing::Session;

std::string fileRunReport(std::size_t sizeLimit, std::string& outcome) {
  Session s;
  s.writeFile("KORVEL.ORB", ISS_RECORD);
  s.answer("", "", "", "", "", "f", "", "");
  {
    FileSizeLimit limit(sizeLimit);
    outcome = s.run();
  }
  return s.readFile("KORVEL.OUT");
}

TEST(ReportDiskFull, ReportKeepsWholeRecordsUpToTheFullDisk) {
  std::string outcome;
  const std::string whole = fileRunReport(RLIM_INFINITY, outcome);
  ASSERT_EQ(outcome, "end of input");
  ASSERT_GT(whole.size(), 4000u);

  // Limits that cut a record in its middle, and one right at a line end.
  const std::size_t firstLineEnd = whole.find("\r\n") + 2;
  const std::size_t secondLineEnd = whole.find("\r\n", firstLineEnd) + 2;
  for (const std::size_t limit : {std::size_t{1000}, std::size_t{2501}, secondLineEnd}) {
    SCOPED_TRACE(limit);
    const std::string cut = fileRunReport(limit, outcome);
    EXPECT_EQ(outcome.substr(0, 9), "Disk full");
    ASSERT_LE(cut.size(), limit);
    ASSERT_FALSE(cut.empty());
    // A prefix of the whole report that ends at a record's end.
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
    EXPECT_EQ(cut.substr(cut.size() - 2), "\r\n");
    EXPECT_EQ(whole.substr(cut.size() - 2, 2), "\r\n");
  }
}

}  // namespace
}  // namespace korvel
