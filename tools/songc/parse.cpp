// parse.cpp - reads a song source (.song) into the compiler's song model.
//
// The source is line based; ';' starts a comment. Instruments come first,
// then phrases (one channel's notes for some rows), then patterns (which
// phrase each channel plays), then the order list. See songs/README.md for
// the full notation.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/songc/song.h"

namespace {

// The parser reads the source one line at a time through a small state machine: a line either
// stands at the top level or belongs to the open instrument, phrase or pattern block. Results go
// straight into the caller's Song, while Parser keeps the name tables and the error state for all
// the helpers. Names are looked up the moment they are read, so whatever a line refers to must be
// defined above it. Phrases last only for the parse, because their cells are copied into the
// patterns that play them. ApplySongGain is a separate pass over a Song that is already filled.
struct Phrase {
  std::vector<Cell> cells;
};

// Shared by all the helpers below. Instrument numbers start at 1 so that 0 in a cell can mean "no
// instrument".
struct Parser {
  std::string path;
  int line = 0;
  bool ok = true;
  Song* song = nullptr;
  std::map<std::string, int> instrumentIndex;  // name -> 1-based number
  // A std::map keeps its elements in place as others are added, so ParseSong can hold a pointer to
  // the phrase it is filling.
  std::map<std::string, Phrase> phrases;
  // Zero-based, unlike instrumentIndex: these numbers are stored as they are in song.order.
  std::map<std::string, int> patternIndex;

  // Prints the first message only; later calls just leave ok false. A helper may therefore carry
  // on after an error without flooding the output, and ParseSong stops before the next line.
  void Error(const std::string& message) {
    if (ok) std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
    ok = false;
  }
};

// Quotes switch space splitting off and on without starting a new word, so ab"c d" gives the
// single word "abc d". A closing quote pushes its word even when it is empty.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      if (!quoted) { words.push_back(word); word.clear(); }
      continue;
    }
    // The cast matters because isspace is undefined for negative values, which plain char can hold
    // for non-ASCII bytes.
    if (!quoted && std::isspace((unsigned char)c)) {
      if (!word.empty()) { words.push_back(word); word.clear(); }
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Succeeds only if strtod used up the whole text, so "4x" fails. The output is written even on
// failure, so callers must test the result first.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == 0;
}

// Same rule as ParseNumber, always in base 10. A leading sign is accepted, which ResolvePhrase
// relies on for "+N" and "-N".
bool ParseInt(const std::string& text, int& value) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  value = (int)v;
  return !text.empty() && end && *end == 0;
}

// Gives -1 for anything else; callers must test for it before combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "C-4", "C#4" -> 1..96; "==" or "off" -> 97; 0 when not a note.
int ParseNote(const std::string& text) {
  if (text == "==" || text == "off") return 97;
  if (text.size() != 3) return 0;
  // Two characters per semitone, hence the 2 * i below. "C-4" gives 4 * 12 + 0 + 1 = 49, and the
  // highest note, "B-7", gives 7 * 12 + 11 + 1 = 96.
  static const char* names = "C-C#D-D#E-F-F#G-G#A-A#B-";
  for (int i = 0; i < 12; ++i) {
    if (text[0] == names[2 * i] && text[1] == names[2 * i + 1] && text[2] >= '0' && text[2] <= '7') {
      return (text[2] - '0') * 12 + i + 1;
    }
  }
  return 0;
}

// Volume-column notation: vNN sets the volume (decimal 0..64); v plus one of
// - + d u s b p l r m and a hex digit are the slides and the other commands.
bool ParseVolumeColumn(const std::string& text, uint8_t& out) {
  if (text.size() < 2 || text[0] != 'v') return false;
  if (std::isdigit((unsigned char)text[1])) {
    int v;
    if (!ParseInt(text.substr(1), v) || v < 0 || v > 64) return false;
    // v0 becomes 0x10 and v64 becomes 0x50, so a volume of zero stays distinct from 0, which means
    // the cell has no volume of its own.
    out = (uint8_t)(0x10 + v);
    return true;
  }
  if (text.size() != 3) return false;
  int y = HexDigit(text[2]);
  if (y < 0) return false;
  // The position of a letter here picks its entry in base, so both lists must keep the same order.
  // "vd3" finds index 2 and gives 0x80 + 3 = 0x83.
  static const std::string kinds = "-+dusbplrm";
  static const uint8_t base[] = {0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0};
  size_t k = kinds.find(text[1]);
  if (k == std::string::npos) return false;
  out = (uint8_t)(base[k] + y);
  return true;
}

