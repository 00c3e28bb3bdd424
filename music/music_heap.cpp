// music_heap.cpp - the player's private module heap: an arena of zero-filled
// blocks that lives from the load of a song to its stop and is destroyed as a
// whole. A fixed budget keeps a hostile module from making the player ask for
// more memory than any real song needs; a request past it fails before
// anything is allocated.
#include <cstdlib>

#include "music/music_internal.h"

// One allocation of the heap, chained to the one made before it.
struct HeapBlock {
  HeapBlock* next;
  // the block's bytes follow, aligned for any value
  alignas(16) unsigned char data[1];
};

void CreateSongHeap() {
  DestroySongHeap();
  Music.heap.exists = true;
}

void* SongHeapAlloc(size_t bytes) {
  if (!Music.heap.exists || bytes > SongHeapBudget || Music.heap.bytes > SongHeapBudget - bytes) return nullptr;
  auto* block = static_cast<HeapBlock*>(std::calloc(1, offsetof(HeapBlock, data) + bytes + 1));
  if (!block) return nullptr;
  block->next = Music.heap.blocks;
  Music.heap.blocks = block;
  Music.heap.bytes += bytes;
  return block->data;
}

void DestroySongHeap() {
  HeapBlock* block = Music.heap.blocks;
  while (block) {
    HeapBlock* next = block->next;
    std::free(block);
    block = next;
  }
  Music.heap = HeapState{};
}

bool SongHeapExists() { return Music.heap.exists; }

size_t SongHeapBytes() { return Music.heap.bytes; }
