// Layout of "SCENARIO.111", shared by the game's reader and the tool that
// writes the file, so that both always agree on it.
#pragma once

constexpr int kScenarioRecordBytes = 250;  // one record: five lines
constexpr int kScenarioLineBytes = 50;     // 48 text bytes and CR LF
constexpr int kScenarioTextBytes = 48;     // 24 cells of two bytes
constexpr int kScenarioTextLines = 4;      // read; the first line is a label
constexpr int kScenarioLineCount = 5;      // label line and four text lines

// Every text byte is stored raised by this amount, modulo 256; the line ends
// are stored as they are.
constexpr int kScenarioByteShift = 0x5D;

static_assert(kScenarioLineCount * kScenarioLineBytes == kScenarioRecordBytes);
static_assert(kScenarioTextBytes % 2 == 0);
