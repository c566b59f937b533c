// Layout by bytes, invalid Shift-JIS, clipping and missing fonts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/core/internal.h"
#include "tests/kit/text_test_screen.h"
#include "tests/support/device_test.h"
#include "tests/support/files.h"

namespace {

using texttest::CellEmpty;
using texttest::Differences;
using texttest::kBackground;
using texttest::kInk;
using texttest::ReadCell;
using texttest::Screen;
using texttest::TightText;

// No SetUp loads the fonts here, unlike in TextGlyphs: the tests call straight into kittext.
// TearDown unloads whatever a test leaves behind, which matters after the test that loads broken
// fonts, so the next one does not inherit them.
class TextLayout : public testsupport::DeviceTest {
 protected:
  void TearDown() override { kittext::UnloadFonts(); }
};

// The expected width is what both measuring and drawing must report for the text.
struct WidthCase {
  const char* name;
  const char* text;
  int width;
};

// Width depends on how the bytes split, not on whether a font has the glyph. "A\x82\xA0" "B" is 8
// + 16 + 8 = 32; its literal is split because B is a hex digit and would otherwise join the \xA0
// escape. In "\x81\x20" the byte 0x20 cannot be a trail, so the two bytes count singly, 8 + 8 =
// 16.
TEST_F(TextLayout, WidthCountsEightPixelsPerSingleByteAndSixteenPerDoubleByte) {
  // clang-format off
  const WidthCase cases[] = {
      {"empty",              "",                                              0},
      {"ascii",              "Hello",                                        40},
      {"digits",             "007",                                          24},
      {"half-width kana",    "\xB1\xB2\xDF",                                 24},  // ｱｲﾟ
      {"double-byte",        "\x82\xA0",                                     16},  // あ
      {"hero's name",        "\x83\x49\x81\x5B\x83\x8F\x83\x93\x81\x46\x81\x89", 96},  // オーワン：♂
      {"label",              "\x91\xCC\x97\xCD\x81\x46",                     48},  // 体力：
      {"full-width spaces",  "\x81\x45\x8F\x91\x8F\xF3\x81\x40\x81\x40\x81\x40\x81\x40", 112},  // ・書状　　　　
      {"mixed",              "A\x82\xA0" "B",                                32},  // AあB
      {"control bytes",      "\x01\x1F",                                     16},
      {"second font",        "\x87\x40\x87\x54",                             32},  // ①Ⅰ
      {"user-defined area",  "\xF0\x40",                                     16},
      {"lone lead at end",   "A\x81",                                        16},
      {"lead, bad trail",    "\x81\x20",                                     16},
      {"lead, DEL trail",    "\x81\x7F",                                     16},
      {"invalid lone bytes", "\x80\xA0\xFD\xFE\xFF",                         40},
  };
  // clang-format on
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    TightText text(c.text);
    EXPECT_EQ(kittext::SjisWidth(text.c_str()), c.width);
    Screen screen;
    // The advance returned by drawing must agree with SjisWidth even for control bytes, which
    // leave no pixels but still move the pen.
    EXPECT_EQ(kittext::DrawSjis(screen.data(), 8, 8, text.c_str(), kInk), c.width);
  }
  EXPECT_EQ(kittext::SjisWidth(nullptr), 0);
}

// What a text must look like: segments drawn one by one, each at its pen.
struct Segment {
  const char* text;  // drawn as its own text; "\x80" stands for the 8-pixel box
  // Offset in pixels from the pen where the whole text starts.
  int x;
};

struct InvalidCase {
  const char* name;
  const char* text;
  // A gap between segments is a stretch that must stay blank: in "\x81 A" the box covers 0 to 7,
  // the space 8 to 15, and A stands at 16.
  std::vector<Segment> segments;
};

// A lead byte without a valid trail uses up only itself, and the next byte is read afresh. So
// "\xFC\xFD\x82\xA0" gives boxes at 0 and 8, then the intact pair at 16, while "\x81\x81" is one
// character because 0x81 is a valid trail too.
TEST_F(TextLayout, InvalidBytesDrawOneEightPixelBoxEachAndTheTextGoesOn) {
  const char* kBox = "\x80";
  // clang-format off
  const InvalidCase cases[] = {
      {"lone lead",              "\x81",             {{kBox, 0}}},
      {"lone lead after a char", "A\x81",            {{"A", 0}, {kBox, 8}}},
      {"lead before a space",    "\x81 A",           {{kBox, 0}, {"A", 16}}},
      {"lead before '?'",        "\x9F?",            {{kBox, 0}, {"?", 8}}},
      {"lead before DEL",        "\xE0\x7F" "A",     {{kBox, 0}, {"\x7F", 8}, {"A", 16}}},
      {"lead before 0xFD",       "\xFC\xFD\x82\xA0", {{kBox, 0}, {kBox, 8}, {"\x82\xA0", 16}}},  // ..あ
      {"lead before a control",  "\x81\x0A" "B",     {{kBox, 0}, {"B", 16}}},
      {"0x80 then a char",       "\x80\x82\xA0",     {{kBox, 0}, {"\x82\xA0", 8}}},
      {"0xA0",                   "\xA0" "A",         {{kBox, 0}, {"A", 8}}},
      {"0xFF",                   "A\xFF",            {{"A", 0}, {kBox, 8}}},
      {"two leads make a pair",  "\x81\x81",         {{"\x81\x81", 0}}},  // ＝
  };
  // clang-format on
  for (const InvalidCase& c : cases) {
    SCOPED_TRACE(c.name);
    TightText text(c.text);
    Screen actual;
    kittext::DrawSjis(actual.data(), 40, 20, text.c_str(), kInk);
    Screen expected;
    // The expected screen comes from DrawSjis as well, so this loop proves the splitting and the
    // pen positions, not the shape of the box; the checks after the loop cover that.
    for (const Segment& segment : c.segments)
      kittext::DrawSjis(expected.data(), 40 + segment.x, 20, segment.text, kInk);
    EXPECT_EQ(Differences(actual, expected), "");
  }

  // The box itself is visible and stays inside its 8 pixels.
  Screen box;
  kittext::DrawSjis(box.data(), 40, 20, kBox, kInk);
  EXPECT_FALSE(CellEmpty(ReadCell(box, 40, 20, 8)));
  Screen blank;
  // Drawn in the background colour, the box must leave a fresh screen unchanged, so it writes no
  // colour but the one passed in.
  kittext::DrawSjis(blank.data(), 40, 20, kBox, kBackground);
  EXPECT_EQ(Differences(blank, Screen()), "");
  // Blanks the box's 8 by 16 cell in a copy; any difference that remains is ink outside the cell.
  Screen boxCell = box;
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 8; ++column) boxCell.pixels[(20 + row) * 640 + 40 + column] = kBackground;
  EXPECT_EQ(Differences(boxCell, Screen()), "") << "the box spills out of its cell";
}

