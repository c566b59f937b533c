// replay SCRIPT [--png-every N DIR] [--png-last FILE] [--state FILE] [--hash-last FILE]
// Runs the game under a key script in the current folder (which holds
// varnholt/ and SCENARIO.111) and exits with the game's status; a script that
// runs dry ends the run with status 0. A picture, state, hash or result line
// that cannot be written is named and makes the exit status 3.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/core/output_file.h"
#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "replay/game_state.h"
#include "replay/run_game.h"

// FNV-1a over the shown frame's RGB565 pixels, low byte first: the same
// frame gives the same hash whatever PNG library wrote the picture.
static bool WriteFrameHash(const std::string& path) {
  uint64_t hash = 14695981039346656037ull;
  const uint16_t* pixels = script::FrontPixels();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    for (int shift : {0, 8}) {
      hash ^= (pixels[i] >> shift) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(hash));
  return kitfile::WriteOutput(path, std::string_view(line, static_cast<size_t>(length)));
}

// Written outputs are what a run is for: one that failed fails the run.
constexpr int kCannotWrite = 3;
static bool writeFailed = false;

static void CannotWrite(const std::string& path) {
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  writeFailed = true;
}

static int Usage() {
  std::fprintf(stderr, "usage: replay SCRIPT [--png-every N DIR] [--png-last FILE] [--state FILE] [--hash-last FILE]\n");
  return 2;
}

// The result line is what a run is for too: stdout that cannot take it (a
// full disk) fails the run as any other output does.
static int Finish(int status) {
  if (std::fflush(stdout) != 0 || std::fclose(stdout) != 0) {
    CannotWrite("stdout");
    return kCannotWrite;
  }
  return writeFailed ? kCannotWrite : status;
}

int main(int argc, char** argv) {
  HandleSignals();
  if (argc < 2) return Usage();
  const char* scriptPath = argv[1];
  int pngEvery = 0;
  std::string pngDir;
  std::string pngLast;
  std::string statePath;
  std::string hashPath;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png-every") == 0 && i + 2 < argc) {
      const char* text = argv[i + 1];
      auto [end, fault] = std::from_chars(text, text + std::strlen(text), pngEvery);
      if (fault != std::errc() || *end != '\0' || pngEvery < 1) return Usage();
      pngDir = argv[i + 2];
      i += 2;
    } else if (std::strcmp(argv[i], "--png-last") == 0 && i + 1 < argc) {
      pngLast = argv[++i];
    } else if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc) {
      statePath = argv[++i];
    } else if (std::strcmp(argv[i], "--hash-last") == 0 && i + 1 < argc) {
      hashPath = argv[++i];
    } else {
      return Usage();
    }
  }

  std::string error;
  if (!script::LoadScriptFile(scriptPath, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (pngEvery > 0) {
    script::OnPresent([&](int frame) {
      if (frame % pngEvery != 0) return;
      char name[32];
      std::snprintf(name, sizeof name, "/f%06d.png", frame);
      if (!script::SavePng(pngDir + name, true)) CannotWrite(pngDir + name);
    });
  }

  int status = replay::RunGame();
  if (!pngLast.empty() && !script::SavePng(pngLast, true)) CannotWrite(pngLast);
  std::optional<int> exit;
  if (status != script::kScriptEnded) exit = status;
  if (!statePath.empty() && !replay::WriteGameState(statePath, exit)) CannotWrite(statePath);
  if (!hashPath.empty() && !WriteFrameHash(hashPath)) CannotWrite(hashPath);
  if (script::FailedWrites() > 0) writeFailed = true;
  EndKit();  // a run that ran dry never reached the game's own EndKit

  int frames = script::FramesPresented();
  unsigned ms = script::NowMs();
  if (status == script::kScriptEnded) {
    std::printf("script ended after %d frames, %u ms\n", frames, ms);
    return Finish(0);
  }
  std::printf("exit status %d after %d frames, %u ms\n", status, frames, ms);
  return Finish(status);
}
