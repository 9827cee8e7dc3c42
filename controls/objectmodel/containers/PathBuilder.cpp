#include "controls/objectmodel/containers/PathBuilder.h"

void CPathBuilder::AddLine(PathPoint from, PathPoint to) {
  coordinates_.reserve(coordinates_.size() + 4);
  coordinates_.insert(coordinates_.end(), {from.x, from.y, to.x, to.y});
  segments_.push_back(kLine);
}

void CPathBuilder::AddCurve(PathPoint first, PathPoint second, PathPoint third) {
  coordinates_.reserve(coordinates_.size() + 6);
  coordinates_.insert(coordinates_.end(), {first.x, first.y, second.x, second.y, third.x, third.y});
  segments_.push_back(kCurve);
}
