// The title: nine pieces of 96x96, one letter each, cut from a 16-dot
// bitmap font, enlarged with bevelled diagonals, gilded and outlined, on
// black. No pixel is the colour key: the fade-in draws the pieces opaque and
// the fade-out keyed, and a keyed pixel would keep its fade-in brightness.
#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

constexpr int kPiece = 96;
constexpr int kGlyph = 16;
constexpr int kScale = 4;
constexpr int kLetter = kGlyph * kScale;  // 64
constexpr int kEdge = 3;                  // outline, and the shadow's offset

using Mask = GlyphBits;

// JIS X 0208 codes of a line of UTF-8 text, through EUC-JP.
bool ToJis(const std::string& text, std::vector<int>& codes) {
  iconv_t cd = iconv_open("EUC-JP", "UTF-8");
  if (cd == iconv_t(-1)) return false;
  std::string in = text, out(text.size() * 2 + 8, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1);
  iconv_close(cd);
  if (!ok) return false;
  out.resize(out.size() - outLeft);
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    const int hi = uint8_t(out[i]), lo = uint8_t(out[i + 1]);
    if (hi < 0xA1 || hi > 0xFE || lo < 0xA1 || lo > 0xFE) return false;
    codes.push_back(((hi - 0x80) << 8) | (lo - 0x80));
  }
  return out.size() % 2 == 0;
}

// Enlarges the glyph four times and bevels its stair steps: a concave corner
// is filled and a convex one cut along the diagonal.
Mask Enlarge(const GlyphBits& g) {
  auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < kGlyph && y < kGlyph && g[y][x]; };
  Mask mask(kLetter, std::vector<bool>(kLetter, false));
  for (int y = 0; y < kGlyph; ++y)
    for (int x = 0; x < kGlyph; ++x)
      for (int j = 0; j < kScale; ++j)
        for (int i = 0; i < kScale; ++i) {
          const int dx = i < 2 ? -1 : (i > 2 ? 1 : 0), dy = j < 2 ? -1 : (j > 2 ? 1 : 0);
          const int ci = dx < 0 ? i : kScale - 1 - i, cj = dy < 0 ? j : kScale - 1 - j;
          const bool corner = dx != 0 && dy != 0 && ci + cj < 2;
          bool set = on(x, y);
          if (corner && set && !on(x + dx, y) && !on(x, y + dy)) set = false;
          if (corner && !set && on(x + dx, y) && on(x, y + dy) && on(x + dx, y + dy)) set = true;
          mask[y * kScale + j][x * kScale + i] = set;
        }
  return mask;
}

// The letter's mask placed at (left, top) of the piece.
void PaintLetter(Painter& p, const Mask& mask, int left, int top) {
  auto in = [&](int x, int y) {
    x -= left;
    y -= top;
    return x >= 0 && y >= 0 && x < kLetter && y < kLetter && mask[y][x];
  };
  auto near = [&](int x, int y, int r) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r + 1 && in(x + i, y + j)) return true;
    return false;
  };
  const Rgb shadow = p.Ink("title_shadow"), edge = p.Ink("title_edge"), ground = p.Ink("title_ground");
  const Rgb high = p.Ink("title_hi"), mid = p.Ink("title"), low = p.Ink("title_lo"), shine = p.Ink("title_shine");
  for (int y = 0; y < kPiece; ++y)
    for (int x = 0; x < kPiece; ++x) {
      if (in(x, y)) {
        const int t = std::clamp((y - top) * 16 / kLetter, 0, 15);
        Rgb c = t < 8 ? Mix(high, mid, t * 2) : Mix(mid, low, (t - 8) * 2);
        if (!in(x, y - 1) || !in(x - 1, y)) c = shine;
        else if (!in(x, y + 1) || !in(x + 1, y)) c = Mix(c, edge, 6);
        p.Dot(x, y, c);
      } else if (near(x, y, kEdge)) {
        p.Dot(x, y, edge);
      } else if (near(x - kEdge, y - kEdge, kEdge)) {
        p.Dot(x, y, shadow);
      } else {
        p.Dot(x, y, ground);
      }
    }
}

struct Place {
  int x, y;
};

