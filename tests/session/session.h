// A whole program run headless: scripted keys, a fixed clock and a fresh
// temporary working directory.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/program.h"
#include "textio/headless.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"
#include "textio/screen.h"

namespace korvel::testing {

class Session {
 public:
  Session() {
    char pattern[] = "/tmp/korvel-session-XXXXXX";
    directory_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    pc.device = &device;
    pc.screen.history = &history;
    pc.clock.fixed = LocalTime{2008, 9, 20, 12, 0, 0, 0};
  }
  ~Session() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Queues answers, one per prompt; each gets its Enter.
  template <typename... Answers>
  void answer(const Answers&... answers) {
    (device.answers.push_back(std::string(answers) + "\r"), ...);
  }
  // Runs the program until it quits or the script runs out.
  // Returns "quit", "end of input" or the run-time error line.
  std::string run() {
    try {
      runProgram(pc, program);
      return "quit";
    } catch (const EndOfInput&) {
      return "end of input";
    } catch (const RunTimeError& e) {
      return runTimeErrorLine(e);
    }
  }
  std::string row(int r) const { return rowText(pc.screen, r); }
  // Every row that left the screen and every row still on it, in order.
  std::string transcript() const {
    std::string text;
    for (const TextRow& r : history) {
      std::string line;
      for (const Cell& c : r) line.push_back(static_cast<char>(c.code));
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    for (int r = 1; r <= Screen::ROWS; ++r) text += row(r) + "\n";
    return text;
  }
  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  std::string readFile(const std::string& name) const {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path directory() const { return directory_; }

  std::vector<TextRow> history;
  ScriptedDevice device;
  Pc pc;
  Program program;

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace korvel::testing
