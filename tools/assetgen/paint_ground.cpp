// The town's ground, 50 tiles of 32x32: streets, gardens, houses, the canal,
// the town wall and the church. The codes follow the legend of the ground
// layer in game/data/town_ground.cpp.
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

// Side of a tile in pixels. The painters below draw in coordinates 0 to 31 of their own tile, and
// PaintGroundSheet sets where that tile lies on the sheet.
constexpr int kTile = 32;

// ---- Textures that fill a whole tile and tile seamlessly ----------------

void Cobbles(Painter& p, int seed) {
  const Rgb mortar = p.Ink("cobble_mortar"), hi = p.Ink("cobble_hi"), lo = p.Ink("cobble_lo");
  const Rgb stones[3] = {p.Ink("cobble1"), p.Ink("cobble2"), p.Ink("cobble3")};
  p.Fill(0, 0, kTile, kTile, mortar);
  // Odd rows are shifted by 4, so their last stone covers columns 29 to 34; wrapping brings 32 to
  // 34 back at 0 to 2, and the tile joins its neighbours.
  p.SetWrap(true);
  for (int row = 0; row < 4; ++row) {
    const int shift = (row & 1) * 4;
    for (int col = 0; col < 4; ++col) {
      const int x = col * 8 + shift, y = row * 8;
      const Rgb stone = stones[Noise(col, row, seed) % 3];
      // Three fills make one stone with its corners cut: a 6x6 body, then a short strip at its
      // left and another at its top. The mortar laid first shows through between the stones.
      p.Fill(x + 1, y + 1, 6, 6, stone);
      p.Fill(x, y + 2, 1, 4, stone);
      p.Fill(x + 2, y, 4, 1, stone);
      p.Fill(x + 2, y + 1, 3, 1, hi);
      p.Dot(x + 1, y + 2, hi);
      p.Fill(x + 2, y + 6, 4, 1, lo);
      p.Dot(x + 6, y + 5, lo);
    }
  }
  // Switched off again because the painters that use this as a background draw on top of it, and
  // their shapes should be cut at the tile's edge instead of coming back on the far side.
  p.SetWrap(false);
}

// Four slabs of 15x15 on a 16-pixel grid, the spare pixel being the joint. The lower row is
// shifted by 8, so its second slab covers columns 25 to 39 and wraps round to 0 to 7.
void Flagstones(Painter& p, int seed) {
  const Rgb joint = p.Ink("flag_joint"), hi = p.Ink("flag_hi");
  const Rgb slabs[3] = {p.Ink("flag1"), p.Ink("flag2"), p.Ink("flag3")};
  p.Fill(0, 0, kTile, kTile, joint);
  p.SetWrap(true);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      const int x = col * 16 + row * 8, y = row * 16;
      const Rgb slab = slabs[Noise(col, row, seed) % 3];
      p.Fill(x + 1, y + 1, 15, 15, slab);
      p.Fill(x + 1, y + 1, 15, 1, hi);
      p.Fill(x + 1, y + 1, 1, 15, hi);
    }
  }
  p.SetWrap(false);
  p.Speckle(0, 0, kTile, kTile, p.Ink("flag_joint"), 25, seed + 7);
}

void Grass(Painter& p, int seed) {
  p.Fill(0, 0, kTile, kTile, p.Ink("grass"));
  p.Speckle(0, 0, kTile, kTile, p.Ink("grass_dark"), 160, seed);
  const Rgb blade = p.Ink("grass_hi");
  for (int i = 0; i < 14; ++i) {
    // Different bits of one number give x and y, so the two do not move together. Wrap is off
    // here, so a blade on row 0 loses its upper dot.
    const uint32_t n = Noise(i, seed, 91);
    const int x = int(n % kTile), y = int((n >> 8) % kTile);
    p.Dot(x, y, blade);
    p.Dot(x, y + 1, blade);
    p.Dot(x + 1, y - 1, blade);
  }
}

void Earth(Painter& p, int seed) {
  p.Fill(0, 0, kTile, kTile, p.Ink("earth"));
  p.Speckle(0, 0, kTile, kTile, p.Ink("earth_dark"), 140, seed);
  // The pebbles need a seed of their own: with the same one, each value below 30 would also be
  // below 140, and pebbles would land just on the dark grains.
  p.Speckle(0, 0, kTile, kTile, p.Ink("pebble"), 30, seed + 3);
}

