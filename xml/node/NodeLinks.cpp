#include "xml/node/NodeLinks.h"

#include <libxml/tree.h>

bool bIsSelfOrAncestor(const _xmlNode* ancestor, const _xmlNode* node) {
  for (; node; node = node->parent) {
    if (node == ancestor) return true;
  }
  return false;
}

_xmlNode* LinkBefore(_xmlNode* node, _xmlNode* before) {
  if (!node || !before || !before->parent || node->doc != before->doc || bIsSelfOrAncestor(node, before))
    return nullptr;
  xmlUnlinkNode(node);
  node->parent = before->parent;
  node->prev = before->prev;
  node->next = before;
  if (before->prev)
    before->prev->next = node;
  else
    before->parent->children = node;
  before->prev = node;
  return node;
}

void DeleteNode(_xmlNode* node) {
  if (!node) return;
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

void DeleteChildren(_xmlNode* node) {
  if (!node) return;
  xmlNodePtr list = node->children;
  node->children = node->last = nullptr;
  xmlFreeNodeList(list);
}
