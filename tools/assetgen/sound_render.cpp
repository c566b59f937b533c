/*
 * Synthesises a score into normalised float samples. For each pitch of each note, a generator
 * chosen by the instrument's kind makes a mono buffer, which is then added to a panned dry mix and
 * a mono reverb send. Reverb, the closing fade and the scaling to the wanted peak follow in that
 * order, so the peak holds for the finished sound. Noise is seeded from a note's place in the
 * score, which makes repeated renders draw the same random numbers. Generators share no state
 * between notes; filters, phases and delay lines live for one note only.
 */
#include "tools/assetgen/sound_render.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn1000 = 6.907755278982137;  // a fall of 60 dB, as a natural log

// splitmix64: our own generator, so the noise is the same on every system.
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed) {}
  double Next() {  // -1..1
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double exactly. Multiplying by 2 / 2^53 and subtracting 1 maps 0 to
    // -1 and 2^52 to 0; 1 itself is never reached.
    return double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
};

// Amplitude after `t` seconds of a decay that falls 60 dB in `t60`.
double Decay(double t, double t60) { return std::exp(-kLn1000 * t / t60); }

// Raised-cosine rise from 0 to 1 over `length` seconds.
double Rise(double t, double length) {
  // This test comes first so that a length of 0 gives 1 from t = 0 on and never divides by zero.
  // Negative times give 0, which callers rely on when they pass a time relative to a later moment.
  if (t >= length) return 1;
  if (t <= 0) return 0;
  return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// Sustained notes: rise over `attack`, hold to `hold`, fall to 0 over `release`.
double SustainEnvelope(double t, double attack, double hold, double release) {
  // The rise goes on past `hold`, so a note shorter than its attack fades from the level it has
  // reached without a jump. With attack 0.1 and hold 0.05 the release starts from 0.5.
  const double level = Rise(t, attack);
  return t <= hold ? level : level * (1 - Rise(t - hold, release));
}

// One-pole low-pass filter.
struct LowPass {
  double coefficient, state = 0;
  LowPass(double hertz) : coefficient(1 - std::exp(-2 * kPi * hertz / kSampleRate)) {}
  // Each call moves the state one sample on, so a filter can serve one stream only and must be
  // called once per frame.
  double operator()(double x) { return state += coefficient * (x - state); }
};

// One period of a sum of harmonics, read with a phase from 0 to 1.
struct Wavetable {
  static constexpr int kSize = 4096;
  // The extra last entry repeats the first, so interpolation from entry 4095 needs no wrap.
  std::array<float, kSize + 1> table{};
  // Entry k of `amplitudes` belongs to harmonic k + 1. The finished wave is scaled to a peak of 1,
  // so amplitudes set the timbre and not the loudness; an empty or all-zero list gives silence.
  explicit Wavetable(const std::vector<double>& amplitudes) {
    double peak = 0;
    for (int i = 0; i < kSize; ++i) {
      double sum = 0;
      for (size_t k = 0; k < amplitudes.size(); ++k) sum += amplitudes[k] * std::sin(2 * kPi * double(k + 1) * i / kSize);
      table[i] = float(sum);
      peak = std::max(peak, std::fabs(sum));
    }
    for (int i = 0; i < kSize; ++i) table[i] = float(table[i] / (peak > 0 ? peak : 1));
    table[kSize] = table[0];
  }
  // Interpolates between neighbouring entries: phase 0.0001 is position 0.4096, about 41% of the
  // way from entry 0 to entry 1. The phase must stay below 1, or the read of entry i + 1 leaves
  // the table.
  double At(double phase) const {
    const double position = phase * kSize;
    const int i = int(position);
    return table[i] + (position - i) * (table[i + 1] - table[i]);
  }
};

// Vibrato that sets in once the note has sounded for a moment, as a player's does.
double VibratoFactor(double t, double rate, double depth) {
  // `depth` is a fraction of the pitch: 0.01 swings it 1% either way. The swing starts at 0.2 s
  // and is full at 0.45 s.
  return 1 + depth * Rise(t - 0.2, 0.25) * std::sin(2 * kPi * rate * t);
}

// Plays a wavetable for `seconds` and then through the release, so the buffer is longer than the
// note. RenderNote uses it for wind and, with `breath` at 0, for bowed strings.
std::vector<float> Sustained(const Wavetable& wave, double hertz, double seconds, double attack, double release,
                             double vibrato, double depth, double breath, Noise& noise) {
  const size_t frames = size_t((seconds + release) * kSampleRate);
  std::vector<float> out(frames);
  double phase = 0;
  LowPass breathTone(2500), breathBody(600);
  for (size_t n = 0; n < frames; ++n) {
    const double t = double(n) / kSampleRate;
    const double envelope = SustainEnvelope(t, attack, seconds, release);
    // A breath noise a little stronger at the onset, like a flute's chiff.
    const double white = noise.Next();
    // Subtracting the 600 Hz low-pass from the 2500 Hz one leaves mainly the band between them.
    const double hiss = breathTone(white) - breathBody(white);
    // Starts at 4 and is practically 1 after 0.08 s.
    const double chiff = 1 + 3 * Decay(t, 0.08);
    out[n] = float(envelope * (wave.At(phase) + breath * chiff * hiss * 4));
    // The phase is accumulated rather than computed from t, so the vibrato bends the pitch without
    // jumps in the wave. Dropping whole turns keeps it in the range the table accepts.
    phase += hertz * VibratoFactor(t, vibrato, depth) / kSampleRate;
    phase -= std::floor(phase);
  }
  return out;
}

std::vector<float> Pluck(const ScoreInstrument& in, double hertz, double seconds, Noise& noise) {
  const double release = in.Scalar("release");
  const double decay = in.Scalar("decay");
  const size_t frames = size_t((seconds + release) * kSampleRate);
  // Karplus-Strong: a noise burst circulating in a delay line one period
  // long (the averaging filter adds half a sample), losing 60 dB in `decay`.
  const double delay = double(kSampleRate) / hertz - 0.5;
  // The delay is fractional, so each read blends two entries, and the line needs room for both
  // beside the one being written. A delay of 99.5 gives 101 entries; frame 0 reads halfway between
  // entries 1 and 2 and then overwrites entry 0.
  const size_t lineSize = size_t(delay) + 2;
  std::vector<double> line(lineSize);
  LowPass soften(200 + 8000 * in.Scalar("bright"));
  double mean = 0;
  // Fills the line with softened noise and sums it in one go. A higher `bright` lets more treble
  // into the burst.
  for (double& s : line) mean += s = soften(noise.Next());
  mean /= double(lineSize);
  // The averaging filter barely touches a constant offset, so one left in the line would circulate
  // along with the tone.
  for (double& s : line) s -= mean;
  // The loop runs about `hertz` times a second, so the 60 dB loss is spread over decay * hertz
  // passes. At 220 Hz with a decay of 2 s that is 440 passes of about 0.984 each.
  const double loss = std::pow(10.0, -3.0 / (decay * hertz));
  std::vector<float> out(frames);
  double previous = 0;
  for (size_t n = 0; n < frames; ++n) {
    const double position = double(n + lineSize) - delay;
    const size_t i = size_t(position);
    const double f = position - double(i);
    const double a = line[i % lineSize], b = line[(i + 1) % lineSize];
    const double y = a + f * (b - a);
    // Averaging with the previous output dulls the wave a little on each pass, so high harmonics
    // die before low ones, as on a real string.
    line[n % lineSize] = loss * 0.5 * (y + previous);
    previous = y;
    const double t = double(n) / kSampleRate;
    out[n] = float(y * Rise(t, 0.002) * (1 - Rise(t - seconds, release)));
  }
  return out;
}

// Frequency modulation: a second sine shifts the phase of the first by up to `index` radians. The
// shift dies away faster than the tone, so the strike starts bright and ends nearly pure. The
// length is set by `decay`, not by the note's written length.
std::vector<float> Bell(const ScoreInstrument& in, double hertz) {
  const double decay = in.Scalar("decay");
  const double ratio = in.Scalar("ratio"), index = in.Scalar("index");
  const size_t frames = size_t(decay * kSampleRate);
  std::vector<float> out(frames);
  for (size_t n = 0; n < frames; ++n) {
    const double t = double(n) / kSampleRate;
    const double modulator = index * Decay(t, decay * 0.4) * std::sin(2 * kPi * hertz * ratio * t);
    const double strike = std::sin(2 * kPi * hertz * t + modulator) * Decay(t, decay);
    // The hum sounds an octave lower at half the strength and outlasts the strike slightly.
    const double hum = 0.5 * std::sin(2 * kPi * hertz * 0.5 * t) * Decay(t, decay * 1.2);
    // The last factor fades out the final 50 ms, since the hum has not fallen a full 60 dB when
    // the buffer ends.
    out[n] = float((strike + hum) * Rise(t, 0.002) * (1 - Rise(t - decay + 0.05, 0.05)));
  }
  return out;
}

// A tone whose pitch falls from `drop` times `hertz` to `hertz`.
struct Glide {
  double hertz, drop, dropTime, phase = 0;
  // Returns the sine before moving the phase, so a tone starts at 0. With drop 2 and 100 Hz the
  // pitch starts at 200 Hz and is near 137 Hz after `dropTime`, which must be above 0 because t
  // starts there. `ratio` lets several partials share one glide shape.
  double Next(double t, double ratio) {
    const double value = std::sin(2 * kPi * phase);
    phase += hertz * ratio * (1 + (drop - 1) * std::exp(-t / dropTime)) / kSampleRate;
    phase -= std::floor(phase);
    return value;
  }
};

std::vector<float> Drum(const ScoreInstrument& in, double hertz, Noise& noise) {
  const double decay = in.Scalar("decay"), noiseDecay = in.Scalar("noisedecay"), noiseLevel = in.Scalar("noise");
  // The longer of the two decays sets the length, so neither tone nor noise is cut early; the
  // note's written length plays no part.
  const size_t frames = size_t(std::max(decay, noiseDecay) * kSampleRate);
  Glide skin{hertz, in.Scalar("drop"), in.Scalar("droptime")};
  LowPass thump(1200);
  std::vector<float> out(frames);
  for (size_t n = 0; n < frames; ++n) {
    const double t = double(n) / kSampleRate;
    const double tone = skin.Next(t, 1) * Decay(t, decay);
    out[n] = float((tone + noiseLevel * 3 * thump(noise.Next()) * Decay(t, noiseDecay)) * Rise(t, 0.001));
  }
  return out;
}

// Struck bodies: damped partials at ratios of the note's pitch, with a burst
// of band-limited noise for the contact.
std::vector<float> Modal(const ScoreInstrument& in, double hertz, Noise& noise) {
  // `modes` is a flat list of triples: ratio to the pitch, 60 dB decay time in seconds, and level.
  // Its size must be a multiple of 3, as the loops read m + 1 and m + 2 unchecked.
  const std::vector<double>& modes = in.Get("modes");
  const std::vector<double>& band = in.Get("band");
  const double noiseLevel = in.Scalar("noise"), noiseDecay = in.Scalar("noisedecay"), attack = in.Scalar("attack");
  double longest = noiseDecay;
  for (size_t m = 0; m < modes.size(); m += 3) longest = std::max(longest, modes[m + 1]);
  const size_t frames = size_t((longest + attack) * kSampleRate);
  std::vector<Glide> partials;
  for (size_t m = 0; m < modes.size(); m += 3)
    partials.push_back(Glide{hertz, in.Scalar("drop"), in.Scalar("droptime")});
  // `band` holds the lower and then the upper edge in hertz. Each edge uses two filters in a row
  // for a steeper slope.
  LowPass top1(band[1]), top2(band[1]), bottom1(band[0]), bottom2(band[0]);
  std::vector<float> out(frames);
  for (size_t n = 0; n < frames; ++n) {
    const double t = double(n) / kSampleRate;
    double sum = 0;
    for (size_t m = 0; m < modes.size(); m += 3) {
      const double value = partials[m / 3].Next(t, modes[m]);
      // Partials too close to half the sample rate stay silent, as they could fold back as false
      // tones. The test uses the settled pitch, without the drop.
      if (hertz * modes[m] < 0.45 * kSampleRate) sum += modes[m + 2] * value * Decay(t, modes[m + 1]);
    }
    const double low = top2(top1(noise.Next()));
    // What the lower pair lets through is subtracted, leaving the part above band[0].
    const double banded = low - bottom2(bottom1(low));
    sum += noiseLevel * 4 * banded * Decay(t, noiseDecay);
    out[n] = float(sum * (attack > 0 ? Rise(t, attack) : 1));
  }
  return out;
}

// Stick-slip friction: clicks at a gliding rate, each ringing the modes.
std::vector<float> Creak(const ScoreInstrument& in, double hertz, double seconds, Noise& noise) {
  const std::vector<double>& modes = in.Get("modes");
  const std::vector<double>& rate = in.Get("rate");
  const double jitter = in.Scalar("jitter");
  double longest = 0;
  for (size_t m = 0; m < modes.size(); m += 3) longest = std::max(longest, modes[m + 1]);
  // The extra time lets the slowest mode ring out after the last click.
  const size_t frames = size_t((seconds + longest) * kSampleRate);
  struct Resonator {
    double a1, a2, gain, y1 = 0, y2 = 0;
  };
  std::vector<Resonator> resonators;
  for (size_t m = 0; m < modes.size(); m += 3) {
    // Unlike in Modal, a mode that is too high is lowered to 0.45 of the sample rate instead of
    // being left out.
    const double w = 2 * kPi * std::min(hertz * modes[m], 0.45 * kSampleRate) / kSampleRate;
    // The factor per sample that adds up to a fall of 60 dB over the mode's decay time.
    const double r = std::exp(-kLn1000 / (modes[m + 1] * kSampleRate));
    // A two-pole resonator answers a click with a ring scaled by 1 / sin(w). Multiplying by sin(w)
    // cancels that, so the mode's level means the same at low and high pitches.
    resonators.push_back({2 * r * std::cos(w), -r * r, modes[m + 2] * std::sin(w)});
  }
  std::vector<float> out(frames);
  double nextClick = 0;
  for (size_t n = 0; n < frames; ++n) {
    const double t = double(n) / kSampleRate;
    double impulse = 0;
    // At most one click falls in a frame, and none after `seconds`; from then on the resonators
    // only ring.
    if (t >= nextClick && t < seconds) {
      const double progress = t / seconds;
      const double clicksPerSecond = rate[0] + (rate[1] - rate[0]) * progress;
      // Click strength varies from 0.4 to 1 under an arch that is 0 at the start and highest
      // midway, so the creak swells and fades.
      impulse = (0.7 + 0.3 * noise.Next()) * std::sin(kPi * progress);
      // The gap follows the current rate, varied by `jitter`: at 30 clicks a second and 0.2 it
      // lies between about 27 and 40 ms.
      nextClick = t + (1 + jitter * noise.Next()) / clicksPerSecond;
    }
    double sum = 0;
    for (Resonator& r : resonators) {
      const double y = r.a1 * r.y1 + r.a2 * r.y2 + r.gain * impulse;
      // The older value must be saved before y1 is overwritten.
      r.y2 = r.y1;
      r.y1 = y;
      sum += y;
    }
    out[n] = float(sum);
  }
  return out;
}

// Picks the generator for the instrument's kind. The result's length is the generator's own choice
// and may exceed `seconds`, so the caller has to handle the overhang. The same arguments give the
// same samples.
std::vector<float> RenderNote(const ScoreInstrument& in, double hertz, double seconds, uint64_t seed) {
  Noise noise(seed);
  switch (in.kind) {
    case InstrumentKind::kPluck:
      return Pluck(in, hertz, seconds, noise);
    case InstrumentKind::kWind: {
      const Wavetable wave(in.Get("harmonics"));
      return Sustained(wave, hertz, seconds, in.Scalar("attack"), in.Scalar("release"), in.Scalar("vibrato"),
                       in.Scalar("depth"), in.Scalar("breath"), noise);
    }
    case InstrumentKind::kBowed: {
      // A sawtooth through a gentle low-pass, band-limited below 12 kHz.
      std::vector<double> amplitudes;
      const double cutoff = in.Scalar("cutoff");
      // At 440 Hz this keeps 27 harmonics, the last at 11880 Hz.
      for (int k = 1; k * hertz < 12000; ++k) {
        const double over = k * hertz / cutoff;
        // 1 / k is the sawtooth's own slope; the second factor halves a harmonic at the cutoff and
        // weakens higher ones further.
        amplitudes.push_back(1.0 / k / (1 + over * over));
      }
      const Wavetable wave(amplitudes);
      return Sustained(wave, hertz, seconds, in.Scalar("attack"), in.Scalar("release"), in.Scalar("vibrato"),
                       in.Scalar("depth"), 0, noise);
    }
    case InstrumentKind::kBell:
      return Bell(in, hertz);
    case InstrumentKind::kDrum:
      return Drum(in, hertz, noise);
    case InstrumentKind::kModal:
      return Modal(in, hertz, noise);
    case InstrumentKind::kCreak:
      return Creak(in, hertz, seconds, noise);
  }
  return {};
}

// Freeverb's arrangement: eight damped combs in parallel, four all-passes in
// series, the right channel's delays a little longer than the left's.
class Reverb {
 public:
  Reverb(double room, double damp) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllPasses[4] = {556, 441, 341, 225};
    constexpr int kSpread = 23;
    // Room 0 to 1 gives feedback of 0.7 to 0.98. It must stay below 1, or the combs would grow
    // instead of dying away.
    feedback_ = 0.7 + 0.28 * room;
    damp_ = 0.4 * damp;
    for (int side = 0; side < 2; ++side) {
      for (int length : kCombs) combs_[side].push_back({std::vector<double>(size_t(length + side * kSpread))});
      for (int length : kAllPasses) allPasses_[side].push_back({std::vector<double>(size_t(length + side * kSpread))});
    }
  }
  // Takes one mono sample and sets one sample for each side. Echoes stay in the delay lines
  // between calls, so samples must be fed in playing order.
  void Process(double input, double& left, double& right) {
    double* outs[2] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
      double sum = 0;
      for (Line& c : combs_[side]) {
        const double out = c.buffer[c.index];
        // A low-pass inside the feedback path: high tones lose more on each round than low ones.
        // Larger damping makes the tail darker.
        c.store = out * (1 - damp_) + c.store * damp_;
        c.buffer[c.index] = input * 0.015 + c.store * feedback_;
        if (++c.index == c.buffer.size()) c.index = 0;
        sum += out;
      }
      for (Line& a : allPasses_[side]) {
        const double delayed = a.buffer[a.index];
        // The line must take `sum` before it is replaced below, since both results need the value
        // that came in.
        a.buffer[a.index] = sum + delayed * 0.5;
        if (++a.index == a.buffer.size()) a.index = 0;
        sum = delayed - sum;
      }
      *outs[side] = sum * 3;
    }
  }

 private:
  struct Line {
    std::vector<double> buffer;
    size_t index = 0;
    // The damping filter's memory, used by the combs only.
    double store = 0;
  };
  double feedback_, damp_;
  std::vector<Line> combs_[2], allPasses_[2];
};

}  // namespace