// Effect notation as FastTracker 2 shows it: a letter or digit (0-9, A-Z for
// 10-35) and a two-digit hex parameter.
bool ParseEffect(const std::string& text, uint8_t& effect, uint8_t& parameter) {
  // "A0F" gives effect 10 with parameter 15. The letter must be upper case, which keeps effects
  // apart from volume parts with their small v. The outputs are touched only on success.
  if (text.size() != 3) return false;
  char c = text[0];
  int e;
  if (c >= '0' && c <= '9') e = c - '0';
  else if (c >= 'A' && c <= 'Z') e = c - 'A' + 10;
  else return false;
  int hi = HexDigit(text[1]), lo = HexDigit(text[2]);
  if (hi < 0 || lo < 0) return false;
  effect = (uint8_t)e;
  parameter = (uint8_t)(hi * 16 + lo);
  return true;
}

// A cell: NOTE[@instrument][:vol][:effect], NOTE being '.', a note or '=='.
bool ParseCell(Parser& p, const std::string& token, int defaultInstrument, Cell& cell) {
  cell = Cell{};
  std::vector<std::string> parts;
  std::string part;
  for (char c : token) {
    if (c == ':') { parts.push_back(part); part.clear(); } else part += c;
  }
  // The last part has no ':' after it and is added here, so parts has at least one entry and
  // parts[0] exists even for an empty token.
  parts.push_back(part);
  std::string head = parts[0];
  int instrument = defaultInstrument;
  size_t at = head.find('@');
  if (at != std::string::npos) {
    std::string name = head.substr(at + 1);
    head = head.substr(0, at);
    // "@-" asks for a note without an instrument on purpose; the check further down lets it pass
    // because the '@' was written.
    if (name == "-") {
      instrument = 0;
    } else {
      auto it = p.instrumentIndex.find(name);
      if (it == p.instrumentIndex.end()) { p.Error("unknown instrument '" + name + "'"); return false; }
      instrument = it->second;
    }
  }
  if (head != "." && head != "") {
    int note = ParseNote(head);
    if (note == 0) { p.Error("bad note '" + head + "' in '" + token + "'"); return false; }
    cell.note = (uint8_t)note;
    // Note 97, the key-off, takes no instrument, not even the default one.
    if (note <= 96) {
      if (instrument == 0 && at == std::string::npos) { p.Error("note '" + token + "' has no instrument: name one with @"); return false; }
      cell.instrument = (uint8_t)instrument;
    }
  } else if (at != std::string::npos) {
    // ".@name" sets an instrument without a note. A bare "." leaves it 0, so the default does not
    // leak into empty rows.
    cell.instrument = (uint8_t)instrument;
  }
  // Volume and effect may come in either order, since each part is tried as a volume first and
  // then as an effect. A second part of the same kind replaces the first.
  for (size_t i = 1; i < parts.size(); ++i) {
    if (ParseVolumeColumn(parts[i], cell.volume)) continue;
    if (ParseEffect(parts[i], cell.effect, cell.parameter)) continue;
    p.Error("bad cell part '" + parts[i] + "' in '" + token + "'");
    return false;
  }
  return true;
}

// "800>200" gives a = 800 and b = 200. A single number sets b to -1, the mark for "no end value".
bool ParseRange(const std::string& text, double& a, double& b) {
  size_t arrow = text.find('>');
  if (arrow == std::string::npos) { b = -1.0; return ParseNumber(text, a); }
  return ParseNumber(text.substr(0, arrow), a) && ParseNumber(text.substr(arrow + 1), b);
}

