// The filter of the 33-hole cross's succeeding positions that the build embeds
// (tools/endgamegen writes it, endgame_data.S carries it into the program). A build without it
// (the browser's) searches without.
#include "solver/endgame.h"

#ifdef ZERVINY_EMBEDDED_ENDGAME
extern "C" const unsigned char zerviny_endgame_cross[];
extern "C" const unsigned char zerviny_endgame_cross_end[];
#endif

namespace solver {

std::optional<EndgameFilter> EmbeddedEndgame(const WorkingBoard& board) {
#ifdef ZERVINY_EMBEDDED_ENDGAME
  return ReadEndgameImage(
      board, zerviny_endgame_cross,
      static_cast<std::size_t>(zerviny_endgame_cross_end - zerviny_endgame_cross));
#else
  (void)board;
  return std::nullopt;
#endif
}

}  // namespace solver
