// The SDL device: a real window, clock, keyboard and controllers. Everything
// runs on the game's thread: window events are pumped from inside the kit
// calls the game makes while it waits (clock reads, sleeps, key waits), so
// the window stays responsive without a second thread.
#include <SDL2/SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <dlfcn.h>
#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/core/device.h"
#include "kit/core/internal.h"
#include "kit/core/output_file.h"
#include "kit/sdl/key_table.h"
#include "kit/sdl/screen_scaler.h"
#include "kit/sdl/spin_clock.h"

namespace {

constexpr int64_t kNsPerMs = 1000000;
// Window events are handled at least this often while the game waits.
constexpr int64_t kPumpIntervalNs = 12 * kNsPerMs;
constexpr int kPixelPitch = kScreenWidth * 2;

// How frames reach the window: through SDL's renderer (a real GPU, with
// vsync), or scaled by the device itself into the window's own pixels when
// the only renderer draws in software.
enum class Presenter { kRenderer, kWindowSurface };

struct Device {
  bool fullScreen = false;
  Presenter presenter = Presenter::kRenderer;
  bool open = false;
  bool starting = false;  // inside Open
  bool closing = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool vsync = true;          // as last asked of the renderer
  bool focused = true;        // start active
  bool minimised = false;
  bool hidden = true;         // until the first picture is in the window
  bool presentedSinceKeys = true;
  // Keys by position as the events tell, and those that went down since the
  // game last read the keys: a tap between two reads still counts once.
  bool keyHeld[SDL_NUM_SCANCODES] = {};
  bool keyTapped[SDL_NUM_SCANCODES] = {};
  bool pressedSinceWait = false;  // any key or button, for WaitAnyKey
  const uint16_t* shownPixels = nullptr;  // the buffer on the screen
  bool frontDirty = false;
  int64_t lastPumpNs = 0;
  kitsdl::SpinClock clock;
  std::vector<SDL_GameController*> controllers;
  std::FILE* presentLog = nullptr;  // VARNHOLT_PRESENT_LOG: one line per present
  int loggedWidth = 0, loggedHeight = 0;  // the size the scale was last logged for
  // Window-surface presenter only:
  SDL_Surface* surface = nullptr;  // the window's pixels; nullptr after a resize
  kitsdl::Placement placement{1, 0, 0};
  bool redrawAll = true;           // borders and the whole picture, next time
  bool surfaceRefused = false;     // SDL could not give the window's pixels
  std::vector<uint32_t> colours;   // RGB565 -> the surface's pixel
  std::vector<uint16_t> lastSent;  // the frame as the window now shows it
};

Device device;

// What the window shows before the game's first frame: both buffers start black.
const uint16_t blackFrame[kScreenWidth * kScreenHeight] = {};

int64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const int64_t clockStartNs = MonotonicNs();

void SleepUntilNs(int64_t deadlineNs) {
  timespec until;
  until.tv_sec = deadlineNs / 1000000000;
  until.tv_nsec = deadlineNs % 1000000000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

bool Active() { return device.focused && !device.minimised; }

void SetVsync(bool on) {
  if (device.presenter != Presenter::kRenderer || device.vsync == on) return;
  SDL_RenderSetVSync(device.renderer, on ? 1 : 0);
  device.vsync = on;
}

// Said again only when the size changes: the surface is fetched anew after
// every show and resize, mostly at the same size.
void LogScale(int width, int height) {
  if (width == device.loggedWidth && height == device.loggedHeight) return;
  device.loggedWidth = width;
  device.loggedHeight = height;
  kitsdl::Placement at = kitsdl::PlaceFrame(width, height);
  kitlog::Line("%s %dx%d: scale %d (%dx%d picture, centred)", device.fullScreen ? "full screen" : "window",
               width, height, at.scale, kScreenWidth * at.scale, kScreenHeight * at.scale);
}

uint32_t MapForSurface(void* format, uint8_t red, uint8_t green, uint8_t blue) {
  return SDL_MapRGB(static_cast<SDL_PixelFormat*>(format), red, green, blue);
}

bool PrepareSurface() {
  device.surface = SDL_GetWindowSurface(device.window);
  if (!device.surface) {
    // Nothing can be shown (an 8-bit display, say): say why once, not every frame.
    if (!device.surfaceRefused) kitlog::Line("cannot draw on the window: %s", SDL_GetError());
    device.surfaceRefused = true;
    return false;
  }
  device.placement = kitsdl::PlaceFrame(device.surface->w, device.surface->h);
  LogScale(device.surface->w, device.surface->h);
  device.colours.resize(65536);
  kitsdl::BuildColourTable(device.colours.data(), MapForSurface, device.surface->format);
  SDL_FillRect(device.surface, nullptr, SDL_MapRGB(device.surface->format, 0, 0, 0));
  device.redrawAll = true;
  return true;
}

// One line per present, "TIME", and "TIME shown" when the window first shows.
void LogPresent(const char* what = nullptr) {
  if (!device.presentLog) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(device.presentLog, "%lld.%09ld%s%s\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
               what ? " " : "", what ? what : "");
}

// Sends only the part of the frame that differs from what the window shows.
void PresentOnSurface(const uint16_t* pixels) {
  if (!device.surface && !PrepareSurface()) return;
  SDL_Surface* surface = device.surface;
  kitsdl::FrameBox box{0, 0, kScreenWidth, kScreenHeight};
  if (!device.redrawAll) box = kitsdl::ChangedBox(pixels, device.lastSent.data());
  if (box.Empty()) return;
  for (int y = box.y; y < box.y + box.height; ++y) {
    std::memcpy(&device.lastSent[y * kScreenWidth + box.x], &pixels[y * kScreenWidth + box.x],
                box.width * sizeof(uint16_t));
  }
  const kitsdl::Placement& at = device.placement;
  SDL_Rect rect{at.left + box.x * at.scale, at.top + box.y * at.scale, box.width * at.scale,
                box.height * at.scale};
  if (surface->format->BytesPerPixel == 4) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    kitsdl::ScaleBox(pixels, box, device.colours.data(), at, static_cast<uint32_t*>(surface->pixels),
                     surface->pitch / 4, surface->w, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // Uncommon window depths: SDL's own (slower) converting blit.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(pixels), kScreenWidth,
                                                            kScreenHeight, 16, kPixelPitch,
                                                            SDL_PIXELFORMAT_RGB565);
    SDL_Rect from{box.x, box.y, box.width, box.height};
    if (frame) SDL_BlitScaled(frame, &from, surface, &rect);
    SDL_FreeSurface(frame);
  }
  if (device.redrawAll) {
    SDL_UpdateWindowSurface(device.window);
  } else {
    SDL_UpdateWindowSurfaceRects(device.window, &rect, 1);
  }
  device.redrawAll = false;
}

// The window is made hidden, at its full-screen size, and shown with its
// first picture, so no empty or decorated window flashes up first.
void ShowWindowOnce() {
  if (!device.hidden) return;
  device.hidden = false;
  SDL_ShowWindow(device.window);
  device.surface = nullptr;  // fetched again at the size it is shown with
  LogPresent("shown");
}

void Render(const uint16_t* pixels) {
  ShowWindowOnce();
  if (device.presenter == Presenter::kWindowSurface) {
    PresentOnSurface(pixels);
    return;
  }
  SDL_UpdateTexture(device.texture, nullptr, pixels, kPixelPitch);
  SDL_SetRenderDrawColor(device.renderer, 0, 0, 0, 255);
  SDL_RenderClear(device.renderer);
  SDL_RenderCopy(device.renderer, device.texture, nullptr, nullptr);
  SDL_RenderPresent(device.renderer);
}

// Drawing on the shown buffer reaches the screen without waiting for the
// retrace: the game is usually in a short timed wait when it does this.
void ShowFrontIfDirty() {
  if (!device.frontDirty || !device.shownPixels) return;
  device.frontDirty = false;
  SetVsync(false);
  Render(device.shownPixels);
}

// How a run ends on request: a close of the window or the desktop, or one of
// SIGINT, SIGTERM and SIGHUP. The handler only notes the signal; the run ends
// at the next event pump, once the device has started. The handlers stay
// for good: a signal during the close, or after it, changes nothing.
volatile sig_atomic_t endSignal = 0;  // the first one that came
bool closeAsked = false;

void NoteEndSignal(int signal) {
  if (!endSignal) endSignal = signal;
}

const char* SignalEnding(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT received (Ctrl-C)";
    case SIGTERM: return "SIGTERM received";
    default: return "terminal hung up (SIGHUP)";
  }
}