void Water(Painter& p, int x, int y, int w, int h, int phase) {
  p.Fill(x, y, w, h, p.Ink("water"));
  p.Dither(x, y + h / 2, w, h - h / 2, p.Ink("water"), p.Ink("water_deep"), 6);
  const Rgb crest = p.Ink("water_hi");
  // Crests stand six rows apart and `phase` moves them down together. Alternate rows start 5
  // pixels further right, and the bound of w - 2 keeps a crest's last dot inside the water.
  for (int j = y + 2 + phase; j < y + h; j += 6)
    for (int i = x + ((j / 6) % 2) * 5; i < x + w - 2; i += 10) {
      p.Dot(i, j, crest);
      p.Dot(i + 1, j, crest);
      p.Dot(i + 2, j - 1, crest);
    }
}

// Stone blocks of the town wall, seen from above.
void WallTop(Painter& p) {
  const Rgb mortar = p.Ink("wall_mortar"), hi = p.Ink("wall_hi");
  const Rgb blocks[2] = {p.Ink("wall1"), p.Ink("wall2")};
  p.Fill(0, 0, kTile, kTile, mortar);
  p.SetWrap(true);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) {
      const int x = col * 16 + (row & 1) * 8, y = row * 8;
      // The block leaves one column and one row of mortar at its left and top. Tones alternate
      // along a row and from one row to the next.
      p.Fill(x + 1, y + 1, 15, 7, blocks[(row + col) & 1]);
      p.Fill(x + 1, y + 1, 15, 1, hi);
    }
  p.SetWrap(false);
  p.Speckle(0, 0, kTile, kTile, p.Ink("moss"), 18, 5);
}

// Battlements along one edge of a wall tile, the edge facing into the town.
// `side`: 0 top, 1 right, 2 left.
void Battlements(Painter& p, int side) {
  const Rgb top = p.Ink("merlon"), shade = p.Ink("merlon_shade"), walk = p.Ink("wall_walk");
  // Lets one drawing serve three edges: `along` runs with the edge and `across` counts inward from
  // it. On side 1, across 0 with depth 8 becomes columns 24 to 31.
  auto rect = [&](int along, int across, int len, int depth, Rgb c) {
    if (side == 0) p.Fill(along, across, len, depth, c);
    if (side == 1) p.Fill(kTile - across - depth, along, depth, len, c);
    if (side == 2) p.Fill(across, along, depth, len, c);
  };
  rect(0, 8, kTile, 4, walk);  // the wall walk behind the parapet
  // Two merlons 16 pixels apart, each 9 wide with a shaded column after it; the wall top shows in
  // the 6-pixel gap. As 32 is twice 16, the row carries on evenly into the next tile.
  for (int m = 0; m < 2; ++m) {
    rect(m * 16 + 1, 0, 9, 8, top);
    rect(m * 16 + 1, 7, 9, 1, shade);
    rect(m * 16 + 10, 0, 1, 8, shade);
  }
  rect(0, 11, kTile, 1, shade);
}

void RoofTiles(Painter& p, const std::string& prefix) {
  // The prefix selects three inks, so "slate" needs slate, slate_hi and slate_lo in the palette.
  // If one is absent, Ink throws MissingInk.
  const Rgb base = p.Ink(prefix), hi = p.Ink(prefix + "_hi"), lo = p.Ink(prefix + "_lo");
  p.Fill(0, 0, kTile, kTile, base);
  p.SetWrap(true);
  for (int row = 0; row < 4; ++row) {
    const int y = row * 8, shift = (row & 1) * 4;
    p.Fill(0, y + 7, kTile, 1, lo);
    for (int col = 0; col < 4; ++col) {
      const int x = col * 8 + shift;
      p.Fill(x, y, 1, 7, lo);
      p.Fill(x + 1, y, 2, 6, hi);
      p.Dot(x + 7, y + 6, lo);
    }
  }
  p.SetWrap(false);
}

// ---- Houses --------------------------------------------------------------

// A house roof seen from above, its ridge running north to south: the west
// slope in the light, the east slope in shade.
void GabledRoof(Painter& p) {
  RoofTiles(p, "roof");
  const Rgb hi = p.Ink("roof_hi"), lo = p.Ink("roof_lo");
  // Tints the tiles already painted instead of covering them, so their pattern stays visible: 3
  // sixteenths towards the light ink in the west, 5 towards the dark one in the east. Columns 15
  // and 16 are left for the ridge.
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      if (x < 15) p.Dot(x, y, Mix(p.Get(x, y), hi, 3));
      else if (x > 16) p.Dot(x, y, Mix(p.Get(x, y), lo, 5));
    }
  p.Fill(15, 0, 2, kTile, p.Ink("ridge"));
  for (int y = 1; y < kTile; y += 4) p.Fill(15, y, 2, 1, lo);
  p.Fill(0, 0, 1, kTile, lo);
  p.Fill(31, 0, 1, kTile, p.Ink("eave_shadow"));
}

