// editor_questions.cpp - the editor's Yes/No questions over its own picture
// ("Replace NAME?", "Discard unsaved changes?") and the key edges the editor's
// steps and questions share. Game thread.
#include <string>

#include "platform/platform.h"
#include "trackeditor/editor_internal.h"
#include "views/views.h"

// Presses made before the editor opened (an Escape tried in the menu, or the
// one that ended a test drive) are not meant for it: ask each key once so that
// only keys pressed or held from now on count. Arrow keys held now still count
// at the first key step; Escape counts only once it goes down again, so the
// press that ended a test drive, still held when the editor comes back, does
// not end the editor too.
void ForgetEarlierPresses() {
  const int keys[] = {KeyUp, KeyDown,         KeyLeft,         KeyRight,     KeyEscape,    KeyZ, KeyY, KeyT,
                      KeyBackspace, KeyLeftControl, KeyRightControl, KeyLeftShift, KeyRightShift};
  for (int key : keys) GetAsyncKeyState(key);
  TakeWheelSteps();
  EditorMode.heldZ = EditorMode.heldY = EditorMode.heldT = true;
  // Asked again: the first answer held a press from before, this one whether
  // the key is down now.
  EditorMode.heldEscape = GetAsyncKeyState(KeyEscape) != 0;
}

// True on the step a key goes down (a press shorter than a step counts too).
bool KeyWentDown(int key, bool& held) {
  bool down = GetAsyncKeyState(key) != 0;
  bool edge = down && !held;
  held = down;
  return edge;
}

static bool Inside(const EditorRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }



bool (*EditorQuestionAnswer)(const std::string& question);

bool AskEditorQuestion(const std::string& question) {
  if (EditorQuestionAnswer) return EditorQuestionAnswer(question);
  ForgetEarlierPresses();
  // Asked twice: the first answer held a press from before the question, the
  // second tells whether the key is still held (then it counts once let go).
  bool heldEnter = GetAsyncKeyState(KeyEnter) != 0, heldEscape = GetAsyncKeyState(KeyEscape) != 0;
  EditorMode.view.question = question;
  int answer = -1;
  while (answer < 0) {
    UpdateEditorStatusText();
    DrawEditorFrame(EditorMode.view);
    // Clicks on the editor's controls are not for the question: dropped.
    int event = PollEvent();
    if (event == EventLeftButtonUp) {
      int x = PointerX(0), y = PointerY(0);
      if (Inside(QuestionYes, x, y)) answer = 1;
      if (Inside(QuestionNo, x, y)) answer = 0;
    }
    if (KeyWentDown(KeyEnter, heldEnter)) answer = 1;
    if (KeyWentDown(KeyEscape, heldEscape)) answer = 0;
    SleepMs(10);
  }
  EditorMode.view.question.clear();
  ForgetEarlierPresses();
  return answer == 1;
}

bool MayDiscardChanges() {
  return !HasUnsavedChanges(EditorMode.history) || AskEditorQuestion("Discard unsaved changes?");
}
