/*
 * Files texts in order as they arrive, so taking one out just unhooks the head. The forward links
 * own the nodes and the back links are plain pointers. Each insertion charges the host heap one
 * fixed node size and each removal gives it back. A changed key position does not reorder stored
 * texts, so set it while the list is empty.
 */
#include "lib/data/sortedlist.h"

#include <memory>

#include "platform/host.h"

namespace velta {

namespace {

struct SortedNode {
  std::string text;
  SortedNode* prev = nullptr;
  std::unique_ptr<SortedNode> next;
};

// Heap bytes of a node: a string of 255 characters and two pointers.
constexpr std::size_t kSortedNodeSize = 256 + 2 * 4;

struct SortedListState {
  std::unique_ptr<SortedNode> head;
  Word keyStart = 1;
};

SortedListState sorted;

// Position 0 acts like 1. With position 3, "abcd" is compared as "cd", while "ab" has an empty key
// and sorts before it.
std::string_view Key(std::string_view text) {
  const std::size_t from = sorted.keyStart > 0 ? sorted.keyStart - 1u : 0u;
  return from < text.size() ? text.substr(from) : std::string_view{};
}

// Compares by unsigned byte codes; a prefix is the smaller.
bool KeyGreater(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca > cb;
  }
  return a.size() > b.size();
}

}  // namespace

void InitSortedList() { sorted = SortedListState{}; }

void InsertSorted(std::string_view text) {
  text = text.substr(0, 255);
  const std::string_view key = Key(text);
  SortedNode* previous = nullptr;
  SortedNode* found = sorted.head.get();
  while (found && KeyGreater(key, Key(found->text))) {
    previous = found;
    found = found->next.get();
  }
  platform::TheHost().heap.Allocate(kSortedNodeSize);
  auto node = std::make_unique<SortedNode>();
  node->text = std::string(text);
  node->prev = previous;
  std::unique_ptr<SortedNode>& link = previous ? previous->next : sorted.head;
  // The old successor moves into the new node before the link takes that node; assigning the link
  // first would destroy the rest of the list.
  node->next = std::move(link);
  if (node->next) node->next->prev = node.get();
  link = std::move(node);
}

std::string TakeFirst() {
  if (!sorted.head) return "NIL";
  std::unique_ptr<SortedNode> first = std::move(sorted.head);
  sorted.head = std::move(first->next);
  if (sorted.head) sorted.head->prev = nullptr;
  platform::TheHost().heap.Release(kSortedNodeSize);
  return std::move(first->text);
}

bool SortedListEmpty() { return sorted.head == nullptr; }
Word SortKeyStart() { return sorted.keyStart; }
void SetSortKeyStart(Word position) { sorted.keyStart = position; }

}  // namespace velta