// The eave and plaster wall of a house front; the details go on top.
void HouseWall(Painter& p) {
  RoofTiles(p, "roof");
  const Rgb plaster = p.Ink("plaster"), timber = p.Ink("timber");
  p.Fill(0, 7, kTile, 1, p.Ink("roof_lo"));
  // The wall covers rows 8 to 29 and leaves the first eight rows of roof tiles as the eave. The
  // timber posts come after the eave's shadow and so cover its ends.
  p.Fill(0, 8, kTile, 22, plaster);
  p.Dither(0, 22, kTile, 8, plaster, p.Ink("plaster_dark"), 5);
  p.Fill(0, 8, kTile, 1, p.Ink("eave_shadow"));
  p.Fill(0, 8, 2, 22, timber);
  p.Fill(30, 8, 2, 22, timber);
  p.Fill(0, 30, kTile, 2, p.Ink("stone_base"));
}

void Window(Painter& p, int x, int y, int w, int h) {
  const Rgb frame = p.Ink("timber"), glass = p.Ink("glass"), shine = p.Ink("glass_hi");
  if (p.night()) {
    const Rgb glow = p.Ink("window_glow");
    // The glow goes down before the frame and glass, which cover its middle. What remains is a rim
    // one pixel wide, with about 6 pixels in 16 lit; the sill takes most of its lower side.
    for (int j = y - 2; j < y + h + 2; ++j)
      for (int i = x - 2; i < x + w + 2; ++i)
        if (Bayer(i, j) < 6) p.Dot(i, j, glow);
  }
  p.Fill(x - 1, y - 1, w + 2, h + 2, frame);
  p.Fill(x, y, w, h, glass);
  p.Line(x, y + h - 2, x + 2, y + h - 4, shine);
  p.Fill(x + w / 2, y, 1, h, frame);
  p.Fill(x, y + h / 2, w, 1, frame);
  p.Fill(x - 1, y + h + 1, w + 2, 1, p.Ink("sill"));
}

void Lamp(Painter& p, int x, int y) {
  p.Fill(x, y, 3, 1, p.Ink("iron"));
  p.Fill(x, y + 1, 3, 3, p.Ink("lamp"));
  p.Fill(x, y + 4, 3, 1, p.Ink("iron"));
  if (p.night()) {
    const Rgb glow = p.Ink("window_glow");
    // A halo of radius 4 about the lamp's centre (x + 1, y + 2). The last condition leaves out the
    // 3x5 lamp itself, which is already painted.
    for (int j = y - 3; j <= y + 7; ++j)
      for (int i = x - 3; i <= x + 5; ++i)
        if ((i - x - 1) * (i - x - 1) + (j - y - 2) * (j - y - 2) <= 16 && Bayer(i, j) < 5 &&
            !(i >= x && i < x + 3 && j >= y && j < y + 5))
          p.Dot(i, j, glow);
  }
}

void Door(Painter& p, int x, int y, int w, int h) {
  const Rgb wood = p.Ink("door"), dark = p.Ink("door_dark");
  p.Fill(x - 1, y, w + 2, h, p.Ink("timber"));
  p.Fill(x, y + 1, w, h - 1, wood);
  // The leaf's top row is two pixels narrower than the rest, so the frame shows at both corners
  // and the head looks rounded.
  p.Fill(x + 1, y, w - 2, 1, wood);
  for (int i = x + 2; i < x + w; i += 3) p.Fill(i, y + 2, 1, h - 2, dark);
  p.Dot(x + w - 2, y + h / 2 + 1, p.Ink("brass"));
}

void HouseFront(Painter& p, int kind) {
  // The wall comes first and the details of `kind` go over it. A kind outside 0 to 3 would leave
  // the bare wall.
  HouseWall(p);
  const Rgb timber = p.Ink("timber");
  switch (kind) {
    case 0:  // one window with shutters
      p.Fill(7, 12, 3, 11, p.Ink("shutter"));
      p.Fill(22, 12, 3, 11, p.Ink("shutter"));
      Window(p, 11, 12, 10, 10);
      break;
    case 1:  // timber frame, two small windows
      p.Fill(2, 19, 28, 1, timber);
      p.Line(2, 9, 9, 18, timber);
      p.Line(29, 9, 22, 18, timber);
      Window(p, 5, 21, 6, 6);
      Window(p, 21, 21, 6, 6);
      Window(p, 13, 11, 6, 6);
      break;
    case 2:  // the door, with its lamp
      // The door runs from row 14 to row 29 and so ends exactly on the stone base at row 30.
      Door(p, 11, 14, 10, 16);
      Lamp(p, 24, 14);
      Window(p, 4, 13, 4, 6);
      break;
    case 3:  // flower box under a wide window
      Window(p, 8, 11, 16, 9);
      p.Fill(7, 22, 18, 3, p.Ink("door"));
      // The flowers stand on row 21, just above the box, at every second column: i = 8 gives 4 % 2
      // = 0 and flower2, i = 10 gives flower1.
      for (int i = 8; i < 24; i += 2) p.Dot(i, 21, (i / 2) % 2 ? p.Ink("flower1") : p.Ink("flower2"));
      break;
  }
}

