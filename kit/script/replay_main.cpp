// replay SCRIPT [--png-every N DIR] [--png-last FILE]
// Runs the game under a key script in the current folder (which holds
// varnholt/ and SCENARIO.111) and exits with the game's status; a script that
// runs dry ends the run with status 0.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/kit.h"
#include "kit/script/script_device.h"

static int Usage() {
  std::fprintf(stderr, "usage: replay SCRIPT [--png-every N DIR] [--png-last FILE]\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const char* scriptPath = argv[1];
  int pngEvery = 0;
  std::string pngDir;
  std::string pngLast;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png-every") == 0 && i + 2 < argc) {
      const char* text = argv[i + 1];
      auto [end, fault] = std::from_chars(text, text + std::strlen(text), pngEvery);
      if (fault != std::errc() || *end != '\0' || pngEvery < 1) return Usage();
      pngDir = argv[i + 2];
      i += 2;
    } else if (std::strcmp(argv[i], "--png-last") == 0 && i + 1 < argc) {
      pngLast = argv[++i];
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
      if (!script::SavePng(pngDir + name, true))
        std::fprintf(stderr, "cannot write %s%s\n", pngDir.c_str(), name);
    });
  }

  int status = script::RunGame();
  if (!pngLast.empty() && !script::SavePng(pngLast, true))
    std::fprintf(stderr, "cannot write %s\n", pngLast.c_str());
  EndKit();  // a run that ran dry never reached the game's own EndKit

  int frames = script::FramesPresented();
  unsigned ms = script::NowMs();
  if (status == script::kScriptEnded) {
    std::printf("script ended after %d frames, %u ms\n", frames, ms);
    return 0;
  }
  std::printf("exit status %d after %d frames, %u ms\n", status, frames, ms);
  return status;
}
