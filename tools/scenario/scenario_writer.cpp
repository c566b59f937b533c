#include "tools/scenario/scenario_writer.h"

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/screen/scenario_format.h"

namespace scenario {

bool EncodeCp932(std::string_view utf8, std::string& out, size_t& badAt) {
  out.clear();
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    badAt = 0;
    return false;
  }
  std::string buffer(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPtr = buffer.data();
  size_t outLeft = buffer.size();
  size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
  bool ok = result != static_cast<size_t>(-1) && inLeft == 0;
  badAt = utf8.size() - inLeft;
  iconv_close(converter);
  if (!ok) return false;
  out.assign(buffer.data(), buffer.size() - outLeft);
  return true;
}

void AppendStoredLine(std::string& file, const std::string& encoded) {
  for (int b = 0; b < kScenarioTextBytes; ++b) {
    unsigned char byte = b < static_cast<int>(encoded.size()) ? encoded[b] : 0;
    file.push_back(static_cast<char>((byte + kScenarioByteShift) & 0xFF));
  }
  file.append("\r\n");
}

namespace {

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Checks one encoded line against the 48-byte, two-byte-cell layout.
// `cells` asks for the cell check too (the label line is never drawn).
bool CheckLine(const std::string& encoded, bool cells, std::string& reason) {
  size_t offset = 0;
  while (offset < encoded.size()) {
    bool wide = IsLeadByte(static_cast<unsigned char>(encoded[offset]));
    if (wide && offset + 1 == static_cast<size_t>(kScenarioTextBytes)) {
      reason = "splits a double-byte character across the 48-byte end";
      return false;
    }
    if (wide && cells && offset % 2 == 1) {
      reason = "puts a double-byte character at odd byte " + std::to_string(offset) +
               ", splitting it across two cells";
      return false;
    }
    offset += wide ? 2 : 1;
  }
  if (encoded.size() > static_cast<size_t>(kScenarioTextBytes)) {
    reason = "is " + std::to_string(encoded.size()) +
             " bytes in code page 932, longer than 48";
    return false;
  }
  return true;
}

struct Record {
  int number;
  int sourceLine;
  std::string label;              // "7 innkeeper-question", encoded
  std::vector<std::string> lines; // encoded text lines
  int blankRun = 0;               // blank lines not yet known to be inner ones
};

}  // namespace

std::vector<Refusal> BuildScenarioFile(std::string_view source, std::string& file, int lastRecord) {
  std::vector<Refusal> refusals;
  std::vector<Record> records;
  file.clear();
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);

  // Encodes and checks one line; answers false after noting the refusal.
  auto encode = [&refusals](std::string_view text, int lineNumber, bool cells,
                            std::string& encoded) {
    size_t badAt = 0;
    std::string reason;
    for (size_t at = 0; at < text.size(); ++at) {
      auto byte = static_cast<unsigned char>(text[at]);
      if (byte < 0x20 || byte == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", byte);
        refusals.push_back({lineNumber, std::string("holds the control character ") + code + " at byte " +
                                            std::to_string(at) + " of the line"});
        return false;
      }
    }
    if (!EncodeCp932(text, encoded, badAt)) {
      refusals.push_back({lineNumber, "does not encode in code page 932 (at byte " +
                                          std::to_string(badAt) + " of the line)"});
      return false;
    }
    if (!CheckLine(encoded, cells, reason)) {
      refusals.push_back({lineNumber, reason});
      return false;
    }
    return true;
  };

