#pragma once
// The choice among the thumbnails of an object memo: the thumbnail data
// (kind 1: the source's width and height, the definition count, a bitmap
// of the entries present, then per definition a length and either a
// width, a height and the image bytes or a reason text and a zero byte)
// searched for the entry that best fits a requested size.
#include <cstdint>
#include <vector>

// The image bytes of the present entry closest to the size: with mode 3,
// 7 or 8 an entry must reach both the width and the height, with any other
// mode one of them; the distance is the larger overshoot, the first entry
// wins ties and an exact fit ends the search. Empty when none qualifies or
// the data is not of kind 1; entries running past the data end the search.
std::vector<uint8_t> BestThumbnail(const std::vector<uint8_t>& data, int32_t width, int32_t height, uint32_t mode);
