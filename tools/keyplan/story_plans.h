// The plans of the replay goldens, by name.
#pragma once

#include <string>
#include <vector>

#include "tools/keyplan/key_planner.h"

namespace keyplan {

struct NamedPlan {
  std::string name;
  std::vector<Step> (*make)();
};
const std::vector<NamedPlan>& StoryPlans();

}  // namespace keyplan