// A door in the side wall of a house, for a doorstep beside it.
// `onLeft`: the wall and door stand at the tile's left edge.
void SideDoor(Painter& p, bool onLeft) {
  RoofTiles(p, "roof");
  // The wall takes 12 columns, 0 to 11 or 20 to 31, and the roof tiles stay visible beside it. The
  // door with its frame is 10 wide, which leaves a column of plaster on either side.
  const int x = onLeft ? 0 : 20;
  p.Fill(x, 0, 12, kTile, p.Ink("plaster"));
  p.Fill(onLeft ? 12 : 19, 0, 1, kTile, p.Ink("roof_lo"));
  p.Fill(x, 0, 12, 2, p.Ink("timber"));
  p.Fill(x, 30, 12, 2, p.Ink("stone_base"));
  Door(p, x + 2, 12, 8, 18);
  Lamp(p, x + 5, 5);
}

// ---- Greenery and things ---------------------------------------------------

void Tree(Painter& p, int seed) {
  Grass(p, seed);
  p.Ellipse(17, 27, 11, 4, p.Ink("grass_shadow"));
  p.Fill(14, 20, 4, 9, p.Ink("bark"));
  p.Fill(14, 20, 1, 9, p.Ink("bark_hi"));
  const Rgb leaf = p.Ink("leaf"), dark = p.Ink("leaf_dark"), hi = p.Ink("leaf_hi");
  // The dark crown is one pixel larger than the leafy one and its centre lies one pixel down and
  // to the right, so a dark rim remains below and at the right.
  p.Ellipse(16, 12, 13, 11, dark);
  p.Ellipse(15, 11, 12, 10, leaf);
  for (int j = 0; j < 24; ++j)
    for (int i = 2; i < 30; ++i) {
      // Touches just the pixels that still have the leaf colour, which spares the rim, the trunk
      // and the grass. This relies on the leaf ink differing from the inks around it.
      if (p.Get(i, j) != leaf) continue;
      const int d = (i - 11) * (i - 11) + (j - 7) * (j - 7);
      if (d < 30 && Bayer(i, j) < 8) p.Dot(i, j, hi);
      else if (Noise(i, j, seed) % 7 == 0) p.Dot(i, j, dark);
    }
}

void Hedge(Painter& p) {
  const Rgb base = p.Ink("hedge"), dark = p.Ink("hedge_dark"), hi = p.Ink("hedge_hi");
  p.Fill(0, 0, kTile, kTile, base);
  p.SetWrap(true);
  for (int k = 0; k < 16; ++k) {
    // Sixteen clumps on an 8-pixel grid, odd rows shifted by 4: k = 5 gives cx = 8 + 4 = 12 and cy
    // = 8. Wrapping carries the clumps at the edges round to the other side.
    const int cx = (k % 4) * 8 + ((k / 4) & 1) * 4, cy = (k / 4) * 8;
    p.Ellipse(cx + 4, cy + 4, 4, 3, dark);
    p.Ellipse(cx + 3, cy + 3, 3, 2, base);
    p.Dot(cx + 2, cy + 2, hi);
    p.Dot(cx + 3, cy + 2, hi);
  }
  p.SetWrap(false);
}

void Fence(Painter& p) {
  Grass(p, 14);
  const Rgb wood = p.Ink("fence"), dark = p.Ink("fence_dark");
  // The rails run the full width so that fence tiles side by side join up; the posts are painted
  // over them.
  p.Fill(0, 12, kTile, 2, wood);
  p.Fill(0, 22, kTile, 2, wood);
  for (int x = 2; x < kTile; x += 6) {
    p.Fill(x, 6, 3, 22, wood);
    p.Fill(x + 2, 7, 1, 21, dark);
    p.Dot(x + 1, 5, wood);
  }
  p.Fill(0, 28, kTile, 1, p.Ink("grass_shadow"));
}

void Canal(Painter& p, bool northEnd, bool southEnd) {
  const Rgb bank = p.Ink("bank"), hi = p.Ink("bank_hi"), lo = p.Ink("bank_lo");
  p.Fill(0, 0, kTile, kTile, bank);
  for (int y = 0; y < kTile; y += 8) {
    p.Fill(0, y, 5, 1, lo);
    p.Fill(27, y + 4, 5, 1, lo);
  }
  // At an end five rows of bank stay dry: a north end starts the water at row 5, a south end stops
  // it before row 27. Elsewhere the water reaches the tile's edge, so that canal tiles join.
  const int top = northEnd ? 5 : 0, bottom = southEnd ? 27 : kTile;
  Water(p, 5, top, 22, bottom - top, 0);
  p.Fill(5, top, 1, bottom - top, lo);
  p.Fill(26, top, 1, bottom - top, hi);
  if (northEnd) p.Fill(5, top, 22, 1, lo);
  if (southEnd) p.Fill(5, bottom, 22, 1, hi);
}

