#include "tools/assetgen/pixelmap.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace assetgen {
namespace {

using Recolour = std::vector<std::pair<Rgb, Rgb>>;

// A sheet while its tiles are being made.
struct OpenSheet {
  PixelSheet sheet;
  int line = 0;
  std::vector<Picture> tiles;
  std::vector<bool> made;
};

struct Reader {
  std::map<char, Rgb> palette{{'.', kKeyBlue}};
  std::map<std::string, Recolour> maps;
  std::map<std::string, Picture> parts;
  std::map<std::string, std::vector<Picture>> finishedTiles;  // by sheet file
  std::vector<PixelSheet> sheets;
  std::set<std::string> done, reading;
  OpenSheet open;
  bool sheetOpen = false;
};

// Where the reader stands: the refusal names this file and line.
struct Place {
  std::string file;
  int line = 0;
};

class Refusal {
 public:
  Refusal(const Place& place, std::string reason) : error_{place.file, place.line, std::move(reason)} {}
  const SourceError& error() const { return error_; }

 private:
  SourceError error_;
};

[[noreturn]] void Refuse(const Place& place, const std::string& reason) { throw Refusal(place, reason); }

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseInt(const std::string& word, int& value) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool IsNumber(const std::string& word) {
  int ignored = 0;
  return ParseInt(word, ignored);
}

int Number(const Place& place, const std::string& word) {
  int value = 0;
  if (!ParseInt(word, value)) Refuse(place, "bad number '" + word + "'");
  return value;
}

int PositiveNumber(const Place& place, const std::string& word) {
  const int value = Number(place, word);
  if (value <= 0 || value > 4096) Refuse(place, "size '" + word + "' is not from 1 to 4096");
  return value;
}

// The lines of one file, with trailing blanks and carriage returns cut.
struct Lines {
  std::vector<std::string> text;
  size_t next = 0;
  bool Next(std::string& line) {
    if (next >= text.size()) return false;
    line = text[next++];
    return true;
  }
  int LineNumber() const { return int(next); }
};

Rgb Colour(const Reader& reader, const Place& place, char c) {
  const auto it = reader.palette.find(c);
  if (it == reader.palette.end()) Refuse(place, std::string("unknown colour '") + c + "'");
  return it->second;
}

Picture ReadRows(Reader& reader, Lines& lines, Place& place, int width, int height) {
  Picture picture(width, height);
  const int opening = place.line;
  for (int y = 0; y < height; ++y) {
    std::string row;
    if (!lines.Next(row)) {
      place.line = opening;
      Refuse(place, "the file ends after " + std::to_string(y) + " of " + std::to_string(height) + " rows");
    }
    place.line = lines.LineNumber();
    if (int(row.size()) != width)
      Refuse(place, "row is " + std::to_string(row.size()) + " pixels wide, not " + std::to_string(width));
    for (int x = 0; x < width; ++x) picture.at(x, y) = Colour(reader, place, row[size_t(x)]);
  }
  return picture;
}

// ---- Recipes ---------------------------------------------------------------

struct Recipe {
  const std::vector<std::string>& words;
  size_t at;
  int star;  // the number '*' stands for, -1 outside a range
  bool More() const { return at < words.size(); }
  const std::string& Take(const Place& place, const char* what) {
    if (at >= words.size()) Refuse(place, std::string("missing ") + what);
    return words[at++];
  }
};

int TileNumber(const Place& place, const std::string& word, int star) {
  if (word == "*") {
    if (star < 0) Refuse(place, "'*' stands only in a recipe for a range of tiles");
    return star;
  }
  return Number(place, word);
}

const Picture& TileOf(const Place& place, const std::vector<Picture>& tiles, const std::vector<bool>* made,
                      int k, const std::string& sheet) {
  if (k < 0 || k >= int(tiles.size()) || (made && !(*made)[size_t(k)]))
    Refuse(place, "sheet " + sheet + " has no tile " + std::to_string(k) + " made yet");
  return tiles[size_t(k)];
}

Picture ReadPicture(Reader& reader, const Place& place, Recipe& recipe) {
  const std::string word = recipe.Take(place, "picture");
  if (word == "fill") {
    const std::string c = recipe.Take(place, "colour");
    if (c.size() != 1) Refuse(place, "'" + c + "' is not one colour character");
    const int w = PositiveNumber(place, recipe.Take(place, "width"));
    const int h = PositiveNumber(place, recipe.Take(place, "height"));
    return Picture(w, h, Colour(reader, place, c[0]));
  }
  if (word[0] == '@') {
    const auto it = reader.parts.find(word.substr(1));
    if (it == reader.parts.end()) Refuse(place, "unknown part '" + word + "'");
    return it->second;
  }
  const size_t colon = word.rfind(':');
  if (colon != std::string::npos) {
    const std::string sheet = word.substr(0, colon);
    const int k = TileNumber(place, word.substr(colon + 1), recipe.star);
    if (reader.sheetOpen && sheet == reader.open.sheet.file)
      return TileOf(place, reader.open.tiles, &reader.open.made, k, sheet);
    const auto it = reader.finishedTiles.find(sheet);
    if (it == reader.finishedTiles.end()) Refuse(place, "unknown sheet '" + sheet + "'");
    return TileOf(place, it->second, nullptr, k, sheet);
  }
  if (word == "*" || IsNumber(word)) {
    if (!reader.sheetOpen) Refuse(place, "tile '" + word + "' names no sheet");
    return TileOf(place, reader.open.tiles, &reader.open.made, TileNumber(place, word, recipe.star),
                  reader.open.sheet.file);
  }
  Refuse(place, "unknown picture '" + word + "'");
}

// Lays `top` over `under` at (x0, y0); what falls outside `under` is cut off.
void Lay(const Place& place, Picture& under, const Picture& top, int x0, int y0) {
  if (x0 >= under.width || y0 >= under.height || x0 + top.width <= 0 || y0 + top.height <= 0)
    Refuse(place, "a " + std::to_string(top.width) + "x" + std::to_string(top.height) + " picture at " +
                      std::to_string(x0) + "," + std::to_string(y0) + " lies wholly outside the " +
                      std::to_string(under.width) + "x" + std::to_string(under.height) + " picture");
  for (int y = std::max(0, -y0); y < top.height && y0 + y < under.height; ++y)
    for (int x = std::max(0, -x0); x < top.width && x0 + x < under.width; ++x)
      if (top.at(x, y) != kKeyBlue) under.at(x0 + x, y0 + y) = top.at(x, y);
}

Picture Cook(Reader& reader, const Place& place, const std::vector<std::string>& words, size_t at, int star) {
  Recipe recipe{words, at, star};
  Picture picture = ReadPicture(reader, place, recipe);
  while (recipe.More()) {
    const std::string step = recipe.Take(place, "step");
    if (step == "mirror") {
      Picture out(picture.width, picture.height);
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) out.at(x, y) = picture.at(picture.width - 1 - x, y);
      picture = std::move(out);
    } else if (step == "flip") {
      Picture out(picture.width, picture.height);
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) out.at(x, y) = picture.at(x, picture.height - 1 - y);
      picture = std::move(out);
    } else if (step == "shift") {
      const int dx = Number(place, recipe.Take(place, "shift across"));
      const int dy = Number(place, recipe.Take(place, "shift down"));
      Picture out(picture.width, picture.height, kKeyBlue);
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
          const int sx = x - dx, sy = y - dy;
          if (sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height) out.at(x, y) = picture.at(sx, sy);
        }
      picture = std::move(out);
    } else if (step == "recolour") {
      const std::string name = recipe.Take(place, "colour map");
      const auto it = reader.maps.find(name);
      if (it == reader.maps.end()) Refuse(place, "unknown colour map '" + name + "'");
      for (Rgb& pixel : picture.pixels)
        for (const auto& [from, to] : it->second)
          if (pixel == from) {
            pixel = to;
            break;
          }
    } else if (step == "crop") {
      const int x0 = Number(place, recipe.Take(place, "crop x"));
      const int y0 = Number(place, recipe.Take(place, "crop y"));
      const int w = PositiveNumber(place, recipe.Take(place, "crop width"));
      const int h = PositiveNumber(place, recipe.Take(place, "crop height"));
      if (x0 < 0 || y0 < 0 || x0 + w > picture.width || y0 + h > picture.height)
        Refuse(place, "crop " + std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(x0) + "," +
                          std::to_string(y0) + " lies outside the " + std::to_string(picture.width) + "x" +
                          std::to_string(picture.height) + " picture");
      Picture out(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = picture.at(x0 + x, y0 + y);
      picture = std::move(out);
    } else if (step == "over") {
      const Picture top = ReadPicture(reader, place, recipe);
      int x0 = 0, y0 = 0;
      if (recipe.More() && IsNumber(recipe.words[recipe.at])) {
        x0 = Number(place, recipe.Take(place, "x"));
        y0 = Number(place, recipe.Take(place, "y"));
      }
      Lay(place, picture, top, x0, y0);
    } else {
      Refuse(place, "unknown step '" + step + "'");
    }
  }
  return picture;
}

