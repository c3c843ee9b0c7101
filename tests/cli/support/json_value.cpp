#include "support/json_value.h"

#include <cstdlib>

namespace quarn::test {

namespace {

// Keeps a reference to the text, so a Parser must not outlive its string; ParseJson keeps it
// local.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  bool Document(JsonValue& value, std::string& error) {
    // The comma expression skips trailing space before the end check. "[1] " passes; "[1] x" fails
    // at offset 4.
    const bool ok = Value(value, 0) && (SkipSpace(), at_ == text_.size());
    if (!ok) error = "malformed JSON at offset " + std::to_string(at_);
    return ok;
  }

 private:
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Take(char c) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(const char* word) {
    const std::string w = word;
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    if (depth > 64) return false;
    SkipSpace();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return Object(value, depth);
    if (c == '[') return Array(value, depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::String;
      return String(value.text);
    }
    // Null leaves the kind untouched, so this relies on `value` still being default-constructed.
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      value.kind = JsonValue::Kind::Bool;
      // Word has just consumed the literal. For "true" the last character is 'e' and the fourth
      // from last is 't'. For "false" the fourth from last is 'a', giving false.
      value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 4] == 't';
      return true;
    }
    if (c != '-' && (c < '0' || c > '9')) return false;
    const char* start = text_.c_str() + at_;
    char* end = nullptr;
    // strtod reports how far it read in the null-terminated text, and that length advances `at_`.
    value.number = std::strtod(start, &end);
    if (end == start) return false;
    value.kind = JsonValue::Kind::Number;
    at_ += static_cast<size_t>(end - start);
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Raw control characters are rejected inside strings.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escaped = text_[at_++];
      switch (escaped) {
        case '"': case '\\': case '/': out += escaped; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (at_ + 4 > text_.size()) return false;
          // Reads the four characters as hexadecimal: "001b" gives 27.
          const long code = std::strtol(text_.substr(at_, 4).c_str(), nullptr, 16);
          at_ += 4;
          if (code >= 0x80) return false;  // the tool escapes control characters only
          out += static_cast<char>(code);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++at_;
    if (Take(']')) return true;
    do {
      // Each element is appended first and then parsed in place, one level deeper.
      value.items.emplace_back();
      if (!Value(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    ++at_;
    if (Take('}')) return true;
    do {
      SkipSpace();
      std::string name;
      // A member name must be a string followed by a colon.
      if (at_ >= text_.size() || text_[at_] != '"' || !String(name) || !Take(':')) return false;
      if (!Value(value.members[name], depth + 1)) return false;
    } while (Take(','));
    return Take('}');
  }

  const std::string& text_;
  size_t at_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
  // One shared empty value is returned for a missing name. It is also returned for any non-object
  // value, whose members map is empty.
  static const JsonValue kNull;
  const auto found = members.find(name);
  return found == members.end() ? kNull : found->second;
}

bool ParseJson(const std::string& text, JsonValue& value, std::string& error) {
  // Reset first, so nothing from an earlier parse remains in `value`.
  value = JsonValue{};
  Parser parser(text);
  return parser.Document(value, error);
}

}  // namespace quarn::test