// The pen position, which may lie off the screen, even so near the ends of int that adding the
// 56-pixel width would overflow.
struct ClipCase {
  const char* name;
  int x;
  int y;
};

// The text is drawn once well inside the screen, and each clipped drawing must equal that picture
// shifted to the new pen and cut at the edges. At x = 620 only 20 columns remain: all of A and the
// first 12 of the next character.
TEST_F(TextLayout, ClipsToTheScreenAndDrawsTheVisiblePart) {
  const char* text = "A\x82\xA0\x87\x40\x81\x9F";  // Aあ①◆, 56 pixels
  const int width = 56;
  const int originX = 200;
  const int originY = 200;
  Screen whole;
  ASSERT_EQ(kittext::DrawSjis(whole.data(), originX, originY, text, kInk), width);

  // clang-format off
  const ClipCase cases[] = {
      {"top-left corner",     -5,  -7},
      {"half a glyph left",  -12,  30},
      {"right edge",         620,  64},
      {"bottom-right",       630, 470},
      {"bottom edge",          0, 475},
      {"last row only",      100, 479},
      {"first row only",     100, -15},
      {"just past right",    640,   0},
      {"just past bottom",     0, 480},
      {"wholly above",       100, -16},
      {"wholly left",        -56,   0},
      {"far right",      INT_MAX - 10, 0},
      {"far left",       INT_MIN + 10, 0},
      {"far below",            0, INT_MAX - 4},
      {"far above",            0, INT_MIN + 4},
  };
  // clang-format on
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen clipped;
    // The full advance comes back however little is visible, even when nothing is.
    EXPECT_EQ(kittext::DrawSjis(clipped.data(), c.x, c.y, text, kInk), width);
    Screen expected;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // Maps a screen pixel back to its source in the whole picture. The sum needs 64 bits,
        // since subtracting INT_MIN + 10 from a positive x overflows int; the casts back are
        // harmless because the range check comes first. With y = -15, screen row 0 maps to 215,
        // the text's last row.
        long long fromX = static_cast<long long>(x) - c.x + originX;
        long long fromY = static_cast<long long>(y) - c.y + originY;
        if (fromX >= originX && fromX < originX + width && fromY >= originY && fromY < originY + 16)
          expected.pixels[y * 640 + x] = whole.at(static_cast<int>(fromX), static_cast<int>(fromY));
      }
    EXPECT_EQ(Differences(clipped, expected), "");
  }
}

TEST_F(TextLayout, MissingOrBrokenFontsAreLoggedAndDrawnAsBoxes) {
  // A file that exists but holds no font, beside two paths that do not exist, so both kinds of
  // failure are met.
  testsupport::WriteWholeFile("broken.pcf.gz", "not a font at all");

  // Glyphs cached from the real fonts must not outlive them.
  Screen before;
  kittext::DrawSjis(before.data(), 0, 0, "A\x82\xA0", kInk);
  kittext::UnloadFonts();

  // The log must be open before the load and the drawing, whose messages are checked below, and is
  // closed before it is read back.
  kitlog::Open();
  const kittext::FontFiles files = {"/nonexistent/kanji.pcf.gz", "broken.pcf.gz", "/nonexistent/second.otf"};
  EXPECT_FALSE(kittext::LoadFontsFrom(files));
  Screen screen;
  // Widths stay 8 + 16 + 16 = 40 without any font, so layout does not shift.
  EXPECT_EQ(kittext::DrawSjis(screen.data(), 0, 0, "A\x82\xA0\x87\x40", kInk), 40);  // Aあ①
  kitlog::Close();

  Screen boxes;
  // An invalid byte and two user-defined codes give boxes of the same widths as the three
  // characters above.
  kittext::DrawSjis(boxes.data(), 0, 0, "\x80\xF0\x40\xF0\x40", kInk);  // the 8- and the 16-pixel box
  EXPECT_EQ(Differences(screen, boxes), "");
  // Without these two checks, two blank screens would also compare equal.
  EXPECT_FALSE(CellEmpty(ReadCell(boxes, 0, 0, 8)));
  EXPECT_FALSE(CellEmpty(ReadCell(boxes, 8, 0, 16)));

  std::string log = testsupport::ReadWholeFile("Log.txt");
  // The log must name each font file and the code of each character drawn as a box; the space in "
  // 41" keeps it from matching inside a longer number.
  for (const char* expected : {"/nonexistent/kanji.pcf.gz", "broken.pcf.gz", "/nonexistent/second.otf", " 41", "82A0", "8740"})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << " not in\n" << log;
}

}  // namespace