void Well(Painter& p) {
  Cobbles(p, 18);
  // The darker ellipse is one pixel larger and one row lower than the rim painted over it, which
  // leaves a shaded lower edge.
  p.Ellipse(16, 18, 11, 9, p.Ink("bank_lo"));
  p.Ellipse(16, 17, 10, 8, p.Ink("bank"));
  p.Ellipse(16, 17, 6, 5, p.Ink("water_deep"));
  p.Fill(5, 4, 2, 14, p.Ink("timber"));
  p.Fill(25, 4, 2, 14, p.Ink("timber"));
  p.Fill(4, 3, 24, 2, p.Ink("roof"));
  p.Fill(15, 5, 2, 9, p.Ink("iron"));
  p.Fill(14, 13, 4, 3, p.Ink("door"));
}

void Barrels(Painter& p) {
  Cobbles(p, 22);
  for (int k = 0; k < 3; ++k) {
    // Barrels 0 and 1 stand side by side at x = 9 and 23. Barrel 2 stands between them and higher
    // up, and is painted last, over their shoulders.
    const int cx = k == 2 ? 16 : 9 + k * 14, cy = k == 2 ? 10 : 21;
    p.Ellipse(cx, cy, 7, 8, p.Ink("door_dark"));
    p.Ellipse(cx, cy, 6, 7, p.Ink("door"));
    p.Fill(cx - 6, cy - 4, 13, 1, p.Ink("iron"));
    p.Fill(cx - 6, cy + 4, 13, 1, p.Ink("iron"));
    p.Ellipse(cx, cy - 5, 4, 2, p.Ink("fence"));
  }
}

void Crates(Painter& p) {
  Cobbles(p, 26);
  // A square of side s: the dark fill leaves a one-pixel edge around the lighter face, and the two
  // diagonals run from corner to corner of that face.
  auto crate = [&](int x, int y, int s) {
    p.Fill(x, y, s, s, p.Ink("fence_dark"));
    p.Fill(x + 1, y + 1, s - 2, s - 2, p.Ink("fence"));
    p.Line(x + 1, y + 1, x + s - 2, y + s - 2, p.Ink("fence_dark"));
    p.Line(x + s - 2, y + 1, x + 1, y + s - 2, p.Ink("fence_dark"));
  };
  crate(2, 14, 15);
  crate(16, 16, 13);
  crate(9, 3, 12);
}

void Cart(Painter& p) {
  Cobbles(p, 27);
  p.Fill(3, 9, 24, 14, p.Ink("fence_dark"));
  p.Fill(4, 10, 22, 12, p.Ink("fence"));
  for (int x = 8; x < 26; x += 6) p.Fill(x, 10, 1, 12, p.Ink("fence_dark"));
  p.Fill(26, 14, 6, 2, p.Ink("timber"));
  // The wheels come after the bed because they overlap its lower edge.
  for (const int x : {8, 22}) {
    p.Ellipse(x, 24, 5, 5, p.Ink("timber"));
    p.Ellipse(x, 24, 2, 2, p.Ink("iron"));
  }
}

void Statue(Painter& p) {
  Flagstones(p, 28);
  p.Fill(7, 22, 18, 8, p.Ink("bank_lo"));
  p.Fill(8, 22, 16, 6, p.Ink("bank"));
  const Rgb stone = p.Ink("statue"), shade = p.Ink("statue_lo");
  p.Ellipse(16, 5, 3, 3, stone);
  p.Fill(13, 9, 7, 13, stone);
  // Darkens the last two of the body's columns 13 to 19, so the light falls from the left as it
  // does on the house roofs.
  p.Fill(18, 9, 2, 13, shade);
  p.Line(12, 10, 9, 3, stone);
  p.Fill(8, 1, 2, 4, p.Ink("iron"));
}

// ---- The square, the gate and the church -----------------------------------

