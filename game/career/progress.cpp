// progress.cpp - the career progress: its rules and its checked file.
#include "game/career/progress.h"

#include <cerrno>
#include <cstring>

#include "platform/little_endian.h"
#include "platform/platform.h"

namespace {

// Turns the medals and best times of a career into checksummed bytes and back, and works out what
// a finished race adds to them and which tiers that opens. Writing builds the whole image in
// memory before the file is replaced. Reading goes through a size limit and then the decoder,
// which hands over a complete progress or an all-zero one. Entries are matched by stem on reading,
// but in memory a track is its index in CareerTracks.
constexpr uint8_t Magic[4] = {'D', 'P', 'R', 'G'};
constexpr size_t StemBytes = 32, EntryBytes = StemBytes + 8, HeaderBytes = 12;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  WriteLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

}  // namespace

std::vector<uint8_t> EncodeProgress(const CareerProgress& p) {
  std::vector<uint8_t> out(Magic, Magic + 4);
  Put32(out, ProgressVersion);
  Put32(out, CareerTrackCount);
  for (int i = 0; i < CareerTrackCount; i++) {
    uint8_t stem[StemBytes] = {};
    // Copying at most 31 characters leaves the last byte zero, which DecodeProgress demands before
    // it treats the field as a string.
    std::strncpy(reinterpret_cast<char*>(stem), CareerTracks[i].stem, StemBytes - 1);
    out.insert(out.end(), stem, stem + StemBytes);
    Put32(out, static_cast<uint32_t>(p.medals[i]));
    Put32(out, static_cast<uint32_t>(p.bestSteps[i]));
  }
  // Must come last: the sum covers all bytes appended so far, header included.
  Put32(out, FileChecksum(out.data(), out.size()));
  return out;
}

std::string DecodeProgress(const uint8_t* d, size_t size, CareerProgress& p) {
  p = CareerProgress{};
  if (size < HeaderBytes + 4 || std::memcmp(d, Magic, 4) != 0) return "not a progress file";
  if (ReadLE32(d + 4) > ProgressVersion || ReadLE32(d + 4) == 0) return "made by a newer version of the game";
  uint32_t count = ReadLE32(d + 8);
  // The count is bounded before it is multiplied, so the size sum cannot wrap. Twelve tracks need
  // 12 + 12 * 40 + 4 = 496 bytes; a shorter table is accepted and its absent tracks stay at zero.
  if (count > static_cast<uint32_t>(CareerTrackCount) || size != HeaderBytes + count * EntryBytes + 4)
    return "wrong length";
  if (FileChecksum(d, size - 4) != ReadLE32(d + size - 4)) return "checksum does not match";
  // Filled separately so that a bad entry halfway through leaves p all zero.
  CareerProgress read = {};
  for (uint32_t e = 0; e < count; e++) {
    const uint8_t* entry = d + HeaderBytes + e * EntryBytes;
    if (entry[StemBytes - 1] != 0) return "bad track name";
    const char* stem = reinterpret_cast<const char*>(entry);
    uint32_t medal = ReadLE32(entry + StemBytes), best = ReadLE32(entry + StemBytes + 4);
    // A larger time would turn negative in the int it is stored in.
    if (medal > MedalGold || best > 0x7fffffffu) return "bad medal or time";
    // A track no longer in the career is dropped.
    for (int i = 0; i < CareerTrackCount; i++)
      if (std::strcmp(CareerTracks[i].stem, stem) == 0) {
        read.medals[i] = static_cast<Medal>(medal);
        read.bestSteps[i] = static_cast<int>(best);
      }
  }
  p = read;
  return "";
}

std::string ReadProgressFile(const char* path, CareerProgress& p) {
  std::vector<uint8_t> data;
  int error = ReadWholeFile(path, HeaderBytes + CareerTrackCount * EntryBytes + 4, data);
  p = CareerProgress{};
  // Kept apart from damage: RunCareer's loader starts afresh on this exact text without setting a
  // file aside.
  if (error == ENOENT) return "missing";
  if (error == EFBIG) return "wrong length";
  if (error != 0) return std::string("cannot be opened: ") + std::strerror(error);
  return DecodeProgress(data.data(), data.size(), p);
}

std::string WriteProgressFile(const char* path, const CareerProgress& p) {
  std::vector<uint8_t> bytes = EncodeProgress(p);
  int error = ReplaceFile(path, bytes.data(), bytes.size());
  if (error != 0) return std::string("cannot write ") + path + ": " + std::strerror(error);
  return "";
}

int MedalsInTier(const CareerProgress& p, int tier) {
  int n = 0;
  for (int i = tier * TracksPerTier; i < (tier + 1) * TracksPerTier; i++) n += p.medals[i] != MedalNone;
  return n;
}

bool TierOpen(const CareerProgress& p, int tier) {
  // The first test also keeps tier - 1 from going negative. Tier 1 needs three medals among tracks
  // 0 to 3; a tier past the last is never open.
  return tier <= 0 || (tier < CareerTiers && MedalsInTier(p, tier - 1) >= MedalsToOpenTier);
}

bool TakeCareerRace(CareerProgress& p, int track, int totalSteps, Medal medal) {
  if (track < 0 || track >= CareerTrackCount || totalSteps <= 0) return false;
  bool better = false;
  // Zero stands for no time yet, so it has to be tested before the comparison. Time and medal
  // improve independently, and an equal total changes nothing.
  if (p.bestSteps[track] == 0 || totalSteps < p.bestSteps[track]) p.bestSteps[track] = totalSteps, better = true;
  if (medal > p.medals[track]) p.medals[track] = medal, better = true;
  return better;
}
