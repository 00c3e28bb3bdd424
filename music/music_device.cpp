// music_device.cpp - the audio back end on the sound device: the platform
// layer's music stream, shared with the sound effects.
#include "music/music_internal.h"
#include "platform/platform.h"

namespace {
int DeviceOpen() { return AudioStreamOpen(); }
int DeviceStart(const int16_t* ring, uint32_t bytes) { return AudioStreamStart(ring, bytes); }
uint32_t DevicePosition() { return AudioStreamPosition(); }
void DeviceStop() { AudioStreamStop(); }
} // namespace

const AudioBackEnd DeviceAudio = {DeviceOpen, DeviceStart, DevicePosition, DeviceStop};