// key=value settings of "sample" and "layer" lines.
void ParseSettings(Parser& p, const std::vector<std::string>& words, SampleRecipe* recipe, Layer* layer) {
  // Word 0 is the line's keyword. Callers pass exactly one of recipe and layer, and that choice
  // decides which keys are accepted.
  for (size_t i = 1; i < words.size(); ++i) {
    size_t eq = words[i].find('=');
    if (eq == std::string::npos) { p.Error("expected key=value, got '" + words[i] + "'"); return; }
    std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
    double v = 0, v2 = -1;
    // Parsed up front so the branches below can test it. A known key with an unusable value
    // matches no branch and ends in the error at the bottom of the chain.
    bool number = ParseNumber(value, v);
    if (recipe) {
      if (key == "bits" && number && (v == 8 || v == 16)) recipe->bits = (int)v;
      else if (key == "rate" && number) recipe->rate = v;
      else if (key == "length" && number) recipe->length = v;
      else if (key == "pitch") {
        // A note name is tried before a plain number. Note 49 (C-4) is the reference, so A-4, note
        // 58, gives 261.6255653 * 2^(9/12), about 440. The key-off's 97 is refused.
        int note = ParseNote(value);
        if (note > 0 && note <= 96) recipe->pitch = 261.6255653 * std::pow(2.0, (note - 49) / 12.0);
        else if (number) recipe->pitch = v;
        else p.Error("bad pitch '" + value + "'");
      }
      else if (key == "cycle" && number) recipe->cycle = (int)v;
      else if (key == "cycles" && number) recipe->cycles = (int)v;
      else if (key == "loop" && value == "none") recipe->loop = LoopKind::None;
      else if (key == "loop" && value == "forward") recipe->loop = LoopKind::Forward;
      else if (key == "loop" && value == "pingpong") recipe->loop = LoopKind::PingPong;
      else if (key == "loopstart" && number) recipe->loopStart = v;
      else if (key == "loopend" && number) recipe->loopEnd = v;
      else if (key == "lowpass" && ParseRange(value, v, v2)) { recipe->lowpass = v; recipe->lowpassEnd = v2; }
      else if (key == "sweep" && number) recipe->lowpassTime = v;
      else if (key == "q" && number) recipe->resonance = v;
      else if (key == "highpass" && number) recipe->highpass = v;
      else if (key == "drive" && number) recipe->drive = v;
      else if (key == "peak" && number) recipe->normalize = v;
      else p.Error("bad sample setting '" + words[i] + "'");
    } else {
      if (key == "wave") {
        if (value == "sine") layer->wave = Wave::Sine;
        else if (value == "triangle") layer->wave = Wave::Triangle;
        else if (value == "saw") layer->wave = Wave::Saw;
        else if (value == "square") layer->wave = Wave::Square;
        else if (value == "pulse") layer->wave = Wave::Pulse;
        else if (value == "noise") layer->wave = Wave::Noise;
        else p.Error("unknown wave '" + value + "'");
      }
      else if (key == "gain" && number) layer->gain = v;
      else if (key == "freq" && ParseRange(value, v, v2)) { layer->freq = v; layer->freqEnd = v2; }
      else if (key == "glide" && number) layer->glide = v;
      else if (key == "ratio" && number) layer->ratio = v;
      else if (key == "unison" && number) layer->unison = std::max(1, (int)v);
      else if (key == "spread" && number) layer->spread = v;
      else if (key == "width" && number) layer->width = v;
      else if (key == "attack" && number) layer->attack = v;
      else if (key == "decay" && number) layer->decay = v;
      else if (key == "hold" && number) layer->hold = v;
      else if (key == "seed" && number) layer->seed = (uint32_t)v;
      else p.Error("bad layer setting '" + words[i] + "'");
    }
  }
}

// "volenv 0:64 4:40 ... sustain=1 loop=2-4"
void ParseEnvelope(Parser& p, const std::vector<std::string>& words, Envelope& env) {
  // Each envelope line starts afresh, so it fully replaces one copied in by "like" instead of
  // adding points to it.
  env = Envelope{};
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    int a, b;
    // rfind with position 0 tests only the start of the word, so this is a prefix check.
    if (w.rfind("sustain=", 0) == 0) {
      if (!ParseInt(w.substr(8), env.sustain)) p.Error("bad sustain '" + w + "'");
    } else if (w.rfind("loop=", 0) == 0) {
      if (std::sscanf(w.c_str() + 5, "%d-%d", &a, &b) != 2) p.Error("bad loop '" + w + "'");
      env.loopStart = a;
      env.loopEnd = b;
    } else if (std::sscanf(w.c_str(), "%d:%d", &a, &b) == 2) {
      // Levels lie in 0..64 and positions must strictly increase: "4:40" may follow "0:64", but
      // not another point at 4.
      if (b < 0 || b > 64 || (!env.points.empty() && a <= env.points.back().first)) p.Error("bad envelope point '" + w + "'");
      env.points.push_back({a, b});
    } else {
      p.Error("bad envelope word '" + w + "'");
    }
  }
  // Checked after the loop because sustain and loop may be written before the points they refer
  // to. They count points from 0, so with three points the highest valid index is 2.
  int n = (int)env.points.size();
  if (n > 12) p.Error("an envelope holds at most 12 points");
  if (env.sustain >= n || env.loopEnd >= n || env.loopStart > env.loopEnd) p.Error("envelope point index out of range");
}

