#pragma once
// Linking a node into a sibling list, shared by documents and nodes.
struct _xmlNode;

// True when `ancestor` is `node` or one of its ancestors.
bool bIsSelfOrAncestor(const _xmlNode* ancestor, const _xmlNode* node);

// Unlinks the node and links it as `before`'s previous sibling. Both must be
// of the same document; null when they are not, when `before` has no parent
// or when the node contains `before`.
_xmlNode* LinkBefore(_xmlNode* node, _xmlNode* before);

// Unlinks the node and frees it with its subtree.
void DeleteNode(_xmlNode* node);

// Frees the node's children; its child and last-child links become null.
void DeleteChildren(_xmlNode* node);
