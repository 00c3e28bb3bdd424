// Placeholder grid until the real file format lands.
#include "track/track.h"

int MapLimitX;
int MapLimitY;
int32_t TrackMapBlock[MapValueCount];
void InitTrackMap() { MapLimitX = 50; MapLimitY = 50; }
void LoadTrackMap(const char*) {}
bool SaveTrackMap(const char*) { return false; }
void ResetTrackMap() {}
