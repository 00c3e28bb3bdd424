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

uint32_t ReadMemory(uint8_t* dst, uint32_t count) {
  uint64_t n = 0;
  if (Music.source.position >= 0 && static_cast<uint64_t>(Music.source.position) < Music.source.size) {
    uint64_t available = Music.source.size - static_cast<uint64_t>(Music.source.position);
    n = count < available ? count : available;
    std::memcpy(dst, Music.source.data + Music.source.position, n);
  }
  Music.source.position += count;
  return static_cast<uint32_t>(n);
}

// Reads bytes [offset, offset + count) of the file straight into dst, as
// far as the file reaches.
uint32_t ReadFileAt(int64_t offset, uint8_t* dst, uint32_t count) {
  if (std::fseek(Music.source.file, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  return static_cast<uint32_t>(std::fread(dst, 1, count, Music.source.file));
}

uint32_t ReadFromFile(uint8_t* dst, uint32_t count) {
  uint32_t delivered = 0;
  while (count > 0) {
    int64_t pos = Music.source.position;
    if (Music.source.cacheBase >= 0 && pos >= Music.source.cacheBase && pos < Music.source.cacheBase + SourceCacheBytes) {
      uint32_t inCache = static_cast<uint32_t>(Music.source.cacheBase + SourceCacheBytes - pos);
      uint32_t n = count < inCache ? count : inCache;
      uint32_t offset = static_cast<uint32_t>(pos - Music.source.cacheBase);
      // Only the bytes the file delivered are copied: past the end nothing.
      if (offset < Music.source.cacheFilled) {
        uint32_t real = Music.source.cacheFilled - offset;
        std::memcpy(dst, Music.source.cache + offset, n < real ? n : real);
        delivered += n < real ? n : real;
      }
      dst += n;
      count -= n;
      Music.source.position += n;
      continue;
    }
    int64_t end = (pos + count) & ~static_cast<int64_t>(SourceCacheBytes - 1);
    if (end > pos) {
      uint32_t n = static_cast<uint32_t>(end - pos);
      delivered += ReadFileAt(pos, dst, n);
      dst += n;
      count -= n;
      Music.source.position += n;
    }
    Music.source.cacheBase = Music.source.position & ~static_cast<int64_t>(SourceCacheBytes - 1);
    Music.source.cacheFilled = ReadFileAt(Music.source.cacheBase, Music.source.cache, SourceCacheBytes);
  }
  return delivered;
}

const SongResource* FindResource(const void* name, uint32_t module) {
  if (module != 0) return nullptr; // only the program itself holds a table
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  for (uint32_t i = 0; i < Music.resources.count; i++) {
    const SongResource& entry = Music.resources.entries[i];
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
  Music.resources.entries = table;
  Music.resources.count = table ? count : 0;
}

bool OpenModuleSource(const void* data, uint32_t length, uint32_t flags) {
  CloseModuleSource();
  if (flags & SongFromMemory) {
    Music.source.kind = SourceMemory;
    Music.source.data = static_cast<const uint8_t*>(data);
    Music.source.size = data ? length : 0;
    return data != nullptr;
  }
  if (flags & SongFromFile) {
    // Only a regular file: a FIFO or a device in its place would block the open.
    Music.source.file = OpenRegularFile(static_cast<const char*>(data));
    Music.source.kind = SourceFile;
    Music.source.size = 0xFFFFFFFFu; // the length is not looked up: every seek is accepted
    Music.source.cacheBase = -1;
    if (!Music.source.file) {
      Music.source.kind = SourceMemory; // reads deliver nothing
      Music.source.size = 0;
      return false;
    }
    return true;
  }
  const SongResource* entry = FindResource(data, length);
  Music.source.kind = SourceMemory;
  if (!entry) return false;
  Music.source.data = static_cast<const uint8_t*>(entry->data);
  Music.source.size = entry->data ? entry->size : 0;
  return true;
}

uint32_t ReadModule(void* dst, uint32_t count) {
  auto* out = static_cast<uint8_t*>(dst);
  if (Music.source.kind == SourceFile) return ReadFromFile(out, count);
  return ReadMemory(out, count);
}

void SeekModule(int64_t offset, bool relative) {
  int64_t target = relative ? Music.source.position + offset : offset;
  if (target >= 0 && static_cast<uint64_t>(target) <= Music.source.size) Music.source.position = target;
}

int64_t ModuleReadPosition() { return Music.source.position; }

void CloseModuleSource() {
  if (Music.source.file) std::fclose(Music.source.file);
  Music.source.kind = SourceNone;
  Music.source.size = 0;
  Music.source.position = 0;
  Music.source.data = nullptr;
  Music.source.file = nullptr;
  Music.source.cacheBase = -1;
  Music.source.cacheFilled = 0;
}
