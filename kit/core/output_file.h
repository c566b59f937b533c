// Files the kit and the programs above it write (Log.txt, frames, states,
// hashes). An output never blocks: a FIFO with no reader fails at once, as
// a full disk does, instead of hanging the run. Not for the game.
#pragma once

#include <string>
#include <string_view>

namespace kitfile {

// Opens `path` for writing from its start (created, or emptied when it is a
// file) without waiting on it; the descriptor writes normally afterwards, so
// a pipe with a reader keeps working. -1 with errno set otherwise.
int OpenOutput(const std::string& path);

// Writes the whole of `bytes` to `path` (its folders made first) through
// OpenOutput; false when the open, any write or the close failed.
bool WriteOutput(const std::string& path, std::string_view bytes);

}  // namespace kitfile
