// Shared pieces of the kit tests: a fresh working folder per test with the
// kit started in it, and picture files written by the tests themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bmp.h"
#include "tests/support/device_test.h"
#include "tests/support/files.h"

using testsupport::Packed;
using testsupport::Rgb;
using testsupport::WriteBmp;

// A DeviceTest with the kit started, ended again afterwards.
class KitTest : public testsupport::DeviceTest {
 protected:
  void SetUp() override;
  std::string LogText() const;  // all of Log.txt so far
};

void WritePng(const std::string& path, int width, int height, const std::vector<Rgb>& pixels);
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  testsupport::WriteWholeFile(path, bytes);
}
