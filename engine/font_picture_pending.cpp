// Placeholder for the embedded font picture until the generated one lands.
#include "engine/engine.h"

const unsigned char FontPicture[1] = {0};
const uint32_t FontPictureSize = 0;
