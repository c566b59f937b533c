#include "game/story/event_tables.h"

#include "game/state.h"

// Placeholder until the church is built: no building opens and no encounter
// is rolled anywhere in the prologue.
int PrologueTable() { return kEventNoRoll; }

// Placeholders until the chapters' buildings are built: no event anywhere.
int Chapter1Table() { return kEventNone; }
int Chapter2Table() { return kEventNone; }
int Chapter3Table() { return kEventNone; }
int EndingTable() { return kEventNone; }
int NightTable() { return kEventNone; }

void SelectChapterTable() {
  switch (storyVars[kStoryChapter]) {
    case 1: eventTable = Chapter1Table; break;
    case 2: eventTable = Chapter2Table; break;
    case 3: eventTable = Chapter3Table; break;
    default: break;  // any other chapter keeps the table in force
  }
}
