#pragma once
// Link descriptions: pairs of element paths (own side, partner side) read
// from a text of lines, one description a line, its two paths separated by
// a tab. A prefix given to the reading names the own element, whose levels
// are taken off the own paths that begin with it.
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/code/paths/ElementPaths.h"

struct CLinkDescription {
  CRefString ownPathText;     // the line's first field as written
  CRefString ownElementName;  // the own path's first segment (read without prefix)
  SPathSegments own;
  SPathSegments partner;
};

// An empty description, ready to be filled.
void InitLinkDescription(CLinkDescription* description) noexcept;

// Empties the list, then appends one description per line of the text.
// False when a path holds an empty segment or an own path begins with the
// prefix but goes on inside a name; the descriptions read before stay.
bool bReadLinkDescriptions(std::vector<CLinkDescription>* list, const char16_t* prefix, const char16_t* text);
