#include "tests/support/device_test.h"

#include "kit/script/script_device.h"

namespace testsupport {

// Tests read the call log; the device keeps it only when asked.
DeviceTest::DeviceTest() {
  script::Reset();
  script::RecordCalls();
}

// The kit closes Log.txt here, before the folder goes.
DeviceTest::~DeviceTest() { script::Reset(); }

}  // namespace testsupport
