// track_record.h - the best lap record beside a track ("maps/test.Map.best"):
// read when a race starts, replaced only by a faster lap. Several games may
// race on one track at once, so every look at the file that leads to a
// change is made under a lock ("<record>.lock") and a record is never
// overwritten unread:
//   - a record of another content of the track is set aside as
//     "<record>.<its content hash>" (and taken back when that content is
//     raced again);
//   - a record this build cannot read is set aside as "<record>.newer" (a
//     newer version wrote it) or "<record>.damaged", or the first free
//     "-2", "-3", ... of that name, before a new one is stored;
//   - a record of this content is replaced only by a lap faster than it.
// Nothing is set aside over another file. What the player is to be told
// comes back as lines of text; nothing here prints or draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/race/record_file.h"

// Reads the record at path for a race on the track content trackHash. True
// with the record in best when there is one of this content.
bool LoadTrackRecord(const std::string& path, uint64_t trackHash, LapRecord& best, std::vector<std::string>& said);

enum StoreOutcome {
  LapStored,       // lap is the record now
  RecordWasFaster, // the record stored meanwhile is as fast or faster: kept, and given back in best
  LapNotStored,    // the record could not be replaced (said says why)
};

// Stores lap (of the content lap.trackHash) as the record at path unless the
// record there now is as fast or faster.
StoreOutcome StoreBestLap(const std::string& path, const LapRecord& lap, LapRecord& best,
                          std::vector<std::string>& said);
