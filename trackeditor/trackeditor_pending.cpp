// Placeholder editor until the real one lands: returns at once.
#include "trackeditor/trackeditor.h"

void TrackEditor() {}
void LoadTrackMapDialog() {}
void SaveTrackMapDialog() {}
