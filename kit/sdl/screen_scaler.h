// The device's own picture scaler, for displays whose only renderer draws in
// software: there, scaling the 640x480 frame by a whole number straight into
// the window's pixels, and only the part that changed, costs a fraction of
// what a software rasteriser spends on a full-screen textured quad.
#pragma once

#include <cstdint>

namespace kitsdl {

// A box of the 640x480 frame: columns x..x+width-1, rows y..y+height-1.
struct FrameBox {
  int x, y, width, height;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The smallest box holding every pixel in which `now` differs from `before`
// (both 640x480 RGB565); empty when they are the same.
FrameBox ChangedBox(const uint16_t* now, const uint16_t* before);

// Where the frame lands in a target of targetWidth x targetHeight: the
// largest whole-number scale that fits (at least 1), centred.
struct Placement {
  int scale, left, top;
};
Placement PlaceFrame(int targetWidth, int targetHeight);

// 32-bit target pixel for each RGB565 value, from the target's own mapping
// of 8-bit channels.
using MapRgb = uint32_t (*)(void* context, uint8_t red, uint8_t green, uint8_t blue);
void BuildColourTable(uint32_t table[65536], MapRgb map, void* context);

// Copies `box` of the frame into a 32-bit target, each pixel a scale x scale
// square (never smoothed), clipped to the target. `pitch` is in pixels.
void ScaleBox(const uint16_t* frame, FrameBox box, const uint32_t* colours, Placement placement,
              uint32_t* target, int pitch, int targetWidth, int targetHeight);

}  // namespace kitsdl