void Fountain(Painter& p, int frame) {
  Flagstones(p, 33);
  p.Ellipse(16, 16, 14, 13, p.Ink("bank_lo"));
  p.Ellipse(16, 15, 13, 12, p.Ink("bank"));
  p.Ellipse(16, 15, 10, 9, p.Ink("water"));
  p.Dither(6, 17, 21, 8, p.Ink("water"), p.Ink("water_deep"), 5);
  // The dithered rectangle reaches beyond the round basin at its corners. This pass turns
  // deep-water pixels more than 10 from the centre (16, 15) back into bank, and so must follow the
  // dither.
  for (int j = 0; j < kTile; ++j)
    for (int i = 0; i < kTile; ++i)
      if (p.Get(i, j) == p.Ink("water_deep") && (i - 16) * (i - 16) + (j - 15) * (j - 15) > 100) p.Dot(i, j, p.Ink("bank"));
  // Frame 0 has the small ripple and frame 1 the wide one, and the glints change places with it.
  // The rest of the drawing is the same in both, so just the water seems to move when they
  // alternate.
  const int r = frame == 0 ? 4 : 7;
  p.Ring(16, 15, r, r - 1, p.Ink("water_hi"));
  p.Ellipse(16, 15, 1, 1, p.Ink("water_hi"));
  const Rgb glint = p.Ink("glint");
  p.Dot(frame == 0 ? 10 : 21, frame == 0 ? 11 : 19, glint);
  p.Dot(frame == 0 ? 22 : 11, frame == 0 ? 18 : 12, glint);
}

void CompassRose(Painter& p) {
  Flagstones(p, 35);
  const Rgb rose = p.Ink("rose"), dark = p.Ink("rose_dark");
  p.Ring(16, 16, 12, 12, dark);
  for (int k = -10; k <= 10; ++k) {
    // Half the width of the arm at distance k from the centre: 3 at k = 0, 2 at k = 4 and 0 at k =
    // 10, so the points taper from 7 pixels to 1. The two fills draw the upright and the level arm
    // together.
    const int w = (10 - (k < 0 ? -k : k)) / 3;
    p.Fill(16 - w, 16 + k, 2 * w + 1, 1, rose);
    p.Fill(16 + k, 16 - w, 1, 2 * w + 1, rose);
  }
  p.Dot(16, 16, dark);
}

void GateThreshold(Painter& p) {
  Cobbles(p, 36);
  const Rgb dark = p.Ink("gate_dark");
  p.Fill(0, 0, kTile, 10, p.Ink("wall1"));
  p.Fill(6, 0, 20, 10, dark);
  p.Ellipse(16, 10, 10, 3, dark);
  for (int x = 8; x < 26; x += 4) p.Fill(x, 0, 1, 8, p.Ink("iron"));
  p.Fill(6, 3, 20, 1, p.Ink("iron"));
  // Takes a stone colour back from the cobbles painted above, where column 0 of row 20 lies inside
  // a stone, so the shaded strip matches the street. It has to come after Cobbles.
  p.Dither(0, 10, kTile, 6, p.Get(0, 20), p.Ink("cobble_lo"), 6);
  if (p.night()) {
    Lamp(p, 2, 3);
    Lamp(p, 27, 3);
  }
}

void ChurchRoof(Painter& p, int piece) {
  RoofTiles(p, "slate");
  // Pieces 0 to 4 run from left to right: the outer two carry a strip of end wall on their outer
  // side, 1 and 3 are plain slate, and 2 holds the tower.
  if (piece == 0) p.Fill(0, 0, 3, kTile, p.Ink("church_stone"));
  if (piece == 4) p.Fill(29, 0, 3, kTile, p.Ink("church_stone"));
  p.Fill(0, 28, kTile, 4, p.Ink("slate_lo"));
  if (piece == 2) {  // the bell tower rising through the roof
    const Rgb stone = p.Ink("church_stone"), shade = p.Ink("church_shade");
    p.Fill(8, 10, 16, 22, stone);
    p.Fill(20, 10, 4, 22, shade);
    // The spire widens by 8 columns a side over 10 rows: 2 pixels at row 0, and at row 9 columns 8
    // to 23, which is the width of the tower below it.
    for (int j = 0; j < 10; ++j) p.Fill(16 - j * 8 / 10 - 1, j, 2 * (j * 8 / 10) + 2, 1, p.Ink("slate_hi"));
    p.Fill(15, 0, 2, 3, p.Ink("brass"));
    p.Fill(14, 1, 4, 1, p.Ink("brass"));
    p.Fill(12, 16, 8, 9, p.Ink("gate_dark"));
    p.Ellipse(16, 16, 4, 3, p.Ink("gate_dark"));
    p.Ellipse(16, 20, 2, 2, p.Ink("brass"));
  }
}

