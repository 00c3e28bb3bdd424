// hud.cpp - the lap display and the pause banner: a 2D overlay drawn after the
// race's 3D picture, in the game's bitmap font (capitals, digits, "-", ".").
// Game thread; needs the race's GL context.
#include "game/race/hud.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"

namespace {

constexpr int GlyphW = 11, GlyphH = 9, LineH = 13;

// The notice lines: the editor's status glyphs, bottom up from y 552 (the
// menu's button caption at 580 stays clear).
constexpr int NoticeGlyphW = 12, NoticeGlyphH = 16, NoticeLeft = 10, NoticeBottomTop = 552, NoticeLineH = 22;
constexpr size_t NoticeRoom = (ScreenWidth - 2 * NoticeLeft) / NoticeGlyphW;

bool NoticesHidden;

// A notice in the characters the font draws (capitals, digits, space and
// ! - . / : ?): a comma becomes ".", anything else "-"; one too long for the
// line keeps its start and its end (a file name) with "..." between.
std::string NoticeInFont(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    bool drawn = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c != 0 && std::strchr(" !-./:?", c) != nullptr);
    shown += drawn ? static_cast<char>(c) : (c == ',' || c == ';') ? '.' : '-';
  }
  if (shown.size() > NoticeRoom) {
    size_t head = NoticeRoom / 3;
    shown = shown.substr(0, head) + "..." + shown.substr(shown.size() - (NoticeRoom - head - 3));
  }
  return shown;
}

void Line(int row, const char* text, float r = 1.0f, float g = 1.0f, float b = 1.0f) {
  DrawText(1, text, 2, 8 + row * LineH, GlyphW, GlyphH, r, g, b, 1.0f);
}

bool IsWholeScreen(const ViewArea& area) { return area.width == ScreenWidth && area.height == ScreenHeight; }

// The pixel projection of the area, its top-left corner the origin.
void BeginOverlay(const ViewArea& area) {
  if (IsWholeScreen(area)) Begin2D(ScreenWidth, ScreenHeight);
  else Begin2DIn(area.x, area.top, area.width, area.height);
  DisableFog();
  DisableCulling();
  BeginBlend();
}

}  // namespace

void FormatLapTime(int steps, char* out, int size) {
  // 80 steps a second: hundredths are steps * 1.25 (in 64 bits: long has
  // only 32 on Windows, where steps * 125 would overflow after 60 hours).
  long long hundredths = (static_cast<long long>(steps) * 125 + 50) / 100;
  long long minutes = hundredths / 6000, rest = hundredths % 6000;
  if (minutes > 0)
    std::snprintf(out, size, "%lld-%02lld.%02lld", minutes, rest / 100, rest % 100);
  else
    std::snprintf(out, size, "%lld.%02lld", rest / 100, rest % 100);
}

void DrawLapHud(const HudValues& v, const ViewArea& area) {
  BeginOverlay(area);
  int rows = 5 + (v.showSplit ? 1 : 0) + (v.racingCars > 1 ? 1 : 0);
  DrawRect(0, 0, 186, 8 + rows * LineH, 0.0f, 0.0f, 0.0f, 0.45f);
  char text[64], time[32];
  if (!v.hasLapLine) {
    Line(0, "NO LAP LINE", 1.0f, 0.8f, 0.3f);
  } else {
    std::snprintf(text, sizeof text, "LAP %d", v.lapNumber);
    Line(0, text);
    FormatLapTime(v.lapSteps, time, sizeof time);
    std::snprintf(text, sizeof text, "TIME %s", time);
    Line(1, text);
    if (v.lastLapSteps > 0) FormatLapTime(v.lastLapSteps, time, sizeof time);
    std::snprintf(text, sizeof text, "LAST %s", v.lastLapSteps > 0 ? time : "-");
    Line(2, text);
    if (v.bestLapSteps > 0) FormatLapTime(v.bestLapSteps, time, sizeof time);
    std::snprintf(text, sizeof text, "BEST %s", v.bestLapSteps > 0 ? time : "-");
    Line(3, text);
  }
  // Units per step to kilometres per hour, taking a world unit as a metre.
  // A boost-covered track drives the speed far past anything readable (or to
  // infinity): the reading stops at 99999 instead of overflowing the int.
  float kmh = std::abs(v.speed) * 80.0f * 3.6f + 0.5f;
  if (!(kmh < 99999.0f)) kmh = 99999.0f;
  std::snprintf(text, sizeof text, "%d KMH", static_cast<int>(kmh));
  Line(4, text);
  if (v.racingCars > 1) {
    std::snprintf(text, sizeof text, v.finished ? "FINISHED P%d/%d" : "P%d/%d", v.position, v.racingCars);
    Line(5 + (v.showSplit ? 1 : 0), text, 1.0f, 0.9f, 0.3f);
  }
  if (v.showSplit) {
    FormatLapTime(std::abs(v.splitSteps), time, sizeof time);
    if (v.splitSteps <= 0) {
      std::snprintf(text, sizeof text, "-%s", time);
      Line(5, text, 0.4f, 1.0f, 0.4f);
    } else {
      std::snprintf(text, sizeof text, "%s SLOWER", time);
      Line(5, text, 1.0f, 0.45f, 0.35f);
    }
  }
  EndBlend();
}

