// Pixel maps as text: palettes, colour maps, drawn pictures and sheets cut
// into tiles, each tile either drawn or made from others by a few directives.
//
// A source is read line by line; '#' starts a comment line (not among a
// picture's rows, which are read as they stand).
//   use FILE                       read FILE (beside this one) first, once
//   palette ... end                lines "C R G B": character C stands for that colour;
//                                  '.' is always the key blue and nothing else may be
//   map NAME ... end               pairs "AB": colour A becomes colour B under `recolour NAME`
//   part NAME W H                  followed by H rows of W characters: a picture kept for reuse
//   part NAME = RECIPE             the same, made from other pictures
//   sheet FILE TW TH ACROSS DOWN [opaque]
//                                  the sheet that the following tiles belong to; opaque
//                                  sheets may hold no key blue
//   tile N                         followed by TH rows of TW characters
//   tile N = RECIPE                tile N made from other pictures
//   tile N-M = RECIPE              tiles N to M alike; '*' in a recipe stands for each number
// A recipe is a picture followed by steps, read left to right:
//   pictures: K (tile K of this sheet), SHEET:K (tile K of an earlier sheet), @NAME (a part),
//             fill C W H (a plain picture)
//   steps:    mirror (left to right), flip (top to bottom), shift DX DY (vacated pixels
//             become key blue), recolour MAP, crop X Y W H, over PICTURE [X Y]
//             (its pixels other than key blue laid on top with its
//             corner at X Y, which may lie outside: the overhang is cut off)
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

// One finished sheet: its file name and how the game cuts it.
struct PixelSheet {
  std::string file;
  int tileWidth = 0;
  int tileHeight = 0;
  int across = 0;
  int down = 0;
  bool opaque = false;
  Picture picture;
};

// Reads the sources in the order given (each with the files it uses) and
// answers every sheet they define, in the order defined. False with `error`
// naming the file and line of the first fault.
bool ReadPixelMaps(const std::vector<std::string>& paths, std::vector<PixelSheet>& sheets, SourceError& error);

}  // namespace assetgen
