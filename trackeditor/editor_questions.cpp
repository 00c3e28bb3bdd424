// editor_questions.cpp - the editor's Yes/No questions over its own picture
// ("Replace NAME?", "Discard unsaved changes?"), and forgetting the presses
// made before the editor or a question opened. Game thread.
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
  const Key keys[] = {KeyUp, KeyDown,         KeyLeft,         KeyRight,     KeyEscape,    KeyZ, KeyY, KeyT,
                      KeyM, KeyBackspace, KeyLeftControl, KeyRightControl, KeyLeftShift, KeyRightShift};
  for (Key key : keys) IsKeyDown(key);
  TakeWheelSteps();
  // Z, Y, T and M act on their presses: one held now acts once let go and pressed
  // again; so does Escape.
  for (Key key : {KeyZ, KeyY, KeyT, KeyM, KeyEscape}) ForgetKeyPresses(key);
}

static bool Inside(const EditorRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }



bool (*EditorQuestionAnswer)(const std::string& question);

bool AskEditorQuestion(const std::string& question) {
  if (EditorQuestionAnswer) return EditorQuestionAnswer(question);
  ForgetEarlierPresses();
  // Enter or Escape still held from before the question answers only once let
  // go and pressed again.
  ForgetKeyPresses(KeyEnter);
  ForgetKeyPresses(KeyEscape);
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
    if (IsKeyPressed(KeyEnter)) answer = 1;
    if (IsKeyPressed(KeyEscape)) answer = 0;
    SleepMs(10);
  }
  EditorMode.view.question.clear();
  ForgetEarlierPresses();
  return answer == 1;
}

bool MayDiscardChanges() {
  return !HasUnsavedChanges(EditorMode.history) || AskEditorQuestion("Discard unsaved changes?");
}
