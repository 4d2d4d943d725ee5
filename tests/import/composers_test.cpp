/*
 * Checks ireal_composer and jazz_composer against tables of names as written and as they should
 * read, each failing case printing its written name.
 */
#include "import/composers.h"

#include <gtest/gtest.h>

namespace sorvo::import {
namespace {

// One name as the source writes it and as it should come out.
struct Case {
  const char* written;
  const char* read;
};

// A two-word name is turned round, with spaces trimmed and collapsed; one word, three or more
// words, a comma, a number or parentheses leave the text as written, and an empty name stays
// empty.
TEST(Composers, IrealNamesAreTurnedRoundWhereTheyAreOneSurnameFirst) {
  for (const Case& c : {
           Case{"Walton Cedar", "Cedar Walton"},
           Case{"Jobim Antonio-Carlos", "Antonio-Carlos Jobim"},
           Case{"Van-Heusen Jimmy", "Jimmy Van-Heusen"},
           Case{"D'Rivera Paquito", "Paquito D'Rivera"},
           Case{"Feliciano Jos\xc3\xa9", "Jos\xc3\xa9 Feliciano"},
           Case{" Ellington  Duke ", "Duke Ellington"},
           // One word: a single name, or several composers joined by '-'.
           Case{"Traditional", "Traditional"},
           Case{"Rodgers-Hammerstein", "Rodgers-Hammerstein"},
           // Three words or more, commas, dates: written in their own order.
           Case{"Jorge Ben Jor", "Jorge Ben Jor"},
           Case{"Miles Davis, Bill Evans", "Miles Davis, Bill Evans"},
           Case{"Monk, Lyte", "Monk, Lyte"},
           Case{"Akst 1925", "Akst 1925"},
           Case{"Durham (Cole)", "Durham (Cole)"},
           Case{"", ""},
       }) {
    EXPECT_EQ(ireal_composer(c.written), c.read) << c.written;
  }
}

// One comma with given names after it is turned round and trimmed; no comma, a second comma,
// parentheses or a bare trailing comma leave the text as written.
TEST(Composers, JazzNamesAreReadFromSurnameCommaGivenNames) {
  for (const Case& c : {
           Case{"Coltrane, John", "John Coltrane"},
           Case{"Cole, Nat King", "Nat King Cole"},
           Case{"van Heusen, Jimmy", "Jimmy van Heusen"},
           Case{"Fain, Sammy ", "Sammy Fain"},
           Case{"Traditional", "Traditional"},
           Case{"Nacio Herb Brown", "Nacio Herb Brown"},
           Case{"Thelonious, Monk, Kenny Clarke", "Thelonious, Monk, Kenny Clarke"},
           Case{"Davenport, John (Otis Blackwell)", "Davenport, John (Otis Blackwell)"},
           Case{"Monk,", "Monk,"},
           Case{"", ""},
       }) {
    EXPECT_EQ(jazz_composer(c.written), c.read) << c.written;
  }
}

}  // namespace
}  // namespace sorvo::import
