// The SDL device's one map from key positions to DirectInput key codes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include <SDL2/SDL.h>

#include "kit/sdl/key_table.h"

namespace {

// One expected pair; `key` only labels a failure. The codes are written out as numbers so that the
// test does not lean on the table it checks. Keys with a twin elsewhere on the keyboard differ
// from it by 128: Enter is 28 and pad Enter 156, pad 8 is 72 and up 200.
struct KeyCase {
  SDL_Scancode scancode;
  int dik;
  const char* key;
};

// clang-format off
const KeyCase kKeyCases[] = {
  // What the game reads: walking keys, answer keys, keypad.
  {SDL_SCANCODE_UP,        200, "up"},
  {SDL_SCANCODE_DOWN,      208, "down"},
  {SDL_SCANCODE_RIGHT,     205, "right"},
  {SDL_SCANCODE_LEFT,      203, "left"},
  {SDL_SCANCODE_KP_8,       72, "pad 8"},
  {SDL_SCANCODE_KP_2,       80, "pad 2"},
  {SDL_SCANCODE_KP_6,       77, "pad 6"},
  {SDL_SCANCODE_KP_4,       75, "pad 4"},
  {SDL_SCANCODE_0,          11, "0"},
  {SDL_SCANCODE_1,           2, "1"},
  {SDL_SCANCODE_9,          10, "9"},
  {SDL_SCANCODE_KP_0,       82, "pad 0"},
  {SDL_SCANCODE_KP_1,       79, "pad 1"},
  {SDL_SCANCODE_KP_5,       76, "pad 5"},
  {SDL_SCANCODE_KP_9,       73, "pad 9"},
  {SDL_SCANCODE_KP_PERIOD,  83, "pad ."},
  {SDL_SCANCODE_KP_ENTER,  156, "pad Enter"},
  {SDL_SCANCODE_KP_PLUS,    78, "pad +"},
  {SDL_SCANCODE_KP_MINUS,   74, "pad -"},
  {SDL_SCANCODE_KP_MULTIPLY, 55, "pad *"},
  {SDL_SCANCODE_KP_DIVIDE, 181, "pad /"},
  // Letters across the three rows.
  {SDL_SCANCODE_Q,          16, "Q"},
  {SDL_SCANCODE_P,          25, "P"},
  {SDL_SCANCODE_A,          30, "A"},
  {SDL_SCANCODE_L,          38, "L"},
  {SDL_SCANCODE_Z,          44, "Z"},
  {SDL_SCANCODE_M,          50, "M"},
  // The rest of a PC keyboard.
  {SDL_SCANCODE_RETURN,     28, "Enter"},
  {SDL_SCANCODE_SPACE,      57, "Space"},
  {SDL_SCANCODE_ESCAPE,      1, "Escape"},
  {SDL_SCANCODE_LSHIFT,     42, "left Shift"},
  {SDL_SCANCODE_RSHIFT,     54, "right Shift"},
  {SDL_SCANCODE_LCTRL,      29, "left Ctrl"},
  {SDL_SCANCODE_RCTRL,     157, "right Ctrl"},
  {SDL_SCANCODE_LALT,       56, "left Alt"},
  {SDL_SCANCODE_RALT,      184, "right Alt"},
  {SDL_SCANCODE_F1,         59, "F1"},
  {SDL_SCANCODE_F10,        68, "F10"},
  {SDL_SCANCODE_F11,        87, "F11"},
  {SDL_SCANCODE_F12,        88, "F12"},
  {SDL_SCANCODE_TAB,        15, "Tab"},
  {SDL_SCANCODE_BACKSPACE,  14, "Backspace"},
  {SDL_SCANCODE_INSERT,    210, "Insert"},
  {SDL_SCANCODE_DELETE,    211, "Delete"},
  {SDL_SCANCODE_HOME,      199, "Home"},
  {SDL_SCANCODE_END,       207, "End"},
  {SDL_SCANCODE_PAGEUP,    201, "Page Up"},
  {SDL_SCANCODE_PAGEDOWN,  209, "Page Down"},
  {SDL_SCANCODE_MINUS,      12, "-"},
  {SDL_SCANCODE_COMMA,      51, ","},
  {SDL_SCANCODE_SLASH,      53, "/"},
  {SDL_SCANCODE_GRAVE,      41, "`"},
  {SDL_SCANCODE_NUMLOCKCLEAR, 69, "Num Lock"},
  {SDL_SCANCODE_CAPSLOCK,   58, "Caps Lock"},
};
// clang-format on

TEST(KeyTable, MapsEveryKeyToItsDirectInputCode) {
  for (const KeyCase& c : kKeyCases) {
    EXPECT_EQ(kitsdl::DikFromScancode(c.scancode), c.dik) << c.key;
  }
}

// Code 0 means "no key", so a lookup has to answer it for gaps in the table and for numbers
// outside the table alike.
TEST(KeyTable, KeysAPcKeyboardLacksAndBadScancodesGiveNothing) {
  // Held as int so that values that are no enumerator can stand in the same list: -1 lies below
  // the range, SDL_NUM_SCANCODES is the first one past its end.
  for (int scancode : {int(SDL_SCANCODE_UNKNOWN), int(SDL_SCANCODE_KP_A), int(SDL_SCANCODE_F24), -1,
                       int(SDL_NUM_SCANCODES), 100000}) {
    EXPECT_EQ(kitsdl::DikFromScancode(SDL_Scancode(scancode)), 0) << scancode;
  }
}

// A slip in the table shows as two keys answering one code.
TEST(KeyTable, NoTwoKeysShareACodeExceptTwinPositions) {
  // Compared as whole sets: a third key on a twin's code, or a twin paired with another key, still
  // fails. The twins are allowed to share a code, not required to.
  const std::set<std::set<int>> twins = {
      {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH},
      {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE},
  };
  std::map<int, std::set<int>> keysByCode;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    int dik = kitsdl::DikFromScancode(SDL_Scancode(scancode));
    // Codes must fit 0 to 255, whatever the scancode.
    EXPECT_GE(dik, 0);
    EXPECT_LT(dik, 256);
    // Keys without a code are left out; otherwise they would all gather under 0 and look like one
    // large clash.
    if (dik != 0) keysByCode[dik].insert(scancode);
  }
  for (const auto& [dik, keys] : keysByCode) {
    if (keys.size() > 1) {
      EXPECT_TRUE(twins.count(keys)) << "code " << dik << " has " << keys.size() << " keys";
    }
  }
  // Every letter, digit and function key of the main block has a code.
  for (int scancode = SDL_SCANCODE_A; scancode <= SDL_SCANCODE_F12; ++scancode) {
    // The scancodes from A to F12 are one unbroken run that also takes in Enter, Escape, Tab, Caps
    // Lock and the punctuation keys, so a gap at one of those fails too.
    EXPECT_NE(kitsdl::DikFromScancode(SDL_Scancode(scancode)), 0) << SDL_GetScancodeName(SDL_Scancode(scancode));
  }
}

}  // namespace
