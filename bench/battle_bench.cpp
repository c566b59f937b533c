// Battles through the real game code, headless under the script device, with
// three scripted heroes: one who stands still, one who strikes the assassin
// touching him (and walks out once all three are dead), and one who runs for
// the opening with the fewest assassins. Every battle starts at full health
// from TryEncounter, in the 15 battle rooms in turn, the roll forced and every
// other draw uniform. Prints frames per battle, the hero's losses, how often
// blows land against their odds, battles per second of wall time and what one
// battle frame costs.
//
//   build/bench/battle_bench [BATTLES_PER_HERO] [GAME_FOLDER]
//
// GAME_FOLDER holds varnholt/ (default: ../game beside this program).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/battle/assassins.h"
#include "game/battle/battle_loop.h"
#include "game/battle/encounter.h"
#include "game/game_main.h"
#include "game/screen/screen_frame.h"
#include "game/state.h"
#include "game/town/town_draw.h"
#include "kit/script/script_device.h"
#include "tools/record_fight/fight_policy.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Hero { kStandStill, kFight, kFlee };
const char* const heroNames[] = {"stands still", "fights back", "flees"};

struct Tally {
  long battles = 0, frames = 0, walkedOut = 0, defeated = 0, stuck = 0, heroLosses = 0, assassinsFelled = 0;
  long heroBlows = 0, heroBlowsLanded = 0, assassinBlows = 0, assassinBlowsLanded = 0;
  long framesMin = 1L << 40, framesMax = 0;
  double battleSeconds = 0;         // wall time inside TryEncounter
  std::vector<double> frameMicros;  // one battle frame each, present to present
};

// Every draw of the run goes through here: the encounter roll answers 0, the
// rest are uniform. Blow rolls come in pairs, the defender's first; the
// hero's blow is the pair that starts with the assassin's skill.
struct Dice {
  std::mt19937_64 engine{2026};
  bool rollPending = false;
  int pairRange = -1, pairAnswer = 0;
  long frameDraws = 0;  // one RandomUpTo(2) per battle frame
  Tally* tally = nullptr;
} dice;

int Choose(int n) {
  if (dice.rollPending) {
    dice.rollPending = false;
    return 0;
  }
  const int answer = std::uniform_int_distribution<int>(0, n)(dice.engine);
  if (n == kAssassinCount - 1) ++dice.frameDraws;
  if (n == heroFightSkill || n == assassinFightSkill[0]) {
    if (dice.pairRange < 0) {
      dice.pairRange = n;
      dice.pairAnswer = answer;
    } else {
      const bool landed = dice.pairAnswer < answer;
      if (dice.pairRange == assassinFightSkill[0]) {
        ++dice.tally->heroBlows;
        dice.tally->heroBlowsLanded += landed;
      } else {
        ++dice.tally->assassinBlows;
        dice.tally->assassinBlowsLanded += landed;
      }
      dice.pairRange = -1;
    }
  }
  return answer;
}

using fightpolicy::TouchingAssassin;

// The open side with the fewest assassins on its edge.
int WayOut() {
  const BattleRoom& room = battleRooms[battleWallRule];
  int best = 0, fewest = 99;
  for (int direction = kDirUp; direction <= kDirLeft; ++direction) {
    if (room.blocked[direction - 1] != 0) continue;
    int count = 0;
    for (int k = 0; k < kAssassinCount; ++k) {
      if (assassinHealth[k] == 0) continue;
      const bool onEdge = (direction == kDirUp && assassinY[k] == kRoomTop) ||
                          (direction == kDirDown && assassinY[k] == kRoomBottom) ||
                          (direction == kDirRight && assassinX[k] == kRoomRight) ||
                          (direction == kDirLeft && assassinX[k] == kRoomLeft);
      count += onEdge;
    }
    if (count < fewest) best = direction, fewest = count;
  }
  return best;
}

void Hold(int direction) {
  script::ReleaseAll();
  if (direction != 0) script::Press(fightpolicy::kDirectionKeys[direction]);
}

void StartKitAsTheGameDoes() {
  InitKit();
  SetTransparentColor(0, 0, 255);
  SelectDrawTarget(kBackBuffer);
  textColour = PackColor(255, 255, 255);
  SetUpScreenFrame();
  CaptureCounterPatches();
  LoadGameSheetsAndSounds();
  SelectTileSets();
  // As in a game that has run a while: the fonts loaded (on first use) and
  // both buffers in use.
  DrawTextFormatted(0, 0, textColour, "\x8e\x68\x8b\x71\x82\x50\x82\x51\x82\x52\x91\xcc\x97\xcd\x81\x46 0123456789");
  for (int buffer = 0; buffer < 2; ++buffer) {
    ClearDrawTarget();
    PresentFrame();
  }
}

struct TooLong {};
constexpr long kMostFrames = 20000;

