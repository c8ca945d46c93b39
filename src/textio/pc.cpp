/*
 * Keys pass through one queue: the device fills it, and pollKey and waitKey take from its front,
 * turning a Break key into a run-time error on the way.
 */
#include "textio/pc.h"

#include "textio/run_time_error.h"

namespace korvel {

namespace {

std::string takeKey(Pc& pc) {
  std::string key = std::move(pc.keys.waiting.front());
  pc.keys.waiting.pop_front();
  // The key has already left the queue here, so a later waitKey does not meet the same Break
  // again.
  if (key == keys::CTRL_C || key == keys::CTRL_BREAK) raiseError(errors::BREAK);
  return key;
}

}  // namespace

std::string pollKey(Pc& pc) {
  if (pc.keys.waiting.empty() && pc.device) pc.device->pumpKeys(pc.keys, pc.screen);
  if (pc.keys.waiting.empty()) return {};
  return takeKey(pc);
}

std::string waitKey(Pc& pc) {
  if (pc.keys.waiting.empty()) {
    if (!pc.device) throw EndOfInput{};
    pc.device->waitForKey(pc.keys, pc.screen);
    if (pc.keys.waiting.empty()) throw EndOfInput{};
  }
  return takeKey(pc);
}

void honourBreak(Pc& pc) {
  if (pc.device) pc.device->pumpKeys(pc.keys, pc.screen);
  // The Break key stays queued after this raise; reportRunTimeError drops it before it waits.
  for (const std::string& key : pc.keys.waiting)
    if (key == keys::CTRL_C || key == keys::CTRL_BREAK) raiseError(errors::BREAK);
}

void dropTypedKeys(Pc& pc) {
  if (pc.device) pc.device->pumpKeys(pc.keys, pc.screen);
  pc.keys.waiting.clear();
}

void present(Pc& pc) {
  if (pc.device) pc.device->present(pc.screen);
}

}  // namespace korvel
