/*
 * Reads and writes whole files in binary mode, and gives a test a temporary working folder.
 * ScratchFolder remembers the previous working folder, enters its own, and goes back before
 * deleting it.
 */
#include "tests/support/files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open yields no characters, hence the empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnholt-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern must be writable and holds the real
  // name only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  std::filesystem::create_directory(root_ / "varnholt");
  std::filesystem::current_path(root_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code forms keep a failed clean-up from throwing out of the destructor.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path ScratchFolder::DataFile(const std::string& name) const {
  return root_ / "varnholt" / name;
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  WriteWholeFile(root_ / name, bytes);
  return (root_ / name).string();
}

}  // namespace testsupport
