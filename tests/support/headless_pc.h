// A headless PC for one test: scripted keys, a fixed clock, and a fresh
// temporary working directory that is the current one until it is removed.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scripted_device.h"
#include "textio/pc.h"
#include "textio/screen.h"

namespace korvel::testing {

class HeadlessPc {
 public:
  // `prefix` names the directory, "/tmp/<prefix>-XXXXXX".
  explicit HeadlessPc(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    pc.device = &device;
    pc.screen.history = &history;
    pc.clock.fixed = LocalTime{2008, 9, 20, 12, 0, 0, 0};
  }
  ~HeadlessPc() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  HeadlessPc(const HeadlessPc&) = delete;
  HeadlessPc& operator=(const HeadlessPc&) = delete;

  // Queues answers, one per prompt; each gets its Enter.
  template <typename... Answers>
  void answer(const Answers&... answers) {
    (device.answers.push_back(std::string(answers) + "\r"), ...);
  }

  std::string row(int r) const { return rowText(pc.screen, r); }
  // Every row that left the screen, then every row on it, each without its
  // trailing blanks.
  std::vector<std::string> rows() const {
    std::vector<std::string> lines;
    for (const TextRow& r : history) {
      std::string line;
      for (const Cell& c : r) line.push_back(static_cast<char>(c.code));
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    for (int r = 1; r <= Screen::ROWS; ++r) lines.push_back(row(r));
    return lines;
  }

  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path directory() const { return directory_; }

  std::vector<TextRow> history;
  ScriptedDevice device;
  Pc pc;

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace korvel::testing
