// The least an SDL program does to show a full-screen picture: open the
// window as the game's device does (full screen at the desktop's size),
// fill its surface black and present once. The benchmark times it beside
// the game's start, run after run, as the floor for start-up.
//   bare_window        (writes the present's wall-clock time to
//                       VARNHOLT_PRESENT_LOG, then waits for a close request)
#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
  // As the device on a display without a GPU: the window's own pixels, no
  // renderer behind them.
  if (access("/dev/dri", F_OK) != 0 && access("/dev/nvidiactl", F_OK) != 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  if (const char* path = std::getenv("VARNHOLT_PRESENT_LOG")) {
    if (std::FILE* log = std::fopen(path, "w")) {
      timespec now;
      clock_gettime(CLOCK_REALTIME, &now);
      std::fprintf(log, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
      std::fclose(log);
    }
  }
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  SDL_Quit();
  return 0;
}