void StainedWindow(Painter& p, int x, int y, int w, int h) {
  const Rgb lead = p.Ink("church_shade");
  p.Fill(x - 1, y, w + 2, h + 1, lead);
  p.Ellipse(x + w / 2, y + w / 2, w / 2, w / 2, lead);
  const Rgb panes[3] = {p.Ink("stained1"), p.Ink("stained2"), p.Ink("stained3")};
  // Panes are 2 wide and 3 high with their colours running in diagonals: 2 across and 3 down gives
  // (1 + 1) % 3 = 2, the third colour. The middle column is skipped and stays lead.
  for (int j = y + 1; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (i != x + w / 2) p.Dot(i, j, panes[((i - x) / 2 + (j - y) / 3) % 3]);
  if (p.night()) {
    // The glow lands just on pixels of the plain stone colour, so panes, lead and joints keep
    // theirs. The stone therefore has to be painted before the window.
    for (int j = y - 2; j < y + h + 3; ++j)
      for (int i = x - 3; i < x + w + 3; ++i)
        if (p.Get(i, j) == p.Ink("church_stone") && Bayer(i, j) < 5) p.Dot(i, j, p.Ink("window_glow"));
  }
}

void ChurchFront(Painter& p, int piece) {
  const Rgb stone = p.Ink("church_stone"), joint = p.Ink("church_shade");
  p.Fill(0, 0, kTile, kTile, stone);
  for (int y = 0; y < kTile; y += 8) {
    p.Fill(0, y, kTile, 1, joint);
    // Vertical joints stand 16 apart, and every other course starts at 8 instead of 0, which gives
    // the staggered bond of masonry.
    for (int x = (y / 8 % 2) * 8; x < kTile; x += 16) p.Fill(x, y, 1, 8, joint);
  }
  p.Fill(0, 0, kTile, 2, p.Ink("eave_shadow"));
  switch (piece) {
    case 0:
    case 4: {  // corner buttresses
      // Mirrors the position of the buttress between the two corner pieces: columns 2 to 11 on
      // piece 0 and 20 to 29 on piece 4. The shaded side stays on the right in both.
      const int x = piece == 0 ? 2 : 20;
      p.Fill(x, 2, 10, 30, p.Ink("church_hi"));
      p.Fill(x + 8, 2, 2, 30, joint);
      StainedWindow(p, piece == 0 ? 18 : 6, 9, 6, 16);
      break;
    }
    case 1:
    case 3:
      StainedWindow(p, 11, 6, 10, 22);
      break;
    case 2:  // rose window over the top of the great door
      p.Ring(16, 9, 7, 7, joint);
      StainedWindow(p, 12, 3, 8, 8);
      // The dark door shape is one pixel larger at the sides and the arch than the lighter one
      // painted over it, which leaves an outline. The line at column 16 parts the two leaves.
      p.Fill(7, 22, 18, 10, p.Ink("door_dark"));
      p.Ellipse(16, 22, 9, 5, p.Ink("door_dark"));
      p.Ellipse(16, 22, 8, 4, p.Ink("door"));
      p.Fill(8, 22, 16, 10, p.Ink("door"));
      p.Fill(16, 19, 1, 13, p.Ink("door_dark"));
      break;
  }
}

void ChurchSteps(Painter& p, int piece) {
  const Rgb step = p.Ink("step"), edge = p.Ink("step_lo");
  p.Fill(0, 0, kTile, kTile, step);
  p.Fill(0, 0, kTile, 8, p.Ink("church_stone"));
  p.Fill(0, 7, kTile, 1, p.Ink("church_shade"));
  // Step edges fall on rows 14, 21 and 28, below the foot of the church wall in rows 0 to 7.
  for (int y = 14; y < kTile; y += 7) p.Fill(0, y, kTile, 1, edge);
  if (piece == 1) {  // the open door
    const Rgb inside = p.Ink("church_inside");
    p.Fill(8, 0, 16, 12, inside);
    p.Fill(7, 0, 1, 12, p.Ink("door_dark"));
    p.Fill(24, 0, 1, 12, p.Ink("door_dark"));
    p.Fill(4, 0, 3, 12, p.Ink("door"));
    p.Fill(25, 0, 3, 12, p.Ink("door"));
    // By night, light from the door falls on the six rows of steps in front of it, on 6 pixels in
    // 16. It follows the opening, which ends at row 11.
    if (p.night()) p.Dither(8, 12, 16, 6, step, p.Ink("window_glow"), 6);
  }
}

void Flowers(Painter& p) {
  Grass(p, 24);
  const Rgb colours[3] = {p.Ink("flower1"), p.Ink("flower2"), p.Ink("flower3")};
  for (int k = 0; k < 18; ++k) {
    const uint32_t n = Noise(k, 24, 5);
    // Positions run from 1 to 30, so the 2x2 flower reaches 31 at most and is not cut by the
    // tile's edge. Separate bits of n give x, y and the colour.
    const int x = int(n % 30) + 1, y = int((n >> 8) % 30) + 1;
    const Rgb c = colours[(n >> 16) % 3];
    p.Dot(x, y, c);
    p.Dot(x + 1, y, c);
    p.Dot(x, y + 1, c);
    p.Dot(x + 1, y + 1, p.Ink("leaf_dark"));
  }
}

void Bridge(Painter& p) {
  Water(p, 0, 0, kTile, kTile, 2);
  const Rgb plank = p.Ink("fence"), seam = p.Ink("fence_dark");
  p.Fill(0, 4, kTile, 24, plank);
  for (int x = 0; x < kTile; x += 5) p.Fill(x, 4, 1, 24, seam);
  p.Fill(0, 3, kTile, 2, p.Ink("timber"));
  p.Fill(0, 27, kTile, 2, p.Ink("timber"));
  // Posts stand at x = 3, 17 and 31. Wrap is off, so of the last one just the first column lands
  // on the tile.
  for (int x = 3; x < kTile; x += 14) {
    p.Fill(x, 1, 3, 4, p.Ink("timber"));
    p.Fill(x, 27, 3, 4, p.Ink("timber"));
  }
}

void Shade(Painter& p, int rows) {
  const Rgb shadow = p.Ink("eave_shadow");
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < kTile; ++i)
      if (Bayer(i, j) < 16 - j * 16 / rows) p.Dot(i, j, Mix(p.Get(i, j), shadow, 8));
}

