// The SDL device and the terminal the game was started from: a closed
// terminal or a kill ends the run cleanly, and what the audio libraries
// complain about on a machine without a sound card goes into Log.txt.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "tests/support/files.h"

namespace {

void StartOnDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (InitKit() != 0) std::_Exit(4);
}

// The window loses the focus: the next kit call pauses until it comes back.
void LoseFocus() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_GetWindowFromID(id)) event.window.windowID = id;
  }
  SDL_PushEvent(&event);
  SleepMs(0);
}

// SIGTERM (a kill, a desktop logging out) and SIGHUP (the terminal closed)
// end the run as a window close does: the kit ends, Log.txt says why, and the
// status is 0; also while the game is paused. A SIGHUP that was ignored when
// the game started (nohup) stays ignored.
TEST(SdlTerminal, SignalsEndTheRunCleanly) {
  struct Case {
    const char* name;
    int signal;
    bool paused;
    bool ignoredBefore;
    int status;            // 3: the run went on
    const char* lastLine;  // of Log.txt; nullptr: the run was not ended
  };
  const Case cases[] = {
      {"sigterm", SIGTERM, false, false, 0, "close requested: ending the run"},
      {"sighup", SIGHUP, false, false, 0, "terminal hung up (SIGHUP): ending the run"},
      {"sighup_paused", SIGHUP, true, false, 0, "terminal hung up (SIGHUP): ending the run"},
      {"sighup_nohup", SIGHUP, false, true, 3, nullptr},
  };
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes Log.txt in this test's folder
  for (const Case& c : cases) {
    testsupport::ScratchFolder folder;
    EXPECT_EXIT(
        {
          if (c.ignoredBefore) signal(SIGHUP, SIG_IGN);
          StartOnDummyDrivers();
          if (c.paused) LoseFocus();
          kill(getpid(), c.signal);
          for (int i = 0; i < 50; ++i) {
            if (c.paused) {
              ProcessMessage();
            } else {
              SleepMs(10);
            }
          }
          std::_Exit(3);
        },
        ::testing::ExitedWithCode(c.status), "")
        << c.name;
    const std::string log = testsupport::ReadWholeFile("Log.txt");
    if (c.lastLine) {
      EXPECT_TRUE(log.ends_with(std::string("\n") + c.lastLine + "\n")) << c.name << ":\n" << log;
    } else {
      EXPECT_EQ(log.find("ending the run"), std::string::npos) << c.name << ":\n" << log;
    }
  }
}

// ALSA with no card to open prints a dozen lines of its own on stderr; they
// go into Log.txt and the terminal stays clean. ALSA is made to fail the same
// way on any machine by a configuration file that is not there.
TEST(SdlTerminal, AudioLibrariesComplainIntoTheLog) {
  testsupport::ScratchFolder folder;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", folder.Path("no-asound.conf").c_str(), 1);
  ::testing::internal::CaptureStderr();
  const int answer = InitKit();
  EndKit();
  const std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("ALSA_CONFIG_PATH");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(answer, 0);
  EXPECT_EQ(said, "");
  const std::string log = testsupport::ReadWholeFile("Log.txt");
  if (log.find("no audio device: silent (ALSA") == std::string::npos) GTEST_SKIP() << "no ALSA here:\n" << log;
  EXPECT_NE(log.find("stderr while opening audio:\n  ALSA lib "), std::string::npos) << log;
}

}  // namespace