void ParseInstrumentLine(Parser& p, Instrument& ins, const std::vector<std::string>& words) {
  const std::string& key = words[0];
  int v = 0;
  if (key == "sample") ParseSettings(p, words, &ins.recipe, nullptr);
  else if (key == "layer") {
    Layer layer;
    // A default seed that differs between the layers of one instrument yet is the same on each
    // run: the third layer of "bass" gets 2 + 1 + 17 * 4 = 71. A seed= setting replaces it.
    layer.seed = (uint32_t)(ins.recipe.layers.size() + 1 + 17 * ins.name.size());
    ParseSettings(p, words, nullptr, &layer);
    ins.recipe.layers.push_back(layer);
  }
  else if (key == "like" && words.size() == 2) {
    // Starts from a copy of an earlier instrument; later lines change it.
    auto it = p.instrumentIndex.find(words[1]);
    if (it == p.instrumentIndex.end()) { p.Error("unknown instrument '" + words[1] + "'"); return; }
    // The assignment below overwrites the whole instrument, so the name has to be kept aside. It
    // also discards settings made earlier in this block, so "like" belongs at its top.
    std::string name = ins.name;
    ins = p.song->instruments[(size_t)it->second - 1];
    ins.name = name;
  }
  else if (key == "volenv") ParseEnvelope(p, words, ins.volumeEnvelope);
  else if (key == "panenv") ParseEnvelope(p, words, ins.panningEnvelope);
  else if (words.size() == 2 && ParseInt(words[1], v)) {
    if (key == "volume" && v >= 0 && v <= 64) ins.volume = v;
    else if (key == "panning" && v >= 0 && v <= 255) ins.panning = v;
    else if (key == "finetune" && v >= -128 && v <= 127) ins.fineTuneAdjust = v;
    else if (key == "fadeout" && v >= 0 && v <= 4095) ins.fadeout = v;
    else p.Error("bad instrument setting '" + key + "'");
  }
  else if (key == "autovibrato") {
    // A line with a single setting, such as "autovibrato type=1", also has two words, but "type=1"
    // is no integer and so passes the branch above and arrives here.
    for (size_t i = 1; i < words.size(); ++i) {
      int value;
      size_t eq = words[i].find('=');
      std::string k = words[i].substr(0, eq);
      // The missing '=' must be tested first: only then is eq + 1 a usable position for the value.
      if (eq == std::string::npos || !ParseInt(words[i].substr(eq + 1), value) || value < 0 || value > 255) {
        p.Error("bad autovibrato setting '" + words[i] + "'");
      } else if (k == "type" && value <= 3) ins.vibratoType = value;  // FastTracker 2's ranges
      else if (k == "sweep") ins.vibratoSweep = value;
      else if (k == "depth" && value <= 15) ins.vibratoDepth = value;
      else if (k == "rate" && value <= 63) ins.vibratoRate = value;
      else p.Error("bad autovibrato setting '" + words[i] + "'");
    }
  }
  else p.Error("unknown instrument line '" + key + "'");
}