  int lineNumber = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '#') continue;

    if (!line.empty() && line.front() == '@') {
      size_t digits = 0;
      while (1 + digits < line.size() && line[1 + digits] >= '0' && line[1 + digits] <= '9') {
        ++digits;
      }
      bool ended = 1 + digits == line.size() || line[1 + digits] == ' ';
      if (digits == 0 || digits > 4 || !ended) {
        refusals.push_back({lineNumber, "a record begins with '@', its number (at most 4 "
                                        "digits) and, after a space, an optional label"});
        records.push_back({-1, lineNumber, {}, {}});  // its lines still get checked
        continue;
      }
      Record record{std::stoi(std::string(line.substr(1, digits))), lineNumber, {}, {}};
      int highestBefore = -1;
      for (const Record& earlier : records) {
        highestBefore = std::max(highestBefore, earlier.number);
        if (earlier.number == record.number) {
          refusals.push_back({lineNumber, "record " + std::to_string(record.number) +
                                              " is repeated (first at line " +
                                              std::to_string(earlier.sourceLine) + ")"});
          record.number = -1;
        }
      }
      if (record.number >= 0 && record.number < highestBefore) {
        refusals.push_back({lineNumber, "record " + std::to_string(record.number) +
                                            " is out of order: it comes after record " +
                                            std::to_string(highestBefore)});
      }
      encode(line.substr(1), lineNumber, false, record.label);
      records.push_back(std::move(record));
      continue;
    }

    if (records.empty()) {
      if (!line.empty()) refusals.push_back({lineNumber, "text before the first record"});
      continue;
    }
    Record& record = records.back();
    if (line.empty()) {
      ++record.blankRun;
      continue;
    }
    if (record.lines.size() + record.blankRun >= static_cast<size_t>(kScenarioTextLines)) {
      std::string which =
          record.number >= 0 ? "record " + std::to_string(record.number) : "the record";
      refusals.push_back({lineNumber, which + " has more than four lines"});
      continue;
    }
    for (; record.blankRun > 0; --record.blankRun) record.lines.emplace_back();
    std::string encoded;
    encode(line, lineNumber, true, encoded);
    record.lines.push_back(std::move(encoded));
  }

  if (!source.empty() && source.back() != '\n') {
    refusals.push_back({lineNumber, "the last line has no line end: is the source cut short?"});
  }
  if (records.empty()) {
    refusals.push_back({lineNumber, "no records"});
    return refusals;
  }
  // Every number from 0 to the highest must be there; a gap is named at the
  // record that follows it.
  std::vector<const Record*> byNumber;
  for (const Record& record : records) {
    if (record.number >= 0) byNumber.push_back(&record);
  }
  std::sort(byNumber.begin(), byNumber.end(),
            [](const Record* a, const Record* b) { return a->number < b->number; });
  int expected = 0;
  for (const Record* record : byNumber) {
    if (record->number > expected) {
      int last = record->number - 1;
      std::string which = last == expected ? "record " + std::to_string(expected) + " is"
                                           : "records " + std::to_string(expected) + " to " +
                                                 std::to_string(last) + " are";
      refusals.push_back({record->sourceLine, which + " missing before record " +
                                                  std::to_string(record->number)});
    }
    expected = record->number + 1;
  }
  if (expected <= lastRecord) {
    std::string which = expected == lastRecord ? "record " + std::to_string(expected) + " is"
                                               : "records " + std::to_string(expected) + " to " +
                                                     std::to_string(lastRecord) + " are";
    refusals.push_back({lineNumber, which + " missing at the end: is the source cut short?"});
  }
  if (!refusals.empty()) return refusals;

  for (const Record* record : byNumber) {
    AppendStoredLine(file, record->label);
    for (int l = 0; l < kScenarioTextLines; ++l) {
      AppendStoredLine(file, l < static_cast<int>(record->lines.size()) ? record->lines[l] : "");
    }
  }
  return refusals;
}

namespace {

// Where the file goes: the output itself, or the file a link to it names.
// Empty after saying why when the output is there and is not a regular file:
// a FIFO, a device or a folder must not be replaced by a file.
std::string ReplaceableTarget(const std::string& outputPath) {
  struct stat seen;
  if (lstat(outputPath.c_str(), &seen) != 0) {
    if (errno == ENOENT) return outputPath;
    std::cerr << outputPath << ": cannot be examined (" << std::strerror(errno) << ")\n";
    return {};
  }
  const bool link = S_ISLNK(seen.st_mode);
  if (link && stat(outputPath.c_str(), &seen) != 0) {
    std::cerr << outputPath << ": is a link to nothing, left as it is\n";
    return {};
  }
  if (S_ISDIR(seen.st_mode)) {
    std::cerr << outputPath << ": is a folder, not a file\n";
    return {};
  }
  if (!S_ISREG(seen.st_mode)) {
    std::cerr << outputPath << ": is not a regular file, left as it is\n";
    return {};
  }
  if (!link) return outputPath;
  char* resolved = realpath(outputPath.c_str(), nullptr);
  if (!resolved) {
    std::cerr << outputPath << ": cannot be examined (" << std::strerror(errno) << ")\n";
    return {};
  }
  std::string target = resolved;
  std::free(resolved);
  return target;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Writes `bytes` beside the target under a fresh name and renames it over the
// target only once it is whole and on the disk, so a failed write (a full
// disk) leaves the old file as it was and no temporary behind.
bool ReplaceFile(const std::string& outputPath, const std::string& bytes) {
  const std::string target = ReplaceableTarget(outputPath);
  if (target.empty()) return false;
  std::string temporary = target + ".new.XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    std::cerr << outputPath << ": cannot be written (" << std::strerror(errno) << ")\n";
    return false;
  }
  mode_t mask = umask(0);
  umask(mask);
  bool written = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    std::cerr << outputPath << ": cannot be written (" << std::strerror(error) << ")\n";
    unlink(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    std::cerr << outputPath << ": cannot be replaced (" << std::strerror(errno) << ")\n";
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WriteScenarioFile(const std::string& sourcePath, const std::string& outputPath, int lastRecord) {
  std::error_code error;
  auto status = std::filesystem::status(sourcePath, error);
  if (std::filesystem::is_directory(status)) {
    std::cerr << sourcePath << ": is a folder, not a file\n";
    return false;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::cerr << sourcePath << ": is not a regular file\n";
    return false;
  }
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    std::cerr << sourcePath << ": cannot be read\n";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string file;
  std::vector<Refusal> refusals = BuildScenarioFile(text.str(), file, lastRecord);
  for (const Refusal& refusal : refusals) {
    std::cerr << sourcePath << ":" << refusal.sourceLine << ": " << refusal.reason << "\n";
  }
  if (!refusals.empty()) return false;
  return ReplaceFile(outputPath, file);
}

}  // namespace scenario
