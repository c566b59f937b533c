// Helpers shared by the scenario and story suites: code page 932 text for
// expectations, and raw scenario files written into the working folder.
#pragma once

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/screen/scenario_format.h"
#include "tools/scenario/scenario_writer.h"

namespace fixture {

// UTF-8 to code page 932, for the bytes a test expects to see.
inline std::string Cp932(std::string_view utf8) {
  std::string out;
  size_t badAt = 0;
  if (!scenario::EncodeCp932(utf8, out, badAt)) throw std::runtime_error("not CP932");
  return out;
}

// The four text lines of one record, as raw bytes (already code page 932).
using RawRecord = std::array<std::string, kScenarioTextLines>;

// Writes records 0, 1, ... to SCENARIO.111 in the working folder, the bytes
// as given (the writer would refuse some of them); `cut` keeps only that many
// bytes of the file (a short file) when not negative.
inline void WriteRawScenario(const std::vector<RawRecord>& records, long cut = -1) {
  std::string file;
  for (size_t n = 0; n < records.size(); ++n) {
    scenario::AppendStoredLine(file, std::to_string(n));
    for (const std::string& line : records[n]) scenario::AppendStoredLine(file, line);
  }
  if (cut >= 0) file.resize(static_cast<size_t>(cut));
  std::ofstream("SCENARIO.111", std::ios::binary).write(file.data(), file.size());
}

}  // namespace fixture
