// Scenario records and the message window. Records are named by
// scenario_records.h, which the build writes from the labels of assets/scenario.txt.
#pragma once

#include "scenario_records.h"

extern const char scenarioFileName[];  // "SCENARIO.111", in the working folder

void LoadScenarioRecord(int record);  // fills messageLines
void ShowMessage();                   // draws messageLines and presents
void EraseMessage();                  // repaints the message panels on both buffers
void ShowScenario(int record);        // shows a record until any key
int AskYesNo(int record);             // 0 for the "0" key, 1 for the "1" key
// Mended: the bishop and the innkeeper call this before AskYesNo, so a "0" or
// "1" still held from the message before cannot answer a question unseen.
void WaitAnswerKeysReleased();
