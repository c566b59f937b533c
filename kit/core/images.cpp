// Pictures: loaded sheets cut into tiles, blank pictures filled from the
// screen, and drawing them with the colour key and the tint.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"
#include "kit/core/picture_files.h"

namespace kitcore {

struct Image {
  int width = 0;
  int height = 0;
  uint16_t packedKey = 0;            // the key in force when it was made
  std::vector<uint16_t> pixels;      // RGB565, row-major
  std::vector<uint8_t> transparent;  // 1 where the picture has its key colour
  bool keyed = false;                // any pixel of the key colour at all
  bool live = false;
};

// Handle = index + 1, never reused, so that no valid handle is 0 and a released
// handle stays dead.
static std::vector<Image> images;

static Image* FindImage(ImageHandle handle) {
  if (handle < 1 || static_cast<std::size_t>(handle) > images.size()) return nullptr;
  Image& image = images[handle - 1];
  return image.live ? &image : nullptr;
}

static void NoteKeyedPixels(Image& image) {
  image.keyed = std::find(image.transparent.begin(), image.transparent.end(), 1) != image.transparent.end();
}

static ImageHandle MakeImage(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  ColourKey key = CurrentKey();
  image.packedKey = Pack565(key.red, key.green, key.blue);
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  image.transparent.assign(static_cast<std::size_t>(width) * height, 0);
  image.live = true;
  images.push_back(std::move(image));
  return static_cast<ImageHandle>(images.size());
}

void ReleaseImages() {
  for (Image& image : images) {
    image.live = false;
    std::vector<uint16_t>().swap(image.pixels);
    std::vector<uint8_t>().swap(image.transparent);
  }
}

void ResetImages() { std::vector<Image>().swap(images); }

// The largest picture file worth reading: a PNG of the largest size at 16
// bits per channel with alpha, stored without compression.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{kMaxPictureSide} * kMaxPictureSide * 8 + (1 << 16);

static bool SizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

std::string PictureSizeRefusal(int64_t width, int64_t height) {
  if (SizeAllowed(width, height)) return "";
  return "picture " + std::to_string(width) + "x" + std::to_string(height) + " is not within 1x1 to " +
         std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
}

// The decoder sees only the PNG the kit rebuilt from what it checked.
static std::string DecodePng(const std::vector<uint8_t>& file, SheetPixels& sheet) {
  std::vector<uint8_t> rebuilt;
  std::string why = RebuildPng(file, rebuilt);
  if (!why.empty()) return why;
  SDL_RWops* source = SDL_RWFromConstMem(rebuilt.data(), static_cast<int>(rebuilt.size()));
  SDL_Surface* loaded = source ? IMG_LoadPNG_RW(source) : nullptr;
  if (source) SDL_RWclose(source);
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (!rgba) why = SDL_GetError();
  SDL_FreeSurface(loaded);
  if (!rgba) return why;
  sheet.width = rgba->w;
  sheet.height = rgba->h;
  sheet.rgb.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 3);
  SDL_LockSurface(rgba);
  uint8_t* out = sheet.rgb.data();
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x, out += 3) std::memcpy(out, row + x * 4, 3);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return "";
}

// A sheet's pixels, whatever the file held; false after logging why.
static bool LoadSheet(const std::string& path, SheetPixels& sheet) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (ReadDataFile(path, kMaxPictureFileBytes, bytes, why)) {
    why = IsBmpFile(bytes)   ? DecodeBmp(bytes, sheet)
          : IsPngFile(bytes) ? DecodePng(bytes, sheet)
                             : "not a BMP or PNG picture";
  }
  if (!why.empty()) kitlog::Line("cannot load picture \"%s\": %s", path.c_str(), why.c_str());
  return why.empty();
}

// Tile `index` of the grid, cut row by row from the top left.
static ImageHandle CutTile(const SheetPixels& sheet, int index, int across, int tileWidth, int tileHeight) {
  ImageHandle handle = MakeImage(tileWidth, tileHeight);
  Image& image = images[handle - 1];
  ColourKey key = CurrentKey();
  int left = index % across * tileWidth;
  int top = index / across * tileHeight;
  for (int y = 0; y < tileHeight; ++y) {
    const uint8_t* row = &sheet.rgb[(static_cast<std::size_t>(top + y) * sheet.width + left) * 3];
    for (int x = 0; x < tileWidth; ++x) {
      const uint8_t* rgb = row + x * 3;
      std::size_t at = static_cast<std::size_t>(y) * tileWidth + x;
      image.pixels[at] = Pack565(rgb[0], rgb[1], rgb[2]);
      image.transparent[at] = rgb[0] == key.red && rgb[1] == key.green && rgb[2] == key.blue;
    }
  }
  NoteKeyedPixels(image);
  return handle;
}

}  // namespace kitcore

