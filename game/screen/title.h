// The two opening scenes.
#pragma once

void ShowTitle();  // fades the title in, waits for a key, fades it out
void ShowIntro();  // types scenario record 1 over the intro picture