// ---- Sheets ----------------------------------------------------------------

void CloseSheet(Reader& reader, const std::string& file) {
  if (!reader.sheetOpen) return;
  OpenSheet& open = reader.open;
  for (size_t k = 0; k < open.made.size(); ++k)
    if (!open.made[k]) Refuse({file, open.line}, "sheet " + open.sheet.file + " has no tile " + std::to_string(k));
  PixelSheet& sheet = open.sheet;
  sheet.picture = Picture(sheet.tileWidth * sheet.across, sheet.tileHeight * sheet.down);
  for (size_t k = 0; k < open.tiles.size(); ++k) {
    const int x0 = int(k) % sheet.across * sheet.tileWidth, y0 = int(k) / sheet.across * sheet.tileHeight;
    for (int y = 0; y < sheet.tileHeight; ++y)
      for (int x = 0; x < sheet.tileWidth; ++x) sheet.picture.at(x0 + x, y0 + y) = open.tiles[k].at(x, y);
  }
  reader.finishedTiles[sheet.file] = std::move(open.tiles);
  reader.sheets.push_back(std::move(sheet));
  reader.open = OpenSheet();
  reader.sheetOpen = false;
}

void OpenNewSheet(Reader& reader, const Place& place, const std::vector<std::string>& words) {
  if (words.size() != 6 && !(words.size() == 7 && words[6] == "opaque"))
    Refuse(place, "expected 'sheet FILE TILEWIDTH TILEHEIGHT ACROSS DOWN [opaque]'");
  CloseSheet(reader, place.file);
  PixelSheet sheet;
  sheet.file = words[1];
  if (reader.finishedTiles.count(sheet.file)) Refuse(place, "sheet " + sheet.file + " is defined twice");
  sheet.tileWidth = PositiveNumber(place, words[2]);
  sheet.tileHeight = PositiveNumber(place, words[3]);
  sheet.across = PositiveNumber(place, words[4]);
  sheet.down = PositiveNumber(place, words[5]);
  sheet.opaque = words.size() == 7;
  const size_t count = size_t(sheet.across) * sheet.down;
  reader.open.sheet = std::move(sheet);
  reader.open.line = place.line;
  reader.open.tiles.assign(count, Picture());
  reader.open.made.assign(count, false);
  reader.sheetOpen = true;
}