// A phrase reference in a pattern: name, then optionally +N or -N (transposed
// by N semitones), @instrument (its notes played by another instrument), >N
// (delayed by N rows inside the phrase, the end wrapping round to the start:
// an echo) and :vNN (every note without a volume of its own played at NN).
bool ResolvePhrase(Parser& p, const std::string& ref, std::vector<Cell>& cells) {
  // The first of these characters ends the name, which is why ParseSong forbids them in phrase
  // names.
  size_t cut = ref.find_first_of("+-@>:");
  std::string name = ref.substr(0, cut);
  int transpose = 0, delay = 0, instrument = -1;
  uint8_t volume = 0;
  // Takes one modifier per turn, from its leading character up to the next one. "lead+12>3" yields
  // "+12", then ">3". If a modifier is repeated, the last one counts, except that volume and the
  // others never mix.
  while (cut != std::string::npos) {
    size_t next = ref.find_first_of("+-@>:", cut + 1);
    std::string part = ref.substr(cut, next == std::string::npos ? std::string::npos : next - cut);
    bool good = true;
    if (part[0] == '+' || part[0] == '-') good = ParseInt(part, transpose);
    else if (part[0] == '>') good = ParseInt(part.substr(1), delay) && delay >= 0;
    else if (part[0] == ':') good = ParseVolumeColumn(part.substr(1), volume) && volume >= 0x10 && volume <= 0x50;
    else {
      auto it = p.instrumentIndex.find(part.substr(1));
      good = it != p.instrumentIndex.end();
      if (good) instrument = it->second;
    }
    if (!good) { p.Error("bad phrase reference '" + ref + "'"); return false; }
    cut = next;
  }
  auto it = p.phrases.find(name);
  if (it == p.phrases.end()) { p.Error("unknown phrase '" + name + "'"); return false; }
  const std::vector<Cell>& source = it->second.cells;
  size_t n = source.size();
  for (size_t i = 0; i < n; ++i) {
    // With n = 16 and a delay of 3, row 0 takes source row 13 and row 3 takes source row 0. Adding
    // n before subtracting keeps the unsigned index from dropping below zero, and the inner % n
    // allows delays longer than the phrase.
    Cell c = source[(i + n - (size_t)delay % n) % n];
    // Only real notes are transposed; empty cells (0) and key-offs (97) keep their value.
    if (c.note >= 1 && c.note <= 96) {
      int note = c.note + transpose;
      if (note < 1 || note > 96) { p.Error("transposing '" + ref + "' leaves the note range"); return false; }
      c.note = (uint8_t)note;
    }
    // Cells that name no instrument stay that way, so the replacement does not add instruments to
    // empty rows.
    if (instrument >= 0 && c.instrument) c.instrument = (uint8_t)instrument;
    if (volume && c.note >= 1 && c.note <= 96 && c.volume == 0) c.volume = volume;
    // Appending lets several references on one pattern line play one after another.
    cells.push_back(c);
  }
  return true;
}

void ParsePatternLine(Parser& p, Pattern& pattern, const std::vector<std::string>& words) {
  Song& song = *p.song;
  int channel = -1;
  for (size_t c = 0; c < song.channels.size(); ++c) if (song.channels[c] == words[0]) channel = (int)c;
  if (channel < 0) { p.Error("unknown channel '" + words[0] + "'"); return; }
  std::vector<Cell> cells;
  std::vector<std::pair<int, std::string>> overrides;
  for (size_t i = 1; i < words.size(); ++i) {
    size_t eq = words[i].find('=');
    int row;
    // "12=C-4" changes row 12. Only the first '=' splits the word, so "12===" puts a key-off on
    // that row. Rows count from 0.
    if (eq != std::string::npos && eq > 0 && ParseInt(words[i].substr(0, eq), row)) {
      if (row < 0 || row >= pattern.rows) { p.Error("row out of range in '" + words[i] + "'"); return; }
      overrides.push_back({row, words[i].substr(eq + 1)});
    } else if (!ResolvePhrase(p, words[i], cells)) {
      return;
    }
  }
  if ((int)cells.size() > pattern.rows) { p.Error("phrases on channel '" + words[0] + "' are longer than the pattern"); return; }
  // Phrases shorter than the pattern repeat until it is full.
  size_t played = cells.size();
  // Cells are stored row by row, one per channel. A 16-row phrase in a 64-row pattern puts its
  // cell 4 on row 20. A line with only row changes has played == 0 and leaves the channel's cells
  // as they were.
  for (int r = 0; r < pattern.rows && played > 0; ++r) {
    pattern.cells[(size_t)r * song.channels.size() + (size_t)channel] = cells[(size_t)r % played];
  }
  // Single-cell changes merge their fields into the phrase cell of that row.
  int defaultInstrument = 0;
  // Row changes may omit the instrument: the first one used by this line's phrases serves, or else
  // the first already in the channel. If neither exists, ParseCell demands an '@'.
  for (const Cell& c : cells) if (c.instrument) { defaultInstrument = c.instrument; break; }
  for (int r = 0; r < pattern.rows && defaultInstrument == 0; ++r) {
    defaultInstrument = pattern.cells[(size_t)r * song.channels.size() + (size_t)channel].instrument;
  }
  // Applied after the fill, as the repeated phrases would otherwise overwrite them.
  for (auto& [row, token] : overrides) {
    Cell extra;
    if (!ParseCell(p, token, defaultInstrument, extra)) return;
    Cell& cell = pattern.cells[(size_t)row * song.channels.size() + (size_t)channel];
    // A new note replaces the instrument even with 0, so a key-off or "@-" does not keep the
    // phrase's instrument.
    if (extra.note) cell.note = extra.note, cell.instrument = extra.instrument;
    if (extra.instrument) cell.instrument = extra.instrument;
    if (extra.volume) cell.volume = extra.volume;
    // Effect and parameter move as a pair. Effect 0 with a parameter, such as "037", counts as an
    // effect, while "000" changes nothing.
    if (extra.effect || extra.parameter) cell.effect = extra.effect, cell.parameter = extra.parameter;
  }
}

}  // namespace

