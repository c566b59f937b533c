/*
 * Turns a UTF-8 scenario source into a file of fixed-size records and, on request, into a C++
 * header that names the labelled ones. ParseSource splits and encodes the text, then
 * CheckNumbering and CheckNames judge the records together; they collect refusals instead of
 * stopping at the first, and output is built only when that list is empty. The numbered and named
 * lists are pointers into the parsed records, so those records have to stay where they are while
 * the lists are in use. WriteScenarioFile takes its outputs through Begin, Write and Commit in
 * that order, so the real files are replaced last.
 */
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

// On failure `out` stays empty and `badAt` is the count of input bytes converted before the fault,
// which is the offset of the offending character; it is 0 when the converter itself cannot be
// opened.
bool EncodeCp932(std::string_view utf8, std::string& out, size_t& badAt) {
  out.clear();
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    badAt = 0;
    return false;
  }
  // Ample room: a character takes no more bytes in CP932 than in UTF-8, so the conversion cannot
  // stop for want of output space.
  std::string buffer(utf8.size() * 2 + 8, '\0');
  // iconv's signature wants a non-const pointer, but it only moves the pointer and does not write
  // to the input.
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

// Pads the line with zero bytes to kScenarioTextBytes and ends it with an unshifted CR LF. The
// padding is shifted like the text, so a reader that subtracts the shift gets zeros back. A 3-byte
// text in a 48-byte line gives 3 text bytes, 45 padding bytes and the line end. Longer text would
// be cut without notice, which is why CheckLine has to pass first.
void AppendStoredLine(std::string& file, const std::string& encoded) {
  for (int b = 0; b < kScenarioTextBytes; ++b) {
    unsigned char byte = b < static_cast<int>(encoded.size()) ? encoded[b] : 0;
    file.push_back(static_cast<char>((byte + kScenarioByteShift) & 0xFF));
  }
  file.append("\r\n");
}

