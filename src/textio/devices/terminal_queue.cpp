/*
 * Buffers terminal output in two stages. Rows wait in the backlog until nextRows hands them to a
 * frame, and the frame's bytes wait in `pending` until sendSome writes them. `written` counts the
 * bytes of `pending` already taken, so the two are reset together.
 */
#include "textio/devices/terminal_queue.h"

#include <poll.h>

#include <algorithm>

namespace korvel {

void takeRows(TerminalQueue& q, std::vector<TextRow>& rows) {
  if (rows.empty()) return;
  const std::size_t keep = TerminalQueue::BACKLOG_ROWS;
  if (rows.size() >= keep) {
    // The new rows alone fill the backlog, so the old ones go too: 300 waiting and 2100 new add
    // 400 to the skipped count.
    q.skippedRows += static_cast<long>(q.backlog.size() + rows.size() - keep);
    q.backlog.assign(rows.end() - static_cast<long>(keep), rows.end());
  } else {
    q.backlog.insert(q.backlog.end(), rows.begin(), rows.end());
    const std::size_t over = q.backlog.size() > keep ? q.backlog.size() - keep : 0;
    q.backlog.erase(q.backlog.begin(), q.backlog.begin() + static_cast<long>(over));
    q.skippedRows += static_cast<long>(over);
  }
  rows.clear();
}

void dropRows(TerminalQueue& q) {
  q.backlog.clear();
  q.skippedRows = 0;
}

std::vector<TextRow> nextRows(TerminalQueue& q) {
  std::vector<TextRow> rows;
  // The dropped rows were older than the whole backlog, so their notice goes first, on top of
  // FRAME_ROWS.
  if (q.skippedRows > 0) rows.push_back(skippedRowsNotice(q.skippedRows));
  q.skippedRows = 0;
  const auto n = static_cast<long>(std::min(q.backlog.size(), TerminalQueue::FRAME_ROWS));
  rows.insert(rows.end(), q.backlog.begin(), q.backlog.begin() + n);
  q.backlog.erase(q.backlog.begin(), q.backlog.begin() + n);
  return rows;
}

TextRow skippedRowsNotice(long count) {
  const std::string text =
      "... " + std::to_string(count) + " rows not shown: the terminal fell behind ...";
  TextRow row;
  for (std::size_t c = 0; c < row.size() && c < text.size(); ++c)
    row[c].code = static_cast<std::uint8_t>(text[c]);
  return row;
}

bool behind(const TerminalQueue& q) { return q.written < q.pending.size(); }

void queueOutput(TerminalQueue& q, const std::string& out) {
  if (q.gone) return;
  if (!behind(q)) {
    q.pending.clear();
    q.written = 0;
  }
  q.pending += out;
}

void sendSome(TerminalQueue& q) {
  if (!behind(q)) return;
  const long n =
      writeWithoutWaiting(q.output, q.pending.data() + q.written, q.pending.size() - q.written);
  // With `pending` emptied, behind() turns false, which also ends the loop in sendAll.
  if (n < 0) {
    q.gone = true;
    q.pending.clear();
    q.written = 0;
    return;
  }
  q.written += static_cast<std::size_t>(n);
  if (!behind(q)) {
    q.pending.clear();
    q.written = 0;
  }
}

void sendAll(TerminalQueue& q) {
  for (sendSome(q); behind(q); sendSome(q)) {
    // Waits at most 100 ms for room; sendSome tries again whatever poll returned.
    pollfd p{q.output.fd, POLLOUT, 0};
    ::poll(&p, 1, 100);
  }
}

}  // namespace korvel
