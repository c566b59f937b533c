#include "game/screen/message_window.h"

// Placeholder until the message window is built.
const char scenarioFileName[] = "SCENARIO.111";
void LoadScenarioRecord(int) {}
void ShowMessage() {}
void EraseMessage() {}
void ShowScenario(int) {}
int AskYesNo(int) { return 1; }
