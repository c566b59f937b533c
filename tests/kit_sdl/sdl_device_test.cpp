// The SDL device over SDL's offscreen driver, asked for by name: window events
// are pushed as a desktop would send them, and the window's own pixels are read.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "kit/kit.h"

namespace {

class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    previousFolder = std::filesystem::current_path();
    std::string name = (std::filesystem::temp_directory_path() / "kit_sdl_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder = name;
    std::filesystem::current_path(folder);
    ASSERT_EQ(ChangeWindowMode(1), 0);
    ASSERT_EQ(InitKit(), 0);
    for (Uint32 id = 1; id < 16; ++id)
      if (SDL_Window* found = SDL_GetWindowFromID(id)) window = found;
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    EndKit();
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(folder);
  }
  void Push(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
  }

  std::filesystem::path folder, previousFolder;
  SDL_Window* window = nullptr;
};

uint32_t PixelOf(const SDL_Surface* surface, int x, int y) {
  return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
}

// The desktop may throw away a window's picture while it is covered. When it
// is uncovered while the game is paused (the window lost the focus), the
// device shows the picture again without waiting for the focus to return.
TEST_F(SdlDeviceTest, WindowUncoveredWhilePausedShowsItsPictureAgain) {
  SelectDrawTarget(kBackBuffer);
  DrawRect(0, 0, kScreenWidth, kScreenHeight, PackColor(255, 255, 255), 1);
  PresentFrame();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  const uint32_t white = SDL_MapRGB(surface->format, 255, 255, 255);
  ASSERT_EQ(PixelOf(surface, 100, 100), white);

  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  SleepMs(0);  // handles it: the next kit call pauses
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the picture is lost
  Push(SDL_WINDOWEVENT_EXPOSED);
  std::atomic<uint32_t> whilePaused{0};
  std::thread desktop([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    whilePaused = PixelOf(surface, 100, 100);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  });
  ProcessMessage();  // pauses until the focus returns
  desktop.join();
  EXPECT_EQ(whilePaused.load(), white) << "the uncovered window stayed blank while paused";
}

}  // namespace