void StoreTile(Reader& reader, const Place& place, int k, Picture picture) {
  OpenSheet& open = reader.open;
  const PixelSheet& sheet = open.sheet;
  if (picture.width != sheet.tileWidth || picture.height != sheet.tileHeight)
    Refuse(place, "picture is " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                      ", the tiles of " + sheet.file + " are " + std::to_string(sheet.tileWidth) + "x" +
                      std::to_string(sheet.tileHeight));
  if (sheet.opaque)
    for (const Rgb& pixel : picture.pixels)
      if (pixel == kKeyBlue) Refuse(place, "tile " + std::to_string(k) + " of opaque sheet " + sheet.file +
                                               " holds the key blue");
  open.tiles[size_t(k)] = std::move(picture);
  open.made[size_t(k)] = true;
}

void ReadTile(Reader& reader, Lines& lines, Place& place, const std::vector<std::string>& words) {
  if (!reader.sheetOpen) Refuse(place, "a tile outside any sheet");
  const int count = int(reader.open.tiles.size());
  int first = 0, last = 0;
  if (words.size() < 2) Refuse(place, "expected 'tile N' or 'tile N = RECIPE'");
  const size_t dash = words[1].find('-', 1);
  if (dash == std::string::npos) {
    first = last = Number(place, words[1]);
  } else {
    first = Number(place, words[1].substr(0, dash));
    last = Number(place, words[1].substr(dash + 1));
  }
  if (first < 0 || last >= count || first > last)
    Refuse(place, "tile " + words[1] + " is outside the sheet's 0 to " + std::to_string(count - 1));
  for (int k = first; k <= last; ++k)
    if (reader.open.made[size_t(k)]) Refuse(place, "tile " + std::to_string(k) + " is defined twice");
  if (words.size() == 2) {
    if (first != last) Refuse(place, "a range of tiles needs a recipe");
    const Place opening = place;
    Picture picture = ReadRows(reader, lines, place, reader.open.sheet.tileWidth, reader.open.sheet.tileHeight);
    StoreTile(reader, opening, first, std::move(picture));
    return;
  }
  if (words[2] != "=" || words.size() < 4) Refuse(place, "expected 'tile N = RECIPE'");
  for (int k = first; k <= last; ++k)
    StoreTile(reader, place, k, Cook(reader, place, words, 3, first == last ? -1 : k));
}

