// Errors as sorvo's report shows them, and as the companion commands name
// the input they came from.
#include "report/error_text.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "report/input.h"
#include "theory/errors.h"

namespace sorvo::report {
namespace {

TEST(ErrorText, BothFormsOfTheReport) {
  struct Case {
    std::string argument;
    std::string escaped;
    std::string raw;
  };
  for (const Case& c : {Case{"First chord cannot be _", "Failure(\"First chord cannot be _\")",
                             "Failure(\"First chord cannot be _\")"},
                        Case{"say \"x\" \\ tab\tline\nret\r\x1b", "Failure(\"say \\\"x\\\" \\\\ tab\\tline\\nret\\013\\027\")",
                             "Failure(\"say \"x\" \\ tab\tline\nret\r\x1b\")"}}) {
    EXPECT_EQ(format_escaped(Failure(c.argument)), c.escaped);
    EXPECT_EQ(format_raw(Failure(c.argument)), c.raw);
  }
  // The raw form is cut to 255 characters, the escaped one never.
  const Failure long_failure(std::string(300, 'x'));
  EXPECT_EQ(format_raw(long_failure).size(), 255u);
  EXPECT_EQ(format_escaped(long_failure), "Failure(\"" + std::string(300, 'x') + "\")");
  EXPECT_EQ(format_escaped(DivisionByZero()), "Division_by_zero");
  EXPECT_EQ(format_escaped(SystemError("a.vrel: No such file or directory")),
            "Sys_error(\"a.vrel: No such file or directory\")");
  EXPECT_EQ(format_escaped(std::bad_alloc()), "Out_of_memory");
  EXPECT_EQ(format_escaped(std::runtime_error("odd")), "Failure(\"odd\")");
  // A failure on a line is reported as the failure it is.
  EXPECT_EQ(format_raw(Failure("int_of_string").on_line(3)), "Failure(\"int_of_string\")");
}

TEST(ErrorText, AnInputsFailureNamesTheInputAndTheLine) {
  EXPECT_EQ(input_failure("tune.vrel", Failure("Chart is shorter than one 4-beat bar")),
            "tune.vrel: Failure(\"Chart is shorter than one 4-beat bar\")");
  EXPECT_EQ(input_failure("tune.vrel", Failure("int_of_string").on_line(3)),
            "tune.vrel:3: Failure(\"int_of_string\")");
  EXPECT_EQ(input_failure("-", SystemError("standard input: Is a directory")),
            "standard input: Sys_error(\"standard input: Is a directory\")");
  EXPECT_EQ(input_failure("big.vrel", InputTooLarge()), "big.vrel: larger than 16 MiB, the most one input may hold");
  // The name is escaped like the error.
  EXPECT_EQ(input_failure("a\x1b[2J\n.vrel", DivisionByZero()), "a\\027[2J\\n.vrel: Division_by_zero");
}

}  // namespace
}  // namespace sorvo::report
