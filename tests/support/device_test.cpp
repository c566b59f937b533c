#include "tests/support/device_test.h"

#include "kit/script/script_device.h"

namespace testsupport {

DeviceTest::DeviceTest() { script::Reset(); }

// The kit closes Log.txt here, before the folder goes.
DeviceTest::~DeviceTest() { script::Reset(); }

}  // namespace testsupport
