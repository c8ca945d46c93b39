// The output of a run, as the menu answer chose it.
#pragma once

namespace korvel {

enum class OutputMode { Screen, File, Next, Plot };

}  // namespace korvel