void RunBattle(Hero hero, int number, Tally& tally) {
  // A fresh device for every battle, so the device's logs of calls and draws
  // stay short and cost nothing measurable.
  script::Reset();
  StartKitAsTheGameDoes();
  script::ChooseRandom(Choose);
  heroHealth = 100;
  heroX = kHeroTownX;
  heroY = kHeroTownY;
  heroTownRow = heroTownCol = 20;
  heroFacing = kDirDown;
  lastDir = kDirNone;
  isNight = 0;
  for (int side = 0; side < 4; ++side) heroBlocked[side] = battleRooms[number].blocked[side];
  dice.rollPending = true;
  dice.pairRange = -1;
  dice.tally = &tally;
  const long drawsBefore = dice.frameDraws;

  const Clock::time_point start = Clock::now();
  Clock::time_point lastPresent = start;
  long drawsAtLastPresent = dice.frameDraws;
  int fleeing = 0;
  script::OnPresent([&](int) {
    const Clock::time_point now = Clock::now();
    if (dice.frameDraws != drawsAtLastPresent) {
      tally.frameMicros.push_back(std::chrono::duration<double, std::micro>(now - lastPresent).count());
    }
    lastPresent = now;
    drawsAtLastPresent = dice.frameDraws;
    if (dice.frameDraws - drawsBefore > kMostFrames) throw TooLong{};
    const bool allDead = assassinHealth[0] + assassinHealth[1] + assassinHealth[2] == 0;
    if (hero == Hero::kFlee || (hero == Hero::kFight && allDead)) {
      if (fleeing == 0) fleeing = WayOut();
      Hold(fleeing);
    } else if (hero == Hero::kFight) {
      Hold(TouchingAssassin());
    }
  });
  int status = 0;
  try {
    status = script::RunUntilExit([] { TryEncounter(); });
  } catch (const TooLong&) {
    status = -1;
  }
  // Up to the last present: a defeat's GameOver then shuts the kit down, which
  // waits for SDL's audio thread, a cost of the device and not of the battle.
  tally.battleSeconds += std::chrono::duration<double>(lastPresent - start).count();
  script::OnPresent(nullptr);

  const long frames = dice.frameDraws - drawsBefore;
  ++tally.battles;
  tally.frames += frames;
  tally.framesMin = std::min(tally.framesMin, frames);
  tally.framesMax = std::max(tally.framesMax, frames);
  tally.heroLosses += 100 - heroHealth;
  for (int health : assassinHealth) tally.assassinsFelled += health == 0;
  if (status == 1) {
    ++tally.defeated;
  } else if (status == script::kNoExit) {
    ++tally.walkedOut;
  } else {
    ++tally.stuck;
  }
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  const int battlesPerHero = argc > 1 ? std::atoi(argv[1]) : 150;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::absolute(argv[0]).parent_path() / ".." / "game";
  if (battlesPerHero <= 0 || chdir(folder.c_str()) != 0 || !std::filesystem::exists("varnholt")) {
    std::fprintf(stderr, "usage: %s [BATTLES_PER_HERO] [GAME_FOLDER with varnholt/]\n", argv[0]);
    return 2;
  }

  std::printf("%d battles per hero, rooms 0-14 in turn, headless (script device), real sheets\n\n",
              battlesPerHero);
  std::printf("%-13s %8s %8s %8s %8s %9s %9s  %-22s %-22s %9s %9s %9s\n", "hero", "frames", "min",
              "max", "out", "defeated", "losses", "hero's blows (25/42)", "their blows (5/14)",
              "felled", "battles/s", "frame us");
  Tally all;
  const Clock::time_point runStart = Clock::now();
  for (Hero hero : {Hero::kStandStill, Hero::kFight, Hero::kFlee}) {
    Tally tally;
    for (int battle = 0; battle < battlesPerHero; ++battle) RunBattle(hero, battle % kBattleRoomCount, tally);
    auto rate = [](long landed, long rolled) { return rolled == 0 ? 0.0 : double(landed) / double(rolled); };
    char heroBlows[64], theirBlows[64];
    std::snprintf(heroBlows, sizeof heroBlows, "%.4f of %ld", rate(tally.heroBlowsLanded, tally.heroBlows),
                  tally.heroBlows);
    std::snprintf(theirBlows, sizeof theirBlows, "%.4f of %ld",
                  rate(tally.assassinBlowsLanded, tally.assassinBlows), tally.assassinBlows);
    const double battles = static_cast<double>(tally.battles);
    std::printf("%-13s %8.1f %8ld %8ld %8ld %9ld %9.1f  %-22s %-22s %9.2f %9.0f %9.1f\n",
                heroNames[static_cast<int>(hero)], double(tally.frames) / battles, tally.framesMin,
                tally.framesMax, tally.walkedOut, tally.defeated, double(tally.heroLosses) / battles,
                heroBlows, theirBlows, double(tally.assassinsFelled) / battles,
                battles / tally.battleSeconds, Percentile(tally.frameMicros, 0.5));
    if (tally.stuck != 0) std::printf("  (%ld battles cut off after %ld frames)\n", tally.stuck, kMostFrames);
    all.battles += tally.battles;
    all.frames += tally.frames;
    all.battleSeconds += tally.battleSeconds;
    all.heroBlows += tally.heroBlows;
    all.heroBlowsLanded += tally.heroBlowsLanded;
    all.assassinBlows += tally.assassinBlows;
    all.assassinBlowsLanded += tally.assassinBlowsLanded;
    all.frameMicros.insert(all.frameMicros.end(), tally.frameMicros.begin(), tally.frameMicros.end());
  }
  const double runSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
  std::printf("\nlanded blows, all heroes: the hero's %.4f (25/42 = %.4f), the assassins' %.4f (5/14 = %.4f)\n",
              double(all.heroBlowsLanded) / double(all.heroBlows), 25.0 / 42,
              double(all.assassinBlowsLanded) / double(all.assassinBlows), 5.0 / 14);
  std::printf("battles per second of wall time: %.0f from the roll to the last present, %.0f overall (with "
              "the kit started and the sheets loaded for each)\n",
              double(all.battles) / all.battleSeconds, double(all.battles) / runSeconds);
  std::printf("one battle frame, present to present (the poll's 48 virtual ms of clock reads included): "
              "median %.1f us, p99 %.1f us over %zu frames\n",
              Percentile(all.frameMicros, 0.5), Percentile(all.frameMicros, 0.99), all.frameMicros.size());
  std::printf("whole battles (openings, closings and defeats' dissolves included) per battle frame: %.1f us\n",
              all.battleSeconds * 1e6 / double(all.frames));
  return 0;
}
