// The status window and the inventory.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/screen/status_window.h"
#include "game/state.h"
#include "kit/script/script_device.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/screen/screen_fixture.h"

namespace {

using Slots = std::array<int, 7>;

struct Text {
  int x, y;
  const char* utf8;
};

constexpr Box kLeftPanel = {0, 0, 144, 288};

// The code indexes the table unchecked, so callers must pass 0 to 3. Code 0 still yields a bullet,
// and each text is padded to seven full-width characters.
const char* SlotText(int code) {
  static const char* const texts[] = {"・　　　　　　", "・書状　　　　", "・バッジ　　　", "・かなづち　　"};
  return texts[code];
}

// The window as it should look: drawn here, text by text, on a cleared back buffer.
std::vector<uint16_t> ExpectedWindow(bool counters, int health, int money, const Slots& slots) {
  std::vector<Text> texts = {{16, 0, "オーワン：♂"}};
  // The list keeps bare pointers into these two buffers, so they must stay alive and unchanged
  // until the draw loop is done.
  char healthText[8];
  char moneyText[8];
  // Padded to three digits with zeros: 7 becomes "007", while 200 stays "200".
  std::snprintf(healthText, sizeof healthText, "%03d", health);
  std::snprintf(moneyText, sizeof moneyText, "%03d", money);
  if (counters) {
    texts.insert(texts.end(), {{32, 32, "体力："}, {80, 32, healthText},
                               {32, 48, "通貨："}, {80, 48, moneyText}});
  }
  texts.push_back({16, 80, "所持品："});
  for (int s = 0; s < 7; ++s) {
    // A code outside 0 to 3 adds no text and its row stays black. With {2, 4, 2, -1, 1, 0, 3}
    // those are the rows at y 128 + 16 = 144 and 128 + 48 = 176.
    if (slots[s] >= 0 && slots[s] <= 3) texts.push_back({24, 128 + 16 * s, SlotText(slots[s])});
  }
  ClearDrawTarget();
  for (const Text& text : texts) {
    DrawTextAt(text.x, text.y, fixture::Cp932(text.utf8).c_str(), textColour, 0);
  }
  std::vector<uint16_t> pixels = Pixels(false, kLeftPanel);
  // Wiped again so that the expected picture cannot pass for the output of the code under test.
  ClearDrawTarget();
  return pixels;
}

void SetSlots(const Slots& slots) {
  // Slots has seven entries, so kInventorySlots must not exceed 7 here or in CurrentSlots.
  for (int s = 0; s < kInventorySlots; ++s) storyVars[kStoryInventory + s] = slots[s];
}

Slots CurrentSlots() {
  Slots slots;
  for (int s = 0; s < kInventorySlots; ++s) slots[s] = storyVars[kStoryInventory + s];
  return slots;
}

// Compares inside EXPECT_TRUE, so a failure prints the buffer's label and not 144 * 288 = 41472
// pixel values.
void ExpectWindowOnBothBuffers(const std::vector<uint16_t>& expected) {
  EXPECT_TRUE(Pixels(true, kLeftPanel) == expected) << "shown buffer";
  EXPECT_TRUE(Pixels(false, kLeftPanel) == expected) << "back buffer";
}

TEST_F(SceneTest, ANewGameShowsNoHealthOrMoney) {
  // The start values: the prologue, the letter in slot 0.
  std::vector<uint16_t> expected = ExpectedWindow(false, 0, 0, {1, 0, 0, 0, 0, 0, 0});
  // Comes after ExpectedWindow, which clears the draw target: the other way round, it would wipe
  // the window to be checked.
  ShowStatus();
  ExpectWindowOnBothBuffers(expected);
}

struct WindowCase {
  const char* name;
  // Stage 0 leaves both counters out of the expected window, whatever health and money hold; any
  // other stage shows them.
  int stage, health, money;
  Slots slots;
};
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class StatusWindow : public SceneTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(StatusWindow, DrawsTheSameWindowOnBothBuffers) {
  const WindowCase& c = GetParam();
  storyVars[kStoryStage] = c.stage;
  heroHealth = c.health;
  storyVars[kStoryMoney] = c.money;
  SetSlots(c.slots);
  std::vector<uint16_t> expected = ExpectedWindow(c.stage != 0, c.health, c.money, c.slots);
  // Whatever the panel held before is drawn over.
  DrawRect(0, 0, 144, 288, PackColor(0, 0, 0), 1);
  const uint32_t startMs = script::NowMs();
  ShowStatus();
  ExpectWindowOnBothBuffers(expected);
  EXPECT_GE(script::NowMs() - startMs, 16u) << "two passes of at least 8 ms";
  // The subtraction is unsigned, so a stamp ahead of the clock wraps to a huge value and fails
  // too.
  EXPECT_LE(script::NowMs() - static_cast<uint32_t>(frameStampMs), 1u) << "stamped as it ends";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Status, StatusWindow, ::testing::Values(
    WindowCase{"prologue", 0, 55, 123, {0, 0, 0, 0, 0, 0, 0}},
    WindowCase{"three_digits_with_zeros", 1, 7, 200, {2, 2, 3, 0, 0, 0, 0}},
    WindowCase{"empty_purse", 3, 100, 0, {0, 0, 0, 0, 0, 0, 3}},
    WindowCase{"seven_badges", 1, 999, 5, {2, 2, 2, 2, 2, 2, 2}},
    WindowCase{"unknown_code_shows_nothing", 2, 40, 17, {2, 4, 2, -1, 1, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct InventoryCase {
  const char* name;
  Slots before;
  // Adding fills the first slot that holds 0: code 3 into {2, 2, 0, 2, 0, 0, 0} lands in slot 2.
  // Removing sets each slot with the code to 0 and moves nothing up.
  bool add;  // AddItem, else RemoveItem
  int code;
  Slots after;
};
void PrintTo(const InventoryCase& c, std::ostream* out) { *out << c.name; }

class Inventory : public SceneTest, public ::testing::WithParamInterface<InventoryCase> {};

TEST_P(Inventory, ChangesTheSlotsAndShowsTheStatus) {
  const InventoryCase& c = GetParam();
  storyVars[kStoryStage] = 1;
  SetSlots(c.before);
  // Built from the slots wanted afterwards, with health and money as the kit started them. It must
  // precede the call, since it draws on the back buffer.
  std::vector<uint16_t> expected = ExpectedWindow(true, heroHealth, storyVars[kStoryMoney], c.after);
  const int presents = script::FramesPresented();
  c.add ? AddItem(c.code) : RemoveItem(c.code);
  EXPECT_EQ(CurrentSlots(), c.after);
  // Exactly one present, even when no slot changes, as with a full inventory or an item that is
  // not there.
  EXPECT_EQ(script::FramesPresented(), presents + 1);
  ExpectWindowOnBothBuffers(expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Status, Inventory, ::testing::Values(
    InventoryCase{"add_into_the_first_empty_slot", {0, 2, 0, 0, 0, 0, 0}, true, 2, {2, 2, 0, 0, 0, 0, 0}},
    InventoryCase{"add_after_a_gap", {2, 2, 0, 2, 0, 0, 0}, true, 3, {2, 2, 3, 2, 0, 0, 0}},
    InventoryCase{"add_to_a_full_inventory", {2, 2, 2, 2, 2, 2, 2}, true, 3, {2, 2, 2, 2, 2, 2, 2}},
    InventoryCase{"remove_leaves_the_others_in_place", {2, 1, 2, 3, 2, 0, 2}, false, 2, {0, 1, 0, 3, 0, 0, 0}},
    InventoryCase{"remove_every_badge", {2, 2, 2, 2, 2, 2, 2}, false, 2, {0, 0, 0, 0, 0, 0, 0}},
    InventoryCase{"remove_what_is_not_there", {0, 2, 0, 0, 0, 0, 0}, false, 3, {0, 2, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
