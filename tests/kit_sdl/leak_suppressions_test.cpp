// The sanitized build's leak suppressions (in the SDL device): they hide what
// leaks inside libdbus, and never a leak of ours, not even one made in a
// callback that SDL calls. Only a sanitized build has them to test.
#if defined(__SANITIZE_ADDRESS__)
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <cstdlib>

namespace {

void* volatile lastBlock = nullptr;  // each block is kept here only until the next

constexpr int kBlocks = 8;  // a few, so one left in a register still leaves leaks

[[gnu::noinline]] void LeakOurs() {
  for (int i = 0; i < kBlocks; ++i) lastBlock = std::malloc(64);
  lastBlock = nullptr;
}

int LeakingWatch(void*, SDL_Event*) {
  LeakOurs();
  return 0;
}

[[gnu::noinline]] void LeakInAnSdlCallback() {
  SDL_Init(SDL_INIT_EVENTS);
  SDL_AddEventWatch(LeakingWatch, nullptr);
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);  // calls the watch at once
  SDL_DelEventWatch(LeakingWatch, nullptr);
  SDL_Quit();
}

// libdbus's own allocation: a message that is never given back.
using NewDbusMessage = void* (*)(int type);

NewDbusMessage FindNewDbusMessage() {
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW);
  return library ? reinterpret_cast<NewDbusMessage>(dlsym(library, "dbus_message_new")) : nullptr;
}

[[gnu::noinline]] void LeakInsideDbus() {
  constexpr int kMethodCall = 1;
  NewDbusMessage newMessage = FindNewDbusMessage();
  for (int i = 0; i < kBlocks; ++i) lastBlock = newMessage(kMethodCall);
  lastBlock = nullptr;
}

TEST(LeakSuppressions, HideOnlyWhatLeaksInsideLibdbus) {
  struct Case {
    const char* name;
    void (*leak)();
    bool reported;
  };
  const Case cases[] = {
      {"ours", LeakOurs, true},
      {"ours_in_an_sdl_callback", LeakInAnSdlCallback, true},
      {"inside_libdbus", LeakInsideDbus, false},
  };
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const Case& c : cases) {
    if (c.leak == LeakInsideDbus && !FindNewDbusMessage()) {
      ADD_FAILURE() << "libdbus-1.so.3 cannot be loaded here";
      continue;
    }
    EXPECT_EXIT(
        {
          c.leak();
          std::_Exit(__lsan_do_recoverable_leak_check() ? 1 : 0);
        },
        ::testing::ExitedWithCode(c.reported ? 1 : 0), c.reported ? "detected memory leaks" : "")
        << c.name;
  }
}

}  // namespace
#endif
