#include "tests/kit/kit_test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "kit/kit.h"

void KitTest::SetUp() {
  previousFolder = std::filesystem::current_path();
  std::string name = (std::filesystem::temp_directory_path() / "kit_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  folder = name;
  std::filesystem::current_path(folder);
  ASSERT_EQ(InitKit(), 0);
}

void KitTest::TearDown() {
  EndKit();
  std::filesystem::current_path(previousFolder);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::string KitTest::LogText() const {
  std::ifstream file(folder / "Log.txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

static SDL_Surface* MakeSurface(int width, int height, const std::vector<Rgb>& pixels) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto* at = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
      const Rgb& colour = pixels[y * width + x];
      at[0] = colour.red;
      at[1] = colour.green;
      at[2] = colour.blue;
    }
  return surface;
}

void WriteBmp(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
  SDL_Surface* surface = MakeSurface(width, height, pixels);
  ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(surface);
}

void WritePng(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
  SDL_Surface* surface = MakeSurface(width, height, pixels);
  ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(surface);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

uint16_t Packed(Rgb colour) {
  return static_cast<uint16_t>((colour.red >> 3) << 11 | (colour.green >> 2) << 5 | colour.blue >> 3);
}
