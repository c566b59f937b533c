// scenario_writer SOURCE OUTPUT: writes the scenario file from its source.
#include <iostream>

#include "tools/scenario/scenario_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: scenario_writer SOURCE OUTPUT\n";
    return 2;
  }
  return scenario::WriteScenarioFile(argv[1], argv[2]) ? 0 : 1;
}