[[noreturn]] void EndRun(const char* how) {
  device.closing = true;
  kitlog::NoteEnding(how);
  EndKit();
  std::exit(0);
}

void EndRunIfAsked() {
  if (device.starting) return;  // InitKit is not through: its caller's next wait ends the run
  if (closeAsked) EndRun("close requested");
  if (endSignal) EndRun(SignalEnding(endSignal));
}

// Xlib ends the process with status 1 when the display goes away (an X
// server that stops); its own handler says so on stderr and exits.
using XIoErrorHandler = int (*)(void* display);
XIoErrorHandler xlibIoErrorHandler = nullptr;

int NoteDisplayLost(void* display) {
  kitlog::NoteEnding("the display went away");
  return xlibIoErrorHandler ? xlibIoErrorHandler(display) : 0;
}

// SDL loads Xlib itself (again after each SDL_Quit); the handler is set
// through the copy it loaded.
void WatchTheDisplay() {
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using SetHandler = XIoErrorHandler (*)(XIoErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
    XIoErrorHandler before = set(NoteDisplayLost);
    if (before != NoteDisplayLost) xlibIoErrorHandler = before;
  }
  dlclose(xlib);
}

void OpenController(int joystickIndex) {
  if (!SDL_IsGameController(joystickIndex)) return;
  if (SDL_GameController* controller = SDL_GameControllerOpen(joystickIndex)) {
    device.controllers.push_back(controller);
    kitlog::Line("game controller: %s", SDL_GameControllerName(controller));
  }
}

