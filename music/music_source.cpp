// music_source.cpp - the three module sources the loader reads through:
// memory, a file (read in aligned 8 KB pieces through a cache), and the
// program's table of built-in modules. Runs on the caller's thread of
// PlaySong. Reads past the end of the data deliver nothing and leave the
// destination as it was; the read position still grows by the full count.
#include <cstdio>
#include <cstring>

#include "music/music_internal.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t CacheBytes = 8192;

enum SourceKind { SourceNone, SourceMemory, SourceFile };

// The source of the load in progress. Set by OpenModuleSource, wiped by
// CloseModuleSource.
struct ModuleSource {
  SourceKind kind;
  uint64_t size;     // bytes the data holds (files: the largest 32-bit value)
  int64_t position;  // read position; may run past the size
  const uint8_t* data;
  FILE* file;
  uint8_t cache[CacheBytes];
  int64_t cacheBase;    // -1: empty
  uint32_t cacheFilled; // bytes of the cache the file really delivered
};
ModuleSource Source;

// The program's built-in modules. Set by SetSongResources and kept.
struct ResourceTable {
  const SongResource* entries;
  uint32_t count;
};
ResourceTable Resources;

void ReadMemory(uint8_t* dst, uint32_t count) {
  if (Source.position >= 0 && static_cast<uint64_t>(Source.position) < Source.size) {
    uint64_t available = Source.size - static_cast<uint64_t>(Source.position);
    uint64_t n = count < available ? count : available;
    std::memcpy(dst, Source.data + Source.position, n);
  }
  Source.position += count;
}

// Reads bytes [offset, offset + count) of the file straight into dst, as
// far as the file reaches.
uint32_t ReadFileAt(int64_t offset, uint8_t* dst, uint32_t count) {
  if (std::fseek(Source.file, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  return static_cast<uint32_t>(std::fread(dst, 1, count, Source.file));
}

void ReadFromFile(uint8_t* dst, uint32_t count) {
  while (count > 0) {
    int64_t pos = Source.position;
    if (Source.cacheBase >= 0 && pos >= Source.cacheBase && pos < Source.cacheBase + CacheBytes) {
      uint32_t inCache = static_cast<uint32_t>(Source.cacheBase + CacheBytes - pos);
      uint32_t n = count < inCache ? count : inCache;
      uint32_t offset = static_cast<uint32_t>(pos - Source.cacheBase);
      // Only the bytes the file delivered are copied: past the end nothing.
      if (offset < Source.cacheFilled) {
        uint32_t real = Source.cacheFilled - offset;
        std::memcpy(dst, Source.cache + offset, n < real ? n : real);
      }
      dst += n;
      count -= n;
      Source.position += n;
      continue;
    }
    int64_t end = (pos + count) & ~static_cast<int64_t>(CacheBytes - 1);
    if (end > pos) {
      uint32_t n = static_cast<uint32_t>(end - pos);
      ReadFileAt(pos, dst, n);
      dst += n;
      count -= n;
      Source.position += n;
    }
    Source.cacheBase = Source.position & ~static_cast<int64_t>(CacheBytes - 1);
    Source.cacheFilled = ReadFileAt(Source.cacheBase, Source.cache, CacheBytes);
  }
}

const SongResource* FindResource(const void* name, uint32_t module) {
  if (module != 0) return nullptr; // only the program itself holds a table
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  for (uint32_t i = 0; i < Resources.count; i++) {
    const SongResource& entry = Resources.entries[i];
    if (id < 0x10000) {
      if (entry.id == id) return &entry;
    } else if (entry.name && std::strcmp(entry.name, static_cast<const char*>(name)) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

} // namespace

void SetSongResources(const SongResource* table, uint32_t count) {
  Resources.entries = table;
  Resources.count = table ? count : 0;
}

bool OpenModuleSource(const void* data, uint32_t length, uint32_t flags) {
  CloseModuleSource();
  if (flags & SongFromMemory) {
    Source.kind = SourceMemory;
    Source.data = static_cast<const uint8_t*>(data);
    Source.size = data ? length : 0;
    return data != nullptr;
  }
  if (flags & SongFromFile) {
    // Only a regular file: a FIFO or a device in its place would block the open.
    Source.file = OpenRegularFile(static_cast<const char*>(data));
    Source.kind = SourceFile;
    Source.size = 0xFFFFFFFFu; // the length is not looked up: every seek is accepted
    Source.cacheBase = -1;
    if (!Source.file) {
      Source.kind = SourceMemory; // reads deliver nothing
      Source.size = 0;
      return false;
    }
    return true;
  }
  const SongResource* entry = FindResource(data, length);
  Source.kind = SourceMemory;
  if (!entry) return false;
  Source.data = static_cast<const uint8_t*>(entry->data);
  Source.size = entry->data ? entry->size : 0;
  return true;
}

void ReadModule(void* dst, uint32_t count) {
  auto* out = static_cast<uint8_t*>(dst);
  if (Source.kind == SourceFile) {
    ReadFromFile(out, count);
  } else {
    ReadMemory(out, count);
  }
}

void SeekModule(int64_t offset, bool relative) {
  int64_t target = relative ? Source.position + offset : offset;
  if (target >= 0 && static_cast<uint64_t>(target) <= Source.size) Source.position = target;
}

int64_t ModuleReadPosition() { return Source.position; }

void CloseModuleSource() {
  if (Source.file) std::fclose(Source.file);
  Source.kind = SourceNone;
  Source.size = 0;
  Source.position = 0;
  Source.data = nullptr;
  Source.file = nullptr;
  Source.cacheBase = -1;
  Source.cacheFilled = 0;
}
