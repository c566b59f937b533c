/*
 * Turns the text of a score into a Score, refusing the first line that breaks a rule. ParseScore
 * clears the result and runs one Parser, which cuts off comments and hands each remaining line to
 * Statement, where the first word picks the handler. Handlers write straight into the Score and
 * look names up as they go, so an instrument, voice or phrase must be declared above the line that
 * uses it. Notes from voice lines and phrases both pass through AddNote, which keeps each voice's
 * running beat. Rules that need the whole score, such as equal voice lengths in a loop, wait for
 * Finish. A refusal goes through Fail and ends the reading.
 */
#include "tools/assetgen/sound_score.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

// What an instrument parameter may hold. count > 0: exactly that many
// values; count < 0: one or more groups of -count values.
struct ParamSpec {
  const char* name;
  int count;
  // Both bounds are allowed values, and they hold for each number of a list, whatever its place in
  // a group.
  double min, max;
  // Used as they stand when the option is absent; they are not checked against count, min or max.
  std::vector<double> defaults;
};

// Instrument takes both the allowed option names and the checks from params, so a parameter added
// to the table is accepted without a change to the parser.
struct KindSpec {
  const char* name;
  InstrumentKind kind;
  std::vector<ParamSpec> params;
};

// Times named "decay" are the time to fall by 60 dB.
// clang-format off
const std::vector<KindSpec> kKinds = {
  {"pluck", InstrumentKind::kPluck, {
    {"decay",      1,  0.05, 30,    {2.5}},
    {"bright",     1,  0,    1,     {0.5}},
    {"release",    1,  0.005, 5,    {0.12}}}},
  {"wind", InstrumentKind::kWind, {
    {"attack",     1,  0.001, 5,    {0.06}},
    {"release",    1,  0.005, 5,    {0.12}},
    {"harmonics", -1,  0,    1,     {1, 0.4, 0.2, 0.1}},
    {"vibrato",    1,  0,    20,    {5}},
    {"depth",      1,  0,    0.05,  {0.003}},
    {"breath",     1,  0,    1,     {0.03}}}},
  {"bowed", InstrumentKind::kBowed, {
    {"attack",     1,  0.001, 5,    {0.2}},
    {"release",    1,  0.005, 5,    {0.3}},
    {"cutoff",     1,  50,   15000, {900}},
    {"vibrato",    1,  0,    20,    {4.5}},
    {"depth",      1,  0,    0.05,  {0.002}}}},
  {"bell", InstrumentKind::kBell, {
    {"ratio",      1,  0.1,  20,    {1.4}},
    {"index",      1,  0,    50,    {3}},
    {"decay",      1,  0.05, 30,    {4}}}},
  {"drum", InstrumentKind::kDrum, {
    {"decay",      1,  0.01, 5,     {0.3}},
    {"drop",       1,  1,    8,     {1.8}},
    {"droptime",   1,  0.001, 1,    {0.03}},
    {"noise",      1,  0,    1,     {0.3}},
    {"noisedecay", 1,  0.001, 2,    {0.04}}}},
  {"modal", InstrumentKind::kModal, {
    {"modes",     -3,  0.001, 100,  {1, 0.2, 1}},
    {"noise",      1,  0,    4,     {0}},
    {"noisedecay", 1,  0.001, 2,    {0.02}},
    {"band",       2,  20,   20000, {300, 3000}},
    {"attack",     1,  0,    0.5,   {0.001}},
    {"drop",       1,  0.25, 8,     {1}},
    {"droptime",   1,  0.001, 1,    {0.03}}}},
  {"creak", InstrumentKind::kCreak, {
    {"modes",     -3,  0.001, 100,  {1, 0.03, 1}},
    {"rate",       2,  1,    2000,  {30, 80}},
    {"jitter",     1,  0,    1,     {0.2}}}},
};
// clang-format on

constexpr double kBeatTolerance = 1e-6;

