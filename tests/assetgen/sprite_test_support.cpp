/*
 * Gives tests a scratch folder, pictures cut from a sheet and small text files. One folder is held
 * for the whole program, so a path from ScratchDir serves only until the next call.
 */
#include "tests/assetgen/sprite_test_support.h"

#include <memory>

#include "tests/support/files.h"

namespace sprite_test {
namespace {

std::unique_ptr<testsupport::ScratchFolder> scratch;

}  // namespace

std::string ScratchDir() {
  scratch.reset();  // back to the first working folder before the next is made
  scratch = std::make_unique<testsupport::ScratchFolder>();
  return scratch->Root().string();
}

assetgen::Picture CutTile(const assetgen::Picture& sheet, int k, int w, int h) {
  const int across = sheet.width / w;
  // With a sheet 128 wide and 32 x 32 tiles, across is 4, and k = 6 starts at (64, 32).
  const int x0 = k % across * w, y0 = k / across * h;
  assetgen::Picture tile(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tile.at(x, y) = sheet.at(x0 + x, y0 + y);
  return tile;
}

std::string WriteText(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  testsupport::WriteWholeFile(path, text);
  return path;
}

}  // namespace sprite_test