void ReadPart(Reader& reader, Lines& lines, Place& place, const std::vector<std::string>& words) {
  if (words.size() < 3) Refuse(place, "expected 'part NAME W H' or 'part NAME = RECIPE'");
  const std::string& name = words[1];
  if (reader.parts.count(name)) Refuse(place, "part '" + name + "' is defined twice");
  if (words[2] == "=") {
    if (words.size() < 4) Refuse(place, "missing recipe");
    reader.parts[name] = Cook(reader, place, words, 3, -1);
    return;
  }
  if (words.size() != 4) Refuse(place, "expected 'part NAME W H'");
  const int w = PositiveNumber(place, words[2]);
  const int h = PositiveNumber(place, words[3]);
  reader.parts[name] = ReadRows(reader, lines, place, w, h);
}

// Reads the lines of a block up to its "end", handing each one's words to
// `each`; `what` names the block when the file ends first.
template <typename Each>
void ReadBlock(Lines& lines, Place& place, const std::string& what, Each each) {
  const int opening = place.line;
  std::string line;
  while (lines.Next(line)) {
    place.line = lines.LineNumber();
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (words[0] == "end") return;
    each(words);
  }
  place.line = opening;
  Refuse(place, what + " has no 'end'");
}

void ReadPalette(Reader& reader, Lines& lines, Place& place) {
  ReadBlock(lines, place, "palette", [&](const std::vector<std::string>& words) {
    if (words.size() != 4 || words[0].size() != 1) Refuse(place, "expected 'C R G B'");
    const char c = words[0][0];
    if (c == '.') Refuse(place, "'.' is always the key blue");
    if (c == '#') Refuse(place, "'#' starts a comment and cannot be a colour");
    if (reader.palette.count(c)) Refuse(place, std::string("colour '") + c + "' is defined twice");
    uint8_t channel[3];
    for (int i = 0; i < 3; ++i) {
      const std::string& word = words[size_t(i) + 1];
      const int value = Number(place, word);
      if (value < 0 || value > 255) Refuse(place, "colour value '" + word + "' is not 0 to 255");
      channel[i] = uint8_t(value);
    }
    const Rgb rgb{channel[0], channel[1], channel[2]};
    if (rgb == kKeyBlue) Refuse(place, "only '.' may be the key blue");
    reader.palette[c] = rgb;
  });
}

