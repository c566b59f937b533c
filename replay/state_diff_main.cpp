// state_diff EXPECTED GOT
// Prints what differs between two state files (replay --state), one line
// each, story entries by name; exits 0 when they are the same, 1 when they
// differ or one cannot be read, 2 on a bad command line.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "replay/state_diff.h"

static std::optional<std::string> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: state_diff EXPECTED GOT\n");
    return 2;
  }
  const std::optional<std::string> expected = ReadFile(argv[1]);
  const std::optional<std::string> got = ReadFile(argv[2]);
  if (!expected) std::printf("no expected state: %s cannot be read\n", argv[1]);
  if (!got) std::printf("this run wrote no state: %s cannot be read\n", argv[2]);
  if (!expected || !got) return 1;
  const std::vector<std::string> differences = replay::StateDifferences(*expected, *got);
  for (const std::string& line : differences) std::printf("%s\n", line.c_str());
  return differences.empty() ? 0 : 1;
}
