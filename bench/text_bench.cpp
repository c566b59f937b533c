// Prints what text costs: loading the fonts, first drawings (glyphs rendered
// into the cache), and cached drawings as the game makes them (a message
// drawn one character per call, the status window's strings).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/core/internal.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Every double-byte code from lead `first` to `last`, trails 0x40-0xFC.
std::vector<std::string> Codes(int first, int last) {
  std::vector<std::string> codes;
  for (int lead = first; lead <= last; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  return codes;
}

double DrawEach(uint16_t* screen, const std::vector<std::string>& codes) {
  Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < codes.size(); ++i)
    kittext::DrawSjis(screen, static_cast<int>(i % 40) * 16, static_cast<int>(i / 40 % 30) * 16, codes[i].c_str(), 0xFFFF);
  return MicrosecondsSince(start) / static_cast<double>(codes.size());
}

}  // namespace

int main() {
  std::vector<uint16_t> screen(kScreenWidth * kScreenHeight);

  Clock::time_point start = Clock::now();
  bool loaded = kittext::LoadFonts();
  std::printf("LoadFonts: %.1f ms (%s)\n", MicrosecondsSince(start) / 1000, loaded ? "all fonts" : "fonts missing");

  std::vector<std::string> kanji = Codes(0x88, 0x9F);      // JIS X 0208 level 1 and part of 2
  std::vector<std::string> extensions = Codes(0x87, 0x87);  // NEC row 13, from the second font
  std::vector<std::string> ibm = Codes(0xFA, 0xFC);         // IBM extensions, second font
  std::printf("first drawing, Shinonome:   %.2f us per glyph over %zu codes\n", DrawEach(screen.data(), kanji),
              kanji.size());
  std::printf("first drawing, second font: %.2f us per glyph over %zu codes\n",
              DrawEach(screen.data(), extensions), extensions.size());
  std::printf("first drawing, IBM codes:   %.2f us per glyph over %zu codes\n", DrawEach(screen.data(), ibm),
              ibm.size());
  std::printf("cached drawing:             %.3f us per glyph over %zu codes\n", DrawEach(screen.data(), kanji),
              kanji.size());

  // A message: four lines of 24 cells, each cell its own call.
  const char* line = "\x82\xA0\x82\xE8\x82\xAA\x82\xC6\x82\xA4\x81\x42\x8F\x91\x8F\xF3\x82\xF0\x93\x6E\x82\xB5"
                     "\x82\xC4\x82\xAD\x82\xEA\x81\x42\x83\x49\x81\x5B\x83\x8F\x83\x93\x81\x41\x97\x8A\x82\xDE";
  const int messages = 20000;
  start = Clock::now();
  for (int m = 0; m < messages; ++m)
    for (int l = 0; l < 4; ++l)
      for (int b = 0; b < 48; b += 2) {
        char cell[3] = {line[b], line[b + 1], 0};
        kittext::DrawSjis(screen.data(), 128 + 8 * b, 304 + 16 * l, cell, 0xFFFF);
      }
  double perMessage = MicrosecondsSince(start) / messages;
  std::printf("message (96 calls):         %.2f us per message, %.3f us per call\n", perMessage, perMessage / 96);

  // The status window: a dozen strings.
  const char* status[] = {"\x83\x49\x81\x5B\x83\x8F\x83\x93\x81\x46\x81\x89", "\x91\xCC\x97\xCD\x81\x46", "100",
                          "\x92\xCA\x89\xDD\x81\x46", "200", "\x8F\x8A\x8E\x9D\x95\x69\x81\x46",
                          "\x81\x45\x8F\x91\x8F\xF3\x81\x40\x81\x40\x81\x40\x81\x40",
                          "\x81\x45\x83\x6F\x83\x62\x83\x57\x81\x40\x81\x40\x81\x40",
                          "\x81\x45\x82\xA9\x82\xC8\x82\xC3\x82\xBF\x81\x40\x81\x40",
                          "\x81\x45\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40",
                          "\x81\x45\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40",
                          "\x81\x45\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"};
  const int frames = 20000;
  start = Clock::now();
  for (int f = 0; f < frames; ++f)
    for (int s = 0; s < 12; ++s) kittext::DrawSjis(screen.data(), 24, 16 * s, status[s], 0xFFFF);
  std::printf("status window (12 strings): %.2f us per frame\n", MicrosecondsSince(start) / frames);

  kittext::UnloadFonts();
  return 0;
}
