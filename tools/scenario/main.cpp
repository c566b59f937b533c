// scenario_writer SOURCE OUTPUT [NAMES]: writes the scenario file from its
// source and, when NAMES is given, the header that names its records.
#include <iostream>
#include <string>

#include "tools/scenario/scenario_writer.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: scenario_writer SOURCE OUTPUT [NAMES]\n";
    return 2;
  }
  const std::string names = argc == 4 ? argv[3] : "";
  return scenario::WriteScenarioFile(argv[1], argv[2], scenario::kLastScenarioRecord, names) ? 0 : 1;
}
