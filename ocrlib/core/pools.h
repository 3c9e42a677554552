// The fixed pools of the structure analysis: the regions of the structure
// tree, the chain nodes between scan lines and their transitions.
#pragma once

#include <cstdint>

#include "ocrlib/core/error_stack.h"

// ---- fixed pools (pools.cpp) ---------------------------------------------------
// Records are taken in order and released all at once by a reset; a full pool
// pushes 14 and fails. Contents are not cleared by a reset.
constexpr int kCellNodePoolSize = 50;
constexpr int kChainNodePoolSize = 50;
constexpr int kListNodePoolSize = 500;
constexpr int kMaxCellPairs = 20;
constexpr int kMaxCellChildren = 10;
constexpr int kMaxNodeLinks = 10;

struct ListNode;

// A region of the structure tree.
struct CellNode {
  uint32_t number;
  int32_t pairCount;
  uint32_t pairKinds[kMaxCellPairs];
  ListNode* pairItems[kMaxCellPairs];
  uint32_t listStart;  // set by the owner
  int32_t childCount;
  CellNode* children[kMaxCellChildren];
};

// One change of the run structure between two neighbouring scan lines.
struct ChainNode {
  uint32_t index;  // 1-based: upper structure record + 1
  int32_t entryCounts[2];  // [side]: 0 upper list, 1 lower list
  ListNode* heads[2];
  ChainNode* next;
  ChainNode* prev;
};

// One transition of a scan line (or its closing sentinel).
struct ListNode {
  uint32_t sequence;  // within its chain node: upper list, then lower
  int32_t linkCount;
  ListNode* links[kMaxNodeLinks];  // nodes of the other list
  ListNode* next;
  ListNode* prev;
  ListNode* twin;  // the same transition in the neighbouring chain node
  uint32_t parity;  // 1 even entry index (run start), 0 odd (run end)
  uint32_t side;    // 0 upper list, 1 lower list
  uint32_t recordIndex;  // structure record (scan line), 0-based
  uint32_t ownerMark;
  ChainNode* chainNode;
  uint32_t position;  // in its list
};

void ResetCellNodePool();
CellNode* AllocCellNode();
void AddCellNodeItem(CellNode* node, CellNode* child);
int AddCellPair(CellNode* node, uint32_t kind, ListNode* item);
void ResetListNodePools();
ChainNode* AllocChainNode();
ListNode* AllocListNode();
ListNode* AllocListNodeRun(int n);  // null for n below 1

int AddNodeLink(ListNode* node, ListNode* other);
int LinkListNodes(ListNode* a, ListNode* b);
void RemoveNodeLink(ListNode* node, ListNode* other);
// Position of the replaced link; 0 also when `old` is absent.
int ReplaceNodeLink(ListNode* node, ListNode* old, ListNode* replacement);
// Hand the links of a node leaving its list to the survivor beside it.
// Return 0, or -9 after 14 when the survivor has no room for them; then no
// list has changed.
int TransferLinksAppend(ListNode* survivor, ListNode* removed);
int TransferLinksPrepend(ListNode* removed, ListNode* survivor);
int IndexOfListNode(const ChainNode* chain, int side, const ListNode* node);
ListNode* GetChainListItem(const ChainNode* chain, int side, int n);
// Takes x and a neighbour out of their list (see pools.cpp). The list stays
// as it was when the pair has no partner, or after 14 when the survivor has
// no room for the links it would gain; the result is then null.
ListNode* RemoveListNodePair(ListNode* x, int direction);