bool ParseSong(const std::string& path, Song& song) {
  std::ifstream in(path);
  Parser p;
  p.path = path;
  p.song = &song;
  if (!in) { std::fprintf(stderr, "%s: cannot open\n", path.c_str()); return false; }
  // ins, phrase and pattern are used only in their matching state, which is entered right after
  // the pointer is set.
  enum { Top, InInstrument, InPhrase, InPattern } state = Top;
  Instrument* ins = nullptr;
  Phrase* phrase = nullptr;
  int phraseInstrument = 0;
  Pattern* pattern = nullptr;
  std::string text;
  while (p.ok && std::getline(in, text)) {
    ++p.line;
    size_t semi = text.find(';');
    if (semi != std::string::npos) text.resize(semi);
    std::vector<std::string> words = SplitWords(text);
    if (words.empty()) continue;
    // Tested before the block handlers, which would otherwise take "end" for a setting, cell or
    // channel name.
    if (words[0] == "end" && state != Top) {
      if (state == InPhrase && phrase->cells.empty()) p.Error("empty phrase");
      state = Top;
      continue;
    }
    // The continue statements move on to the next source line; only top-level lines leave the
    // switch and reach the keywords below.
    switch (state) {
      case InInstrument: ParseInstrumentLine(p, *ins, words); continue;
      case InPhrase:
        for (const std::string& w : words) {
          if (w == "|") continue;  // bar lines are for the reader
          // "cell*N" writes the same cell on N rows.
          std::string token = w;
          // ".*16" writes sixteen empty rows; a cell without '*' is written once.
          int repeat = 1;
          size_t star = w.rfind('*');
          if (star != std::string::npos) {
            if (!ParseInt(w.substr(star + 1), repeat) || repeat < 1 || repeat > 256) p.Error("bad repeat in '" + w + "'");
            token = w.substr(0, star);
          }
          Cell cell;
          if (ParseCell(p, token, phraseInstrument, cell)) phrase->cells.insert(phrase->cells.end(), (size_t)repeat, cell);
        }
        continue;
      case InPattern: ParsePatternLine(p, *pattern, words); continue;
      case Top: break;
    }
    const std::string& key = words[0];
    int v = 0;
    if (key == "title" && words.size() == 2) {
      if (words[1].size() > 20) p.Error("a title has at most 20 characters");
      song.title = words[1];
    } else if (key == "tempo" && words.size() == 2 && ParseInt(words[1], v) && v >= 32 && v <= 255) {
      song.tempo = v;
    } else if (key == "gain" && words.size() == 2) {
      double db;
      if (!ParseNumber(words[1], db) || db < -24.0 || db > 12.0) p.Error("gain is in dB, -24..12");
      song.gainDb = db;
    } else if (key == "speed" && words.size() == 2 && ParseInt(words[1], v) && v >= 1 && v <= 31) {
      song.speed = v;
    } else if (key == "frequencies" && words.size() == 2 && (words[1] == "linear" || words[1] == "amiga")) {
      song.linear = words[1] == "linear";
    } else if (key == "channels" && words.size() >= 2) {
      // The order given here fixes each channel's column in the pattern cells, which is why
      // patterns are refused until channels exist.
      song.channels.assign(words.begin() + 1, words.end());
      if (song.channels.size() > 32) p.Error("at most 32 channels");
    } else if (key == "instrument" && words.size() == 2) {
      if (p.instrumentIndex.count(words[1])) p.Error("instrument '" + words[1] + "' defined twice");
      if (song.instruments.size() >= 128) p.Error("at most 128 instruments");
      song.instruments.push_back(Instrument{});
      // Adding an instrument can move the earlier ones in memory, so the pointer is taken after
      // push_back. It stays valid through the block because none are added until the next
      // "instrument" line.
      ins = &song.instruments.back();
      ins->name = words[1];
      // The size after the push is the 1-based number.
      p.instrumentIndex[words[1]] = (int)song.instruments.size();
      state = InInstrument;
    } else if (key == "phrase" && (words.size() == 2 || words.size() == 3)) {
      if (p.phrases.count(words[1])) p.Error("phrase '" + words[1] + "' defined twice");
      // The first of these would be read as modifiers by ResolvePhrase, and '=' marks a row change
      // in a pattern line.
      if (words[1].find_first_of("+-=@>:") != std::string::npos) p.Error("a phrase name may not contain + - = @ > :");
      phrase = &p.phrases[words[1]];
      // Reset so that the previous phrase's instrument does not carry over.
      phraseInstrument = 0;
      if (words.size() == 3) {
        auto it = p.instrumentIndex.find(words[2]);
        if (it == p.instrumentIndex.end()) p.Error("unknown instrument '" + words[2] + "'");
        else phraseInstrument = it->second;
      }
      state = InPhrase;
    } else if (key == "pattern" && (words.size() == 2 || words.size() == 3)) {
      if (song.channels.empty()) p.Error("channels must come before the patterns");
      if (p.patternIndex.count(words[1])) p.Error("pattern '" + words[1] + "' defined twice");
      int rows = 64;
      if (words.size() == 3 && (!ParseInt(words[2], rows) || rows < 1 || rows > 256)) p.Error("bad row count");
      song.patterns.push_back(Pattern{});
      pattern = &song.patterns.back();
      pattern->name = words[1];
      pattern->rows = rows;
      // Sized in full at once, so rows and channels that no line mentions stay empty: 64 rows on 8
      // channels make 512 cells.
      pattern->cells.assign((size_t)rows * song.channels.size(), Cell{});
      p.patternIndex[words[1]] = (int)song.patterns.size() - 1;
      state = InPattern;
    } else if (key == "order" && words.size() >= 2) {
      for (size_t i = 1; i < words.size(); ++i) {
        std::string name = words[i];
        // '*' marks where the song restarts. The size is read before the push, so in "order A *B"
        // restart becomes 1, the position of B. Further order lines append to the same list.
        if (name[0] == '*') { song.restart = (int)song.order.size(); name = name.substr(1); }
        auto it = p.patternIndex.find(name);
        if (it == p.patternIndex.end()) { p.Error("unknown pattern '" + name + "' in the order"); break; }
        song.order.push_back(it->second);
      }
      if (song.order.size() > 256) p.Error("at most 256 order positions");
    } else {
      p.Error("unknown line '" + key + "'");
    }
  }
  if (p.ok && state != Top) p.Error("missing 'end'");
  // Can be judged only once the whole source is read. Patterns need no test of their own, since an
  // order entry cannot exist without one.
  if (p.ok && (song.channels.empty() || song.order.empty() || song.instruments.empty())) {
    p.Error("a song needs channels, instruments and an order");
  }
  return p.ok;
}

// Scales the volumes in place and leaves gainDb as it is, so a second call would apply the gain
// again. At -6 dB the factor is about 0.501 and a volume of 64 becomes 32.
void ApplySongGain(Song& song) {
  double factor = std::pow(10.0, song.gainDb / 20.0);
  // Results stay within 0..64, so a positive gain flattens loud notes: at +6 dB, 40 becomes 80 and
  // is held at 64.
  auto scale = [&](int v) { return std::clamp((int)std::lround(v * factor), 0, 64); };
  for (Instrument& ins : song.instruments) ins.volume = scale(ins.volume);
  for (Pattern& pattern : song.patterns) {
    for (Cell& c : pattern.cells) {
      // Only set-volume values are scaled. Empty volume columns and the commands above 0x50 pass
      // unchanged.
      if (c.volume >= 0x10 && c.volume <= 0x50) c.volume = (uint8_t)(0x10 + scale(c.volume - 0x10));
      // Effect C also sets a volume. Its parameter can be as high as 255, so it is capped at 64
      // before the gain is applied, or a reduced value could still end up at full volume.
      if (c.effect == 0x0C) c.parameter = (uint8_t)scale(std::min<int>(c.parameter, 64));
    }
  }
}
