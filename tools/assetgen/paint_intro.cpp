// The intro picture, 288x288: the town at dusk seen from the road outside,
// the church tower over the roofs, the wall and its gate, a young moon.
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

constexpr int kSize = 288;

// A gabled roof: apex at (cx, top), eaves at `base`, half as wide as tall.
void Gable(Painter& p, int cx, int top, int base, int halfWidth, Rgb roof, Rgb edge) {
  for (int y = top; y <= base; ++y) {
    const int w = (y - top) * halfWidth / (base - top + 1);
    p.Fill(cx - w, y, 2 * w + 1, 1, roof);
    p.Dot(cx - w, y, edge);
  }
}

void House(Painter& p, int x, int width, int eave, int roofTop, bool lit) {
  const Rgb wall = p.Ink("intro_house"), shade = p.Ink("intro_house_lo");
  p.Fill(x, eave, width, 205 - eave, wall);
  p.Fill(x + width - 3, eave, 3, 205 - eave, shade);
  Gable(p, x + width / 2, roofTop, eave, width / 2 + 3, p.Ink("intro_roof"), p.Ink("intro_roof_lo"));
  const Rgb window = lit ? p.Ink("intro_window") : p.Ink("intro_house_lo");
  for (int wx = x + 4; wx + 4 < x + width - 3; wx += 9) {
    p.Fill(wx, eave + 5, 4, 5, window);
    if (lit) p.Dither(wx - 1, eave + 4, 6, 7, p.Get(wx - 1, eave + 4), p.Ink("intro_glow"), 3);
    p.Fill(wx, eave + 5, 4, 5, window);
  }
}

}  // namespace

Picture PaintIntroPicture(const Palette& palette) {
  Picture picture(kSize, kSize);
  Painter p(picture, palette, false, 0, 0, kSize, kSize);

  // Sky: deep blue at the top down to the last red of the sunset.
  const Rgb sky[4] = {p.Ink("intro_sky1"), p.Ink("intro_sky2"), p.Ink("intro_sky3"), p.Ink("intro_sky4")};
  for (int y = 0; y < 200; ++y) {
    const int band = y * 3 / 200, level = (y * 3 * 16 / 200) % 16;
    for (int x = 0; x < kSize; ++x) p.Dot(x, y, Bayer(x, y) < level ? sky[band + 1] : sky[band]);
  }
  p.Speckle(0, 0, kSize, 90, p.Ink("intro_star"), 6, 11);
  for (int y = 30; y <= 58; ++y)
    for (int x = 212; x <= 240; ++x) {
      const int lit = (x - 226) * (x - 226) + (y - 44) * (y - 44), cut = (x - 232) * (x - 232) + (y - 40) * (y - 40);
      if (lit <= 13 * 13 && cut > 12 * 12) p.Dot(x, y, p.Ink("intro_moon"));
    }

  // Hills far off.
  const Rgb hill = p.Ink("intro_hill");
  for (int x = 0; x < kSize; ++x) {
    const int a = (x * 3) % 160, b = (x * 7 + 40) % 110;
    const int h = 150 - (a < 80 ? a : 160 - a) / 5 - (b < 55 ? b : 110 - b) / 6;
    p.Fill(x, h, 1, 200 - h, hill);
  }

  // The roofs of the town behind the wall, the church among them.
  struct Roof {
    int x, width, eave, top;
    bool lit;
  };
  static const Roof kRoofs[] = {
      {6, 30, 176, 158, true},   {30, 26, 170, 150, false}, {54, 34, 178, 160, true}, {160, 28, 172, 154, true},
      {186, 36, 168, 146, false}, {218, 26, 176, 160, true}, {240, 40, 172, 152, true}, {80, 22, 180, 166, false},
  };
  for (const Roof& r : kRoofs) House(p, r.x, r.width, r.eave, r.top, r.lit);
  const Rgb stone = p.Ink("intro_church"), stoneLo = p.Ink("intro_church_lo");
  p.Fill(104, 120, 48, 86, stone);
  p.Fill(142, 120, 10, 86, stoneLo);
  Gable(p, 128, 104, 124, 28, p.Ink("intro_slate"), p.Ink("intro_slate_lo"));
  p.Fill(118, 52, 20, 100, stone);
  p.Fill(132, 52, 6, 100, stoneLo);
  Gable(p, 128, 14, 54, 12, p.Ink("intro_slate"), p.Ink("intro_slate_lo"));
  p.Fill(127, 4, 3, 12, p.Ink("intro_gold"));
  p.Fill(123, 8, 11, 2, p.Ink("intro_gold"));
  p.Fill(123, 66, 10, 14, p.Ink("intro_dark"));
  p.Ellipse(128, 66, 5, 4, p.Ink("intro_dark"));
  p.Fill(124, 136, 8, 16, p.Ink("intro_window"));
  p.Ellipse(128, 136, 4, 4, p.Ink("intro_window"));

  // The town wall with two towers and the gate.
  const Rgb wall = p.Ink("intro_wall"), wallLo = p.Ink("intro_wall_lo"), wallHi = p.Ink("intro_wall_hi");
  p.Fill(0, 192, kSize, 34, wall);
  for (int x = 0; x < kSize; x += 12) p.Fill(x, 186, 7, 6, wall);
  for (int y = 198; y < 226; y += 7)
    for (int x = (y / 7 % 2) * 8; x < kSize; x += 16) p.Fill(x, y, 1, 7, wallLo);
  for (int y = 198; y < 226; y += 7) p.Fill(0, y, kSize, 1, wallLo);
  for (const int tx : {28, 232}) {
    p.Fill(tx, 170, 30, 56, wall);
    p.Fill(tx + 24, 170, 6, 56, wallLo);
    p.Fill(tx, 170, 30, 2, wallHi);
    for (int x = tx; x < tx + 30; x += 8) p.Fill(x, 164, 5, 6, wall);
    p.Fill(tx + 12, 184, 5, 8, p.Ink("intro_window"));
  }
  p.Fill(116, 196, 34, 30, p.Ink("intro_dark"));
  p.Ellipse(133, 198, 17, 10, p.Ink("intro_dark"));
  for (int x = 120; x < 150; x += 5) p.Fill(x, 190, 1, 18, p.Ink("intro_iron"));
  p.Dither(118, 208, 30, 18, p.Ink("intro_dark"), p.Ink("intro_glow"), 4);

  // Fields and the road to the gate.
  const Rgb field = p.Ink("intro_field"), fieldLo = p.Ink("intro_field_lo");
  for (int y = 226; y < kSize; ++y) {
    const int level = (y - 226) * 12 / (kSize - 226);
    for (int x = 0; x < kSize; ++x) p.Dot(x, y, Bayer(x, y) < level ? fieldLo : field);
    const int half = 16 + (y - 226) * 50 / (kSize - 226);
    p.Fill(133 - half, y, 2 * half, 1, p.Ink("intro_road"));
    p.Dot(133 - half, y, p.Ink("intro_road_lo"));
    p.Dot(132 + half, y, p.Ink("intro_road_lo"));
  }
  p.Speckle(0, 226, kSize, 62, p.Ink("intro_road_lo"), 40, 17);
  return picture;
}

}  // namespace assetgen
