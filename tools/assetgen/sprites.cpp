#include "tools/assetgen/assetgen.h"

namespace assetgen {

// Placeholder until this stage is written.
bool MakeSprites(const std::string&, const std::string&, SourceError&) { return true; }

}  // namespace assetgen
