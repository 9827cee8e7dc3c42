#pragma once
// The collections the language runtime indexes, walks and edits on the
// component's objects, as the faces of common/component: a document's
// top-level nodes and a node's children, attributes, namespace
// declarations and same-named siblings as lists (0-based positions), and a
// node's children and attributes by name as keyed lists (a missing name is
// created on read, provisionally). Each face holds a reference on its
// owner and hands out the items' language faces with one reference.
#include "common/component/KeyedCollectionFace.h"
#include "common/component/ListCollectionFace.h"

class CXmlDocument;
class CXmlNode;

// The accessors of the type records: a new face with one reference, or null.
IListCollectionFace* pTopLevelNodesFace(void* documentFace) noexcept;
IKeyedCollectionFace* pTopLevelByNameFace(void* documentFace) noexcept;
IListCollectionFace* pChildrenFace(void* nodeFace) noexcept;
IKeyedCollectionFace* pChildrenByNameFace(void* nodeFace) noexcept;
IListCollectionFace* pSiblingsFace(void* nodeFace) noexcept;
IListCollectionFace* pAttributesFace(void* nodeFace) noexcept;
IKeyedCollectionFace* pAttributesByNameFace(void* nodeFace) noexcept;
IListCollectionFace* pNamespacesFace(void* nodeFace) noexcept;
