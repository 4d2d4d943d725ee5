/*
 * Tests how iReal links are read: the shuffling of the music field, the spelling out of short
 * forms, and the splitting of a link's percent-encoded text into songs and their fields. The
 * helpers build input the way a link stores it. scrambled() puts the prefix before shuffled plain
 * music, which works because unscrambling is its own inverse. percent_encoded() escapes the
 * characters the tests need. Each test can then compare what read_links returns with the plain
 * text it started from.
 */
#include "import/ireal/link.h"

#include <gtest/gtest.h>

#include "import/ireal/unscramble.h"

namespace sorvo::import {
namespace {

// A music field as a link stores it: the prefix, then the shuffled text.
std::string scrambled(const std::string& plain) { return "1r34LbKcu7" + unscramble(plain); }

// Escapes only the seven characters listed, as '%' and two upper-case hex digits. For '=' (byte
// 61) that gives 61 / 16 = 3 and 61 % 16 = 13, so "%3D". Every other byte passes through as it is,
// including the UTF-8 bytes of non-ASCII text.
std::string percent_encoded(const std::string& text) {
  std::string encoded;
  for (char c : text) {
    if (c == '=' || c == ' ' || c == '^' || c == '|' || c == '#' || c == '<' || c == '>') {
      static const char* digits = "0123456789ABCDEF";
      encoded += '%';
      encoded += digits[static_cast<unsigned char>(c) / 16];
      encoded += digits[static_cast<unsigned char>(c) % 16];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

// Long enough to be shuffled, with non-ASCII text in a comment.
const std::string long_music = "{*AT44<• ♩ 120>C^7XyQ|A-7XyQ|D-7XyQ|G7XyQ}[*BE-7 A7 LZD-7 G7 LZC^7XyQKclLZ";

// Each text cycles through printable characters from '!'. The second check pins the block size:
// texts of 51 characters or fewer come back unchanged, and 52 or more are moved.
TEST(IrealLink, UnscramblingIsItsOwnInverse) {
  for (std::size_t length : {10u, 50u, 51u, 52u, 100u, 101u, 102u, 160u}) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('!' + i % 90);
    EXPECT_EQ(unscramble(unscramble(text)), text) << length;
    EXPECT_EQ(unscramble(text) == text, length <= 51) << length;
  }
}

// A 52-character text is the shortest one that is shuffled. The marked places show where single
// characters go: 0 to 49, 4 to 45, 10 to 39 and 23 to 26, while 5 and 50 stay. The prefix is
// passed in front and is gone from the result.
TEST(IrealLink, UnscramblingSwapsTheDocumentedPositionsOfEachBlock) {
  std::string text(52, '.');
  text[0] = 'a';
  text[4] = 'b';
  text[5] = 'c';
  text[10] = 'd';
  text[23] = 'e';
  text[50] = 'f';
  std::string expected(52, '.');
  expected[49] = 'a';
  expected[45] = 'b';
  expected[5] = 'c';
  expected[39] = 'd';
  expected[26] = 'e';
  expected[50] = 'f';
  EXPECT_EQ(unscramble("1r34LbKcu7" + text), expected);
}

TEST(IrealLink, UnscramblingMovesCharactersNotBytes) {
  // The three bytes of a bullet move together to the 50th place; so does a
  // byte that starts no UTF-8 sequence, on its own.
  for (std::string character : {"•", "\xE2"}) {
    // Both inputs count 52 characters, the bullet's three bytes counting once, so each is just
    // long enough to be shuffled.
    EXPECT_EQ(unscramble("1r34LbKcu7" + character + std::string(51, '.')), std::string(49, '.') + character + "..");
  }
}

TEST(IrealLink, ShortFormsAreSpelledOut) {
  // The example shows each replacement: XyQ becomes three spaces, Kcl becomes "|x" and LZ becomes
  // " |". So "D7 LZ" reads "D7  |".
  EXPECT_EQ(expand_short_forms("C7XyQKclLZD7 LZ"), "C7   |x |D7  |");
}

TEST(IrealLink, ReadsAnHtmlPlaylistOfScrambledSongs) {
  // Two songs, then a playlist name. The first song has the long shuffled music and a tempo field
  // of 130. The second has a tempo field of 0, which reads as no tempo. Music comes back
  // unshuffled, with its short forms spelled out.
  std::string songs = "Gentle Rain, The=Bonfa Luiz==Bossa Nova=A-==" + scrambled(long_music) + "==130=0" +
                      "===Moanin'=Timmons Bobby==Medium Swing=F-==" + scrambled("T44F-7 |") + "==0=0" +
                      "===Jazz Combo";
  std::string html = "<html><body><a href=\"irealb://" + percent_encoded(songs) + "\">Jazz Combo</a></body></html>";
  std::vector<IrealSong> read = read_links(html);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].title, "Gentle Rain, The");
  EXPECT_EQ(read[0].composer, "Bonfa Luiz");
  EXPECT_EQ(read[0].style, "Bossa Nova");
  EXPECT_EQ(read[0].key, "A-");
  EXPECT_EQ(read[0].tempo, 130);
  EXPECT_EQ(read[0].music, expand_short_forms(long_music));
  EXPECT_EQ(read[1].title, "Moanin'");
  EXPECT_EQ(read[1].music, "T44F-7 |");
  EXPECT_EQ(read[1].tempo, std::nullopt);
}

TEST(IrealLink, ReadsPlainSongsOneAfterTheOther) {
  // Plain irealbook songs follow one another: the second starts right after the first one's
  // closing '='. Short forms are spelled out here too ("XyQ|" becomes "   |"). The text around the
  // link is ignored.
  std::string text = "see irealbook://" + percent_encoded("Volare=Modugno=Medium Swing=C=n=[T44C |C#o7 Z=") +
                     percent_encoded("Blues=Anon=Swing=F=n=T44F7XyQ|=My Book") + " here";
  std::vector<IrealSong> read = read_links(text);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].title, "Volare");
  EXPECT_EQ(read[0].key, "C");
  EXPECT_EQ(read[0].music, "[T44C |C#o7 Z");
  EXPECT_EQ(read[1].music, "T44F7   |");
}

TEST(IrealLink, ASingleSongLinkHasNoPlaylistName) {
  // With no playlist name after it, the single song still reads.
  std::vector<IrealSong> read = read_links("irealb://Tune=Me==Swing=C==" + scrambled("T44C|") + "==0=0");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].title, "Tune");
}

TEST(IrealLink, ASongWithoutMusicHasAnEmptyChart) {
  // Music that is only encoded spaces reads as empty, and the song after it is still read.
  std::vector<IrealSong> read = read_links("irealb://Empty=Me==Swing=C==%20%20%20==0=0===Tune=Me==Swing=C==" +
                                           scrambled("T44C|") + "==0=0===List");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].music, "");
  EXPECT_EQ(read[1].music, "T44C|");
}

TEST(IrealLink, KnowsWhetherATextHoldsLinks) {
  // Either link scheme marks a text as holding links; the site's name inside an http address does
  // not.
  EXPECT_TRUE(holds_links("x irealbook://a"));
  EXPECT_FALSE(holds_links("http://irealb.com/forums"));
}

}  // namespace
}  // namespace sorvo::import