void DrawPausedBanner(bool withKeys) {
  Begin2D(ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  BeginBlend();
  DrawRect(0, 270, ScreenWidth, 330, 0.0f, 0.0f, 0.0f, 0.5f);
  // Six glyphs 30 wide, the first one glyph in from x.
  DrawText(1, "PAUSED", ScreenWidth / 2 - 4 * 30, 282, 30, 36, 1.0f, 1.0f, 1.0f, 1.0f);
  if (withKeys) {
    const char* keys = "P: GO ON    O: OPTIONS    BACKSPACE: MENU";
    DrawRect(0, 330, ScreenWidth, 352, 0.0f, 0.0f, 0.0f, 0.5f);
    DrawText(1, keys, ScreenWidth / 2 - 12 * (static_cast<int>(std::strlen(keys)) + 2) / 2, 335, 12, 12, 0.8f, 0.8f,
             0.8f, 1.0f);
  }
  EndBlend();
}

void DrawCountdown(const char* text, const ViewArea& area) {
  BeginOverlay(area);
  int glyphs = static_cast<int>(std::strlen(text));
  constexpr int W = 70, H = 84;
  // The first glyph is drawn one glyph in from x; in a half, in its middle.
  int x = area.width / 2 - W - glyphs * W / 2, y = IsWholeScreen(area) ? 200 : (area.height - H) / 2;
  DrawText(1, text, x + 4, y + 4, W, H, 0.0f, 0.0f, 0.0f, 0.6f);
  DrawText(1, text, x, y, W, H, 1.0f, 0.85f, 0.2f, 1.0f);
  EndBlend();
}

void DrawPlayerLabel(const char* name, const ViewArea& area) {
  BeginOverlay(area);
  int width = static_cast<int>(std::strlen(name)) * GlyphW;
  DrawRect(area.width - width - 12, 0, area.width, 8 + LineH, 0.0f, 0.0f, 0.0f, 0.45f);
  DrawText(1, name, area.width - width - 6 - GlyphW, 8, GlyphW, GlyphH, 1.0f, 0.9f, 0.3f, 1.0f);
  EndBlend();
}

void DrawPlayerResults(const PlayerResults& r, const ViewArea& area) {
  BeginOverlay(area);
  constexpr int W = 20, H = 24, Small = 12, SmallH = 16;
  const int top = area.height / 2 - 60;
  DrawRect(0, top, area.width, top + 120, 0.0f, 0.0f, 0.0f, 0.55f);
  char text[96], total[32], best[32];
  std::snprintf(text, sizeof text, "FINISHED P%d/%d", r.position, r.racingCars);
  int width = static_cast<int>(std::strlen(text)) * W;
  DrawText(1, text, (area.width - width) / 2 - W, top + 14, W, H, 1.0f, 0.85f, 0.2f, 1.0f);
  FormatLapTime(r.totalSteps, total, sizeof total);
  if (r.bestLapSteps > 0) FormatLapTime(r.bestLapSteps, best, sizeof best);
  std::snprintf(text, sizeof text, "TOTAL %s   BEST LAP %s", total, r.bestLapSteps > 0 ? best : "-");
  width = static_cast<int>(std::strlen(text)) * Small;
  DrawText(1, text, (area.width - width) / 2 - Small, top + 54, Small, SmallH, 1.0f, 1.0f, 1.0f, 1.0f);
  const char* wait = r.waiting ? "WAITING FOR THE OTHER PLAYER" : "";
  width = static_cast<int>(std::strlen(wait)) * Small;
  DrawText(1, wait, (area.width - width) / 2 - Small, top + 84, Small, SmallH, 0.8f, 0.8f, 0.8f, 1.0f);
  EndBlend();
}

void DrawSplitLine() {
  Begin2DIn(0, 0, ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  BeginBlend();
  DrawRect(0, ScreenHeight / 2 - 1, ScreenWidth, ScreenHeight / 2 + 1, 0.0f, 0.0f, 0.0f, 1.0f);
  EndBlend();
}

void DrawReplayEndedBanner() {
  Begin2D(ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  BeginBlend();
  DrawRect(0, 250, ScreenWidth, 350, 0.0f, 0.0f, 0.0f, 0.55f);
  // Twelve glyphs 30 wide, centred; the keys below in the small glyphs.
  DrawText(1, "REPLAY ENDED", ScreenWidth / 2 - 7 * 30, 262, 30, 36, 1.0f, 1.0f, 1.0f, 1.0f);
  const char* keys = "ENTER: WATCH AGAIN   BACKSPACE: MENU";
  int width = static_cast<int>(std::string(keys).size()) * NoticeGlyphW;
  DrawText(1, keys, (ScreenWidth - width) / 2 - NoticeGlyphW, 314, NoticeGlyphW, NoticeGlyphH, 1.0f, 0.85f, 0.3f,
           1.0f);
  EndBlend();
}

void HideNotices() { NoticesHidden = true; }

void DrawNotices() {
  if (NoticesHidden) return;
  std::vector<PlayerNotice> notices = NoticesOnScreen(TickMs());
  if (notices.empty()) return;
  Begin2D(ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  BeginBlend();
  int top = NoticeBottomTop - static_cast<int>(notices.size() - 1) * NoticeLineH;
  for (const PlayerNotice& n : notices) {
    std::string shown = NoticeInFont(n.text);
    int width = static_cast<int>(shown.size()) * NoticeGlyphW;
    DrawRect(NoticeLeft - 4, top - 3, NoticeLeft + width + 4, top + NoticeGlyphH + 3, 0.0f, 0.0f, 0.0f, 0.6f);
    float gb = n.failure ? 0.35f : 1.0f;
    // DrawText sets the first glyph one glyph width and a pixel right of x.
    DrawText(1, shown.c_str(), NoticeLeft - NoticeGlyphW - 1, top, NoticeGlyphW, NoticeGlyphH, 1.0f, gb, gb, 1.0f);
    top += NoticeLineH;
  }
  EndBlend();
}
