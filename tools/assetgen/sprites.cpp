// The sprite and tile sheets: every pixel-map source under assets/sprites/,
// read in name order, each sheet written as a BMP of its own name.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/pixelmap.h"

namespace assetgen {

bool MakeSprites(const std::string& assetsDir, const std::string& outDir, SourceError& error) {
  const std::filesystem::path dir = std::filesystem::path(assetsDir) / "sprites";
  std::vector<std::string> paths;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(dir, failure))
    if (entry.path().extension() == ".txt") paths.push_back(entry.path().string());
  if (failure) {
    error = {dir.string(), 0, "cannot read the folder: " + failure.message()};
    return false;
  }
  std::sort(paths.begin(), paths.end());
  std::vector<PixelSheet> sheets;
  if (!ReadPixelMaps(paths, sheets, error)) return false;
  std::filesystem::create_directories(outDir, failure);
  for (const PixelSheet& sheet : sheets) {
    const std::string out = (std::filesystem::path(outDir) / sheet.file).string();
    if (!WriteBmp(out, sheet.picture)) {
      error = {out, 0, "cannot write the sheet"};
      return false;
    }
  }
  return true;
}

}  // namespace assetgen
