#pragma once
// The stepping rule of a frame animation, shared by the animations of
// fields and of images: frames 1..count, played forwards or backwards,
// once or in a loop, and optionally there and back (two ways).
#include <cstdint>

namespace common {

struct FrameWalk {
  int32_t count = 1;    // frames
  int32_t current = 1;  // from 1
  int32_t step = 0;     // 1 after a two-ways turn
  bool loop = true;
  bool backwards = false;
  bool twoWays = false;
};

// Moves to the next frame; false when the animation has ended.
inline bool bAdvanceFrame(FrameWalk& walk) noexcept {
  if (walk.count < 1) return false;
  // At most a turn, then a new cycle, before a frame is taken.
  for (int32_t round = 0; round < 3; ++round) {
    if (walk.backwards != (walk.step != 0)) {
      if (walk.current != 1) {
        --walk.current;
        return true;
      }
    } else if (walk.current != walk.count) {
      ++walk.current;
      return true;
    }
    if (walk.twoWays && walk.step == 0) {
      walk.step = 1;  // the turn: the same way test again
      continue;
    }
    if (!walk.loop) return false;
    walk.current = walk.backwards ? walk.count : 1;
    walk.step = 0;
    if (!walk.twoWays || walk.count <= 1) return true;
  }
  return true;
}

}  // namespace common