void CloseController(SDL_JoystickID instance) {
  for (auto it = device.controllers.begin(); it != device.controllers.end(); ++it) {
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(*it);
    if (SDL_JoystickInstanceID(joystick) == instance) {
      SDL_GameControllerClose(*it);
      device.controllers.erase(it);
      return;
    }
  }
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closeAsked = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeAsked = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: device.focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: device.focused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: device.minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: device.minimised = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
          device.redrawAll = true;
          device.frontDirty = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          device.surface = nullptr;  // SDL makes a new one of the new size
          device.redrawAll = true;
          device.frontDirty = true;
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      device.keyHeld[event.key.keysym.scancode] = true;
      device.keyTapped[event.key.keysym.scancode] = true;
      device.pressedSinceWait = true;
      break;
    case SDL_KEYUP: device.keyHeld[event.key.keysym.scancode] = false; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN: device.pressedSinceWait = true; break;
    case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(event.cdevice.which); break;
    default: break;
  }
}

void Pump() {
  if (!device.open || device.closing) return;
  device.lastPumpNs = MonotonicNs();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  EndRunIfAsked();
  ShowFrontIfDirty();
}

void PumpIfDue(int64_t nowNs) {
  if (nowNs - device.lastPumpNs >= kPumpIntervalNs) Pump();
}

void LogDisplay() {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(device.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) {
    kitlog::Line("display mode: %dx%d at %d Hz", mode.w, mode.h, mode.refresh_rate);
  }
  if (device.presenter == Presenter::kRenderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(device.renderer, &width, &height);
    LogScale(width, height);
  }
}

// The name of a renderer that draws with the CPU (SDL's own software
// renderer, or a software OpenGL such as Mesa's llvmpipe, which SDL counts as
// accelerated); nullptr for a real GPU.
const char* SoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return nullptr;
  if (info.flags & SDL_RENDERER_SOFTWARE) return info.name;
  if (std::strncmp(info.name, "opengl", 6) != 0) return nullptr;  // opengl, opengles2
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return nullptr;
  kitlog::Line("OpenGL renderer: %s", name);
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, cpu)) return name;
  }
  return nullptr;
}

