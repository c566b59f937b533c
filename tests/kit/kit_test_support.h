// Shared pieces of the kit tests: a fresh working folder per test with the
// kit started in it, and picture files written by the tests themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Rgb {
  uint8_t red, green, blue;
};

// Runs each test in its own temporary folder (Log.txt lands there) with
// the kit started, and ends the kit afterwards.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string LogText() const;  // all of Log.txt so far

  std::filesystem::path folder;
  std::filesystem::path previousFolder;
};

// A 24-bit BMP of width x height pixels, row-major from the top left.
void WriteBmp(const std::string& path, int width, int height, const std::vector<Rgb>& pixels);
void WritePng(const std::string& path, int width, int height, const std::vector<Rgb>& pixels);
void WriteBytes(const std::string& path, const std::string& bytes);

uint16_t Packed(Rgb colour);  // RGB565, worked out here, not by the kit
