// Whole files for tests: read, written, and a scratch folder to put them in.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Every byte of the file; "" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
// Writes the bytes as they are, making the folders on the way.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder of this test, with an empty varnholt/ inside (the game's data
// folder); the working folder while it lives, so Log.txt and the game's
// relative paths land there. Removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Path(const std::string& name) const { return root_ / name; }
  std::filesystem::path DataFile(const std::string& name) const;  // varnholt/<name>
  // Writes root/name and answers its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

}  // namespace testsupport
