// message_boxes.cpp - the modal Yes/No question and the OK box.
// A script may answer them in advance (answer yes|no|ok); then nothing is shown.
#include <cstdio>

#include "platform/services.h"

// The back end's box; an end signal taken while it is open closes it and ends
// the program here.
static int ShowWatchedBox(const char* caption, const char* text, bool yesNo) {
  EndIfSignalled();
  WatchBoxChildren(true);
  int answer = backend::ShowBox(caption, text, yesNo);
  WatchBoxChildren(false);
  EndIfSignalled();
  return answer;
}

int AskYesNo(const char* caption, const char* text) {
  int yes;
  if (TakeScriptedBoxAnswer(false, yes)) return yes;
  int answer = ShowWatchedBox(caption, text, true);
  if (answer < 0) {
    std::fprintf(stderr, "dashlings: cannot show the question \"%s\"; answering No\n", text);
    return 0;
  }
  return answer;
}

void ShowMessage(const char* caption, const char* text) {
  int ok;
  if (TakeScriptedBoxAnswer(true, ok)) return;
  if (ShowWatchedBox(caption, text, false) < 0) std::fprintf(stderr, "%s: %s\n", caption, text);
}
