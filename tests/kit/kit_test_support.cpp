/*
 * Starts the kit before each test, reads back its log from the test's folder, and writes pixel
 * lists as PNG files through SDL and SDL_image.
 */
#include "tests/kit/kit_test_support.h"

#include <SDL.h>
#include <SDL_image.h>

#include "kit/kit.h"

void KitTest::SetUp() { ASSERT_EQ(InitKit(), 0); }

std::string KitTest::LogText() const { return testsupport::ReadWholeFile(folder.Path("Log.txt")); }

void WritePng(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Steps by pitch, not width * 3, since SDL may pad rows; pixels must hold width * height
      // colours.
      auto* at = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
      const Rgb& colour = pixels[static_cast<size_t>(y * width + x)];
      at[0] = colour.red;
      at[1] = colour.green;
      at[2] = colour.blue;
    }
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(surface);
}
