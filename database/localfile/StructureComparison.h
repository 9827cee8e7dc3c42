#pragma once
// What a new description of a local file changes: the marks of the change
// plan read from the old description and the new one.
#include <string>

class CFileDescription;
struct CStructureChange;

// Refuses, before anything is written, a description older than the file
// (72202, unless the plan accepts a lower generation or other names) or
// one of other identification names (72203 for the first, 72204 for the
// second, unless the plan accepts it); the data file's path goes with the
// error.
void CheckStructureChange(const CFileDescription& old, const CFileDescription& now, const CStructureChange& plan,
                          const std::u16string& dataPath);

// Items are matched by name. The records are rewritten when they are not
// stored alike (an item added, removed, moved, retyped or resized; other
// options, identification names or full-text indexes; another password);
// an index, full-text index or memo file the new description has is
// rebuilt when its definition changed, when the records are rewritten, or
// when other identification names are accepted.
void CompareStructures(const CFileDescription& old, const CFileDescription& now, CStructureChange& plan);
