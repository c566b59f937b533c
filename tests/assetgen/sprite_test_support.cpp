#include "tests/assets_sprites/sprite_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace sprite_test {
namespace {

std::string scratch;

struct RemoveAtExit {
  ~RemoveAtExit() {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  }
} removeAtExit;

}  // namespace

std::string ScratchDir() {
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "sprites";
  for (char& c : name)
    if (c == '/') c = '_';
  scratch = (std::filesystem::path(testing::TempDir()) / ("sprites-" + name + "-" + std::to_string(getpid())))
                .string();
  std::filesystem::create_directories(scratch);
  return scratch;
}

assetgen::Picture CutTile(const assetgen::Picture& sheet, int k, int w, int h) {
  const int across = sheet.width / w;
  const int x0 = k % across * w, y0 = k / across * h;
  assetgen::Picture tile(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tile.at(x, y) = sheet.at(x0 + x, y0 + y);
  return tile;
}

std::string WriteText(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = (std::filesystem::path(dir) / name).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace sprite_test
