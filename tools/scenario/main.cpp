// scenario_writer SOURCE OUTPUT [NAMES]: writes the scenario file from its
// source and, when NAMES is given, the header that names its records.
#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "tools/scenario/scenario_writer.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the file-size limit fails and is named like a full disk
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: scenario_writer SOURCE OUTPUT [NAMES]\n";
    return 2;
  }
  std::optional<std::string> names;
  if (argc == 4) names = argv[3];
  return scenario::WriteScenarioFile(argv[1], argv[2], scenario::kLastScenarioRecord, names) ? 0 : 1;
}
