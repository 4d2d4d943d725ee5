/*
 * Tests the title helpers. natural_order moves a trailing article ("The", "A" or "An" after a
 * comma) to the front and trims spaces. file_stem lowercases a title, joins its words with
 * hyphens, drops punctuation and gives "untitled" when nothing is left. FileNames::unique adds
 * ".vrel" and numbers names whose stems repeat.
 */
#include "import/titles.h"

#include <gtest/gtest.h>

namespace sorvo::import {
namespace {

TEST(Titles, PutsTheArticleFirst) {
  EXPECT_EQ(natural_order("Gentle Rain, The"), "The Gentle Rain");
  EXPECT_EQ(natural_order(" Blossom Fell, A"), "A Blossom Fell");
  EXPECT_EQ(natural_order("Man I Love, An "), "An Man I Love");
  // Only an article that ends the title is moved, so a comma followed by more words stays as
  // written.
  EXPECT_EQ(natural_order("Theme, The Other"), "Theme, The Other");
  // With no title before the comma there is nothing to move the article in front of, and the text
  // is returned unchanged.
  EXPECT_EQ(natural_order(", The"), ", The");
}

TEST(Titles, FileStems) {
  EXPECT_EQ(file_stem("The Gentle Rain"), "the-gentle-rain");
  EXPECT_EQ(file_stem("Moanin'"), "moanin");
  EXPECT_EQ(file_stem("26-2"), "26-2");
  EXPECT_EQ(file_stem("  (Everything I Do) I Do It For You!"), "everything-i-do-i-do-it-for-you");
  EXPECT_EQ(file_stem("\xC3\x81gua de Beber"), "agua-de-beber");
  EXPECT_EQ(file_stem("\xE2\x99\xAA"), "untitled");
  EXPECT_EQ(file_stem(""), "untitled");
}

TEST(Titles, NamesAreMadeUnique) {
  FileNames names;
  EXPECT_EQ(names.unique("Blues"), "blues.vrel");
  // "blues!" has the same stem as "Blues", so the second name gets "-2".
  EXPECT_EQ(names.unique("blues!"), "blues-2.vrel");
  EXPECT_EQ(names.unique("Blues"), "blues-3.vrel");
  EXPECT_EQ(names.unique("Blues 2"), "blues-2-2.vrel");
}

}  // namespace
}  // namespace sorvo::import
