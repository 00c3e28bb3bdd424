// platform_messagebox.cpp - the modal Yes/No question and the OK box.
// A script may answer them in advance (answer yes|no); then nothing is shown.
#include <cstdio>
#include <deque>

#include "platform/platform_internal.h"

// Answers queued by a script, consumed one per box: 1 yes, 0 no, 2 ok.
static std::deque<int> ScriptAnswers;

void QueueMessageBoxAnswer(int yes) { ScriptAnswers.push_back(yes); }

int AskYesNo(const char* caption, const char* text) {
  if (!ScriptAnswers.empty() && ScriptAnswers.front() != 2) {
    int yes = ScriptAnswers.front();
    ScriptAnswers.pop_front();
    return yes;
  }
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
  };
  SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, caption, text, 2, buttons, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    std::fprintf(stderr, "dashlings: cannot show the question \"%s\" (%s); answering No\n", text,
                 SDL_GetError());
    return 0;
  }
  return pressed == 1 ? 1 : 0;
}

void ShowMessage(const char* caption, const char* text) {
  if (!ScriptAnswers.empty() && ScriptAnswers.front() == 2) {
    ScriptAnswers.pop_front();
    return;
  }
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
  };
  SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, caption, text, 1, buttons, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0)
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
