// The door and hit sounds and the town's music, synthesised from the scores
// in assets/sound/.
#include <fstream>
#include <sstream>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/sound_render.h"

namespace assetgen {

namespace {

struct SoundFile {
  const char* source;  // under the assets folder
  const char* output;  // the name the game loads
  int mp3Kilobits;     // 0: a WAV file
};

// clang-format off
const SoundFile kSoundFiles[] = {
  // source            output                      MP3 kbit/s
  {"sound/door.txt",   "Door03Close@11.wav",       0},
  {"sound/hit.txt",    "bin091223223946001.mp3",   128},
  {"sound/town.txt",   "timidi95.mp3",             192},
};
// clang-format on

}  // namespace

bool MakeSounds(const std::string& assetsDir, const std::string& outDir, SourceError& error) {
  for (const SoundFile& sound : kSoundFiles) {
    const std::string source = assetsDir + "/" + sound.source;
    const std::string output = outDir + "/" + sound.output;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      error = {source, 0, "cannot be read"};
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Score score;
    if (!ParseScore(text.str(), source, score, error)) return false;
    const Audio audio = RenderScore(score);
    std::string reason = "cannot be written";
    const bool written =
        sound.mp3Kilobits ? WriteMp3(output, audio, sound.mp3Kilobits, reason) : WriteWav(output, audio);
    if (!written) {
      error = {output, 0, reason};
      return false;
    }
  }
  return true;
}

}  // namespace assetgen
