// The screen's fixed furniture: the frame columns beside the map area, the
// two side panels and the two message panels. All opaque and dark enough
// for white text.
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

// A panel's border: dark rim, gold band, dark line, then the bevelled field.
// `open` names a side left without border (0 none, 1 right, 2 left), so two
// panels side by side read as one window. With `openTop` there is no border
// along the top: the side panels carry text in their rows 0 to 15.
void PanelFrame(Painter& p, int open, bool openTop) {
  const int w = p.width(), h = p.height();
  const Rgb field = p.Ink("panel_field"), deep = p.Ink("panel_deep");
  for (int y = 0; y < h; ++y) {
    const int level = y * 12 / h;
    for (int x = 0; x < w; ++x) p.Dot(x, y, Bayer(x, y) < level ? deep : field);
  }
  const int left = open == 2 ? -8 : 0, right = open == 1 ? w + 8 : w;
  auto band = [&](int inset, int thick, Rgb colour) {
    const int top = openTop ? 0 : inset;
    if (!openTop) p.Fill(left + inset, inset, right - left - 2 * inset, thick, colour);
    p.Fill(left + inset, h - inset - thick, right - left - 2 * inset, thick, colour);
    if (open != 2) p.Fill(inset, top, thick, h - inset - top, colour);
    if (open != 1) p.Fill(w - inset - thick, top, thick, h - inset - top, colour);
  };
  band(0, 2, p.Ink("rim"));
  band(2, 1, p.Ink("gold_hi"));
  band(3, 2, p.Ink("gold"));
  band(5, 1, p.Ink("gold_lo"));
  band(6, 1, p.Ink("rim"));
  band(7, 1, p.Ink("panel_bevel"));
  // Gold studs in the closed corners.
  const Rgb stud = p.Ink("gold_hi"), studLo = p.Ink("gold_lo");
  for (const int cx : {3, w - 4})
    for (const int cy : {3, h - 4}) {
      if ((open == 1 && cx > w / 2) || (open == 2 && cx < w / 2) || (openTop && cy < h / 2)) continue;
      p.Ellipse(cx, cy, 3, 3, studLo);
      p.Ellipse(cx, cy, 2, 2, stud);
    }
}

// One frame column: a dark carved pillar with a gold inlay and a stud every
// tile, shaded towards the map area on its inner side.
void Column(Painter& p, bool left) {
  const Rgb body = p.Ink("pillar"), hi = p.Ink("pillar_hi"), lo = p.Ink("pillar_lo");
  p.Fill(0, 0, 32, 32, body);
  const int outer = left ? 0 : 31, inner = left ? 31 : 0, dir = left ? 1 : -1;
  p.Fill(std::min(outer, outer + dir * 2), 0, 3, 32, p.Ink("rim"));
  p.Fill(outer + dir * 3, 0, 1, 32, hi);
  p.Fill(inner - dir * 1, 0, 1, 32, lo);
  p.Fill(inner, 0, 1, 32, p.Ink("rim"));
  for (int y = 0; y < 32; ++y)
    for (int x = 6; x < 26; ++x)
      if (Noise(x, y, left ? 3 : 4) % 9 == 0) p.Dot(x, y, lo);
  p.Fill(15, 0, 2, 32, p.Ink("gold_lo"));
  p.Fill(15, 0, 1, 32, p.Ink("gold"));
  p.Ellipse(16, 16, 5, 5, p.Ink("rim"));
  p.Ellipse(16, 16, 4, 4, p.Ink("gold_lo"));
  p.Ellipse(15, 15, 3, 3, p.Ink("gold"));
  p.Dot(14, 14, p.Ink("gold_hi"));
}

}  // namespace

Picture PaintFrameSheet(const Palette& palette) {
  Picture sheet(64, 32);
  Painter left(sheet, palette, false, 0, 0, 32, 32);
  Column(left, true);
  Painter right(sheet, palette, false, 32, 0, 32, 32);
  Column(right, false);
  return sheet;
}

Picture PaintSidePanels(const Palette& palette) {
  Picture sheet(288, 288);
  for (int k = 0; k < 2; ++k) {
    Painter p(sheet, palette, false, k * 144, 0, 144, 288);
    PanelFrame(p, 0, true);
  }
  return sheet;
}

Picture PaintMessagePanels(const Palette& palette) {
  Picture sheet(240, 224);
  for (int k = 0; k < 2; ++k) {
    Painter p(sheet, palette, false, 0, k * 112, 240, 112);
    PanelFrame(p, k == 0 ? 1 : 2, false);
  }
  return sheet;
}

}  // namespace assetgen
