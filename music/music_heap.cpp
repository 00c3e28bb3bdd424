// music_heap.cpp - the player's private module heap: an arena of zero-filled
// blocks that lives from the load of a song to its stop and is destroyed as a
// whole. A fixed budget keeps a hostile module from making the player ask for
// more memory than any real song needs; a request past it fails before
// anything is allocated.
#include <cstdlib>

#include "music/music_internal.h"

namespace {

struct HeapBlock {
  HeapBlock* next;
  // the block's bytes follow, aligned for any value
  alignas(16) unsigned char data[1];
};

// The heap of the loaded song. Set by CreateSongHeap, wiped by DestroySongHeap.
struct HeapState {
  bool exists;
  HeapBlock* blocks;
  size_t bytes;
};
HeapState Heap;

} // namespace

void CreateSongHeap() {
  DestroySongHeap();
  Heap.exists = true;
}

void* SongHeapAlloc(size_t bytes) {
  if (!Heap.exists || bytes > SongHeapBudget || Heap.bytes > SongHeapBudget - bytes) return nullptr;
  auto* block = static_cast<HeapBlock*>(std::calloc(1, offsetof(HeapBlock, data) + bytes + 1));
  if (!block) return nullptr;
  block->next = Heap.blocks;
  Heap.blocks = block;
  Heap.bytes += bytes;
  return block->data;
}

void DestroySongHeap() {
  HeapBlock* block = Heap.blocks;
  while (block) {
    HeapBlock* next = block->next;
    std::free(block);
    block = next;
  }
  Heap = HeapState{};
}

bool SongHeapExists() { return Heap.exists; }

size_t SongHeapBytes() { return Heap.bytes; }
