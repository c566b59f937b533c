// The painter's sources: what it refuses, with the file and line, and that
// the same sources paint the same files every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/files.h"
#include "tools/assetgen/paint.h"

namespace {

namespace fs = std::filesystem;
using assetgen::SourceError;

using Scratch = testsupport::ScratchFolder;
using testsupport::ReadWholeFile;

const std::string kAssets = ASSETS_DIR;

TEST(PaintSources, ABadPaletteLineIsRefusedByFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case kCases[] = {
      {"short 1 2 3 4 5\n", 1, "six numbers"},
      {"# inks\n\nfine 1 2 3 4 5 6\nbright 1 2 3 4 5 300\n", 4, "0 to 255"},
      {"negative -1 2 3 4 5 6\n", 1, "0 to 255"},
      {"word 1 2 x 4 5 6\n", 1, "six numbers"},
      {"key 0 0 255 1 1 1\n", 1, "colour key"},
      {"nightkey 1 1 1 0 0 255\n", 1, "colour key"},
      {"twice 1 2 3 4 5 6\nother 1 1 1 1 1 1\ntwice 6 5 4 3 2 1\n", 3, "twice"},
      {"long 1 2 3 4 5 6 7\n", 1, "unexpected"},
  };
  Scratch scratch;
  for (const Case& c : kCases) {
    const std::string path = scratch.Write("palette.txt", c.text);
    assetgen::Palette palette;
    SourceError error;
    EXPECT_FALSE(assetgen::ReadPalette(path, palette, error)) << c.text;
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
  }
  // A palette that isn't there is refused under its own path; the line is left unchecked, as there
  // is none to name.
  SourceError error;
  assetgen::Palette palette;
  EXPECT_FALSE(assetgen::ReadPalette(scratch.Path("none.txt"), palette, error));
  EXPECT_EQ(error.file, scratch.Path("none.txt"));
}

TEST(PaintSources, ABadTitleSourceIsRefusedByFileAndLine) {
  const std::string font = "font /usr/share/fonts/X11/misc/shnmk16b.pcf.gz\n";
  const std::string places =
      "place 136 100\nplace 224 100\nplace 312 100\nplace 408 100\nplace 88 204\n"
      "place 168 196\nplace 264 204\nplace 352 196\nplace 456 196\n";
  struct Case {
    std::string text;
    int line;
    const char* reason;
  };
  const Case kCases[] = {
      {font + places + "line ヴァル\nline ホルト物語\n", 11, "four letters, then five"},
      {font + places + "line ヴァルン\nline ホルト物語だ\n", 12, "four letters, then five"},
      {font + places + "line ABCD\n", 11, "full-width"},
      {font + places + "line ヴァルン\n", 11, "two lines"},
      {places + "line ヴァルン\nline ホルト物語\n", 11, "needs a font"},
      {font + "place 136\n", 2, "nine places"},
      {font + places + "place 1 2\n", 11, "nine places"},
      {font + "colour gold\n", 2, "expected"},
      {"font /nowhere/font.pcf\n" + places + "line ヴァルン\nline ホルト物語\n", 1, "cannot read the font"},
  };
  assetgen::Palette palette;
  SourceError error;
  // The real palette must load first, or a refusal below could come from the inks and not from the
  // title source.
  ASSERT_TRUE(assetgen::ReadPalette(kAssets + "/paint/palette.txt", palette, error)) << error.reason;
  Scratch scratch;
  for (const Case& c : kCases) {
    const std::string path = scratch.Write("title.txt", c.text);
    assetgen::Picture sheet;
    // Cleared so that the file, line and reason checked below can't be left over from the case
    // before.
    error = {};
    EXPECT_FALSE(assetgen::PaintTitle(path, palette, sheet, error)) << c.text;
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
  }
}

TEST(PaintSources, AnInkTheDrawingNeedsButThePaletteLacksIsNamed) {
  Scratch scratch;
  // The real sources, less the ink of the roofs.
  std::string palette;
  std::ifstream in(kAssets + "/paint/palette.txt");
  int lines = 0;
  for (std::string text; std::getline(in, text);) {
    // Only a line that starts with "roof" and a space is dropped; a longer name with the same
    // beginning stays.
    if (text.rfind("roof ", 0) == 0) continue;
    palette += text + "\n";
    ++lines;
  }
  const std::string palettePath = scratch.Write("assets/paint/palette.txt", palette);
  scratch.Write("assets/paint/title.txt", ReadWholeFile(kAssets + "/paint/title.txt"));
  // Made beforehand, so that a missing output folder can't be what stops the painting.
  fs::create_directories(scratch.Path("out"));
  SourceError error;
  EXPECT_FALSE(assetgen::MakePaintings(scratch.Path("assets"), scratch.Path("out"), error));
  EXPECT_EQ(error.file, palettePath);
  // A missing ink has no line of its own, so the line just past the end is named: with 10 lines
  // kept, 11.
  EXPECT_EQ(error.line, lines + 1);
  EXPECT_NE(error.reason.find("\"roof\""), std::string::npos) << error.reason;
}

// Paints twice into separate folders, so anything that varies between runs, such as the time or an
// unseeded random number, would show as differing bytes.
TEST(PaintSources, TheSameSourcesPaintTheSameBytes) {
  Scratch scratch;
  fs::create_directories(scratch.Path("first"));
  fs::create_directories(scratch.Path("second"));
  SourceError error;
  ASSERT_TRUE(assetgen::MakePaintings(kAssets, scratch.Path("first"), error)) << error.file << ":" << error.reason;
  ASSERT_TRUE(assetgen::MakePaintings(kAssets, scratch.Path("second"), error)) << error.file << ":" << error.reason;
  for (const char* file : {"title.bmp", "frame.bmp", "window1e.bmp", "window2c.bmp", "town's.bmp", "town's_n.bmp",
                           "image.bmp"}) {
    const std::string first = ReadWholeFile(scratch.Path(std::string("first/") + file));
    // Two empty files would also be equal, so emptiness is checked on its own.
    EXPECT_FALSE(first.empty()) << file;
    EXPECT_EQ(first, ReadWholeFile(scratch.Path(std::string("second/") + file))) << file;
  }
}

}  // namespace
