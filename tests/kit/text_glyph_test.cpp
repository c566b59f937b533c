// Glyphs as the fonts have them: by JIS code from Shinonome, by Unicode from
// the second font, boxes where no font has the character.
#include <gtest/gtest.h>

#include "kit/core/internal.h"
#include "tests/kit/text_test_screen.h"
#include "tests/support/device_test.h"

namespace {

using kittext::GlyphBits;
using texttest::CellEmpty;
using texttest::CellPicture;
using texttest::Differences;
using texttest::kInk;
using texttest::PaintCell;
using texttest::ReadCell;
using texttest::ReferenceGlyph;
using texttest::Screen;

class TextGlyphs : public testsupport::DeviceTest {
 protected:
  void SetUp() override { ASSERT_TRUE(kittext::LoadFonts()); }
  void TearDown() override { kittext::UnloadFonts(); }
};

struct FontCase {
  const char* name;
  const char* text;      // one character
  const char* font;
  unsigned long code;    // the character's code in that font
  int width;
  int shift;             // where the second font's narrow glyphs stand in the cell
};

// Draws one character at an odd place on a coloured background and expects
// exactly the reference glyph's pixels in kInk and nothing else changed.
void ExpectDrawnAsFontHasIt(const FontCase& c) {
  SCOPED_TRACE(c.name);
  GlyphBits reference;
  ASSERT_TRUE(ReferenceGlyph(c.font, c.code, c.shift, reference)) << "font lacks it";
  ASSERT_FALSE(CellEmpty(reference));
  Screen actual;
  EXPECT_EQ(kittext::DrawSjis(actual.data(), 101, 37, c.text, kInk), c.width);
  Screen expected;
  PaintCell(expected, 101, 37, reference, c.width);
  EXPECT_EQ(Differences(actual, expected), "")
      << "drawn:\n" << CellPicture(ReadCell(actual, 101, 37, c.width), c.width)
      << "font:\n" << CellPicture(reference, c.width);
}

TEST_F(TextGlyphs, EachCharacterIsDrawnPixelForPixelFromTheFontThatHasIt) {
  using texttest::kKanjiFont;
  using texttest::kRomanFont;
  using texttest::kSecondFont;
  // The trail bytes 0x40, 0x7E, 0x80, 0x9E, 0x9F and 0xFC and the leads 0x9F
  // and 0xE0 are where Shift-JIS to JIS changes step.
  // clang-format off
  const FontCase cases[] = {
      {"あ",  "\x82\xA0", kKanjiFont, 0x2422, 16, 0},
      {"亜",  "\x88\x9F", kKanjiFont, 0x3021, 16, 0},
      {"漢",  "\x8A\xBF", kKanjiFont, 0x3441, 16, 0},
      {"書",  "\x8F\x91", kKanjiFont, 0x3D71, 16, 0},
      {"ー",  "\x81\x5B", kKanjiFont, 0x213C, 16, 0},
      {"♂",  "\x81\x89", kKanjiFont, 0x2169, 16, 0},
      {"：",  "\x81\x46", kKanjiFont, 0x2127, 16, 0},
      {"、",  "\x81\x41", kKanjiFont, 0x2122, 16, 0},
      {"×",  "\x81\x7E", kKanjiFont, 0x215F, 16, 0},
      {"÷",  "\x81\x80", kKanjiFont, 0x2160, 16, 0},
      {"◇",  "\x81\x9E", kKanjiFont, 0x217E, 16, 0},
      {"◆",  "\x81\x9F", kKanjiFont, 0x2221, 16, 0},
      {"◯",  "\x81\xFC", kKanjiFont, 0x227E, 16, 0},
      {"滌",  "\x9F\xFC", kKanjiFont, 0x5E7E, 16, 0},
      {"檗",  "\x9F\x40", kKanjiFont, 0x5D21, 16, 0},
      {"漾",  "\xE0\x40", kKanjiFont, 0x5F21, 16, 0},  // after a 0x9F lead with the same trail
      {"熙",  "\xEA\xA4", kKanjiFont, 0x7426, 16, 0},
      {"A",   "A",        kRomanFont, 0x41,   8,  0},
      {"0",   "0",        kRomanFont, 0x30,   8,  0},
      {"%",   "%",        kRomanFont, 0x25,   8,  0},
      {"ｱ",   "\xB1",     kRomanFont, 0xB1,   8,  0},
      {"ﾟ",   "\xDF",     kRomanFont, 0xDF,   8,  0},
      // What Shinonome lacks comes by Unicode from the second font.
      {"① NEC row 13",          "\x87\x40", kSecondFont, 0x2460, 16, 0},
      {"㈱ NEC row 13",          "\x87\x8A", kSecondFont, 0x3231, 16, 0},
      {"Ⅰ narrow, centred",     "\x87\x54", kSecondFont, 0x2160, 16, 4},
      {"∑ narrow, centred",     "\x87\x94", kSecondFont, 0x2211, 16, 4},
      {"纊 NEC-selected IBM",    "\xED\x40", kSecondFont, 0x7E8A, 16, 0},
      {"ⅰ IBM",                 "\xFA\x40", kSecondFont, 0x2170, 16, 4},
      {"黑 IBM, last lead",      "\xFC\x4B", kSecondFont, 0x9ED1, 16, 0},
  };
  // clang-format on
  for (const FontCase& c : cases) ExpectDrawnAsFontHasIt(c);
}

TEST_F(TextGlyphs, KnownRowsOfOneStandOnTheCellsBaseline) {
  // "一" in Shinonome: one stroke in rows 6 and 7 of the cell, nothing else.
  Screen screen;
  kittext::DrawSjis(screen.data(), 0, 0, "\x88\xEA", kInk);
  GlyphBits expected{};
  expected.rows[6] = 0x0002;
  expected.rows[7] = 0x7FFF;
  EXPECT_EQ(ReadCell(screen, 0, 0, 16), expected);
}

TEST_F(TextGlyphs, CharactersNoFontHasAreSixteenPixelBoxes) {
  // Unassigned codes and the user-defined area.
  const char* const codes[] = {"\x81\xAD", "\x85\x40", "\xF0\x40", "\xF9\xFC", "\xEF\x40"};
  Screen first;
  kittext::DrawSjis(first.data(), 0, 0, codes[0], kInk);
  GlyphBits box = ReadCell(first, 0, 0, 16);
  EXPECT_FALSE(CellEmpty(box));
  for (const char* code : codes) {
    SCOPED_TRACE(CellPicture(box, 16));
    Screen screen;
    EXPECT_EQ(kittext::DrawSjis(screen.data(), 0, 0, code, kInk), 16);
    Screen expected;
    PaintCell(expected, 0, 0, box, 16);
    EXPECT_EQ(Differences(screen, expected), "") << static_cast<int>(static_cast<unsigned char>(code[0]));
  }
}

TEST_F(TextGlyphs, ControlBytesAndSpacesDrawNothing) {
  Screen screen;
  EXPECT_EQ(kittext::DrawSjis(screen.data(), 0, 0, "\x01\x09\x0A\x1F \x81\x40", kInk), 56);  // ..　
  EXPECT_EQ(Differences(screen, Screen()), "");
}

TEST_F(TextGlyphs, ALineOfTextDrawsEachGlyphAtItsPen) {
  // "オーワン：♂" then "体力：007": the same pixels as each character alone.
  const char* name = "\x83\x49\x81\x5B\x83\x8F\x83\x93\x81\x46\x81\x89";
  const char* const nameCharacters[] = {"\x83\x49", "\x81\x5B", "\x83\x8F", "\x83\x93", "\x81\x46", "\x81\x89"};
  const char* health = "\x91\xCC\x97\xCD\x81\x46" "007";
  const char* const healthCharacters[] = {"\x91\xCC", "\x97\xCD", "\x81\x46", "0", "0", "7"};
  Screen line;
  kittext::DrawSjis(line.data(), 16, 0, name, kInk);
  kittext::DrawSjis(line.data(), 32, 32, health, kInk);
  Screen characters;
  int x = 16;
  for (const char* c : nameCharacters) x += kittext::DrawSjis(characters.data(), x, 0, c, kInk);
  x = 32;
  for (const char* c : healthCharacters) x += kittext::DrawSjis(characters.data(), x, 32, c, kInk);
  EXPECT_EQ(Differences(line, characters), "");
  EXPECT_FALSE(CellEmpty(ReadCell(line, 16 + 80, 0, 16))) << "♂ missing";
}

}  // namespace
