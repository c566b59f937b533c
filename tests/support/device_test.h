// The base of every test fixture that runs kit or game code under the script
// device: each test starts as a fresh process would, in a scratch folder of
// its own, and nothing it sets up (a present hook, a random choice, held
// keys, an open kit) reaches the next test.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace testsupport {

class DeviceTest : public ::testing::Test {
 protected:
  // script::Reset() on the way in and on the way out, so subclasses need not
  // call anything from their own SetUp or TearDown; the kit calls are
  // recorded from the start (script::CallLog).
  DeviceTest();
  ~DeviceTest() override;

  ScratchFolder folder;  // the working folder of the test
};

}  // namespace testsupport
