/*
 * Reads the inks and puts them on pictures pixel by pixel. ReadPalette turns a text source into
 * named pairs of day and night colours, and a Painter picks one of the two through Ink. The shapes
 * draw through Dot, and Dot and Get go through Place, which wraps or clips coordinates to the
 * painter's rectangle. Noise and Bayer depend on their arguments alone, so the same calls give the
 * same pixels.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/assetgen/paint.h"

namespace assetgen {

bool ReadPalette(const std::string& path, Palette& palette, SourceError& error) {
  std::ifstream in(path);
  if (!in) {
    error = {path, 0, "cannot open the palette"};
    return false;
  }
  // Cleared only once the file is open. A bad line further on leaves the inks read before it in
  // place.
  palette = Palette{};
  palette.file = path;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos || text[start] == '#') continue;
    std::istringstream fields(text);
    std::string name, extra;
    int v[6];
    fields >> name;
    for (int& value : v) {
      if (!(fields >> value)) {
        error = {path, line, "an ink needs a name and six numbers: red, green, blue by day, then by night"};
        return false;
      }
      if (value < 0 || value > 255) {
        error = {path, line, "colour values run from 0 to 255"};
        return false;
      }
    }
    if (fields >> extra) {
      error = {path, line, "unexpected \"" + extra + "\" after the six numbers"};
      return false;
    }
    const Rgb day{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
    const Rgb night{uint8_t(v[3]), uint8_t(v[4]), uint8_t(v[5])};
    if (day == kKeyBlue || night == kKeyBlue) {
      error = {path, line, "pure blue (0,0,255) is the colour key and cannot be an ink"};
      return false;
    }
    if (!palette.inks.emplace(name, std::make_pair(day, night)).second) {
      error = {path, line, "ink \"" + name + "\" is defined twice"};
      return false;
    }
  }
  palette.lineCount = line;
  return true;
}

uint32_t Noise(int x, int y, int seed) {
  // Unsigned arithmetic wraps around by definition, so negative coordinates and large products
  // give the same result everywhere.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

Rgb Mix(Rgb a, Rgb b, int sixteenths) {
  // Expects sixteenths from 0 to 16. Mixing 100 with 200 at 4 gives (100 * 12 + 200 * 4) / 16 =
  // 125.
  auto m = [&](int p, int q) { return uint8_t((p * (16 - sixteenths) + q * sixteenths) / 16); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

int Bayer(int x, int y) {
  static const int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kMatrix[y & 3][x & 3];
}

Painter::Painter(Picture& picture, const Palette& palette, bool night, int left, int top, int width, int height)
    : picture_(picture), palette_(palette), night_(night), left_(left), top_(top), width_(width), height_(height) {}

Rgb Painter::Ink(const std::string& name) const {
  const auto found = palette_.inks.find(name);
  if (found == palette_.inks.end()) throw MissingInk{name};
  return night_ ? found->second.second : found->second.first;
}

bool Painter::Place(int& x, int& y) const {
  if (wrap_) {
    // The remainder of a negative number is negative in C++, hence the second step: in a width of
    // 32, -1 becomes -1, then 31.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
  } else if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return false;
  }
  // On success x and y leave as coordinates in the picture, no longer in the rectangle. The last
  // test also guards a rectangle that overhangs the picture.
  x += left_;
  y += top_;
  return x >= 0 && y >= 0 && x < picture_.width && y < picture_.height;
}

void Painter::Dot(int x, int y, Rgb colour) {
  if (Place(x, y)) picture_.at(x, y) = colour;
}

Rgb Painter::Get(int x, int y) const {
  return Place(x, y) ? picture_.at(x, y) : Rgb{};
}

void Painter::Fill(int x, int y, int w, int h, Rgb colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Dot(i, j, colour);
}

void Painter::Dither(int x, int y, int w, int h, Rgb a, Rgb b, int level) {
  // The pattern follows the painter's own coordinates, so dithers laid side by side join up. Level
  // 0 gives a throughout and 16 gives b.
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Dot(i, j, Bayer(i, j) < level ? b : a);
}

void Painter::Ellipse(int cx, int cy, int rx, int ry, Rgb colour) {
  // The ellipse equation multiplied out to stay in integers. The added rx * ry widens the edge a
  // little: radii of 1 and 1 fill a 3x3 square.
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i)
      if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry + (rx * ry)) Dot(cx + i, cy + j, colour);
}

void Painter::Ring(int cx, int cy, int rx, int ry, Rgb colour) {
  const int outer = rx * rx * ry * ry + rx * ry;
  const int rxi = rx - 1, ryi = ry - 1;
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i) {
      const bool in = i * i * ry * ry + j * j * rx * rx <= outer;
      // The hole is an ellipse with both radii one smaller. When either radius is 1 there is no
      // hole and the shape comes out filled.
      const bool inner = rxi > 0 && ryi > 0 && i * i * ryi * ryi + j * j * rxi * rxi <= rxi * rxi * ryi * ryi + rxi * ryi;
      if (in && !inner) Dot(cx + i, cy + j, colour);
    }
}

void Painter::Line(int x0, int y0, int x1, int y1, Rgb colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's line: err tracks the distance from the true line, and one pass may step in x, in y
  // or in both. Both ends are painted, and equal ends give one dot.
  int err = dx + dy;
  for (;;) {
    Dot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Painter::Speckle(int x, int y, int w, int h, Rgb colour, int perMille, int seed) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (int(Noise(i, j, seed) % 1000) < perMille) Dot(i, j, colour);
}

}  // namespace assetgen
