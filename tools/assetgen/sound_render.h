// Turns a score into samples, and samples into the game's sound files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/sound_score.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

// Samples in -1..1, channels interleaved.
struct Audio {
  int channels = 1;
  std::vector<float> samples;
  size_t Frames() const { return samples.size() / size_t(channels); }
};

// How many frames a score renders to: one loop, or its length.
size_t ScoreFrames(const Score& score);

// A looping score comes out exactly one loop long, its last sample flowing
// into its first: note tails and the reverb wrap around. Same score, same
// samples, on every run.
Audio RenderScore(const Score& score);

// 16-bit PCM.
std::vector<int16_t> ToPcm16(const Audio& audio);
bool WriteWav(const std::string& path, const Audio& audio);
// Constant bit rate with a LAME tag, so that a gapless decoder drops the
// encoder's delay and padding and gives back exactly the frames encoded.
bool WriteMp3(const std::string& path, const Audio& audio, int kilobitsPerSecond, std::string& reason);

}  // namespace assetgen
