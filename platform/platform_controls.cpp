// platform_controls.cpp - push buttons and check boxes over the 3D picture.
// (Placeholder until the controls are drawn: they exist but are invisible.)
#include "platform/platform_internal.h"

void AddButton(int, int, int, int, int, const char*) {}
void AddCheckBox(int, int, int, int, int, const char*) {}
int CheckBoxState(int) { return 0; }
void RemoveControl(int) {}
int MenuBarHeight() { return 20; }
bool ControlsHandleEvent(const SDL_Event&) { return false; }
void ClickControl(int id) { PushWindowMessage(EventControl, id); }
void DrawControls() {}
void ShutdownControls() {}
