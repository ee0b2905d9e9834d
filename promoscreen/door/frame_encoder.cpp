// SPDX-License-Identifier: GPL-2.0-or-later
// Pieces of an encoded frame, ended at its cuts.
#include "promoscreen/door/frame_encoder.h"

namespace promoscreen {

std::vector<std::size_t> PieceEnds(const EncodedFrame& frame, std::size_t size) {
  std::vector<std::size_t> ends;
  std::size_t start = 0;
  std::size_t lastCut = 0;
  for (const std::size_t cut : frame.cuts) {
    if (cut - start > size && lastCut > start) {
      ends.push_back(lastCut);
      start = lastCut;
    }
    lastCut = cut;
  }
  if (frame.bytes.size() - start > size && lastCut > start && lastCut < frame.bytes.size())
    ends.push_back(lastCut);
  ends.push_back(frame.bytes.size());
  return ends;
}

}  // namespace promoscreen
