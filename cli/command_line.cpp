/*
 * Splits a subcommand's arguments into option and operand items and parses the values that options
 * take. The constructor normalises every argument once. Next and ValueOf then consume the items
 * through one shared cursor, so a caller reads an option with Next and takes its value straight
 * after with ValueOf.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdlib>

namespace quarn::cli {

ArgumentList::ArgumentList(const std::vector<std::string>& arguments) {
  bool operandsOnly = false;
  for (const std::string& argument : arguments) {
    // Empty strings, a lone "-" and anything after "--" are operands; "--" itself becomes no item
    // at all.
    if (operandsOnly || argument.size() < 2 || argument[0] != '-') {
      items_.push_back({argument, false});
    } else if (argument == "--") {
      operandsOnly = true;
    } else if (argument.compare(0, 2, "--") == 0 && argument.find('=') != std::string::npos) {
      // Splits at the first '=', so "--level=3" becomes the option "--level" followed by the
      // operand "3" for ValueOf, and "--out-dir=" yields an empty value.
      const size_t equals = argument.find('=');
      items_.push_back({argument.substr(0, equals), true});
      items_.push_back({argument.substr(equals + 1), false});
    } else if (argument[1] != '-' && argument.size() > 2) {
      // Short option with its value attached: "-j4", "-fdxt1", "-oout.dds".
      items_.push_back({argument.substr(0, 2), true});
      items_.push_back({argument.substr(2), false});
    } else {
      items_.push_back({argument, true});
    }
  }
}

const std::string& ArgumentList::Next(bool& isOption) {
  // Callers check Done first; the cursor is not bounds-checked here.
  const Item& item = items_[next_++];
  isOption = item.isOption;
  return item.text;
}

std::string ArgumentList::ValueOf(const std::string& option) {
  if (Done()) throw UsageError(option + " needs a value");
  // Takes the next item even when it is an option, so in "-o -x" the value of -o is "-x".
  return items_[next_++].text;
}

int ParseCount(const std::string& option, const std::string& text, int min, int max) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The range is checked on the long before narrowing; "12abc" leaves end at 'a' and fails, and
  // errno was cleared so only this call's overflow counts.
  if (text.empty() || *end != '\0' || errno != 0 || value < min || value > max) {
    throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not '" + text + "'");
  }
  return static_cast<int>(value);
}

uint64_t ParsePixelCount(const std::string& option, const std::string& text) {
  const auto fail = [&]() {
    return UsageError(option + " takes a number of pixels, N or WIDTHxHEIGHT (e.g. 16384x16384), not '" + text + "'");
  };
  uint64_t product = 1;
  size_t start = 0;
  for (int part = 0; part < 2 && start <= text.size(); ++part) {
    const size_t end = text.find('x', start);
    const std::string digits = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Rejects an empty part ("x5", "5x"), signs, spaces and more than ten digits, which keeps
    // stoull within 64 bits.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) throw fail();
    const uint64_t value = std::stoull(digits);
    if (value == 0) throw fail();
    product *= value;
    // Returns after one part for N and after two for WIDTHxHEIGHT; "2x3x4" leaves the loop with a
    // third part pending and fails below.
    if (end == std::string::npos) return product;
    start = end + 1;
  }
  throw fail();
}

std::vector<std::string> OperandsAndFlags(const std::vector<std::string>& arguments, const std::vector<Flag>& flags) {
  std::vector<std::string> operands;
  ArgumentList list(arguments);
  while (!list.Done()) {
    bool isOption = false;
    const std::string argument = list.Next(isOption);
    if (!isOption) {
      operands.push_back(argument);
      continue;
    }
    bool known = false;
    for (const Flag& flag : flags) {
      if (argument == flag.name) {
        *flag.value = true;
        known = true;
      }
    }
    if (!known) throw UsageError("unknown option '" + argument + "'");
  }
  return operands;
}

bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // An argument after "--" is an operand, so "-- -h" is not a request for help.
    if (argument == "--") return false;
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

}  // namespace quarn::cli