void ReadMap(Reader& reader, Lines& lines, Place& place, const std::vector<std::string>& words) {
  if (words.size() != 2) Refuse(place, "expected 'map NAME'");
  if (reader.maps.count(words[1])) Refuse(place, "colour map '" + words[1] + "' is defined twice");
  Recolour& pairs = reader.maps[words[1]];
  ReadBlock(lines, place, "colour map '" + words[1] + "'", [&](const std::vector<std::string>& items) {
    for (const std::string& pair : items) {
      if (pair.size() != 2) Refuse(place, "'" + pair + "' is not a pair of colour characters");
      pairs.emplace_back(Colour(reader, place, pair[0]), Colour(reader, place, pair[1]));
    }
  });
}

void ReadFile(Reader& reader, const std::string& path, const Place& from);

void ReadLines(Reader& reader, const std::string& path, Lines& lines) {
  Place place{path, 0};
  std::string line;
  while (lines.Next(line)) {
    place.line = lines.LineNumber();
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    const std::string& directive = words[0];
    if (directive == "use") {
      if (words.size() != 2) Refuse(place, "expected 'use FILE'");
      const std::filesystem::path used = std::filesystem::path(path).parent_path() / words[1];
      ReadFile(reader, used.string(), place);
    } else if (directive == "palette") {
      if (words.size() != 1) Refuse(place, "expected 'palette' alone on its line");
      ReadPalette(reader, lines, place);
    } else if (directive == "map") {
      ReadMap(reader, lines, place, words);
    } else if (directive == "part") {
      ReadPart(reader, lines, place, words);
    } else if (directive == "sheet") {
      OpenNewSheet(reader, place, words);
    } else if (directive == "tile") {
      ReadTile(reader, lines, place, words);
    } else {
      Refuse(place, "unknown directive '" + directive + "'");
    }
  }
  CloseSheet(reader, path);
}

// Reads one file once; `from` is the line that asked for it.
void ReadFile(Reader& reader, const std::string& path, const Place& from) {
  std::error_code failure;
  std::string key = std::filesystem::weakly_canonical(path, failure).string();
  if (failure) key = path;
  if (reader.done.count(key)) return;
  if (reader.reading.count(key)) Refuse(from, "'use' goes round in a circle through " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse(from, "cannot open " + path);
  Lines lines;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    lines.text.push_back(line);
  }
  // A sheet never runs across files: the user's open sheet waits for us.
  const bool hadOpen = reader.sheetOpen;
  OpenSheet saved = std::move(reader.open);
  reader.open = OpenSheet();
  reader.sheetOpen = false;
  reader.reading.insert(key);
  ReadLines(reader, path, lines);
  reader.reading.erase(key);
  reader.done.insert(key);
  reader.open = std::move(saved);
  reader.sheetOpen = hadOpen;
}

}  // namespace

bool ReadPixelMaps(const std::vector<std::string>& paths, std::vector<PixelSheet>& sheets, SourceError& error) {
  Reader reader;
  try {
    for (const std::string& path : paths) ReadFile(reader, path, {path, 0});
  } catch (const Refusal& refusal) {
    error = refusal.error();
    return false;
  }
  sheets = std::move(reader.sheets);
  return true;
}

}  // namespace assetgen
