// The pixel-map reader: what its directives make, and how it refuses a bad
// source with the file and line at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/assetgen/sprite_test_support.h"
#include "tools/assetgen/pixelmap.h"

namespace {

using assetgen::PixelSheet;
using assetgen::ReadPixelMaps;
using assetgen::SourceError;
using sprite_test::ScratchDir;
using sprite_test::WriteText;

// Four colours and their characters, to read pictures back as text.
const char* const kPalette =
    "palette\n"
    "a 255 0 0\n"
    "b 0 255 0\n"
    "c 0 0 0\n"
    "d 255 255 255\n"
    "end\n"
    "map swap\n"
    "ab ba\n"
    "end\n";

// Writes a picture as rows of letters joined by '/', so that a failed comparison shows both
// pictures. The letters are those of kPalette; key blue, which has no entry there, becomes '.',
// and another colour becomes '?', which none of the expected texts holds.
std::string AsText(const assetgen::Picture& picture) {
  const std::map<std::vector<int>, char> names = {{{255, 0, 0}, 'a'},     {{0, 255, 0}, 'b'}, {{0, 0, 0}, 'c'},
                                                  {{255, 255, 255}, 'd'}, {{0, 0, 255}, '.'}};
  std::string text;
  for (int y = 0; y < picture.height; ++y) {
    if (y) text += '/';
    for (int x = 0; x < picture.width; ++x) {
      const assetgen::Rgb& c = picture.at(x, y);
      const auto it = names.find({c.r, c.g, c.b});
      text += it == names.end() ? '?' : it->second;
    }
  }
  return text;
}

// Each recipe makes tile 1 of a 3x3 sheet whose tile 0 is drawn as
//   abc
//   bcd
//   cda
TEST(PixelMapRecipes, EachStepMakesWhatItSays) {
  // Steps run from left to right, each on the picture the one before it left. In the last case
  // tile 0 is first laid over the field of c and hides it, then the whole moves down one row,
  // giving .../abc/bcd; had the shift moved tile 0 alone, the top row would be ccc. Pixels that a
  // shift leaves empty become key blue, and those pushed past the edge are lost.
  struct Case {
    // A plain number takes a tile of the same sheet, '@' takes a part. With "over @spot 1 1" the
    // part's a and c land in column 1 and its key-blue pixels leave the d beneath, giving
    // ddd/dad/dcd. At 2 -1 the a falls above the picture and only the c lands, in the top right
    // corner.
    const char* recipe;
    const char* expected;  // rows separated by '/'
  };
  // clang-format off
  const Case cases[] = {
    {"0",                           "abc/bcd/cda"},
    {"0 mirror",                    "cba/dcb/adc"},
    {"0 flip",                      "cda/bcd/abc"},
    {"0 shift 1 0",                 ".ab/.bc/.cd"},
    {"0 shift -1 -1",               "cd./da./..."},
    {"0 recolour swap",             "bac/acd/cdb"},
    {"fill d 3 3",                  "ddd/ddd/ddd"},
    {"fill d 3 3 over @spot 1 1",   "ddd/dad/dcd"},
    {"fill d 3 3 over @spot 2 -1",  "ddc/ddd/ddd"},
    {"@wide crop 1 0 3 3",          "bcd/bcd/bcd"},
    {"0 mirror flip",               "adc/dcb/cba"},
    {"fill c 3 3 over 0 shift 0 1", ".../abc/bcd"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    const std::string dir = ScratchDir();
    // The sheet line gives the width and height of a tile, then the tiles across and down, so 3 3
    // 2 1 makes 6 by 3 pixels. Tile 0 stands before the recipe because a recipe can take only
    // tiles already made.
    const std::string source = std::string(kPalette) +
                               "part spot 2 2\n"
                               "a.\n"
                               "c.\n"
                               "part wide 5 3\n"
                               "abcdd\n"
                               "abcdd\n"
                               "abcdd\n"
                               "sheet test.bmp 3 3 2 1\n"
                               "tile 0\n"
                               "abc\n"
                               "bcd\n"
                               "cda\n"
                               "tile 1 = " +
                               c.recipe + "\n";
    std::vector<PixelSheet> sheets;
    SourceError error;
    ASSERT_TRUE(ReadPixelMaps({WriteText(dir, "test.txt", source)}, sheets, error))
        << error.line << ": " << error.reason;
    ASSERT_EQ(sheets.size(), 1u);
    const assetgen::Picture& sheet = sheets[0].picture;
    // The size has to be right before the loop below reads columns 3 to 5.
    ASSERT_EQ(sheet.width, 6);
    ASSERT_EQ(sheet.height, 3);
    assetgen::Picture tile(3, 3);
    // Tile 1 lies to the right of tile 0, so its column x is column 3 + x of the sheet.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) tile.at(x, y) = sheet.at(3 + x, y);
    EXPECT_EQ(AsText(tile), c.expected);
  }
}

// A range of tiles made alike, each from the tile of the same number of an
// earlier sheet in a file that this one uses.
TEST(PixelMapRecipes, RangesTakeEachNumberFromAnEarlierSheet) {
  const std::string dir = ScratchDir();
  WriteText(dir, "colours.txt", kPalette);
  WriteText(dir, "day.txt",
            "use colours.txt\n"
            "sheet day.bmp 1 1 3 1\n"
            "tile 0\na\n"
            "tile 1\nb\n"
            "tile 2\nc\n");
  // night.txt reaches colours.txt directly and again through day.txt. That must not count as a
  // second definition, though a colour defined twice is otherwise refused.
  const std::string night = WriteText(dir, "night.txt",
                                      "use colours.txt\n"
                                      "use day.txt\n"
                                      "sheet night.bmp 1 1 3 1 opaque\n"
                                      "tile 0-2 = day.bmp:* recolour swap\n");
  std::vector<PixelSheet> sheets;
  SourceError error;
  ASSERT_TRUE(ReadPixelMaps({night}, sheets, error)) << error.file << ":" << error.line << ": " << error.reason;
  // Only night.txt is asked for, yet the sheet of the file it uses comes back too, and first,
  // since its tiles must exist before the recipe can take them.
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].file, "day.bmp");
  EXPECT_EQ(AsText(sheets[0].picture), "abc");
  EXPECT_EQ(sheets[1].file, "night.bmp");
  EXPECT_TRUE(sheets[1].opaque);
  // The star stands for the tile's own number, so tiles 0, 1 and 2 take a, b and c of the day
  // sheet. The map's pair "ab" turns a into b and "ba" turns b into a; c has no pair and stays,
  // which gives bac.
  EXPECT_EQ(AsText(sheets[1].picture), "bac");
}