using namespace kitcore;

int LoadImageTiles(const char* file, int tiles, int across, int down, int tileWidth,
                   int tileHeight, ImageHandle* handles, int /*flags*/) {
  NoteCall(KitCall::LoadImageTiles, file);
  std::string path = MapPath(file);
  if (!handles || tiles < 1 || across < 1 || down < 1 || tileWidth < 1 || tileHeight < 1 ||
      tiles > static_cast<int64_t>(across) * down) {
    kitlog::Line("cannot load picture \"%s\": %d tiles asked of a grid %dx%d of %dx%d", path.c_str(),
                 tiles, across, down, tileWidth, tileHeight);
    return -1;
  }
  SheetPixels sheet;
  if (!LoadSheet(path, sheet)) return -1;
  if (sheet.width < static_cast<int64_t>(across) * tileWidth || sheet.height < static_cast<int64_t>(down) * tileHeight) {
    kitlog::Line("cannot load picture \"%s\": picture %dx%d is smaller than the grid %dx%d of %dx%d",
                 path.c_str(), sheet.width, sheet.height, across, down, tileWidth, tileHeight);
    return -1;
  }
  for (int t = 0; t < tiles; ++t) handles[t] = CutTile(sheet, t, across, tileWidth, tileHeight);
  return 0;
}

ImageHandle CreateBlankImage(int width, int height, int /*flags*/) {
  NoteCall(KitCall::CreateBlankImage);
  if (!SizeAllowed(width, height)) return -1;
  return MakeImage(width, height);
}

int CopyTargetToImage(int x1, int y1, int x2, int y2, ImageHandle handle, int /*flags*/) {
  NoteCall(KitCall::CopyTargetToImage);
  kitdevice::WaitUntilActive();
  Image* image = FindImage(handle);
  if (!image) return -1;
  const uint16_t* target = DrawTarget();
  // Wide sums: a box placed near INT_MAX must not wrap.
  int right = static_cast<int>(std::min<long long>({x2, kScreenWidth, 0LL + x1 + image->width}));
  int bottom = static_cast<int>(std::min<long long>({y2, kScreenHeight, 0LL + y1 + image->height}));
  for (int y = std::max(y1, 0); y < bottom; ++y) {
    for (int x = std::max(x1, 0); x < right; ++x) {
      std::size_t at = static_cast<std::size_t>(y - y1) * image->width + (x - x1);
      uint16_t pixel = target[y * kScreenWidth + x];
      image->pixels[at] = pixel;
      image->transparent[at] = pixel == image->packedKey;
    }
  }
  NoteKeyedPixels(*image);
  return 0;
}

int DrawImage(int x, int y, ImageHandle handle, int transparent) {
  NoteCall(KitCall::DrawImage);
  kitdevice::WaitUntilActive();
  const Image* image = FindImage(handle);
  if (!image) return -1;
  uint16_t* target = DrawTarget();
  int left = std::max(x, 0);
  // Wide sums here too: the game's positions are small, but nothing wraps.
  int right = static_cast<int>(std::min<long long>(0LL + x + image->width, kScreenWidth));
  int top = std::max(y, 0);
  int bottom = static_cast<int>(std::min<long long>(0LL + y + image->height, kScreenHeight));
  if (right <= left || bottom <= top) return 0;
  bool full = TintIsFull();
  // Opaque pictures at full brightness (the town's ground, every frame) are plain row copies.
  const bool copyRows = full && !(transparent && image->keyed);
  for (int row = top; row < bottom; ++row) {
    std::size_t from = static_cast<std::size_t>(row - y) * image->width + (left - x);
    const uint16_t* source = &image->pixels[from];
    const uint8_t* clear = &image->transparent[from];
    uint16_t* out = target + row * kScreenWidth + left;
    if (copyRows) {
      std::memcpy(out, source, static_cast<std::size_t>(right - left) * sizeof(uint16_t));
      continue;
    }
    for (int i = 0; i < right - left; ++i) {
      if (transparent && clear[i]) continue;
      out[i] = full ? source[i] : TintPixel(source[i]);
    }
  }
  DrawnOnTarget();
  return 0;
}