size_t ScoreFrames(const Score& score) {
  double beats = 0;
  for (const ScoreVoice& v : score.voices) beats = std::max(beats, v.beats);
  // A looping piece lasts as long as its longest voice: 16 beats of 0.5 s make 8 s. Other pieces
  // use their stated length, and notes running past it are cut.
  return size_t(std::llround((score.loop ? beats * score.SecondsPerBeat() : score.lengthSeconds) * kSampleRate));
}

Audio RenderScore(const Score& score) {
  const double secondsPerBeat = score.SecondsPerBeat();
  const size_t frames = ScoreFrames(score);
  const int channels = score.channels;
  // `dry` interleaves the channels, while `send` is mono and so has one entry per frame.
  std::vector<double> dry(frames * size_t(channels)), send(frames);

  for (size_t v = 0; v < score.voices.size(); ++v) {
    const ScoreVoice& voice = score.voices[v];
    const ScoreInstrument& instrument = score.instruments[size_t(voice.instrument)];
    // Pan -1 to 1 becomes an angle from 0 to a quarter turn, which keeps the combined power
    // constant. The factor sqrt(2) makes both gains 1 in the centre; hard left gives about 1.41
    // and 0.
    const double angle = (voice.pan + 1) * kPi / 4;
    const double sideGain[2] = {channels == 1 ? 1 : std::cos(angle) * std::sqrt(2.0),
                                channels == 1 ? 1 : std::sin(angle) * std::sqrt(2.0)};
    for (size_t k = 0; k < voice.notes.size(); ++k) {
      const ScoreNote& note = voice.notes[k];
      // Rounded from the absolute beat, so rounding errors don't add up from note to note.
      const size_t start = size_t(std::llround(note.startBeat * secondsPerBeat * kSampleRate));
      for (size_t p = 0; p < note.hertz.size(); ++p) {
        // Voice, note and pitch take separate bits, so seeds stay distinct for up to 256 pitches
        // per note. Repeated notes therefore get different noise, yet the same score renders
        // alike.
        const uint64_t seed = (uint64_t(v) << 40) ^ (uint64_t(k) << 8) ^ p;
        const std::vector<float> samples = RenderNote(instrument, note.hertz[p], note.beats * secondsPerBeat, seed);
        const double gain = voice.gain * note.velocity;
        for (size_t i = 0; i < samples.size(); ++i) {
          // A looping piece wraps whatever rings past its end onto its start.
          if (!score.loop && start + i >= frames) break;
          const size_t at = (start + i) % frames;
          const double s = samples[i] * gain;
          for (int c = 0; c < channels; ++c) dry[at * size_t(channels) + size_t(c)] += s * sideGain[c];
          // Taken before panning, so a voice's position doesn't change how it feeds the reverb.
          send[at] += s * voice.reverbSend;
        }
      }
    }
  }

  if (score.reverbMix > 0) {
    Reverb reverb(score.reverbRoom, score.reverbDamp);
    // For a loop the first pass only fills the reverb with the piece's end,
    // so that the tail heard at the start is the one the end leaves.
    for (int pass = score.loop ? 0 : 1; pass < 2; ++pass) {
      for (size_t n = 0; n < frames; ++n) {
        double left, right;
        reverb.Process(send[n], left, right);
        // The output is dropped but the delay lines keep their contents for the second pass.
        if (pass == 0) continue;
        if (channels == 1) {
          dry[n] += score.reverbMix * (left + right) * 0.5;
        } else {
          dry[2 * n] += score.reverbMix * left;
          dry[2 * n + 1] += score.reverbMix * right;
        }
      }
    }
  }

  if (!score.loop) {
    // End on silence, whatever was still ringing.
    const size_t fade = std::min(frames, size_t(0.005 * kSampleRate));
    for (size_t n = frames - fade; n < frames; ++n)
      for (int c = 0; c < channels; ++c)
        dry[n * size_t(channels) + size_t(c)] *= 1 - Rise(double(n - (frames - fade)), double(fade - 1));
  }

  double peak = 0;
  for (double s : dry) peak = std::max(peak, std::fabs(s));
  Audio audio;
  audio.channels = channels;
  audio.samples.resize(dry.size());
  // Brings the loudest sample to `score.peak`: a peak of 2.5 and a target of 0.9 give 0.36. Voice
  // gains therefore matter only relative to each other. A silent mix stays silent and avoids a
  // division by zero.
  const double scale = peak > 0 ? score.peak / peak : 0;
  for (size_t i = 0; i < dry.size(); ++i) audio.samples[i] = float(dry[i] * scale);
  return audio;
}

}  // namespace assetgen
