#pragma once
// What a new description of a local file changes: the marks of the change
// plan read from the old description and the new one.
class CFileDescription;
struct CStructureChange;

// Items are matched by name. The records are rewritten when they are not
// stored alike (an item added, removed, moved, retyped or resized; other
// options, identification names or full-text indexes; another password);
// an index, full-text index or memo file the new description has is
// rebuilt when its definition changed, when the records are rewritten, or
// when other identification names are accepted.
void CompareStructures(const CFileDescription& old, const CFileDescription& now, CStructureChange& plan);
