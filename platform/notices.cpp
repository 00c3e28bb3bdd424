// notices.cpp - what the game tells the player: each notice is printed at
// once ("dashlings: TEXT", on stderr for a failure) and shown on the screen
// for NoticeShownMs from the first picture that shows it, so that one told
// before the window opens is still seen. The race, the menu and the editor
// draw them in the game's font. Game thread.
#include <cstdio>
#include <deque>

#include "platform/services.h"

namespace {

// Kept for the whole run: the notices not yet expired, oldest first.
struct NoticeState {
  std::deque<PlayerNotice> notices;
  uint32_t lastId;
};
NoticeState Notices;

}  // namespace

void TellPlayer(const std::string& text, bool failure) {
  std::FILE* out = failure ? stderr : stdout;
  std::fprintf(out, "dashlings: %s\n", text.c_str());
  std::fflush(out);
  NoteToldText(text);
  PlayerNotice notice = {};
  notice.id = ++Notices.lastId;
  notice.text = text;
  notice.failure = failure;
  Notices.notices.push_back(notice);
  while (Notices.notices.size() > MaxShownNotices) Notices.notices.pop_front();
}

std::vector<PlayerNotice> NoticesOnScreen(uint32_t now) {
  std::vector<PlayerNotice> shown;
  for (auto it = Notices.notices.begin(); it != Notices.notices.end();) {
    if (!it->onScreen) {
      it->onScreen = true;
      it->firstShownAt = now;
    }
    if (now - it->firstShownAt >= NoticeShownMs) {
      it = Notices.notices.erase(it);
      continue;
    }
    shown.push_back(*it);
    ++it;
  }
  return shown;
}