// Stripping '\r' lets files with Windows line ends read the same, since getline removes only the
// '\n'.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Splits on whitespace and yields no empty word, which Statement relies on for head.back() and
// Expand for w[0].
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "3x" is refused, and isfinite turns away "inf", "nan" and
  // overflows such as "1e999". The value has been written even when the answer is false.
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// A number or a fraction a/b.
bool ParseBeats(const std::string& text, double& beats) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return ParseNumber(text, beats);
  double top, bottom;
  // A second slash is refused here, because "1/2/3" leaves "2/3" as the bottom, which is not a
  // number. The sign and size of the result are left for AddNote to check.
  if (!ParseNumber(text.substr(0, slash), top) || !ParseNumber(text.substr(slash + 1), bottom) || bottom == 0)
    return false;
  beats = top / bottom;
  return true;
}

// For messages only: a stream prints six significant digits by default, so 12.00001 reads as 12.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// key=value words from words[first] on, each key in `allowed`.
bool ParseOptions(const std::vector<std::string>& words, size_t first, const std::vector<std::string>& allowed,
                  std::map<std::string, std::string>& options, std::string& reason) {
  for (size_t i = first; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    // Refuses a word with no '=', no name before it or no value after it. Only the first '='
    // splits, so "a=b=c" has the key "a" and the value "b=c".
    if (eq == std::string::npos || eq == 0 || eq + 1 == words[i].size()) {
      reason = "expected name=value, found '" + words[i] + "'";
      return false;
    }
    const std::string key = words[i].substr(0, eq);
    bool known = false;
    for (const std::string& a : allowed) known = known || a == key;
    if (!known) {
      reason = "unknown option '" + key + "'";
      return false;
    }
    if (options.count(key)) {
      reason = "option '" + key + "' given twice";
      return false;
    }
    // The value is kept as text; OptionNumber or ParseList checks it later.
    options[key] = words[i].substr(eq + 1);
  }
  return true;
}

bool OptionNumber(const std::map<std::string, std::string>& options, const std::string& key, double min, double max,
                  double& value, std::string& reason) {
  const auto it = options.find(key);
  // An absent option is no failure and leaves value alone, so the default already in the caller's
  // field stands.
  if (it == options.end()) return true;
  if (!ParseNumber(it->second, value) || value < min || value > max) {
    reason = key + " must be a number from " + Number(min) + " to " + Number(max);
    return false;
  }
  return true;
}

// Values separated by ',' or ':'.
bool ParseList(const std::string& text, std::vector<double>& values) {
  values.clear();
  std::string item;
  // Runs one step past the end so that the last item is stored too. "1:0.2:1" gives three values,
  // while "1," or "1,,2" fails on an empty item, so success means at least one value.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',' || text[i] == ':') {
      double v;
      if (!ParseNumber(item, v)) return false;
      values.push_back(v);
      item.clear();
    } else {
      item += text[i];
    }
  }
  return true;
}

// Serves a single text. It keeps references to the file name, score and error, so those must
// outlive it.
class Parser {
 public:
  Parser(const std::string& fileName, Score& score, SourceError& error)
      : fileName_(fileName), score_(score), error_(error) {}

