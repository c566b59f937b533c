// The event tables: what the town cell under the hero leads to.
#pragma once

// Every table, by its function's name; what names the active table (the
// state's `table` line) reads this list.
#define FOR_EACH_EVENT_TABLE(apply) \
  apply(PrologueTable)              \
  apply(Chapter1Table)              \
  apply(Chapter2Table)              \
  apply(Chapter3Table)              \
  apply(EndingTable)                \
  apply(NightTable)
#define DECLARE_EVENT_TABLE(table) int table();
FOR_EACH_EVENT_TABLE(DECLARE_EVENT_TABLE)
#undef DECLARE_EVENT_TABLE

void SelectChapterTable();  // eventTable from the chapter in storyVars