bool GpuDevicePresent() {
  return access("/dev/dri", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
}

SDL_Window* MakeWindow() {
  Uint32 flags = SDL_WINDOW_HIDDEN | (device.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  return SDL_CreateWindow("Varnholt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                          kScreenHeight, flags);
}

bool CreateWindowAndRenderer() {
  device.window = MakeWindow();
  if (!device.window) {
    kitlog::Line("cannot open a window: %s", SDL_GetError());
    return false;
  }
  // Without a GPU device node any renderer would draw in software; not even
  // trying spares loading a software OpenGL and its threads.
  const char* software = "no GPU device";
  if (GpuDevicePresent()) {
    device.renderer = SDL_CreateRenderer(device.window, -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    software = device.renderer ? SoftwareRasteriser(device.renderer) : "no accelerated renderer";
  }
  if (!software) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(device.renderer, &info);
    kitlog::Line("renderer: %s, accelerated%s", info.name,
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    device.presenter = Presenter::kRenderer;
    SDL_RenderSetLogicalSize(device.renderer, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(device.renderer, SDL_TRUE);
    device.texture = SDL_CreateTexture(device.renderer, SDL_PIXELFORMAT_RGB565,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (!device.texture) {
      kitlog::Line("cannot create the screen texture: %s", SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawColor(device.renderer, 0, 0, 0, 255);
    SDL_RenderClear(device.renderer);
    SDL_RenderPresent(device.renderer);
    return true;
  }
  kitlog::Line("renderer: none with a GPU (%s): the device scales frames itself", software);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (device.renderer) {
    // A fresh window without the renderer's context, for plain pixels.
    SDL_DestroyRenderer(device.renderer);
    device.renderer = nullptr;
    SDL_DestroyWindow(device.window);
    device.window = MakeWindow();
    if (!device.window) {
      kitlog::Line("cannot open a window: %s", SDL_GetError());
      return false;
    }
  }
  device.presenter = Presenter::kWindowSurface;
  device.surface = nullptr;
  device.lastSent.assign(kScreenWidth * kScreenHeight, 0);
  return true;
}

void DestroyWindowAndRenderer() {
  if (device.texture) SDL_DestroyTexture(device.texture);
  if (device.renderer) SDL_DestroyRenderer(device.renderer);
  if (device.window) SDL_DestroyWindow(device.window);
  device.texture = nullptr;
  device.renderer = nullptr;
  device.window = nullptr;
  device.surface = nullptr;  // belonged to the window
}

bool OpenDisplay() {
  device.loggedWidth = device.loggedHeight = 0;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    kitlog::Line("no display: %s", SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  kitlog::Line("video driver: %s", driver);
  // SDL falls back to its invisible drivers when no display answers; they
  // count only when asked for by name.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (invisible && !(asked && std::strcmp(asked, driver) == 0)) {
    kitlog::Line("no display: only SDL's %s driver answered", driver);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  WatchTheDisplay();
  if (!CreateWindowAndRenderer()) {
    DestroyWindowAndRenderer();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (device.fullScreen) SDL_ShowCursor(SDL_DISABLE);
  LogDisplay();
  // Controllers already plugged in arrive as "added" events on the first pump.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    kitlog::Line("no game controller support: %s", SDL_GetError());
  }
  if (const char* path = std::getenv("VARNHOLT_PRESENT_LOG")) {
    int fd = kitfile::OpenOutput(path);
    device.presentLog = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (device.presentLog) setvbuf(device.presentLog, nullptr, _IOLBF, 0);
  }
  device.open = true;
  device.closing = false;
  closeAsked = false;
  device.focused = true;
  device.minimised = false;
  device.vsync = true;
  device.hidden = true;
  device.presentedSinceKeys = true;
  std::memset(device.keyHeld, 0, sizeof device.keyHeld);
  std::memset(device.keyTapped, 0, sizeof device.keyTapped);
  device.pressedSinceWait = false;
  // The first picture is ready at once: the black both buffers start with.
  device.shownPixels = blackFrame;
  device.frontDirty = true;
  Pump();
  return true;
}

}  // namespace

namespace kitdevice {

void CatchEndSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaddset(&ending, signal);
    struct sigaction before;
    // One ignored already stays so: nohup, or a background job's SIGINT.
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SDL then leaves SIGINT and SIGTERM alone: it sets its own only where none is set.
    sigaction(signal, &action, nullptr);
  }
  // The launcher holds them back until now; one that came meanwhile is noted here.
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

bool SetWindowMode(bool fullScreen) {
  device.fullScreen = fullScreen;
  return true;
}

bool Open() {
  device.starting = true;
  const bool opened = OpenDisplay();
  device.starting = false;
  return opened;
}

void Close() {
  if (!device.open) return;
  device.open = false;
  for (SDL_GameController* controller : device.controllers) SDL_GameControllerClose(controller);
  device.controllers.clear();
  DestroyWindowAndRenderer();
  if (device.presentLog) std::fclose(device.presentLog);
  device.presentLog = nullptr;
  device.shownPixels = nullptr;
  SDL_Quit();
}

uint32_t ClockMs() {
  int64_t now = MonotonicNs();
  PumpIfDue(now);
  kitsdl::ClockAnswer answer = device.clock.Read(now - clockStartNs);
  if (answer.restUntilNs) SleepUntilNs(clockStartNs + answer.restUntilNs);
  return answer.ms;
}

void Sleep(int ms) {
  int64_t deadline = MonotonicNs() + int64_t(SDL_max(ms, 0)) * kNsPerMs;
  Pump();
  for (;;) {
    int64_t now = MonotonicNs();
    if (now >= deadline) return;
    PumpIfDue(now);
    SleepUntilNs(SDL_min(deadline, device.lastPumpNs + kPumpIntervalNs));
  }
}

void WaitUntilActive() {
  if (Active() || !device.open) return;
  kitlog::Line("window inactive: paused");
  while (!Active()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
    EndRunIfAsked();
    // A window uncovered while the game is paused still shows its picture.
    ShowFrontIfDirty();
  }
  kitlog::Line("window active again");
  device.frontDirty = true;
  Pump();
}

void ShowFrame(const uint16_t* pixels) {
  device.shownPixels = pixels;
  device.frontDirty = false;
  if (!device.open) return;
  device.presentedSinceKeys = true;
  SetVsync(true);
  Render(pixels);
  LogPresent();
  PumpIfDue(MonotonicNs());
}

void FrontBufferChanged(const uint16_t* pixels) {
  device.shownPixels = pixels;
  device.frontDirty = true;
}

bool ReadKeys(unsigned char keys[256]) {
  int64_t now = MonotonicNs();
  if (device.presentedSinceKeys) {
    Pump();
  } else {
    // Read again with no frame shown in between: the game spins on the keys
    // (a question waits). Rest until the next millisecond; a key that comes
    // meanwhile is kept by its event, so no tap is lost.
    SleepUntilNs(clockStartNs + ((now - clockStartNs) / kNsPerMs + 1) * kNsPerMs);
    PumpIfDue(MonotonicNs());
  }
  device.presentedSinceKeys = false;
  std::memset(keys, 0, kKeyCount);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    if (!device.keyHeld[scancode] && !device.keyTapped[scancode]) continue;
    device.keyTapped[scancode] = false;
    if (int dik = kitsdl::DikFromScancode(SDL_Scancode(scancode))) keys[dik] = 1;
  }
  return true;
}

bool AnyInputHeld() {
  Pump();
  WaitUntilActive();  // a key wait that loses the focus pauses like every other key call
  // A tap since the last look counts as held; the taps a key wait sees are
  // used up, so the key that ends it does not also reach the next key read.
  bool tapped = device.pressedSinceWait;
  device.pressedSinceWait = false;
  std::memset(device.keyTapped, 0, sizeof device.keyTapped);
  if (tapped) return true;
  for (bool held : device.keyHeld) {
    if (held) return true;
  }
  if (SDL_GetMouseState(nullptr, nullptr) != 0) return true;
  for (SDL_GameController* controller : device.controllers) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      if (SDL_GameControllerGetButton(controller, SDL_GameControllerButton(button))) return true;
    }
  }
  return false;
}

void WaitForInput() {
  if (!device.open) {
    SleepUntilNs(MonotonicNs() + 10 * kNsPerMs);
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, 10)) HandleEvent(event);
  Pump();
}

uint64_t RandomSeed() {
  uint64_t seed = 0;
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == ssize_t(sizeof seed)) return seed;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (uint64_t(now.tv_sec) << 32) ^ uint64_t(now.tv_nsec) ^ (uint64_t(getpid()) << 16);
}

void PrepareAudio() {}  // the system's own audio driver

void SoundStarted(const char*) {}

}  // namespace kitdevice

void ExitProgram(int status) {
  kitlog::NoteEnding("the game's ExitProgram");
  std::exit(status);
}

#if defined(__SANITIZE_ADDRESS__)
// Leaks wholly inside system libraries that SDL brings in, which a sanitized
// build would otherwise report at every clean exit: on a desktop, libdbus
// keeps a buffer of about 1 KB for good. A leak matches a line when any frame
// of its allocation is in the library, so only libraries that never call our
// code belong here (never SDL itself, whose callbacks are ours). C linkage
// comes from the sanitizer's header.
const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// What the suppression hid is no news at every exit; a leak still reported is.
const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