  bool Run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      // Counted before blank and comment lines are skipped, so that refusals give the line number
      // in the file.
      ++line_;
      // '#' after a letter is a sharp; a comment's '#' starts a word.
      size_t hash = raw.find('#');
      // In "F#3:1 # low" the first '#' follows an F and is passed over; the second follows a space
      // and cuts the line there.
      while (hash != std::string::npos && hash > 0 && raw[hash - 1] != ' ' && raw[hash - 1] != '\t')
        hash = raw.find('#', hash + 1);
      const std::string content = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
      // Statement reads words[0], so a blank line must not reach it.
      if (content.empty()) continue;
      if (!Statement(content)) return false;
    }
    return Finish();
  }

 private:
  // Returns false so that a caller can refuse with a single return. Without a line it reports the
  // one being read, which in Finish is the last line of the text.
  bool Fail(const std::string& reason, int line = -1) {
    error_.file = fileName_;
    error_.line = line < 0 ? line_ : line;
    error_.reason = reason;
    return false;
  }

  bool Statement(const std::string& content) {
    const std::vector<std::string> words = Words(content);
    const std::string& head = words[0];
    // Tested before the keywords, so a voice may share a name with one. The colon must end the
    // first word: "bass: D3:1" plays bass, but "bass :" is an unknown statement.
    if (head.back() == ':') return VoiceLine(head.substr(0, head.size() - 1), content.substr(content.find(':') + 1));
    if (head == "tempo") return Scalar(words, 20, 400, score_.tempo);
    // A bar line is checked against the meter known when its voice line is read, so the meter
    // belongs above the notes.
    if (head == "meter") return Scalar(words, 1, 16, score_.meter);
    if (head == "length") {
      // Kept so that Finish can point at this line if the score also loops, whichever of the two
      // statements comes first.
      lengthLine_ = line_;
      return Scalar(words, 0.001, 600, score_.lengthSeconds);
    }
    if (head == "peak") return Scalar(words, 0.01, 1, score_.peak);
    if (head == "channels") {
      double channels = 0;
      if (!Scalar(words, 1, 2, channels)) return false;
      // Scalar checks only the range, so 1.5 gets this far and must be refused before the
      // conversion to int.
      if (channels != 1 && channels != 2) return Fail("channels must be 1 or 2");
      score_.channels = int(channels);
      return true;
    }
    if (head == "loop") {
      if (words.size() != 1) return Fail("loop takes nothing after it");
      score_.loop = true;
      return true;
    }
    if (head == "reverb") return Reverb(words);
    if (head == "instrument") return Instrument(words);
    if (head == "voice") return Voice(words);
    if (head == "phrase") return Phrase(words);
    return Fail("unknown statement '" + head + "'");
  }

  bool Scalar(const std::vector<std::string>& words, double min, double max, double& value) {
    if (words.size() != 2 || !ParseNumber(words[1], value) || value < min || value > max)
      return Fail(words[0] + " needs one number from " + Number(min) + " to " + Number(max));
    return true;
  }

  // Options left out keep their present values, either the defaults of Score or those of an
  // earlier reverb line.
  bool Reverb(const std::vector<std::string>& words) {
    std::map<std::string, std::string> options;
    std::string reason;
    if (!ParseOptions(words, 1, {"mix", "room", "damp"}, options, reason) ||
        !OptionNumber(options, "mix", 0, 1, score_.reverbMix, reason) ||
        !OptionNumber(options, "room", 0, 1, score_.reverbRoom, reason) ||
        !OptionNumber(options, "damp", 0, 1, score_.reverbDamp, reason))
      return Fail("reverb: " + reason);
    return true;
  }

  bool Instrument(const std::vector<std::string>& words) {
    if (words.size() < 3) return Fail("instrument needs a name and a kind");
    if (!NameOk(words[1])) return false;
    if (FindInstrument(words[1]) >= 0) return Fail("instrument '" + words[1] + "' is declared twice");
    const KindSpec* kindInfo = nullptr;
    // Keeps the match once found, and stays null if no kind has the name.
    for (const KindSpec& k : kKinds) kindInfo = words[2] == k.name ? &k : kindInfo;
    if (!kindInfo) return Fail("unknown instrument kind '" + words[2] + "'");
    ScoreInstrument instrument;
    instrument.name = words[1];
    instrument.kind = kindInfo->kind;
    std::vector<std::string> allowed;
    for (const ParamSpec& p : kindInfo->params) allowed.push_back(p.name);
    std::map<std::string, std::string> options;
    std::string reason;
    if (!ParseOptions(words, 3, allowed, options, reason)) return Fail("instrument '" + words[1] + "': " + reason);
    for (const ParamSpec& p : kindInfo->params) {
      // Each parameter of the kind is stored, given or not, so that ScoreInstrument::Get finds it
      // by name.
      InstrumentParam param{p.name, p.defaults};
      const auto it = options.find(p.name);
      if (it != options.end()) {
        bool ok = ParseList(it->second, param.values);
        // A positive count must match exactly; a negative one must divide the number of values.
        // For modes, with -3, six values make two groups, while seven leave a remainder of 1 and
        // are refused.
        ok = ok && (p.count > 0 ? int(param.values.size()) == p.count
                                : param.values.size() % size_t(-p.count) == 0);
        for (double v : param.values) ok = ok && v >= p.min && v <= p.max;
        if (!ok) {
          const std::string shape = p.count == 1   ? "one number"
                                    : p.count > 1  ? std::to_string(p.count) + " numbers"
                                    : p.count == -1 ? "a list of numbers"
                                                    : "groups of " + std::to_string(-p.count) + " numbers";
          return Fail("instrument '" + words[1] + "': " + p.name + " needs " + shape + " from " + Number(p.min) +
                      " to " + Number(p.max));
        }
      }
      instrument.params.push_back(param);
    }
    // Instruments are only ever appended, so the index a voice holds stays right.
    score_.instruments.push_back(instrument);
    return true;
  }

  bool Voice(const std::vector<std::string>& words) {
    if (words.size() < 3) return Fail("voice needs a name and an instrument");
    if (!NameOk(words[1])) return false;
    if (FindVoice(words[1]) >= 0) return Fail("voice '" + words[1] + "' is declared twice");
    ScoreVoice voice;
    voice.name = words[1];
    // Finish reports a voice of the wrong length at its declaration, as its notes may be spread
    // over many lines.
    voice.line = line_;
    voice.instrument = FindInstrument(words[2]);
    if (voice.instrument < 0) return Fail("instrument '" + words[2] + "' is not declared");
    std::map<std::string, std::string> options;
    std::string reason;
    if (!ParseOptions(words, 3, {"gain", "pan", "reverb"}, options, reason) ||
        !OptionNumber(options, "gain", 0, 4, voice.gain, reason) ||
        !OptionNumber(options, "pan", -1, 1, voice.pan, reason) ||
        !OptionNumber(options, "reverb", 0, 4, voice.reverbSend, reason))
      return Fail("voice '" + words[1] + "': " + reason);
    score_.voices.push_back(voice);
    return true;
  }

  bool Phrase(const std::vector<std::string>& words) {
    if (words.size() < 3) return Fail("phrase needs a name and notes");
    if (!NameOk(words[1])) return false;
    if (phrases_.count(words[1])) return Fail("phrase '" + words[1] + "' is defined twice");
    std::vector<std::string> tokens;
    // Expanding before the phrase is stored leaves plain tokens with no '$' in them. A phrase can
    // therefore use only those above it, and never itself.
    if (!Expand(std::vector<std::string>(words.begin() + 2, words.end()), tokens)) return false;
    // Check the notes now, so that a bad one is refused on its own line.
    ScoreVoice scratch;
    // The scratch voice is thrown away; only the refusals matter. Bar lines are skipped because
    // where they fall depends on the beat at which a voice plays the phrase.
    for (const std::string& t : tokens)
      if (t != "|" && !AddNote(t, scratch)) return false;
    phrases_[words[1]] = tokens;
    return true;
  }

  // Replaces $name and $name*N by the phrase's tokens.
  bool Expand(const std::vector<std::string>& words, std::vector<std::string>& tokens) {
    // With dm as "D3:0.5 A3:0.5 D4:1", "$dm*2" becomes six tokens lasting 4 beats.
    for (const std::string& w : words) {
      if (w[0] != '$') {
        tokens.push_back(w);
        continue;
      }
      std::string name = w.substr(1);
      double times = 1;
      const size_t star = name.find('*');
      if (star != std::string::npos) {
        // The repeat must be a whole number from 1 to 999; "$dm*" and "$dm*2.5" are both refused.
        if (!ParseNumber(name.substr(star + 1), times) || times < 1 || times > 999 || times != std::floor(times))
          return Fail("bad repeat in '" + w + "'");
        name = name.substr(0, star);
      }
      const auto it = phrases_.find(name);
      if (it == phrases_.end()) return Fail("phrase '" + name + "' is not defined");
      for (int i = 0; i < int(times); ++i) tokens.insert(tokens.end(), it->second.begin(), it->second.end());
    }
    return true;
  }

  bool VoiceLine(const std::string& name, const std::string& rest) {
    const int v = FindVoice(name);
    if (v < 0) return Fail("voice '" + name + "' is not declared");
    std::vector<std::string> tokens;
    if (!Expand(Words(rest), tokens)) return false;
    // Notes go on from voice.beats, so a further line for the same voice continues where the last
    // one stopped.
    ScoreVoice& voice = score_.voices[v];
    for (const std::string& t : tokens) {
      if (t == "|") {
        if (score_.meter > 0) {
          const double bars = voice.beats / score_.meter;
          // With a meter of 3, a bar line at beat 6 gives 2 bars and passes; at beat 7 it gives
          // 2.333 and is refused. The tolerance, measured in bars, is there because beats such as
          // 1/3 are not exact in a double and their sums drift.
          if (std::fabs(bars - std::round(bars)) > kBeatTolerance)
            return Fail("bar line at beat " + Number(voice.beats) + " of voice '" + name + "' is not on a bar of " +
                        Number(score_.meter) + " beats");
        }
        continue;
      }
      if (!AddNote(t, voice)) return false;
    }
    return true;
  }

  bool AddNote(const std::string& token, ScoreVoice& voice) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) return Fail("bad note '" + token + "': expected pitch:beats");
    const size_t at = token.find('@', colon);
    const std::string pitches = token.substr(0, colon);
    const std::string beatsText = token.substr(colon + 1, at == std::string::npos ? std::string::npos : at - colon - 1);
    ScoreNote note;
    note.startBeat = voice.beats;
    // The upper limit also catches a fraction that overflowed to infinity.
    if (!ParseBeats(beatsText, note.beats) || note.beats <= 0 || note.beats > 1000)
      return Fail("bad note '" + token + "': beats must be a positive number");
    if (at != std::string::npos &&
        (!ParseNumber(token.substr(at + 1), note.velocity) || note.velocity < 0 || note.velocity > 4))
      return Fail("bad note '" + token + "': velocity must be a number from 0 to 4");
    // Moved on before the test for a rest, so a rest takes up time without adding a note, and
    // rests at the end of a voice count towards its length.
    voice.beats += note.beats;
    if (pitches == "r" || pitches == "R") return true;
    size_t start = 0;
    // The <= gives a trailing '+' one more, empty pitch, which PitchHertz refuses. For "D2+A2"
    // start goes 0, 3, 6 and stops, as 6 is past the size of 5.
    while (start <= pitches.size()) {
      size_t plus = pitches.find('+', start);
      if (plus == std::string::npos) plus = pitches.size();
      double hertz;
      if (!PitchHertz(pitches.substr(start, plus - start), hertz))
        return Fail("bad note '" + token + "': '" + pitches.substr(start, plus - start) + "' is not a pitch");
      note.hertz.push_back(hertz);
      start = plus + 1;
    }
    voice.notes.push_back(note);
    return true;
  }

  bool Finish() {
    // Voices without notes are left out, so one that is unused or holds only rests cannot set the
    // length or break a loop.
    const ScoreVoice* longest = nullptr;
    for (const ScoreVoice& v : score_.voices)
      if (!v.notes.empty() && (!longest || v.beats > longest->beats)) longest = &v;
    if (!longest) return Fail("no voice has any notes");
    // Voices of a loop must end together, or one would come round before another; 24 beats against
    // 23.5 is refused. Without a loop they may differ, but the score must state its length.
    if (score_.loop) {
      for (const ScoreVoice& v : score_.voices)
        if (!v.notes.empty() && std::fabs(v.beats - longest->beats) > kBeatTolerance)
          return Fail("voice '" + v.name + "' lasts " + Number(v.beats) + " beats but '" + longest->name +
                          "' lasts " + Number(longest->beats) + ": a loop needs them equal",
                      v.line);
      if (lengthLine_) return Fail("a loop is as long as its notes: it takes no length", lengthLine_);
    } else if (score_.lengthSeconds <= 0) {
      return Fail("a sound that does not loop needs a length");
    }
    return true;
  }

  // Names of instruments, voices and phrases: letters, digits and '_'.
  bool NameOk(const std::string& name) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    // Refusing '$', '*' and ':' keeps names apart from the marks that Expand and Statement look
    // for.
    for (char c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
        return Fail("'" + name + "' is not a name: use letters, digits and _");
    return true;
  }

  // Gives the index, or -1 if there is none. Names are matched by exact case.
  int FindInstrument(const std::string& name) const {
    for (size_t i = 0; i < score_.instruments.size(); ++i)
      if (score_.instruments[i].name == name) return int(i);
    return -1;
  }
  int FindVoice(const std::string& name) const {
    for (size_t i = 0; i < score_.voices.size(); ++i)
      if (score_.voices[i].name == name) return int(i);
    return -1;
  }

  const std::string& fileName_;
  Score& score_;
  SourceError& error_;
  int line_ = 0;
  int lengthLine_ = 0;  // where the length was given, 0 if it was not
  // Tokens by phrase name, already expanded but with their bar lines kept; they do not become part
  // of the Score.
  std::map<std::string, std::vector<std::string>> phrases_;
};

}  // namespace

