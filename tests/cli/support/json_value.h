// A small JSON reader for checking the tool's reports: whole documents only,
// strict enough that a malformed report fails the test.
#ifndef QUARN_TESTS_CLI_SUPPORT_JSON_VALUE_H
#define QUARN_TESTS_CLI_SUPPORT_JSON_VALUE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  bool IsNull() const { return kind == Kind::Null; }
  // The member `name` of an object; a null value when there is none.
  const JsonValue& operator[](const std::string& name) const;
};

// Parses `text` (surrounding white space allowed). False, with the position
// in `error`, when it is not one well-formed JSON value.
bool ParseJson(const std::string& text, JsonValue& value, std::string& error);

}  // namespace quarn::test

#endif
