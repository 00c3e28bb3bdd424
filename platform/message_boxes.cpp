// message_boxes.cpp - the modal Yes/No question and the OK box.
// A script may answer them in advance (answer yes|no|ok); then nothing is shown.
#include <cstdio>

#include "platform/services.h"

int AskYesNo(const char* caption, const char* text) {
  int yes;
  if (TakeScriptedBoxAnswer(false, yes)) return yes;
  int answer = backend::ShowBox(caption, text, true);
  if (answer < 0) {
    std::fprintf(stderr, "dashlings: cannot show the question \"%s\"; answering No\n", text);
    return 0;
  }
  return answer;
}

void ShowMessage(const char* caption, const char* text) {
  int ok;
  if (TakeScriptedBoxAnswer(true, ok)) return;
  if (backend::ShowBox(caption, text, false) < 0) std::fprintf(stderr, "%s: %s\n", caption, text);
}
