// The painted sheets: the town's ground by day and by night, the frame
// columns, the panels, the title and the intro picture.
#include <cerrno>
#include <cstring>

#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

bool Write(const std::string& outDir, const std::string& name, const Picture& picture, SourceError& error) {
  const std::string path = outDir + "/" + name;
  if (WriteBmp(path, picture)) return true;
  error = {path, 0, std::string("cannot write: ") + std::strerror(errno)};
  return false;
}

}  // namespace

bool MakePaintings(const std::string& assetsDir, const std::string& outDir, SourceError& error) {
  Palette palette;
  if (!ReadPalette(assetsDir + "/paint/palette.txt", palette, error)) return false;
  try {
    Picture title;
    if (!PaintTitle(assetsDir + "/paint/title.txt", palette, title, error)) return false;
    return Write(outDir, "title.bmp", title, error) && Write(outDir, "frame.bmp", PaintFrameSheet(palette), error) &&
           Write(outDir, "window1e.bmp", PaintSidePanels(palette), error) &&
           Write(outDir, "window2c.bmp", PaintMessagePanels(palette), error) &&
           Write(outDir, "town's.bmp", PaintGroundSheet(palette, false), error) &&
           Write(outDir, "town's_n.bmp", PaintGroundSheet(palette, true), error) &&
           Write(outDir, "image.bmp", PaintIntroPicture(palette), error);
  } catch (const MissingInk& missing) {
    error = {palette.file, palette.lineCount + 1, "no ink named \"" + missing.name + "\""};
    return false;
  }
}

}  // namespace assetgen
