// Test helper: the message of the Failure an action throws.
#pragma once

#include <string>

#include "theory/errors.h"

namespace sorvo::testing {

// Runs action, which must throw Failure, and returns its message; any other
// outcome gives a text that no expected message equals.
template <typename Action>
std::string failure_message(Action action) {
  try {
    action();
  } catch (const Failure& e) {
    return e.message();
  }
  return "(no failure)";
}

}  // namespace sorvo::testing
