/*
 * Drives the decoder of terminal input with byte strings and compares the PC keys that come out.
 * Feed takes bytes with their arrival time and appends the finished keys, Deadline tells when
 * something held back must be decided, and Expire decides it once that time has come. Times are
 * plain numbers supplied by the tests, so nothing here waits for a clock. The tables go through
 * Decode, which feeds everything at once; the later tests feed pieces at chosen moments, because a
 * lone Esc and the start of a sequence differ only in what follows and how soon.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "console/key.h"

namespace exam {
namespace {

Key Ext(std::uint8_t scan) { return Key::Extended(scan); }
// The cast matters for CP866 letters: where char is signed, '\x8f' is negative and has to become
// 143.
Key Ch(char c) { return Key::Char(static_cast<std::uint8_t>(c)); }

// Turns keys into text so that a mismatch is readable: Up followed by a gives "NUL+72 97 ".
std::string Show(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    text += key.IsExtended() ? "NUL+" + std::to_string(key.scan) : std::to_string(key.code);
    text += ' ';
  }
  return text;
}

// All bytes at once, then time enough for anything held back to be decided.
std::vector<Key> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(bytes, 0, keys);
  decoder.Expire(1, keys);
  return keys;
}

struct Case {
  std::string bytes;
  std::vector<Key> keys;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Decode(c.bytes)), Show(c.keys))
        << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoderTest, PlainBytesAreCharacters) {
  // Both line-end bytes mean Enter and both erase bytes mean Backspace. The zero byte needs the
  // counted std::string constructor, because a literal would end at it and give an empty string.
  ExpectAll({
      {"a", {Ch('a')}},
      {"Z", {Ch('Z')}},
      {"7", {Ch('7')}},
      {" ", {keys::Space}},
      {"\r", {keys::Enter}},
      {"\n", {keys::Enter}},
      {"\x7f", {keys::Backspace}},
      {"\b", {keys::Backspace}},
      {"\t", {Ch('\t')}},
      {"\x03", {Ch(3)}},   // Ctrl-C
      {"\x1a", {Ch(26)}},  // Ctrl-Z
      {"\x1c", {Ch(28)}},  // Ctrl-backslash
      {std::string(1, '\0'), {Ext(3)}},
      {"ab\r", {Ch('a'), Ch('b'), keys::Enter}},
  });
}

TEST(KeyDecoderTest, CursorKeysInBothModes) {
  // Terminals send ESC [ in normal cursor mode and ESC O in application mode; either way the same
  // scan code must come out.
  ExpectAll({
      {"\x1b[A", {Ext(72)}},
      {"\x1bOA", {Ext(72)}},
      {"\x1b[B", {Ext(80)}},
      {"\x1bOB", {Ext(80)}},
      {"\x1b[C", {Ext(77)}},
      {"\x1bOC", {Ext(77)}},
      {"\x1b[D", {Ext(75)}},
      {"\x1bOD", {Ext(75)}},
  });
}

TEST(KeyDecoderTest, EditingKeys) {
  // Home and End each have four spellings, depending on the terminal; all of them must be kept
  // when the table of sequences changes.
  ExpectAll({
      {"\x1b[H", {Ext(71)}},
      {"\x1bOH", {Ext(71)}},
      {"\x1b[1~", {Ext(71)}},
      {"\x1b[7~", {Ext(71)}},
      {"\x1b[F", {Ext(79)}},
      {"\x1bOF", {Ext(79)}},
      {"\x1b[4~", {Ext(79)}},
      {"\x1b[8~", {Ext(79)}},
      {"\x1b[5~", {Ext(73)}},
      {"\x1b[6~", {Ext(81)}},
      {"\x1b[2~", {Ext(82)}},
      {"\x1b[3~", {Ext(83)}},
      {"\x1b[Z", {Ext(15)}},  // Shift+Tab
  });
}

TEST(KeyDecoderTest, FunctionKeys) {
  // F1 to F4 come in three spellings. Neither side of the mapping runs evenly: the numbers jump
  // from 15 to 17 and from 21 to 23, and the scan codes from 68 for F10 to 133 for F11, so one
  // fixed offset cannot serve all the keys.
  ExpectAll({
      {"\x1bOP", {Ext(59)}},   {"\x1bOQ", {Ext(60)}},    {"\x1bOR", {Ext(61)}},
      {"\x1bOS", {Ext(62)}},   {"\x1b[11~", {Ext(59)}},  {"\x1b[12~", {Ext(60)}},
      {"\x1b[13~", {Ext(61)}}, {"\x1b[14~", {Ext(62)}},  {"\x1b[[A", {Ext(59)}},
      {"\x1b[[B", {Ext(60)}},  {"\x1b[[C", {Ext(61)}},   {"\x1b[[D", {Ext(62)}},
      {"\x1b[[E", {Ext(63)}},  {"\x1b[15~", {Ext(63)}},  {"\x1b[17~", {Ext(64)}},
      {"\x1b[18~", {Ext(65)}}, {"\x1b[19~", {Ext(66)}},  {"\x1b[20~", {Ext(67)}},
      {"\x1b[21~", {Ext(68)}}, {"\x1b[23~", {Ext(133)}}, {"\x1b[24~", {Ext(134)}},
  });
}

TEST(KeyDecoderTest, ModifiedKeysGetTheirPcCodes) {
  // The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl and 3 is
  // Alt, while 7 is Ctrl with Alt and gives the Alt code.
  ExpectAll({
      {"\x1b[1;2A", {Ext(72)}},    // Shift+Up is Up
      {"\x1b[1;5A", {Ext(141)}},   // Ctrl+Up
      {"\x1b[1;3A", {Ext(152)}},   // Alt+Up
      {"\x1b[1;7A", {Ext(152)}},   // Ctrl+Alt+Up: Alt wins
      {"\x1b[1;5D", {Ext(115)}},   // Ctrl+Left
      {"\x1b[1;5H", {Ext(119)}},   // Ctrl+Home
      {"\x1b[5;5~", {Ext(132)}},   // Ctrl+PgUp
      {"\x1b[3;5~", {Ext(147)}},   // Ctrl+Del
      {"\x1b[1;2P", {Ext(84)}},    // Shift+F1
      {"\x1bO2P", {Ext(84)}},      // Shift+F1, older xterm
      {"\x1b[15;5~", {Ext(98)}},   // Ctrl+F5
      {"\x1b[21;3~", {Ext(113)}},  // Alt+F10
      {"\x1b[23;2~", {Ext(135)}},  // Shift+F11
      {"\x1b[24;3~", {Ext(140)}},  // Alt+F12
      {"\x1b\x1b[A", {Ext(152)}},  // Alt+Up as ESC before the sequence
  });
}

TEST(KeyDecoderTest, ApplicationKeypad) {
  // The final byte is the key's ASCII code plus 64: k is 107, which gives 43, the plus sign, and M
  // is 77, which gives 13, Enter.
  ExpectAll({
      {"\x1bOM", {keys::Enter}},
      {"\x1bOq", {Ch('1')}},
      {"\x1bOp", {Ch('0')}},
      {"\x1bOk", {Ch('+')}},
      {"\x1bOo", {Ch('/')}},
  });
}

TEST(KeyDecoderTest, AltWithAKeyIsItsScanCode) {
  // Alt selects the physical key and not the character: x, X and ч share one key and all give 45,
  // as 1 and ! both give 120. Alt+Space stays a plain space, and a character without a PC key
  // gives nothing at all.
  ExpectAll({
      {"\x1bx", {Ext(45)}},
      {"\x1bX", {Ext(45)}},
      {"\x1b"
       "a",
       {Ext(30)}},
      {"\x1bq", {Ext(16)}},
      {"\x1bm", {Ext(50)}},
      {"\x1b"
       "1",
       {Ext(120)}},
      {"\x1b!", {Ext(120)}},
      {"\x1b"
       "0",
       {Ext(129)}},
      {"\x1b=", {Ext(131)}},
      {"\x1b/", {Ext(53)}},
      {"\x1b ", {keys::Space}},
      {"\x1b\x7f", {Ext(14)}},
      {"\x1b\b", {Ext(14)}},
      {"\x1b\r", {Ext(28)}},
      {"\x1b\t", {Ext(165)}},
      {"\x1b\x1b", {Ext(1)}},
      {"\x1b\xd1\x87", {Ext(45)}},  // Alt+ч, on the X key
      {"\x1b\xd0\x99", {Ext(16)}},  // Alt+Й, on the Q key
      {"\x1b\x03", {}},             // Ctrl+Alt+C: no PC key
      {"\x1b\xe2\x82\xac", {}},     // Alt+€
  });
}

TEST(KeyDecoderTest, Utf8BecomesCp866) {
  ExpectAll({
      {"Привет", {Ch('\x8f'), Ch('\xe0'), Ch('\xa8'), Ch('\xa2'), Ch('\xa5'), Ch('\xe2')}},
      {"Ёё", {Ch('\xf0'), Ch('\xf1')}},
      {"Яя", {Ch('\x9f'), Ch('\xef')}},
      {"№", {Ch('\xfc')}},
      {"░", {Ch('\xb0')}},
  });
}

TEST(KeyDecoderTest, CharactersCp866LacksAreDropped) {
  // Nothing is put in place of a lost character, and its neighbours are untouched.
  ExpectAll({
      {"€", {}},
      {"é", {}},
      {"日本", {}},
      {"\xf0\x9f\x98\x80", {}},  // an emoji
      {"a€b", {Ch('a'), Ch('b')}},
  });
}

TEST(KeyDecoderTest, InvalidUtf8IsDropped) {
  // A broken character must not take the next key with it: the byte that breaks it off is read
  // afresh, as a letter or as the start of a sequence.
  ExpectAll({
      {"\xff", {}},
      {"\x80", {}},
      {"\xc0\xaf", {}},          // overlong '/'
      {"\xe0\x80\x80", {}},      // overlong NUL
      {"\xed\xa0\x80", {}},      // a surrogate
      {"\xf4\x90\x80\x80", {}},  // past U+10FFFF
      {"\xd0"
       "a",
       {Ch('a')}},                // broken off by a plain byte
      {"\xd0\x1b[A", {Ext(72)}},  // broken off by a sequence
      {"\xd0", {}},               // never finished
  });
}

TEST(KeyDecoderTest, UnknownSequencesAreDroppedWhole) {
  // The added z shows where the decoder thought the sequence ended: stopping early would leave
  // extra keys in front of it, and stopping late would swallow it.
  for (std::string sequence : {"\x1b[99~", "\x1b[?1;2c", "\x1b[>0;276;0c", "\x1b[200~",
                               "\x1b[1;2;3A", "\x1b[5A", "\x1b[1;99A", "\x1b[M", "\x1b[E", "\x1bOE",
                               "\x1bO1;2A", "\x1b[[Z", "\x1b[27;5;13~", "\x1b[13;2u"}) {
    EXPECT_EQ(Show(Decode(sequence + "z")), Show({Ch('z')}))
        << "sequence: " << ::testing::PrintToString(sequence);
  }
}

TEST(KeyDecoderTest, OverLongSequenceIsDroppedToItsEnd) {
  std::string sequence = "\x1b[";
  for (int i = 0; i < 200; ++i) sequence += "1;";
  // The A is the final byte of the sequence and must go with it, although 400 bytes of parameters
  // came before.
  EXPECT_EQ(Show(Decode(sequence + "Az")), Show({Ch('z')}));
}

TEST(KeyDecoderTest, ASequenceOfTenThousandParametersIsOneDroppedKey) {
  // As a paste brings it: whole, or in the pieces a terminal reads it in,
  // one right after the other.
  for (const std::string prefix : {"\x1b[", "\x1b\x1b[", "\x1bO"}) {
    std::string sequence = prefix;
    for (int i = 0; i < 10000; ++i) sequence += "1;";
    sequence += "Az";
    EXPECT_EQ(Show(Decode(sequence)), Show({Ch('z')})) << "whole, after " << prefix.size();
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t at = 0; at < sequence.size(); at += 512) {
      // One microsecond a byte puts the pieces about half a millisecond apart, so the delay never
      // runs out between two of them.
      decoder.Feed(std::string_view(sequence).substr(at, 512), static_cast<double>(at) * 1e-6,
                   keys);
    }
    decoder.Expire(1, keys);
    EXPECT_EQ(Show(keys), Show({Ch('z')})) << "in pieces, after " << prefix.size();
  }
}

TEST(KeyDecoderTest, SequenceBrokenOffByAControlByte) {
  // The broken sequence goes; the byte that broke it is a key of its own.
  EXPECT_EQ(Show(Decode("\x1b[1\r")), Show({keys::Enter}));
  // An ESC inside a sequence starts a new one: the unfinished ESC [ 1 is lost and ESC [ B is Down.
  EXPECT_EQ(Show(Decode("\x1b[1\x1b[B")), Show({Ext(80)}));
}

TEST(KeyDecoderTest, SeveralKeysInOnePiece) {
  EXPECT_EQ(Show(Decode("a\x1b[Ab\x1bOB\x1bx\r")),
            Show({Ch('a'), Ext(72), Ch('b'), Ext(80), Ext(45), keys::Enter}));
}

TEST(KeyDecoderTest, LoneEscIsEscOnceTheDelayHasPassed) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed("\x1b", 10.0, keys);
  EXPECT_TRUE(keys.empty());
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_DOUBLE_EQ(*decoder.Deadline(), 10.0 + KeyDecoder::kEscDelay);
  // Asking too soon must change nothing: 20 ms is still inside the delay, 25 ms is enough.
  decoder.Expire(10.02, keys);
  EXPECT_TRUE(keys.empty());
  decoder.Expire(10.025, keys);
  EXPECT_EQ(Show(keys), Show({keys::Esc}));
  EXPECT_FALSE(decoder.Deadline());
}

TEST(KeyDecoderTest, EscThenACharacterIsAltOnlyWhenTheyComeAtOnce) {
  {
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.Feed("\x1b", 0, keys);
    decoder.Feed("x", 0.010, keys);
    EXPECT_EQ(Show(keys), Show({Ext(45)}));
    EXPECT_FALSE(decoder.Deadline());
  }
  {
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.Feed("\x1b", 0, keys);
    // No Expire call comes in between, so Feed itself has to settle what is overdue before it
    // looks at the new bytes.
    decoder.Feed("x", 0.030, keys);  // the Esc is decided before the x is read
    EXPECT_EQ(Show(keys), Show({keys::Esc, Ch('x')}));
  }
}

TEST(KeyDecoderTest, SequencesArrivingInPieces) {
  struct Piece {
    const char* bytes;
    double at;
  };
  // Every piece starts the delay again, so ESC [ 1 ; 5 A may take 40 ms in all. When time runs
  // out, ESC [ or ESC O alone still counts as Alt with that key, but a sequence that already has
  // parameters is dropped, and a late A is then an ordinary letter.
  const std::vector<std::pair<std::vector<Piece>, std::vector<Key>>> cases = {
      {{{"\x1b", 0}, {"[", 0.01}, {"A", 0.02}}, {Ext(72)}},
      {{{"\x1b", 0}, {"O", 0.01}, {"A", 0.02}}, {Ext(72)}},
      {{{"\x1b[1", 0}, {";5", 0.02}, {"A", 0.04}},
       {Ext(141)}},  // each within the delay of the last
      {{{"\x1b[2", 0}, {"4~", 0.01}}, {Ext(134)}},
      {{{"\xd0", 0}, {"\x9f", 0.005}}, {Ch('\x8f')}},
      {{{"\x1b\xd1", 0}, {"\x87", 0.005}}, {Ext(45)}},
      {{{"\x1b", 0}, {"[", 0.01}}, {Ext(26)}},    // then nothing: Alt+[
      {{{"\x1b", 0}, {"O", 0.01}}, {Ext(24)}},    // Alt+O
      {{{"\x1b[1;", 0}, {"A", 0.5}}, {Ch('A')}},  // the rest came too late
      {{{"\x1b[", 0}, {"A", 0.5}}, {Ext(26), Ch('A')}},
      {{{"\x1b[2$", 0}, {"z", 0.5}}, {Ch('z')}},  // rxvt's Shift+Ins, ended by time
  };
  for (const auto& [pieces, expected] : cases) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    std::string all;
    for (const Piece& piece : pieces) {
      decoder.Feed(piece.bytes, piece.at, keys);
      all += piece.bytes;
    }
    decoder.Expire(10, keys);
    EXPECT_EQ(Show(keys), Show(expected)) << "bytes: " << ::testing::PrintToString(all);
    // Whatever the pieces were, nothing may stay pending after the final Expire.
    EXPECT_FALSE(decoder.Deadline());
  }
}

TEST(KeyDecoderTest, NothingHeldAfterACompleteKey) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed("\x1b[A", 0, keys);
  EXPECT_FALSE(decoder.Deadline());
  // An unfinished sequence must leave a deadline, or a caller could not tell that it has to come
  // back and call Expire.
  decoder.Feed("\x1b[1", 1, keys);
  EXPECT_TRUE(decoder.Deadline());
}

}  // namespace
}  // namespace exam
