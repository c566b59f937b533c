/*
 * Turns rendered audio into WAV and MP3 files. Both writers first convert the float samples to
 * 16-bit PCM, build the complete file in memory and then hand it to one shared write helper. The
 * WAV path puts a fixed 44-byte header before the samples. The MP3 path must set up the encoder,
 * encode, flush and then patch the first frame, in that order.
 */
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "tools/assetgen/sound_render.h"

namespace assetgen {

namespace {

// Shifts out the lowest byte first, so the result doesn't depend on the machine's byte order:
// 0x1234 in 2 bytes gives 34 12.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

bool WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  // fclose stands first so that the file is closed even after a short write; it can also report a
  // failure of data still buffered.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

std::vector<int16_t> ToPcm16(const Audio& audio) {
  std::vector<int16_t> pcm(audio.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Clamping comes before scaling because a value past full scale would not fit 16 bits. 0.5
    // becomes 16384, and -1 becomes -32767, so -32768 is never produced.
    const double s = std::fmax(-1.0, std::fmin(1.0, double(audio.samples[i])));
    pcm[i] = int16_t(std::lround(s * 32767));
  }
  return pcm;
}

bool WriteWav(const std::string& path, const Audio& audio) {
  const std::vector<int16_t> pcm = ToPcm16(audio);
  const uint32_t dataBytes = uint32_t(pcm.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
  // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the samples.
  PutLe(out, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
  PutLe(out, 16, 4);  // PCM format block
  PutLe(out, 1, 2);
  PutLe(out, uint32_t(audio.channels), 2);
  PutLe(out, kSampleRate, 4);
  PutLe(out, uint32_t(kSampleRate * audio.channels * 2), 4);
  PutLe(out, uint32_t(audio.channels * 2), 2);
  PutLe(out, 16, 2);
  for (char c : std::string("data")) out.push_back(uint8_t(c));
  PutLe(out, dataBytes, 4);
  for (int16_t s : pcm) PutLe(out, uint16_t(s), 2);
  return WriteAll(path, out.data(), out.size());
}

bool WriteMp3(const std::string& path, const Audio& audio, int kilobitsPerSecond, std::string& reason) {
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) return reason = "the MP3 encoder could not start", false;
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), audio.channels);
  lame_set_mode(lame.get(), audio.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), kilobitsPerSecond);
  lame_set_quality(lame.get(), 2);
  // The tag carries the encoder delay and padding that gapless decoders drop.
  lame_set_bWriteVbrTag(lame.get(), 1);
  // Keeps an ID3 block from landing ahead of the tag frame, which is later copied to byte 0.
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) return reason = "the MP3 encoder refused its settings", false;

  std::vector<int16_t> pcm = ToPcm16(audio);
  const int frames = int(audio.Frames());
  // LAME's worst case of 1.25 bytes per frame plus 7200, with 16384 more for the flush, which
  // writes into what encoding left: 1000 frames give 24834 bytes.
  std::vector<uint8_t> mp3(size_t(frames) * 5 / 4 + 7200 + 16384);
  const int encoded =
      audio.channels == 1
          ? lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), frames, mp3.data(), int(mp3.size()))
          : lame_encode_buffer_interleaved(lame.get(), pcm.data(), frames, mp3.data(), int(mp3.size()));
  if (encoded < 0) return reason = "the MP3 encoder failed", false;
  const int flushed = lame_encode_flush(lame.get(), mp3.data() + encoded, int(mp3.size()) - encoded);
  if (flushed < 0) return reason = "the MP3 encoder failed to finish", false;
  mp3.resize(size_t(encoded + flushed));
  // The stream starts with a frame kept free for the tag; fill it in now
  // that the whole stream is known.
  uint8_t tag[2880];
  const size_t tagBytes = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
  // A result larger than the buffer is the size LAME would have needed, not a count of bytes
  // written.
  if (tagBytes == 0 || tagBytes > sizeof tag || tagBytes > mp3.size())
    return reason = "the MP3 encoder gave no tag", false;
  std::copy(tag, tag + tagBytes, mp3.begin());
  if (!WriteAll(path, mp3.data(), mp3.size())) return reason = "cannot be written", false;
  return true;
}

}  // namespace assetgen
