// Helpers shared by the scenario and story suites: code page 932 text for
// expectations, and raw scenario files written into the working folder.
#pragma once

#include <iconv.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/screen/scenario_format.h"

namespace fixture {

// UTF-8 to code page 932, for the bytes a test expects to see.
inline std::string Cp932(std::string_view utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) throw std::runtime_error("not CP932");
  out.resize(out.size() - outLeft);
  return out;
}

// The four text lines of one record, as raw bytes (already code page 932).
using RawRecord = std::array<std::string, kScenarioTextLines>;

// Stores a record's line the way the game's file does: 48 bytes, padded
// with 0 bytes, every byte shifted, then CR LF.
inline void AppendStoredLine(std::string& file, const std::string& text) {
  for (int b = 0; b < kScenarioTextBytes; ++b) {
    unsigned char byte = b < static_cast<int>(text.size()) ? text[b] : 0;
    file.push_back(static_cast<char>((byte + kScenarioByteShift) & 0xFF));
  }
  file += "\r\n";
}

// Writes records 0, 1, ... to SCENARIO.111 in the working folder; `cut`
// keeps only that many bytes of the file (a short file) when not negative.
inline void WriteRawScenario(const std::vector<RawRecord>& records, long cut = -1) {
  std::string file;
  for (size_t n = 0; n < records.size(); ++n) {
    AppendStoredLine(file, std::to_string(n));
    for (const std::string& line : records[n]) AppendStoredLine(file, line);
  }
  if (cut >= 0) file.resize(static_cast<size_t>(cut));
  std::ofstream("SCENARIO.111", std::ios::binary).write(file.data(), file.size());
}

}  // namespace fixture
