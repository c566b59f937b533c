// The seam between the kit core (buffers, pictures, text, sound clips) and a
// device: the SDL device (a real window, clock and keyboard) or the script
// device (a virtual clock and a key script). Exactly one device library is
// linked into each program; it defines every function below.
#pragma once

#include <cstdint>

namespace kitdevice {

// HandleSignals: from then on SIGINT, SIGTERM and SIGHUP (each unless
// ignored already) ask the run to end as a close does, at the first moment
// the device can.
void CatchEndSignals();

// ChangeWindowMode: false refuses the mode (the game then ends with -1).
bool SetWindowMode(bool fullScreen);
// InitKit: opens the display. false when none can be opened.
bool Open();
// EndKit: closes the display and the device's audio.
void Close();

// Milliseconds since an arbitrary start. Called in tight loops by the game's
// waits: the device keeps such spins cheap and handles window events here.
uint32_t ClockMs();
// The system's sleep; window events are still handled while it lasts.
void Sleep(int ms);
// Blocks while the window is not the active one (focus lost, minimised).
void WaitUntilActive();

// Shows a 640x480 RGB565 frame, after the vertical retrace.
void ShowFrame(const uint16_t* pixels);
// Something was drawn straight onto the shown buffer: show it within one
// refresh, without a present.
void FrontBufferChanged(const uint16_t* pixels);

// Fills 256 bytes by DirectInput key code; false when the keyboard is gone.
// Read again without a frame shown in between, it rests a little first.
bool ReadKeys(unsigned char keys[256]);
// True while any keyboard key, mouse button or controller button is held.
bool AnyInputHeld();
// Waits a little for input to change (so WaitAnyKey need not spin).
void WaitForInput();

// Seed for RandomUpTo: differs from run to run (fixed under the script device).
uint64_t RandomSeed();

// Called before the kit opens audio: the script device chooses SDL's
// silent driver here so that clips still decode.
void PrepareAudio();
// Told of every clip started, with the file it was loaded from.
void SoundStarted(const char* file);

}  // namespace kitdevice
