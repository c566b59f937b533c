#include "kit/kit.h"

int main() {
  HandleSignals();  // first: a kill or a hang-up at any moment of the start ends the run cleanly
  return GameMain(nullptr, nullptr, nullptr, 0);
}