// A bad source is refused with the file and line at fault and the reason.
TEST(PixelMapRefusals, EachFaultNamesItsFileAndLine) {
  // Which line is blamed depends on the fault. A bad row or step is named on its own line, but
  // something missing is named where its owner began: a tile short of rows on its tile line, a
  // sheet short of a tile on its sheet line, a palette without an end on its palette line. Of two
  // definitions the second is blamed.
  struct Case {
    const char* what;
    const char* source;  // main.txt; "other.txt" holds kOther
    // A bad line inside a used file names that file, while a file that can't be opened is blamed
    // on the use line that asked for it.
    const char* file;    // the file the refusal names
    int line;
    // Looked for inside the full reason, so a case may give just a part of it, as "cannot open"
    // does.
    const char* reason;
  };
  const char* const kOther = "sheet other.bmp 1 1 1 1\ntile 0\nz\n";
  // clang-format off
  const Case cases[] = {
    {"unknown colour",        "sheet s.bmp 2 1 1 1\ntile 0\naz\n",            "main.txt", 12, "unknown colour 'z'"},
    {"row too narrow",        "sheet s.bmp 2 2 1 1\ntile 0\nab\na\n",         "main.txt", 13, "row is 1 pixels wide, not 2"},
    {"row too wide",          "sheet s.bmp 2 1 1 1\ntile 0\nabc\n",           "main.txt", 12, "row is 3 pixels wide, not 2"},
    {"file ends in a tile",   "sheet s.bmp 1 3 1 1\ntile 0\na\nb\n",          "main.txt", 11, "the file ends after 2 of 3 rows"},
    {"missing tile",          "sheet s.bmp 1 1 2 1\ntile 0\na\n",             "main.txt", 10,  "sheet s.bmp has no tile 1"},
    {"unknown directive",     "sheet s.bmp 1 1 1 1\nframe 0\n",               "main.txt", 11, "unknown directive 'frame'"},
    {"bad number",            "sheet s.bmp 1 x1 1 1\n",                       "main.txt", 10,  "bad number 'x1'"},
    {"bad number in a step",  "sheet s.bmp 1 1 2 1\ntile 0\na\ntile 1 = 0 shift 1 q\n", "main.txt", 13, "bad number 'q'"},
    {"zero size",             "sheet s.bmp 0 1 1 1\n",                        "main.txt", 10,  "size '0' is not from 1 to 4096"},
    {"tile outside sheet",    "sheet s.bmp 1 1 1 1\ntile 1\na\n",             "main.txt", 11, "tile 1 is outside the sheet's 0 to 0"},
    {"tile twice",            "sheet s.bmp 1 1 1 1\ntile 0\na\ntile 0\nb\n",  "main.txt", 13, "tile 0 is defined twice"},
    {"tile before any sheet", "tile 0\na\n",                                   "main.txt", 10,  "a tile outside any sheet"},
    {"tile not made yet",     "sheet s.bmp 1 1 2 1\ntile 0 = 1\n",            "main.txt", 11, "sheet s.bmp has no tile 1 made yet"},
    {"unknown step",          "sheet s.bmp 1 1 1 1\ntile 0 = fill a 1 1 rotate\n", "main.txt", 11, "unknown step 'rotate'"},
    {"unknown map",           "sheet s.bmp 1 1 1 1\ntile 0 = fill a 1 1 recolour dusk\n", "main.txt", 11, "unknown colour map 'dusk'"},
    {"unknown part",          "sheet s.bmp 1 1 1 1\ntile 0 = @tree\n",         "main.txt", 11, "unknown part '@tree'"},
    {"unknown sheet",         "sheet s.bmp 1 1 1 1\ntile 0 = t.bmp:0\n",       "main.txt", 11, "unknown sheet 't.bmp'"},
    {"star outside a range",  "sheet s.bmp 1 1 1 1\ntile 0 = *\n",             "main.txt", 11, "'*' stands only in a recipe for a range of tiles"},
    {"wrong picture size",    "sheet s.bmp 1 1 1 1\ntile 0 = fill a 2 1\n",    "main.txt", 11, "picture is 2x1, the tiles of s.bmp are 1x1"},
    {"crop outside",          "sheet s.bmp 1 1 1 1\ntile 0 = fill a 2 2 crop 1 1 2 2\n", "main.txt", 11, "crop 2x2 at 1,1 lies outside the 2x2 picture"},
    {"over wholly outside",   "sheet s.bmp 1 1 1 1\ntile 0 = fill a 1 1 over fill b 1 1 1 0\n", "main.txt", 11, "a 1x1 picture at 1,0 lies wholly outside the 1x1 picture"},
    {"key blue in opaque",    "sheet s.bmp 1 1 1 1 opaque\ntile 0\n.\n",      "main.txt", 11, "tile 0 of opaque sheet s.bmp holds the key blue"},
    {"second key blue",       "palette\nk 0 0 255\nend\n",                    "main.txt", 11, "only '.' may be the key blue"},
    {"redefined key",         "palette\n. 0 0 0\nend\n",                      "main.txt", 11, "'.' is always the key blue"},
    {"colour twice",          "palette\na 1 2 3\nend\n",                      "main.txt", 11, "colour 'a' is defined twice"},
    {"channel too big",       "palette\nq 1 256 3\nend\n",                    "main.txt", 11, "colour value '256' is not 0 to 255"},
    {"palette not ended",     "palette\nq 1 2 3\n",                           "main.txt", 10,  "palette has no 'end'"},
    {"bad map pair",          "map m\nabc\nend\n",                            "main.txt", 11, "'abc' is not a pair of colour characters"},
    {"sheet twice",           "sheet s.bmp 1 1 1 1\ntile 0\na\nsheet s.bmp 1 1 1 1\n", "main.txt", 13, "sheet s.bmp is defined twice"},
    {"missing used file",     "use nowhere.txt\n",                             "main.txt", 10,  "cannot open"},
    {"fault in a used file",  "use other.txt\n",                               "other.txt", 3, "unknown colour 'z'"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = ScratchDir();
    WriteText(dir, "other.txt", kOther);
    // The palette takes the first nine lines, so the case's own lines start at 10.
    const std::string main = WriteText(dir, "main.txt", std::string(kPalette) + c.source);
    std::vector<PixelSheet> sheets;
    SourceError error;
    ASSERT_FALSE(ReadPixelMaps({main}, sheets, error));
    // A name after "use" is looked up beside the file that uses it, so the error carries the
    // folder as well.
    EXPECT_EQ(error.file, dir + "/" + c.file);
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << "reason: " << error.reason;
  }
}

TEST(PixelMapRefusals, UseThatGoesRoundInACircleIsRefused) {
  const std::string dir = ScratchDir();
  WriteText(dir, "a.txt", "use b.txt\n");
  WriteText(dir, "b.txt", "# b needs a\nuse a.txt\n");
  std::vector<PixelSheet> sheets;
  SourceError error;
  ASSERT_FALSE(ReadPixelMaps({dir + "/a.txt"}, sheets, error));
  EXPECT_EQ(error.file, dir + "/b.txt");
  EXPECT_EQ(error.line, 2);
  EXPECT_NE(error.reason.find("goes round in a circle"), std::string::npos) << error.reason;
}

// The build's stage reads every source of assets/sprites/ and stops at the
// first bad one, writing nothing.
TEST(PixelMapRefusals, TheSpriteStageStopsAtABadSource) {
  const std::string dir = ScratchDir();
  std::filesystem::create_directories(dir + "/assets/sprites");
  WriteText(dir + "/assets/sprites", "colours.txt", kPalette);
  // a.txt is good and b.txt is bad in its last row, so a stage that wrote each sheet as soon as it
  // was read, in the order of names, would leave a.bmp behind. The last check below rules that
  // out.
  WriteText(dir + "/assets/sprites", "a.txt", "use colours.txt\nsheet a.bmp 1 1 1 1\ntile 0\na\n");
  WriteText(dir + "/assets/sprites", "b.txt", "use colours.txt\nsheet b.bmp 1 1 1 1\ntile 0\nq\n");
  SourceError error;
  ASSERT_FALSE(assetgen::MakeSprites(dir + "/assets", dir + "/out", error));
  EXPECT_EQ(error.file, dir + "/assets/sprites/b.txt");
  EXPECT_EQ(error.line, 4);
  EXPECT_EQ(error.reason, "unknown colour 'q'");
  EXPECT_FALSE(std::filesystem::exists(dir + "/out/a.bmp"));
}

}  // namespace
