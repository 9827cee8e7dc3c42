#pragma once
// Writer of the tab control's part of a field record (kind 16) and of the
// part of each of its pages: the page's caption, image name, state, text,
// visibility and its own list of fields.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct TabPaneSpec {
  int32_t version = 602;  // 600 writes no version word
  std::u16string caption, imageName, text;
  int32_t state = 0, visibility = 1;
  Bytes fieldList{0, 0, 0, 0};  // a window field list; by default none
};

Bytes TabPanePart(const TabPaneSpec& spec);

struct TabPartSpec {
  int32_t version = 606;
  int32_t tabHeight = 20, widthsFollowCaptions = 1, orientation = 0, tabsPerRow = 0;
  std::vector<Bytes> panes;  // each a page's part
  int32_t style = 0;
  Bytes colourTable{0};  // the field's colour table (from 606), at the block's end
};

Bytes TabPart(const TabPartSpec& spec);

// The tab's appearance record: a style description's record, then the
// tab's own part of version `version` (600 writes no version word).
struct TabAppearanceSpec {
  int32_t version = 614;
  int32_t horizontalMargin = 2, verticalMargin = 2;
  uint32_t background = 0xF2000000;
  std::u16string topImage;
  std::u16string images[5];  // bottom, left, right, scrolling top, scrolling others
  int32_t focusFlag = 1, tabSpacing = 0;
  Bytes tail;  // items of a newer writer, inside the part's size
};

Bytes TabAppearanceRecord(const TabAppearanceSpec& spec);

// The stacked-header container's part (kind 29) and its pages' parts.
struct ContainerPaneSpec {
  std::u16string caption, imageName, text;
  int32_t state = 0, visibility = 1;
  Bytes fieldList{0, 0, 0, 0};
  Bytes tail;  // items of a newer writer, inside the part's size
};

Bytes ContainerPanePart(const ContainerPaneSpec& spec);

struct PaneContainerSpec {
  int32_t version = 601;
  int32_t headerHeight = 26, imageStates = 5, animate = 1, stretch = 0;
  std::vector<Bytes> panes;
};

Bytes PaneContainerPart(const PaneContainerSpec& spec);

}  // namespace fixture
