// assetgen ASSETS_DIR OUT_DIR CONTACT_SHEET_PNG
// Writes every picture sheet and sound of the game into OUT_DIR, then the
// contact sheet for review. A bad source stops it with "file:line: reason".
#include <cstdio>

#include "tools/assetgen/assetgen.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR CONTACT_SHEET_PNG\n", argv[0]);
    return 2;
  }
  const std::string assets = argv[1], out = argv[2], sheet = argv[3];
  assetgen::SourceError error;
  const bool ok = assetgen::MakeSprites(assets, out, error) && assetgen::MakePaintings(assets, out, error) &&
                  assetgen::MakeSounds(assets, out, error) && assetgen::MakeContactSheet(out, sheet, error);
  if (!ok) {
    std::fprintf(stderr, "%s:%d: %s\n", error.file.c_str(), error.line, error.reason.c_str());
    return 1;
  }
  return 0;
}
