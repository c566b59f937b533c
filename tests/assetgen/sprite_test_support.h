// Helpers shared by the sprite sheet tests: a scratch folder of the test's
// own, and tiles cut out of a sheet the way the game cuts it.
#pragma once

#include <string>

#include "tools/assetgen/assetgen.h"

namespace sprite_test {

// A fresh empty folder (the working folder), removed by the next call or at exit.
std::string ScratchDir();

// Tile k of a sheet cut row by row into tiles of w x h.
assetgen::Picture CutTile(const assetgen::Picture& sheet, int k, int w = 32, int h = 32);

// Writes `text` into dir/name and answers the path.
std::string WriteText(const std::string& dir, const std::string& name, const std::string& text);

}  // namespace sprite_test
