// Turns the scenario source (UTF-8 text, one block per record) into the bytes
// of "SCENARIO.111", and its labels into the names the game's code uses.
//
// Source format:
//   # a comment line (only at the start of a line)
//   @7 yes-no-question         a record: its number, then an optional label
//   first text line            up to four text lines follow, kept exactly as
//   second text line           written (trailing spaces count)
//
// Records run 0, 1, 2, ... without gaps. Blank lines at the end of a record
// only separate records; a blank line between text lines is an empty line.
// A label names its record in the game's code: "yes-no-question" is
// kRecordYesNoQuestion, so a label is lower-case letters and digits in words
// joined by single hyphens, the first word beginning with a letter, and no two
// labels may make the same name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// UTF-8 to code page 932 through glibc's converter ("CP932", which keeps the
// NEC and IBM extensions). On failure `badAt` is the byte of `utf8` where
// conversion stopped.
bool EncodeCp932(std::string_view utf8, std::string& out, size_t& badAt);

// Appends one line as the file stores it: the first 48 bytes of `encoded`,
// padded with 0 bytes, each raised by the shift, then CR LF.
void AppendStoredLine(std::string& file, const std::string& encoded);

struct Refusal {
  int sourceLine;      // 1-based line of the source
  std::string reason;
};

// The last record the game reads: a source without every record from 0 to
// this one is cut short.
constexpr int kLastScenarioRecord = 50;

// Builds the whole file into `file`. Answers every refusal found; the file is
// good only when none is answered. Records 0 to `lastRecord` must all be there.
std::vector<Refusal> BuildScenarioFile(std::string_view source, std::string& file,
                                       int lastRecord = kLastScenarioRecord);

// Builds the header that names the labelled records (enum ScenarioRecord) into
// `header`; the same checks as BuildScenarioFile.
std::vector<Refusal> BuildRecordNames(std::string_view source, std::string& header,
                                      int lastRecord = kLastScenarioRecord);

// Reads `sourcePath`, builds the file and writes it to `outputPath` (or the
// file a link there names) through a temporary file beside it and a rename,
// so a refused source or a failed write leaves the old file as it was. An
// output that is there and is not a regular file (a FIFO, a device, a folder,
// a socket), and an empty path, are refused and left alone. Prints each
// refusal as "source:line: reason" or "output: reason" to stderr. Answers
// false when nothing was written. With `namesPath`, the header of record
// names is written there the same way, from the same reading; both outputs
// are checked before either is replaced.
bool WriteScenarioFile(const std::string& sourcePath, const std::string& outputPath,
                       int lastRecord = kLastScenarioRecord,
                       const std::optional<std::string>& namesPath = std::nullopt);

}  // namespace scenario
