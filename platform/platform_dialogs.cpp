// platform_dialogs.cpp - the open and save file dialogs.
// (Placeholder until the dialogs are drawn: only scripted answers.)
#include <deque>

#include "platform/platform_internal.h"

static std::deque<std::string> DialogAnswers;

void QueueDialogAnswer(const std::string& answer) { DialogAnswers.push_back(answer); }

static std::string NextAnswer() {
  if (DialogAnswers.empty()) return "";
  std::string a = DialogAnswers.front();
  DialogAnswers.pop_front();
  return a;
}

std::string AskOpenPath(const char*, const char*, const char*) { return NextAnswer(); }
std::string AskSavePath(const char*, const char*, const char*) { return NextAnswer(); }
