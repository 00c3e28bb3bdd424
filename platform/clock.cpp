// clock.cpp - the millisecond clock and sleeping, as the back end keeps them.
#include "platform/services.h"

uint32_t TickMs() { return backend::Ticks(); }

void SleepMs(uint32_t ms) { backend::Sleep(ms); }
