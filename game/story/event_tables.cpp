#include "game/story/event_tables.h"

#include "game/state.h"

// Placeholder until the church is built: no building opens and no encounter
// is rolled anywhere in the prologue.
int PrologueTable() { return 2; }

// Placeholders until the chapters' buildings are built: no event anywhere.
int Chapter1Table() { return 0; }
int Chapter2Table() { return 0; }
int Chapter3Table() { return 0; }
int EndingTable() { return 0; }
int NightTable() { return 0; }

void SelectChapterTable() {
  switch (storyVars[38]) {
    case 1: eventTable = Chapter1Table; break;
    case 2: eventTable = Chapter2Table; break;
    case 3: eventTable = Chapter3Table; break;
    default: break;  // any other chapter keeps the table in force
  }
}
