// The fixed screen layout: frame columns, side panels, message panels.
#pragma once

void SetUpScreenFrame();       // loads the frame sheets, draws them on both buffers
void DrawLeftPanel();          // repaints the left panel's empty background
void DrawRightPanel();         // repaints the right panel's empty background
void DrawMessagePanels();      // repaints both message panels
void CaptureCounterPatches();  // copies the four counter backgrounds