namespace {

// The gap from 0xA0 to 0xDF matters: code page 932 keeps half-width katakana there as single
// bytes.
bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Checks one encoded line against the 48-byte, two-byte-cell layout.
// `cells` asks for the cell check too (the label line is never drawn).
bool CheckLine(const std::string& encoded, bool cells, std::string& reason) {
  // Walks by character, not by byte, because the second byte of a pair can itself look like a lead
  // byte.
  size_t offset = 0;
  while (offset < encoded.size()) {
    bool wide = IsLeadByte(static_cast<unsigned char>(encoded[offset]));
    // Tested before the cell and length rules so that a pair starting at byte 47 gets the more
    // exact reason; 47 is odd and the line is too long as well.
    if (wide && offset + 1 == static_cast<size_t>(kScenarioTextBytes)) {
      reason = "splits a double-byte character across the 48-byte end";
      return false;
    }
    // One single-byte character before a double-byte one puts the pair at offset 1 and is refused;
    // two of them put it at offset 2, which passes.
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
  int number = -1;                // -1 for a malformed '@' line
  // Refusals about the record as a whole are reported at this line, the one with its '@'.
  int sourceLine = 0;
  std::string label;              // "7 yes-no-question", encoded: the stored label line
  std::string labelText;          // "yes-no-question" as written; empty for none
  bool labelRefused = false;      // the label line is refused already
  // A refused line still takes a slot here, so the count of lines stays true to the source.
  std::vector<std::string> lines; // encoded text lines
  int blankRun = 0;               // blank lines not yet known to be inner ones
};

struct Source {
  std::vector<Record> records;  // in source order
  std::vector<Refusal> refusals;
  int lastLine = 0;
};

// Encodes and checks one line; answers false after noting the refusal.
bool EncodeLine(std::string_view text, int lineNumber, bool cells, std::string& encoded,
                std::vector<Refusal>& refusals) {
  // Looks at the raw UTF-8 before converting. Bytes of multi-byte characters are 0x80 or above, so
  // the test cannot hit the inside of one. Tabs are refused too.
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
  size_t badAt = 0;
  if (!EncodeCp932(text, encoded, badAt)) {
    refusals.push_back({lineNumber, "does not encode in code page 932 (at byte " +
                                        std::to_string(badAt) + " of the line)"});
    return false;
  }
  std::string reason;
  if (!CheckLine(encoded, cells, reason)) {
    refusals.push_back({lineNumber, reason});
    return false;
  }
  return true;
}

// Splits the source into records and encodes every line.
Source ParseSource(std::string_view source) {
  Source parsed;
  // Drops a byte order mark, which would otherwise hide the '@' or '#' that starts the first line.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Accepts CR LF sources; left in place, the CR would be refused as a control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comment lines vanish before records are looked at, so they neither count as blank lines nor
    // use up one of a record's text lines.
    if (!line.empty() && line.front() == '#') continue;

    if (!line.empty() && line.front() == '@') {
      size_t digits = 0;
      while (1 + digits < line.size() && line[1 + digits] >= '0' && line[1 + digits] <= '9') {
        ++digits;
      }
      // The number must be followed by the end of the line or a space, so "@7" and "@7 intro" pass
      // while "@7x" does not. The limit of four digits also keeps std::stoi below from
      // overflowing.
      bool ended = 1 + digits == line.size() || line[1 + digits] == ' ';
      if (digits == 0 || digits > 4 || !ended) {
        parsed.refusals.push_back({lineNumber, "a record begins with '@', its number (at most 4 "
                                               "digits) and, after a space, an optional label"});
        parsed.records.emplace_back().sourceLine = lineNumber;  // its lines still get checked
        continue;
      }
      Record record;
      record.number = std::stoi(std::string(line.substr(1, digits)));
      record.sourceLine = lineNumber;
      // Skips '@', the digits and the space: for "@7 intro" that is 3 characters, leaving "intro".
      // With "@7 " the offset equals the length and the label is empty.
      if (1 + digits < line.size()) record.labelText = line.substr(2 + digits);
      // The stored label keeps the number ("7 intro"). It is checked without the cell rule, and a
      // failure is remembered so that CheckNames does not complain about the same label again.
      record.labelRefused = !EncodeLine(line.substr(1), lineNumber, false, record.label, parsed.refusals);
      parsed.records.push_back(std::move(record));
      continue;
    }

    if (parsed.records.empty()) {
      if (!line.empty()) parsed.refusals.push_back({lineNumber, "text before the first record"});
      continue;
    }
    Record& record = parsed.records.back();
    if (line.empty()) {
      // Blank lines are only counted until more text follows. Trailing ones are therefore dropped,
      // while leading and inner ones are kept.
      ++record.blankRun;
      continue;
    }
    // The pending blanks count as lines too: with 2 lines stored and 2 blanks waiting, the next
    // text would be the fifth line and is refused. The counter is left alone, so further text in
    // that record is refused as well.
    if (record.lines.size() + record.blankRun >= static_cast<size_t>(kScenarioTextLines)) {
      std::string which =
          record.number >= 0 ? "record " + std::to_string(record.number) : "the record";
      parsed.refusals.push_back({lineNumber, which + " has more than four lines"});
      continue;
    }
    // Text has followed, so the waiting blanks become real empty lines; the loop also brings the
    // counter back to 0.
    for (; record.blankRun > 0; --record.blankRun) record.lines.emplace_back();
    std::string encoded;
    // The result can be ignored because the refusal is already in the list, and that alone
    // prevents any output.
    EncodeLine(line, lineNumber, true, encoded, parsed.refusals);
    record.lines.push_back(std::move(encoded));
  }
  parsed.lastLine = lineNumber;
  // A source that ends in the middle of a line may have lost its tail, so a missing final newline
  // is an error here.
  if (!source.empty() && source.back() != '\n') {
    parsed.refusals.push_back({lineNumber, "the last line has no line end: is the source cut short?"});
  }
  if (parsed.records.empty()) parsed.refusals.push_back({lineNumber, "no records"});
  return parsed;
}

// "record 3 is" or "records 3 to 5 are".
std::string RecordRange(int first, int last) {
  return first == last ? "record " + std::to_string(first) + " is"
                       : "records " + std::to_string(first) + " to " + std::to_string(last) + " are";
}

// Every number from 0 to `lastRecord` (or the highest) once, in order; a gap is
// named at the record that follows it. Answers the good records by number.
std::vector<const Record*> CheckNumbering(const Source& parsed, int lastRecord, std::vector<Refusal>& refusals) {
  // Holds pointers into `parsed.records`; adding to that vector or destroying it would leave them
  // dangling.
  std::vector<const Record*> byNumber;
  int highest = -1;
  for (const Record& record : parsed.records) {
    // Malformed '@' lines were refused while parsing and have no number to compare.
    if (record.number < 0) continue;
    auto earlier = std::find_if(byNumber.begin(), byNumber.end(),
                                [&record](const Record* r) { return r->number == record.number; });
    if (earlier != byNumber.end()) {
      refusals.push_back({record.sourceLine, "record " + std::to_string(record.number) +
                                                 " is repeated (first at line " +
                                                 std::to_string((*earlier)->sourceLine) + ")"});
      // The first record with a number wins; the repeat stays out of the list, so the numbers in
      // it are unique.
      continue;
    }
    if (record.number < highest) {
      refusals.push_back({record.sourceLine, "record " + std::to_string(record.number) +
                                                 " is out of order: it comes after record " +
                                                 std::to_string(highest)});
    }
    highest = std::max(highest, record.number);
    // A record out of order is still kept, so it is not also reported as missing. Numbers 0, 1, 4,
    // 3 give two refusals: 3 is out of order, and 2 is missing before record 3.
    byNumber.push_back(&record);
  }
  std::sort(byNumber.begin(), byNumber.end(),
            [](const Record* a, const Record* b) { return a->number < b->number; });
  int expected = 0;
  for (const Record* record : byNumber) {
    if (record->number > expected) {
      refusals.push_back({record->sourceLine, RecordRange(expected, record->number - 1) +
                                                  " missing before record " + std::to_string(record->number)});
    }
    expected = record->number + 1;
  }
  // After the loop `expected` is one past the highest number found, so a `lastRecord` below it
  // asks for nothing more. A source without any records already has its own refusal.
  if (!parsed.records.empty() && expected <= lastRecord) {
    refusals.push_back({parsed.lastLine, RecordRange(expected, lastRecord) +
                                             " missing at the end: is the source cut short?"});
  }
  return byNumber;
}

// "yes-no-question" -> "kRecordYesNoQuestion": lower-case letters and digits
// in words joined by single hyphens, the first word beginning with a letter.
// Empty when the label makes no name.
std::string NameOfLabel(const std::string& label) {
  // Traced for "chapter-2-end": each hyphen is dropped and marks a word start, letters at a word
  // start are raised, and the digit is copied, giving "kRecordChapter2End".
  std::string name = "kRecord";
  bool wordStart = true;
  for (size_t at = 0; at < label.size(); ++at) {
    const char c = label[at];
    const bool letter = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    // A hyphen at the start, at the end or after another hyphen fails this test and falls through
    // to the empty answer.
    if (c == '-' && !wordStart && at + 1 < label.size()) {
      wordStart = true;
    } else if (letter || (digit && at > 0)) {
      name.push_back(wordStart && letter ? static_cast<char>(c - 'a' + 'A') : c);
      wordStart = false;
    } else {
      return "";
    }
  }
  return label.empty() ? "" : name;
}

// Every label must make a name of its own. Answers (name, record) in number order.
std::vector<std::pair<std::string, const Record*>> CheckNames(const std::vector<const Record*>& byNumber,
                                                              std::vector<Refusal>& refusals) {
  std::vector<std::pair<std::string, const Record*>> names;
  for (const Record* record : byNumber) {
    if (record->labelText.empty() || record->labelRefused) continue;
    const std::string name = NameOfLabel(record->labelText);
    if (name.empty()) {
      refusals.push_back({record->sourceLine, "the label '" + record->labelText +
                                                  "' makes no name: use lower-case letters and digits in "
                                                  "words joined by '-', the first beginning with a letter"});
      continue;
    }
    // Different labels can meet in one name: "a-1" and "a1" both make "kRecordA1", which would not
    // compile as two enumerators.
    auto same = std::find_if(names.begin(), names.end(), [&name](const auto& n) { return n.first == name; });
    if (same != names.end()) {
      refusals.push_back({record->sourceLine, "the label '" + record->labelText + "' makes the name " + name +
                                                  ", as the label '" + same->second->labelText + "' of line " +
                                                  std::to_string(same->second->sourceLine) + " does"});
      continue;
    }
    names.emplace_back(name, record);
  }
  return names;
}

// Parses and checks the whole source; the refusals in the order of their lines.
struct CheckedSource {
  // The two lists below point into this member's records, so a copy of the struct would still
  // point into the original.
  Source parsed;
  std::vector<const Record*> byNumber;
  std::vector<std::pair<std::string, const Record*>> names;
};
std::vector<Refusal> CheckSource(std::string_view source, int lastRecord, CheckedSource& checked) {
  // Stored in its final place before the checks take pointers into it.
  checked.parsed = ParseSource(source);
  std::vector<Refusal> refusals = std::move(checked.parsed.refusals);
  checked.byNumber = CheckNumbering(checked.parsed, lastRecord, refusals);
  checked.names = CheckNames(checked.byNumber, refusals);
  // The stable sort keeps refusals of the same line in the order of the passes: parsing,
  // numbering, names.
  std::stable_sort(refusals.begin(), refusals.end(),
                   [](const Refusal& a, const Refusal& b) { return a.sourceLine < b.sourceLine; });
  return refusals;
}

std::string StoredFile(const std::vector<const Record*>& byNumber) {
  std::string file;
  // Writes one label line and kScenarioTextLines text lines per record, with blanks for those not
  // given. As the numbers run from 0 without gaps, a record starts at its number times the record
  // size, and a reader can seek straight to it.
  for (const Record* record : byNumber) {
    AppendStoredLine(file, record->label);
    for (int l = 0; l < kScenarioTextLines; ++l) {
      AppendStoredLine(file, l < static_cast<int>(record->lines.size()) ? record->lines[l] : "");
    }
  }
  return file;
}

std::string NamesHeader(const CheckedSource& checked) {
  std::string header =
      "// Written by scenario_writer from the scenario source: one name for every\n"
      "// labelled record, the number that ShowScenario and AskYesNo take.\n"
      "#pragma once\n\n"
      "enum ScenarioRecord : int {\n";
  for (const auto& [name, record] : checked.names) {
    header += "  " + name + " = " + std::to_string(record->number) + ",\n";
  }
  // The count covers unlabelled records too, so it can be larger than the number of names.
  header += "};\n\nconstexpr int kScenarioRecordCount = " + std::to_string(checked.byNumber.size()) + ";\n";
  return header;
}

// Reads a whole source file; false after naming the fault on stderr.
bool ReadSource(const std::string& sourcePath, std::string& text) {
  std::error_code error;
  auto status = std::filesystem::status(sourcePath, error);
  // A folder is caught by name here because opening one as a stream may succeed and then yield
  // nothing. A path that does not exist passes both tests and is reported when the open fails.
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
  std::stringstream stream;
  // For an empty file this inserts nothing and `text` ends up empty, which the parser then refuses
  // for having no records.
  stream << in.rdbuf();
  text = stream.str();
  return true;
}

// Reads and checks the source, printing each refusal as "source:line: reason".
bool ReadCheckedSource(const std::string& sourcePath, int lastRecord, CheckedSource& checked) {
  std::string text;
  if (!ReadSource(sourcePath, text)) return false;
  std::vector<Refusal> refusals = CheckSource(text, lastRecord, checked);
  for (const Refusal& refusal : refusals) {
    std::cerr << sourcePath << ":" << refusal.sourceLine << ": " << refusal.reason << "\n";
  }
  return refusals.empty();
}

// Where the file goes: the output itself, or the file a link to it names.
// Empty after saying why when the output is there and is not a regular file:
// a FIFO, a device or a folder must not be replaced by a file.
std::string ReplaceableTarget(const std::string& outputPath) {
  struct stat seen;
  // lstat looks at the link itself, which is how a link is told from a plain file. A path that
  // does not exist yet is fine: the output will be created there.
  if (lstat(outputPath.c_str(), &seen) != 0) {
    if (errno == ENOENT) return outputPath;
    std::cerr << outputPath << ": cannot be examined (" << std::strerror(errno) << ")\n";
    return {};
  }
  const bool link = S_ISLNK(seen.st_mode);
  // On success `seen` now describes the file behind the link, so the type tests below apply to
  // that file.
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
  // Renaming over the link would replace the link, so the real path is used instead. realpath
  // allocates the result, which has to be freed here.
  char* resolved = realpath(outputPath.c_str(), nullptr);
  if (!resolved) {
    std::cerr << outputPath << ": cannot be examined (" << std::strerror(errno) << ")\n";
    return {};
  }
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// write may take only part of the data, so the loop continues from where it stopped and retries
// after a signal. A result of 0 counts as failure, since retrying it could loop forever.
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

// A file written beside its target under a fresh name and renamed over the
// target only once it is whole and on the disk, so a failed write (a full
// disk) leaves the old file as it was and no temporary behind.
class Replacement {
 public:
  ~Replacement() {
    // The descriptor is still open only when Write was not reached, and the name is still set only
    // when Commit did not succeed, so an early return anywhere cleans up after itself.
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }

  // Checks the output and makes the temporary beside what it names; false
  // after saying why.
  bool Begin(const std::string& outputPath) {
    output_ = outputPath;
    target_ = ReplaceableTarget(outputPath);
    if (target_.empty()) return false;
    // The temporary sits in the target's own folder because rename does not work across file
    // systems.
    std::string temporary = target_ + ".new.XXXXXX";
    fd_ = mkstemp(temporary.data());
    if (fd_ < 0) return Failed("cannot be written", errno);
    // Recorded only once mkstemp has made the file, so the destructor cannot remove something this
    // object did not create.
    temporary_ = temporary;
    return true;
  }

  bool Write(const std::string& bytes) {
    // The mask can only be read by setting it, so it is set to 0 and put back at once. The setting
    // belongs to the whole process, which matters if threads are ever added.
    mode_t mask = umask(0);
    umask(mask);
    // mkstemp makes the file private to its owner, so it gets the usual mode of a new file: a mask
    // of 022 gives 0644. The mode of the file being replaced is not carried over. The fsync has to
    // come before the rename, or a crash could leave the new name on incomplete data.
    bool written = fchmod(fd_, 0666 & ~mask) == 0 && WriteAll(fd_, bytes) && fsync(fd_) == 0;
    // Saved before close, which may overwrite errno. An error from close counts only if the steps
    // before it worked, so the first cause is the one reported.
    int error = errno;
    if (close(fd_) != 0 && written) {
      written = false;
      error = errno;
    }
    // Cleared even after a failure, so that the destructor does not close the descriptor a second
    // time.
    fd_ = -1;
    return written || Failed("cannot be written", error);
  }

  bool Commit() {
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return Failed("cannot be replaced", errno);
    // The temporary's name no longer exists after the rename; clearing it tells the destructor
    // there is nothing to remove.
    temporary_.clear();
    return true;
  }

 private:
  // Returns false in every case, so callers can report and fail in one expression.
  bool Failed(const char* what, int error) {
    std::cerr << output_ << ": " << what << " (" << std::strerror(error) << ")\n";
    return false;
  }

  std::string output_, target_, temporary_;
  int fd_ = -1;
};

}  // namespace

// Works in memory only. With any refusal `file` is emptied, so a caller cannot pick up a partial
// result.
std::vector<Refusal> BuildScenarioFile(std::string_view source, std::string& file, int lastRecord) {
  CheckedSource checked;
  std::vector<Refusal> refusals = CheckSource(source, lastRecord, checked);
  file = refusals.empty() ? StoredFile(checked.byNumber) : std::string();
  return refusals;
}

std::vector<Refusal> BuildRecordNames(std::string_view source, std::string& header, int lastRecord) {
  CheckedSource checked;
  std::vector<Refusal> refusals = CheckSource(source, lastRecord, checked);
  header = refusals.empty() ? NamesHeader(checked) : std::string();
  return refusals;
}

bool WriteScenarioFile(const std::string& sourcePath, const std::string& outputPath, int lastRecord,
                       const std::optional<std::string>& namesPath) {
  // A null path stands for the names output that was not asked for, and the loop skips it; an
  // empty string given as a path is an error.
  const std::pair<const std::string*, const char*> paths[] = {
      {&sourcePath, "source"}, {&outputPath, "output"}, {namesPath ? &*namesPath : nullptr, "names"}};
  for (const auto& [path, role] : paths) {
    if (path && path->empty()) {
      std::cerr << "scenario_writer: the " << role << " path is empty\n";
      return false;
    }
  }
  CheckedSource checked;
  if (!ReadCheckedSource(sourcePath, lastRecord, checked)) return false;
  // Both outputs are checked and begun before either is replaced: a names
  // output refused must not leave a new scenario file beside an old header.
  Replacement file, names;
  if (!file.Begin(outputPath)) return false;
  if (namesPath && !names.Begin(*namesPath)) return false;
  // Both outputs are written out in full before the first Commit, so a disk that fills up during
  // either write leaves both old files in place.
  if (!file.Write(StoredFile(checked.byNumber))) return false;
  if (namesPath && !names.Write(NamesHeader(checked))) return false;
  // The header is replaced only after the scenario file's rename has succeeded.
  return file.Commit() && (!namesPath || names.Commit());
}

}  // namespace scenario
