// keyplan PLAN OUT: plays the game by the named plan, from the title, in the
// game's folder (the working folder), and writes the key script to OUT.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/keyplan/story_plans.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: keyplan PLAN OUT.txt   (run in the game's folder)\nplans:");
    for (const keyplan::NamedPlan& plan : keyplan::StoryPlans()) std::fprintf(stderr, " %s", plan.name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  for (const keyplan::NamedPlan& plan : keyplan::StoryPlans()) {
    if (plan.name != argv[1]) continue;
    std::string error;
    const std::string script = keyplan::PlanKeyScript(plan.make(), &error);
    if (script.empty()) {
      std::fprintf(stderr, "keyplan %s: %s\n", argv[1], error.c_str());
      return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << "# Written by: keyplan " << argv[1] << " (run in build/game); do not edit by hand.\n" << script;
    return out ? 0 : 1;
  }
  std::fprintf(stderr, "keyplan: no plan named %s\n", argv[1]);
  return 2;
}
