// The SDL device and the terminal the game was started from: a closed
// terminal or a kill ends the run cleanly, every end is said in Log.txt, and
// what the audio libraries complain about on a machine without a sound card
// goes into Log.txt.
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

void WaitALittle(bool paused) {
  for (int i = 0; i < 50; ++i) {
    if (paused) {
      ProcessMessage();
    } else {
      SleepMs(10);
    }
  }
}

// Every way a run ends is the last line of Log.txt, with the exit status.
// SIGINT (Ctrl-C), SIGTERM (a kill, a desktop logging out) and SIGHUP (the
// terminal closed) end the run as a window close does, with status 0: while
// the game runs, while it is paused, and when one came before InitKit. A
// SIGHUP that was ignored when the game started (nohup) stays ignored.
TEST(SdlTerminal, EveryEndIsTheLogsLastLine) {
  struct Case {
    const char* name;
    void (*run)();
    int status;            // 3: the run went on
    const char* lastLine;  // of Log.txt; nullptr: no end was said
  };
  const Case cases[] = {
      {"sigterm", [] { StartOnDummyDrivers(); kill(getpid(), SIGTERM); WaitALittle(false); },
       0, "SIGTERM received: exit status 0"},
      {"sigint", [] { StartOnDummyDrivers(); kill(getpid(), SIGINT); WaitALittle(false); },
       0, "SIGINT received (Ctrl-C): exit status 0"},
      {"sighup", [] { StartOnDummyDrivers(); kill(getpid(), SIGHUP); WaitALittle(false); },
       0, "terminal hung up (SIGHUP): exit status 0"},
      {"sighup_paused", [] { StartOnDummyDrivers(); LoseFocus(); kill(getpid(), SIGHUP); WaitALittle(true); },
       0, "terminal hung up (SIGHUP): exit status 0"},
      {"sigterm_before_init", [] { kill(getpid(), SIGTERM); StartOnDummyDrivers(); WaitALittle(false); },
       0, "SIGTERM received: exit status 0"},
      {"sighup_nohup", [] { signal(SIGHUP, SIG_IGN); StartOnDummyDrivers(); kill(getpid(), SIGHUP); WaitALittle(false); },
       3, nullptr},
      {"window_closed", [] {
         StartOnDummyDrivers();
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent(&quit);
         WaitALittle(false);
       }, 0, "close requested: exit status 0"},
      // The game's defeat and ending: EndKit, then ExitProgram(1).
      {"exit_program", [] { StartOnDummyDrivers(); EndKit(); ExitProgram(1); }, 1, "the game's ExitProgram: exit status 1"},
      // main answering GameMain's -1 when no display could be opened.
      {"no_display", [] {
         setenv("SDL_VIDEODRIVER", "x11", 1);
         setenv("DISPLAY", "/nonexistent/display:0", 1);
         std::exit(InitKit() == -1 ? 255 : 4);
       }, 255, "the program ended: exit status 255"},
  };
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes Log.txt in this test's folder
  for (const Case& c : cases) {
    testsupport::ScratchFolder folder;
    EXPECT_EXIT(
        {
          HandleSignals();
          c.run();
          std::_Exit(3);
        },
        ::testing::ExitedWithCode(c.status), "")
        << c.name;
    const std::string log = testsupport::ReadWholeFile("Log.txt");
    if (c.lastLine) {
      EXPECT_TRUE(log.ends_with(std::string("\n") + c.lastLine + "\n")) << c.name << ":\n" << log;
    } else {
      EXPECT_EQ(log.find("exit status"), std::string::npos) << c.name << ":\n" << log;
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
