// The event tables: what the town cell under the hero leads to.
#pragma once

int PrologueTable();
int Chapter1Table();
int Chapter2Table();
int Chapter3Table();
int EndingTable();
int NightTable();
void SelectChapterTable();  // eventTable from the chapter in storyVars
