// The contact sheet for review: every sheet at 1x, the day sheet beside its
// night sheet, and below them the whole town drawn from its layers by day
// and by night, as the game draws it (colour key honoured on the map).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/town/town_layers.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

// Side in pixels of a tile on the sheets and of a cell on the drawn maps.
constexpr int kCell = 32;
constexpr int kGap = 16;
constexpr int kLabel = 20;  // a line of 16-dot text above each sheet
constexpr Rgb kBackdrop{40, 40, 44};
constexpr Rgb kLabelInk{232, 232, 224};
constexpr const char* kLabelFont = "/usr/share/fonts/X11/misc/shnm8x16r.pcf.gz";

// Day sheet and, where there is one, its night sheet.
struct SheetPair {
  const char* day;
  const char* night;
};
constexpr SheetPair kSheets[] = {
    {"title.bmp", nullptr},        {"image.bmp", nullptr},       {"frame.bmp", nullptr},
    {"window1e.bmp", nullptr},     {"window2c.bmp", nullptr},    {"town's.bmp", "town's_n.bmp"},
    {"town's_.bmp", "town's_n_.bmp"}, {"events.bmp", "events_n.bmp"}, {"events_.bmp", "events_n_.bmp"},
    {"oowan.bmp", "oowan_.bmp"},   {"enemy.bmp", "enemy_.bmp"},  {"bishop.bmp", nullptr},
    {"citizen1.bmp", nullptr},     {"citizen2.bmp", nullptr},    {"pil.bmp", nullptr},
    {"items.bmp", nullptr},        {"happen.bmp", nullptr},
};

// Copies pixel by pixel and skips whatever falls outside either picture, so callers may pass
// rectangles that overhang. With `keyed` set, blue pixels leave what was there before.
void Blit(Picture& to, const Picture& from, int sx, int sy, int w, int h, int dx, int dy, bool keyed) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int fx = sx + x, fy = sy + y, tx = dx + x, ty = dy + y;
      if (fx < 0 || fy < 0 || fx >= from.width || fy >= from.height) continue;
      if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
      const Rgb c = from.at(fx, fy);
      if (keyed && c == kKeyBlue) continue;
      to.at(tx, ty) = c;
    }
}

void BlitTile(Picture& to, const Picture& sheet, int tile, int dx, int dy) {
  // Tiles are numbered along the rows: on a sheet 320 pixels wide there are 10 across, so tile 13
  // is column 3 of row 1 and is cut from (96, 32).
  const int across = sheet.width / kCell;
  Blit(to, sheet, (tile % across) * kCell, (tile / across) * kCell, kCell, kCell, dx, dy, true);
}

// The town as the game draws it: ground, the marker, then the objects.
void DrawTown(Picture& to, int left, int top, const Picture& ground, const Picture& objects, const Picture& marker) {
  for (int row = 0; row < kTownSize; ++row)
    for (int col = 0; col < kTownSize; ++col) {
      const int x = left + col * kCell, y = top + row * kCell;
      const int code = townGround[row][col];
      // A negative ground code leaves the backdrop showing. Tile 0 is a real ground tile, while
      // among the objects below 0 means that nothing stands there.
      if (code >= 0) BlitTile(to, ground, code, x, y);
      if (townMarkers[row][col] == 21) BlitTile(to, marker, 0, x, y);
      if (townObjects[row][col] > 0) BlitTile(to, objects, townObjects[row][col], x, y);
    }
}

void Label(Picture& to, const BitmapFont& font, const std::string& text, int x, int y) {
  GlyphBits bits;
  for (const char c : text) {
    // The cast keeps characters above 127 from turning into negative codes. A character the font
    // lacks leaves a blank, since x moves on by 8 either way. Clipping covers the right and bottom
    // edges, so x and y must not be negative.
    if (font.Glyph(uint8_t(c), 8, 16, bits))
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 8; ++i)
          if (bits[j][i] && x + i < to.width && y + j < to.height) to.at(x + i, y + j) = kLabelInk;
    x += 8;
  }
}

bool SavePng(const Picture& picture, const std::string& path, SourceError& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    error = {path, 0, std::string("cannot make the picture: ") + SDL_GetError()};
    return false;
  }
  // Copied row by row because SDL may make a surface row longer than width * 3 bytes. RGB24 keeps
  // red, green and blue in that byte order, the same as the fields of Rgb.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch, &picture.pixels[size_t(y) * picture.width],
                size_t(picture.width) * 3);
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) error = {path, 0, std::string("cannot write: ") + SDL_GetError()};
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