// Columns of piece k that no later piece covers when the title is drawn
// opaque in order: the letter must keep to the widest run of them.
void VisibleSpan(const std::vector<Place>& places, size_t k, int& first, int& last) {
  std::vector<bool> covered(kPiece, false);
  for (size_t j = k + 1; j < places.size(); ++j) {
    if (places[j].y >= places[k].y + kPiece || places[k].y >= places[j].y + kPiece) continue;
    for (int x = 0; x < kPiece; ++x) {
      const int sx = places[k].x + x;
      if (sx >= places[j].x && sx < places[j].x + kPiece) covered[x] = true;
    }
  }
  first = 0;
  last = -1;
  for (int x = 0, run = 0; x < kPiece; ++x) {
    run = covered[x] ? 0 : run + 1;
    if (run > last - first + 1) {
      first = x - run + 1;
      last = x;
    }
  }
}

// Left edge that centres the inked columns of the mask, with their outline
// and shadow, in the span.
int CentreIn(const Mask& mask, int first, int last) {
  int lo = kLetter, hi = -1;
  for (int y = 0; y < kLetter; ++y)
    for (int x = 0; x < kLetter; ++x)
      if (mask[y][x]) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  const int inkWidth = hi - lo + 1 + 3 * kEdge;
  return first + (last - first + 1 - inkWidth) / 2 + kEdge - lo;
}

}  // namespace

// The source: "font PATH", nine "place X Y" (the pieces' screen places, in
// drawing order) and two "line TEXT" lines, four letters over five.
bool PaintTitle(const std::string& sourcePath, const Palette& palette, Picture& sheet, SourceError& error) {
  std::ifstream in(sourcePath);
  if (!in) {
    error = {sourcePath, 0, "cannot open the title source"};
    return false;
  }
  std::string fontPath, text;
  std::vector<int> letters;
  std::vector<Place> places;
  int line = 0, lines = 0, fontLine = 0;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    std::string key, value;
    fields >> key >> value;
    if (key == "font" && !value.empty()) {
      fontPath = value;
      fontLine = line;
    } else if (key == "place") {
      Place place{};
      std::istringstream numbers(text.substr(text.find("place") + 5));
      if (!(numbers >> place.x >> place.y) || places.size() >= 9) {
        error = {sourcePath, line, "the title has nine places, each \"place X Y\""};
        return false;
      }
      places.push_back(place);
    } else if (key == "line" && !value.empty()) {
      std::vector<int> codes;
      if (!ToJis(value, codes)) {
        error = {sourcePath, line, "the title may hold only full-width characters of JIS X 0208"};
        return false;
      }
      const size_t want = lines == 0 ? 4 : 5;
      if (lines >= 2 || codes.size() != want) {
        error = {sourcePath, line, "the title is two lines: four letters, then five"};
        return false;
      }
      letters.insert(letters.end(), codes.begin(), codes.end());
      ++lines;
    } else {
      error = {sourcePath, line, "expected \"font PATH\", \"place X Y\" or \"line TEXT\""};
      return false;
    }
  }
  if (fontPath.empty() || lines != 2 || places.size() != 9) {
    error = {sourcePath, line, "the title needs a font, nine places and two lines"};
    return false;
  }
  BitmapFont font;
  if (!font.Open(fontPath)) {
    error = {sourcePath, fontLine, "cannot read the font " + fontPath};
    return false;
  }
  sheet = Picture(3 * kPiece, 3 * kPiece, palette.inks.at("title_ground").first);
  for (int k = 0; k < 9; ++k) {
    GlyphBits glyph;
    if (!font.Glyph(letters[k], kGlyph, kGlyph, glyph)) {
      error = {sourcePath, fontLine, "the font lacks a letter of the title"};
      return false;
    }
    int first, last;
    VisibleSpan(places, size_t(k), first, last);
    const Mask mask = Enlarge(glyph);
    Painter p(sheet, palette, false, (k % 3) * kPiece, (k / 3) * kPiece, kPiece, kPiece);
    PaintLetter(p, mask, CentreIn(mask, first, last), (kPiece - kLetter) / 2 - kEdge);
  }
  return true;
}

}  // namespace assetgen
