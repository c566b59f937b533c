// Pictures: loaded sheets cut into tiles, blank pictures filled from the
// screen, and drawing them with the colour key and the tint.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"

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

// Beyond the screen, and more than three times the widest of the game's own
// sheets: what the largest sheet costs while it is decoded and cut stays
// near 20 MB.
constexpr int kMaxPictureSide = 1024;
// The largest picture file worth reading: a PNG of that size at 16 bits per
// channel with alpha, stored without compression.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{kMaxPictureSide} * kMaxPictureSide * 8 + (1 << 16);

static uint32_t Le(const std::vector<uint8_t>& bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

static uint32_t Be32(const std::vector<uint8_t>& bytes, std::size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

static bool SizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

static std::string SizeRefusal(int64_t width, int64_t height) {
  return "picture " + std::to_string(width) + "x" + std::to_string(height) + " is not within 1x1 to " +
         std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
}

// Reads the size from the header before anything is decoded, so that a bad
// header costs nothing. Answers why the picture is refused, or "" when it may
// be decoded.
static std::string CheckPictureHeader(const std::vector<uint8_t>& bytes) {
  int64_t width = 0, height = 0;
  if (bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
    int64_t headerSize = Le(bytes, 14, 4);
    int64_t bitsPerPixel = 0, compression = 0, colours = 0, colourBytes = 4, maskBytes = 0;
    if (headerSize == 12) {  // the old OS/2 header: 16-bit sizes, 3-byte palette colours
      width = Le(bytes, 18, 2);
      height = Le(bytes, 20, 2);
      bitsPerPixel = Le(bytes, 24, 2);
      colourBytes = 3;
    } else if (headerSize >= 40 && bytes.size() >= 54) {
      width = static_cast<int32_t>(Le(bytes, 18, 4));
      height = static_cast<int32_t>(Le(bytes, 22, 4));  // negative: rows from the top
      if (height < 0) height = -height;
      bitsPerPixel = Le(bytes, 28, 2);
      compression = Le(bytes, 30, 4);
      colours = Le(bytes, 46, 4);
      // The bit masks follow a 40-byte header; later headers hold them.
      if (headerSize == 40) maskBytes = compression == 3 ? 12 : compression == 6 ? 16 : 0;
    } else {
      return "not a BMP header the kit knows";
    }
    if (!SizeAllowed(width, height)) return SizeRefusal(width, height);
    // Only pictures of up to 8 bits per pixel are drawn through a palette.
    if (bitsPerPixel > 8) {
      colours = 0;
    } else if (colours == 0 || headerSize == 12) {
      colours = int64_t{1} << bitsPerPixel;
    } else if (colours > int64_t{1} << bitsPerPixel) {
      return "it claims " + std::to_string(colours) + " palette colours, more than the " +
             std::to_string(1 << bitsPerPixel) + " that " + std::to_string(bitsPerPixel) +
             " bits per pixel can choose from";
    }
    int64_t pixelsAt = Le(bytes, 10, 4);
    int64_t tablesEnd = 14 + headerSize + maskBytes + colours * colourBytes;
    if (pixelsAt < tablesEnd) {
      return "the pixel data would start at byte " + std::to_string(pixelsAt) +
             ", inside the header and palette that end at byte " + std::to_string(tablesEnd);
    }
    if (pixelsAt >= static_cast<int64_t>(bytes.size())) return "the pixel data would start beyond the end of the file";
    // Uncompressed rows (plain or with bit masks) must all be in the file.
    bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (uncompressed && bitsPerPixel > 0) {
      int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
      if (pixelsAt + rowBytes * height > static_cast<int64_t>(bytes.size())) {
        return "the file holds " + std::to_string(bytes.size() - pixelsAt) + " bytes of pixels, not the " +
               std::to_string(rowBytes * height) + " of a " + std::to_string(width) + "x" + std::to_string(height) +
               " picture";
      }
    }
    return "";
  }
  static const uint8_t kPngStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (bytes.size() >= 24 && std::equal(std::begin(kPngStart), std::end(kPngStart), bytes.begin())) {
    width = Be32(bytes, 16);
    height = Be32(bytes, 20);
    if (!SizeAllowed(width, height)) return SizeRefusal(width, height);
    return "";
  }
  return "not a BMP or PNG picture";
}

// A sheet as 8-bit RGBA bytes, whatever the file held; nullptr after logging why.
static SDL_Surface* LoadSheet(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (ReadDataFile(path, kMaxPictureFileBytes, bytes, why)) why = CheckPictureHeader(bytes);
  if (!why.empty()) {
    kitlog::Line("cannot load picture \"%s\": %s", path.c_str(), why.c_str());
    return nullptr;
  }
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!loaded) {
    kitlog::Line("cannot load picture \"%s\": %s", path.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) kitlog::Line("cannot load picture \"%s\": %s", path.c_str(), SDL_GetError());
  return rgba;
}

// Tile `index` of the grid, cut row by row from the top left.
static ImageHandle CutTile(const SDL_Surface* sheet, int index, int across, int tileWidth,
                           int tileHeight) {
  ImageHandle handle = MakeImage(tileWidth, tileHeight);
  Image& image = images[handle - 1];
  ColourKey key = CurrentKey();
  int left = index % across * tileWidth;
  int top = index / across * tileHeight;
  for (int y = 0; y < tileHeight; ++y) {
    const auto* row = static_cast<const uint8_t*>(sheet->pixels) + (top + y) * sheet->pitch;
    for (int x = 0; x < tileWidth; ++x) {
      const uint8_t* rgba = row + (left + x) * 4;
      std::size_t at = static_cast<std::size_t>(y) * tileWidth + x;
      image.pixels[at] = Pack565(rgba[0], rgba[1], rgba[2]);
      image.transparent[at] = rgba[0] == key.red && rgba[1] == key.green && rgba[2] == key.blue;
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
  SDL_Surface* sheet = LoadSheet(path);
  if (!sheet) return -1;
  if (sheet->w < static_cast<int64_t>(across) * tileWidth ||
      sheet->h < static_cast<int64_t>(down) * tileHeight) {
    kitlog::Line("cannot load picture \"%s\": picture %dx%d is smaller than the grid %dx%d of %dx%d",
                 path.c_str(), sheet->w, sheet->h, across, down, tileWidth, tileHeight);
    SDL_FreeSurface(sheet);
    return -1;
  }
  SDL_LockSurface(sheet);
  for (int t = 0; t < tiles; ++t) handles[t] = CutTile(sheet, t, across, tileWidth, tileHeight);
  SDL_UnlockSurface(sheet);
  SDL_FreeSurface(sheet);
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