bool MakeContactSheet(const std::string& outDir, const std::string& pngPath, SourceError& error) {
  static_assert(sizeof(Rgb) == 3, "pixels are copied as packed RGB triples");
  // Fills `error` itself on failure, so callers just return false.
  auto read = [&](const char* name, Picture& picture) {
    if (ReadBmp(outDir + "/" + name, picture)) return true;
    error = {outDir + "/" + name, 0, "cannot read the sheet for the contact sheet"};
    return false;
  };
  BitmapFont font;
  if (!font.Open(kLabelFont)) {
    error = {kLabelFont, 0, "cannot read the font for the contact sheet's labels"};
    return false;
  }
  const int mapSide = kTownSize * kCell;
  // The sheet is as wide as the two maps side by side, with a gap before, between and after them;
  // the picture sheets above have to fit into the same width.
  const int width = 2 * mapSide + 3 * kGap;

  // Lay the sheets out in rows, each pair as one block, left to right.
  struct Placed {
    Picture day, night;
    std::string dayName, nightName;
    int x = 0, y = 0;
  };
  std::vector<Placed> placed;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const SheetPair& pair : kSheets) {
    Placed item;
    item.dayName = pair.day;
    // A sheet without a night version keeps an empty name and a picture of width 0, which the
    // drawing loop below tests for.
    item.nightName = pair.night ? pair.night : "";
    if (!read(pair.day, item.day)) return false;
    if (pair.night && !read(pair.night, item.night)) return false;
    // A pair stands half a gap apart and moves to a new row as one block: two sheets 320 wide take
    // 320 + 320 + 8 = 648 pixels.
    const int blockWidth = item.day.width + (pair.night ? item.night.width + kGap / 2 : 0);
    const int blockHeight = std::max(item.day.height, item.night.height) + kLabel;
    // Starts a new row when the block would not leave a gap at the right edge. The row's height is
    // that of its tallest block, label included, and starts again from 0.
    if (x + blockWidth + kGap > width) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    item.x = x;
    item.y = y;
    x += blockWidth + 2 * kGap;
    rowHeight = std::max(rowHeight, blockHeight);
    placed.push_back(std::move(item));
  }
  // The final height is known only after every block has been placed, so the picture is made here
  // and drawn in a second pass. The extra kLabel leaves room for the captions above the maps.
  const int mapsTop = y + rowHeight + 2 * kGap + kLabel;
  Picture sheet(width, mapsTop + mapSide + kGap, kBackdrop);
  for (const Placed& item : placed) {
    Label(sheet, font, item.dayName, item.x, item.y);
    // Drawn without the colour key, so blue areas show on the sheet as they stand in the file.
    Blit(sheet, item.day, 0, 0, item.day.width, item.day.height, item.x, item.y + kLabel, false);
    if (item.night.width > 0) {
      const int nightX = item.x + item.day.width + kGap / 2;
      Label(sheet, font, item.nightName, nightX, item.y);
      Blit(sheet, item.night, 0, 0, item.night.width, item.night.height, nightX, item.y + kLabel, false);
    }
  }

  Picture groundDay, groundNight, objectsDay, objectsNight, marker;
  // These five were read in the loop above too, but there they sit inside the placed blocks; the
  // maps read them again by name.
  if (!read("town's.bmp", groundDay) || !read("town's_n.bmp", groundNight) || !read("town's_.bmp", objectsDay) ||
      !read("town's_n_.bmp", objectsNight) || !read("happen.bmp", marker))
    return false;
  Label(sheet, font, "the town by day", kGap, mapsTop - kLabel);
  Label(sheet, font, "the town by night", 2 * kGap + mapSide, mapsTop - kLabel);
  // The two maps share the marker sheet; ground and objects come from the day or the night files.
  DrawTown(sheet, kGap, mapsTop, groundDay, objectsDay, marker);
  DrawTown(sheet, 2 * kGap + mapSide, mapsTop, groundNight, objectsNight, marker);
  return SavePng(sheet, pngPath, error);
}

}  // namespace assetgen
