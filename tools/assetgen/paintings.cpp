#include "tools/assetgen/assetgen.h"

namespace assetgen {

// Placeholder until this stage is written.
bool MakePaintings(const std::string&, const std::string&, SourceError&) { return true; }

}  // namespace assetgen
