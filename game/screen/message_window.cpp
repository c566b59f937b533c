// Scenario records and the message window below the map area.
#include "game/screen/message_window.h"

#include "game/screen/pacing.h"
#include "game/screen/scenario_format.h"
#include "game/screen/screen_frame.h"
#include "game/state.h"

const char scenarioFileName[] = "SCENARIO.111";

static char messageChar[3];  // the cell being drawn, then a 0

static_assert(kScenarioTextBytes + 2 == kMessageLineBytes);


void LoadScenarioRecord(int record) {
  int bytesRead[kMessageLineCount] = {};
  int file = FileOpenRead(scenarioFileName);
  if (file >= 0) {
    FileSeek(file, static_cast<long>(kScenarioRecordBytes) * record, kSeekFromStart);
    FileSeek(file, kScenarioLineBytes, kSeekFromCurrent);  // the label line
    for (int line = 0; line < kMessageLineCount; ++line) {
      int count = FileRead(file, messageLines[line], kScenarioTextBytes);
      bytesRead[line] = count > 0 ? count : 0;
      FileSeek(file, kScenarioLineBytes - kScenarioTextBytes, kSeekFromCurrent);
    }
    FileClose(file);
  }
  // Mended: only the bytes read are unshifted; the original also shifted the
  // old text a missing or short file left behind, garbling it.
  for (int line = 0; line < kMessageLineCount; ++line) {
    for (int b = 0; b < bytesRead[line]; ++b) {
      unsigned char stored = static_cast<unsigned char>(messageLines[line][b]);
      messageLines[line][b] = static_cast<signed char>(stored - kScenarioByteShift);
    }
  }
}

void ShowMessage() {
  frameStampMs = GetClockMs(0);
  BeginDraw();
  messageChar[2] = 0;
  for (int line = 0; line < kMessageLineCount; ++line) {
    // Only a cell's first byte ends the line: an odd-length text draws its
    // last byte with the 0 after it, and goes on if more bytes follow.
    for (int b = 0; b < kScenarioTextBytes && messageLines[line][b] != 0; b += 2) {
      messageChar[0] = static_cast<char>(messageLines[line][b]);
      messageChar[1] = static_cast<char>(messageLines[line][b + 1]);
      DrawTextFormatted(kMessageTextX + 8 * b, kMessageTextY + kMessageLineHeight * line, textColour, "%s", messageChar);
    }
  }
  WaitFrame(48);
  PresentFrame();
}

void EraseMessage() {
  DrawMessagePanels();
  PresentFrame();
  DrawMessagePanels();
}

void ShowScenario(int record) {
  LoadScenarioRecord(record);
  ShowMessage();
  WaitAnyKey();
  EraseMessage();
}

int AskYesNo(int record) {
  LoadScenarioRecord(record);
  ShowMessage();
  for (;;) {
    int failure = ReadAllKeys(keyState);
    if (failure != 0) return failure;  // the message stays on the screen
    // "0" is tested first, so it wins when both answers are held.
    if (keyState[kKey0] + keyState[kKeyPad0] != 0) {
      EraseMessage();
      return 0;
    }
    if (keyState[kKey1] + keyState[kKeyPad1] != 0) {
      EraseMessage();
      return 1;
    }
  }
}

static int AnswerKeyHeld() {
  return keyState[kKey0] + keyState[kKeyPad0] + keyState[kKey1] + keyState[kKeyPad1];
}

void WaitAnswerKeysReleased() {
  // A failed key reading ends the wait; AskYesNo then fails the same way.
  while (ReadAllKeys(keyState) == 0 && AnswerKeyHeld() != 0) {
  }
}