const std::vector<double>& ScoreInstrument::Get(const std::string& param) const {
  for (const InstrumentParam& p : params)
    if (p.name == param) return p.values;
  // An unknown name gets a single 0 rather than an empty list, so that Scalar can always read
  // element 0. It is static because a reference to it is returned.
  static const std::vector<double> kNone{0};
  return kNone;
}

bool PitchHertz(const std::string& pitch, double& hertz) {
  // Semitones above C, the note at which an octave number changes.
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (pitch.size() < 2) return false;
  // Setting this bit makes an ASCII capital small, so "a4" and "A4" are the same pitch.
  const char letter = char(pitch[0] | 0x20);
  if (letter < 'a' || letter > 'g') return false;
  int semitone = kSemitone[letter - 'a'];
  size_t i = 1;
  // Only the second character can be an accidental, so in "Bb2" the first b is the note and the
  // second the flat.
  if (pitch[i] == '#' || pitch[i] == 'b') semitone += pitch[i++] == '#' ? 1 : -1;
  // Exactly one digit must be left. The length is tested first, so "F#" is refused before a
  // character past its end is looked at.
  if (i + 1 != pitch.size() || pitch[i] < '0' || pitch[i] > '8') return false;
  // A4 gives 12 * 5 + 9 = 69, and so 440 Hz; C4 gives 60. The accidental does not change the
  // octave digit, so Cb4 is 59, the same as B3.
  const int midi = 12 * (pitch[i] - '0' + 1) + semitone;
  hertz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

bool ParseScore(const std::string& text, const std::string& fileName, Score& score, SourceError& error) {
  // Clears whatever the caller's score held, since the parser only adds to its lists. After a
  // refusal it holds what was read up to then.
  score = Score{};
  return Parser(fileName, score, error).Run(text);
}

}  // namespace assetgen