void PaintGroundTile(Painter& p, int code) {
  switch (code) {
    case 0: WallTop(p); break;
    case 1: Cobbles(p, 1); break;
    case 2: Flagstones(p, 2); break;
    case 3: Grass(p, 3); break;
    case 4: Earth(p, 4); break;
    // Uses the same seed as code 1, so the stones are the same and the shaded tile lies next to
    // plain street without a break.
    case 5: Cobbles(p, 1); Shade(p, 12); break;
    case 6: Bridge(p); break;
    case 7: GabledRoof(p); break;
    case 8:
      GabledRoof(p);
      // The chimney stands on the shaded east slope: brick in columns 19 to 26, mortar lines every
      // third row, a cap above and its shadow below. It needs the finished roof beneath it.
      p.Fill(19, 6, 8, 13, p.Ink("brick"));
      for (int y = 9; y < 19; y += 3) p.Fill(19, y, 8, 1, p.Ink("brick_lo"));
      p.Fill(25, 6, 2, 13, p.Ink("brick_lo"));
      p.Fill(18, 19, 10, 1, p.Ink("eave_shadow"));
      p.Fill(18, 4, 10, 3, p.Ink("stone_base"));
      p.Fill(20, 5, 6, 1, p.Ink("iron"));
      break;
    case 9: HouseFront(p, 0); break;
    case 10: Tree(p, 10); break;
    case 11: HouseFront(p, 1); break;
    case 12: WallTop(p); Battlements(p, 0); break;
    case 13: Hedge(p); break;
    case 14: Fence(p); break;
    case 15: Canal(p, false, false); break;
    case 16: Canal(p, true, false); break;
    case 17: Canal(p, false, true); break;
    case 18: Well(p); break;
    case 19: HouseFront(p, 2); break;
    case 20: SideDoor(p, true); break;
    case 21: SideDoor(p, false); break;
    case 22: Barrels(p); break;
    case 23: WallTop(p); Battlements(p, 1); break;
    case 24: Flowers(p); break;
    case 25: WallTop(p); Battlements(p, 2); break;
    case 26: Crates(p); break;
    case 27: Cart(p); break;
    case 28: Statue(p); break;
    case 29: HouseFront(p, 3); break;
    case 30: RoofTiles(p, "slate"); break;
    case 31: Tree(p, 31); break;
    case 32: Earth(p, 32); break;
    case 33: Fountain(p, 0); break;
    case 34: Fountain(p, 1); break;
    case 35: CompassRose(p); break;
    case 36: GateThreshold(p); break;
    default:
      // The church takes three runs of codes, and the offset in a run is the piece: 39 is roof
      // piece 2 with the tower, 44 front piece 2 with the great door, 48 steps piece 1 with the
      // open door.
      if (code >= 37 && code <= 41) ChurchRoof(p, code - 37);
      else if (code >= 42 && code <= 46) ChurchFront(p, code - 42);
      else if (code >= 47 && code <= 49) ChurchSteps(p, code - 47);
      break;
  }
}

}  // namespace

// Day and night run through the same code with the same seeds, so shapes match from sheet to
// sheet; the inks and the added lights differ. An ink the palette lacks leaves here as a
// MissingInk exception.
Picture PaintGroundSheet(const Palette& palette, bool night) {
  Picture sheet(10 * kTile, 5 * kTile);
  for (int code = 0; code < kGroundTileCount; ++code) {
    // A fresh painter for each tile keeps its shapes inside the tile and starts with wrap off.
    // Code 37 goes to column 7 of row 3, at (224, 96).
    Painter p(sheet, palette, night, (code % 10) * kTile, (code / 10) * kTile, kTile, kTile);
    PaintGroundTile(p, code);
  }
  return sheet;
}

}  // namespace assetgen
