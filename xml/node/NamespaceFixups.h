#pragma once
// Namespace fix-ups of elements and attributes: fresh prefixes, making sure
// a node is in a URI's namespace, and folding a declaration into an outer one.
#include <string>

struct _xmlNode;

// The format ("%d" filled with 1, 2, 3 ...) until the text is no prefix
// declared in scope of the node; without a node, filled with 1. Empty when
// the format has no single "%d" (other directives are refused).
std::string MakeFreshPrefix(const _xmlNode* node, const char* format);

// Puts the element or attribute in the URI's namespace: a declaration of it
// in scope when one applies (a default one only to an element, and only the
// innermost), else a new declaration with a fresh prefix on the element.
// A null or empty URI changes nothing.
_xmlNode* EnsureNamespace(_xmlNode* node, const char* uri);

// When the element's prefixed namespace is declared with another prefix in
// its parent's scope, the element, its attributes and descendants use the
// outer declaration and the element's own one is removed.
void CollapseNamespaceDeclaration(_xmlNode* node);
