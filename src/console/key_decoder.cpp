#include "console/key_decoder.h"

#include <array>
#include <cstdint>

#include "base/cp866.h"
#include "console/key_sequences.h"

namespace exam {
namespace {

constexpr unsigned char kEscByte = 0x1B;

// Modifier bits as terminals number them (the parameter less one):
// CSI 1;5A is Ctrl+Up.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

// What the bytes at the start of the held text make.
struct Step {
  enum Kind { kNeedMore, kTaken, kOverlong };
  Kind kind = kTaken;
  std::size_t used = 0;  // bytes taken; whatever follows is read again
  Key key = kNoKey;      // kNoKey: the bytes taken are dropped
};

Step NeedMore() { return {Step::kNeedMore, 0, kNoKey}; }
Step Taken(std::size_t used, Key key = kNoKey) { return {Step::kTaken, used, key}; }

unsigned char At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Parameter and intermediate bytes of a control sequence, and its last byte.
bool IsParameterByte(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool IsFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

Key WithModifiers(const PcKeyCodes& codes, int modifiers) {
  if (modifiers & (kAlt | kMeta)) return codes.alt;
  if (modifiers & kCtrl) return codes.ctrl;
  if (modifiers & kShift) return codes.shift;
  return codes.plain;
}

const PcKeyCodes* FindSequence(std::string_view body) {
  for (const auto& row : kKeySequences) {
    if (row.body == body) return &row.codes;
  }
  return nullptr;
}

// The scan code Alt gives with each CP866 character, 0 for none.
const std::array<std::uint8_t, 256>& AltScanCodes() {
  static const auto table = [] {
    std::array<std::uint8_t, 256> codes{};
    for (const auto& row : kAltKeys) {
      for (char c : Utf8ToCp866(row.characters)) codes[static_cast<unsigned char>(c)] = row.scan;
    }
    return codes;
  }();
  return table;
}

// Alt with a character key.
Key AltWith(std::uint8_t cp866) {
  if (cp866 == ' ') return keys::Space;  // a PC gives a plain space for Alt+Space
  const std::uint8_t scan = AltScanCodes()[cp866];
  return scan ? Key::Extended(scan) : kNoKey;
}

Key PlainByte(unsigned char b) {
  switch (b) {
    case 0x00:
      return kCtrlSpace;
    case 0x08:
    case 0x7F:
      return keys::Backspace;
    case '\r':
    case '\n':
      return keys::Enter;
    default:
      return Key::Char(b);
  }
}

// One UTF-8 character as its CP866 code; dropped when CP866 lacks it or the
// bytes are not UTF-8.
Step ParseUtf8(std::string_view s, bool timedOut) {
  const unsigned char lead = At(s, 0);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return Taken(1);
  }
  for (std::size_t i = 1; i < length && i < s.size(); ++i) {
    // A character broken off: dropped, and the byte that broke it read anew.
    if ((At(s, i) & 0xC0) != 0x80) return Taken(i);
  }
  if (s.size() < length) return timedOut ? Taken(s.size()) : NeedMore();
  std::size_t pos = 0;
  const auto ch = DecodeUtf8(s.substr(0, length), pos);
  if (!ch) return Taken(length);
  const auto code = UnicodeToCp866(*ch);
  return Taken(length, code ? Key::Char(*code) : kNoKey);
}

// The numbers of a parameter text such as "1;5"; an empty field is 0.
struct Parameters {
  int count = 0;
  std::array<int, 2> value{};
};

std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  for (std::size_t start = 0;;) {
    if (p.count == 2) return std::nullopt;
    const std::size_t end = text.find(';', start);
    const std::string_view field = text.substr(start, end - start);
    int value = 0;
    for (char c : field) {
      if (c < '0' || c > '9' || value > 999) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    p.value[p.count++] = value;
    if (end == std::string_view::npos) return p;
    start = end + 1;
  }
}

// The key of a complete sequence ESC introducer params final.
Key LookupSequence(char introducer, std::string_view params, unsigned char final, int extra) {
  const auto p = ParseParameters(params);
  if (!p) return kNoKey;
  std::string body(1, introducer);
  int modifier = 0;
  if (introducer == '[' && final == '~') {
    // CSI n ~ and CSI n ; m ~
    if (p->count == 0) return kNoKey;
    body += std::to_string(p->value[0]);
    if (p->count == 2) modifier = p->value[1];
  } else if (introducer == '[') {
    // CSI X and CSI 1 ; m X
    if (p->count == 1 || (p->count == 2 && p->value[0] > 1)) return kNoKey;
    if (p->count == 2) modifier = p->value[1];
  } else {
    // SS3 X and SS3 m X
    if (p->count == 2) return kNoKey;
    if (p->count == 1) modifier = p->value[0];
  }
  body.push_back(static_cast<char>(final));
  const PcKeyCodes* codes = FindSequence(body);
  if (!codes || modifier > 16) return kNoKey;
  return WithModifiers(*codes, (modifier > 1 ? modifier - 1 : 0) | extra);
}

// ESC [ ... or ESC O ...: a control sequence, extra the modifiers of an ESC
// before it.
Step ParseSequence(std::string_view s, bool timedOut, int extra) {
  const char introducer = s[1];
  if (s.size() == 2) {
    // Nothing came after it: Alt with [ or O.
    return timedOut ? Taken(2, AltWith(static_cast<std::uint8_t>(introducer))) : NeedMore();
  }
  if (introducer == '[' && s[2] == '[') {
    // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    if (s.size() == 3) return timedOut ? Taken(3) : NeedMore();
    const unsigned char b = At(s, 3);
    if (b < 0x20 || b > 0x7E) return Taken(3);
    const PcKeyCodes* codes = FindSequence(std::string("[[") + static_cast<char>(b));
    return Taken(4, codes ? WithModifiers(*codes, extra) : kNoKey);
  }
  std::size_t end = 2;
  while (end < s.size() && IsParameterByte(At(s, end))) ++end;
  if (end == s.size()) {
    if (timedOut) return Taken(end);
    if (end - 2 > KeyDecoder::kMaxSequence) return {Step::kOverlong, end, kNoKey};
    return NeedMore();
  }
  // A byte no sequence holds ends it: the sequence is dropped, the byte read anew.
  if (!IsFinalByte(At(s, end))) return Taken(end);
  return Taken(end + 1, LookupSequence(introducer, s.substr(2, end - 2), At(s, end), extra));
}

Step ParseEscape(std::string_view s, bool timedOut) {
  if (s.size() == 1) return timedOut ? Taken(1, keys::Esc) : NeedMore();
  const unsigned char b = At(s, 1);
  if (b == '[' || b == 'O') return ParseSequence(s, timedOut, 0);
  if (b == kEscByte) {
    // Alt+Esc, or Alt with a key that sends a sequence of its own.
    if (s.size() == 2) return timedOut ? Taken(2, alt::Esc) : NeedMore();
    if (s[2] == '[' || s[2] == 'O') {
      Step inner = ParseSequence(s.substr(1), timedOut, kAlt);
      if (inner.kind == Step::kTaken) ++inner.used;
      return inner;
    }
    return Taken(2, alt::Esc);
  }
  if (b == 0x08 || b == 0x7F) return Taken(2, alt::Backspace);
  if (b == '\r' || b == '\n') return Taken(2, alt::Enter);
  if (b == '\t') return Taken(2, alt::Tab);
  if (b < 0x20) return Taken(2);  // Ctrl+Alt with a letter: no PC key
  if (b < 0x80) return Taken(2, AltWith(b));
  const Step inner = ParseUtf8(s.substr(1), timedOut);
  if (inner.kind != Step::kTaken) return inner;
  return Taken(inner.used + 1, inner.key == kNoKey ? kNoKey : AltWith(inner.key.code));
}

Step ParseKey(std::string_view s, bool timedOut) {
  const unsigned char b = At(s, 0);
  if (b == kEscByte) return ParseEscape(s, timedOut);
  if (b < 0x80) return Taken(1, PlainByte(b));
  return ParseUtf8(s, timedOut);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, double now, std::vector<Key>& keys) {
  Expire(now, keys);
  if (bytes.empty()) return;
  lastByteAt_ = now;
  for (char c : bytes) Take(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::Expire(double now, std::vector<Key>& keys) {
  const auto deadline = Deadline();
  if (!deadline || now < *deadline) return;
  discarding_ = false;
  Decide(true, keys);
}

std::optional<double> KeyDecoder::Deadline() const {
  if (held_.empty() && !discarding_) return std::nullopt;
  return lastByteAt_ + kEscDelay;
}

void KeyDecoder::Take(unsigned char byte, std::vector<Key>& keys) {
  if (discarding_) {
    if (IsParameterByte(byte)) return;
    discarding_ = false;
    if (IsFinalByte(byte)) return;
  }
  held_.push_back(static_cast<char>(byte));
  Decide(false, keys);
}

void KeyDecoder::Decide(bool timedOut, std::vector<Key>& keys) {
  while (!held_.empty()) {
    const Step step = ParseKey(held_, timedOut);
    if (step.kind == Step::kNeedMore) return;
    if (step.kind == Step::kOverlong) {
      held_.clear();
      discarding_ = true;
      return;
    }
    if (step.key != kNoKey) keys.push_back(step.key);
    held_.erase(0, step.used);
  }
}

}  // namespace exam
