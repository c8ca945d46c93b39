// The program's entry: takes the terminal (and a window, when one can be
// opened), runs the program, and gives the terminal back on every way out.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "cli/command_line.h"
#include "cli/sample_directory.h"
#include "driver/program.h"
#include "textio/devices/terminal_tty.h"
#include "textio/devices/terminal_view.h"
#include "textio/devices/window_view.h"
#include "textio/files.h"
#include "textio/pc.h"
#include "textio/run_time_error.h"

namespace {

// Exit status after a Break, as shells expect of a program ended by Ctrl-C.
constexpr int BREAK_STATUS = 128 + SIGINT;

void onTerminatingSignal(int signo) {
  // A save in progress leaves no temporary file; the old element file stays.
  korvel::removeTemporaryFiles();
  korvel::TerminalView::restoreTerminal();
  ::_exit(128 + signo);
}

void installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = onTerminatingSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signo);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signo, &action, nullptr);
  // A file grown past the size limit is a full disk to the program ("Disk
  // full"), not a reason to die.
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvel;
  // Arguments ask for the command line (--help, --version, subcommands);
  // without any, this is the interactive program.
  if (argc > 1) return cli::runCommandLine(argc, argv);
  if (!::isatty(STDIN_FILENO)) {
    std::fputs("korvel: standard input is not a terminal; KORVEL is an interactive program\n",
               stderr);
    return 2;
  }
  installSignalHandlers();
  std::set_terminate([] {
    korvel::removeTemporaryFiles();
    korvel::TerminalView::restoreTerminal();
    std::abort();
  });

  TerminalView terminal(STDIN_FILENO, STDOUT_FILENO, terminalStyleFromEnvironment());
  std::unique_ptr<Device> window;
#ifdef KORVEL_HAVE_SDL
  window = makeWindowView(terminal);
#endif
  auto pc = std::make_unique<Pc>();
  pc->device = window ? window.get() : static_cast<Device*>(&terminal);
  auto program = std::make_unique<Program>();

  int status = 0;
  std::optional<RunTimeError> failure;
  try {
    runProgram(*pc, *program);
  } catch (const RunTimeError& error) {
    reportRunTimeError(*pc, error);
    failure = error;
    status = error.text == errors::BREAK ? BREAK_STATUS : 1;
  } catch (const EndOfInput&) {
    status = 1;
  }
  present(*pc);  // the last keys' echo
  window.reset();
  TerminalView::restoreTerminal();
  // The error once more where a shell user looks, below the restored screen.
  // A missing element file in an empty directory: where the samples are.
  if (failure)
    std::fprintf(stderr, "%s%s\n", runTimeErrorSummary(*failure).c_str(),
                 cli::missingSamplesHint(failure->text, failure->file).c_str());
  return status;
}
