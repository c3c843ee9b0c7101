/*
 * Maps output-format codes to names and back through one table, and containers to names and file
 * extensions. ParseFormat accepts a name, a decimal code or a block-compression alias, ignoring
 * case. FormatName and FormatChoices read the same table, so parsing, naming and the help list
 * stay in step.
 */
#include "format_names.h"

#include <cctype>

#include "quarn/codec.hpp"

namespace quarn::cli {

namespace {

struct FormatEntry {
  int32_t code;
  const char* name;
  const char* alias;  // the block-compression name other tools use, or null
};

// Table order sets the order of FormatChoices and which entry ParseFormat tries first.
constexpr FormatEntry kFormats[] = {
    {FormatDXT1, "DXT1", "bc1"},   {FormatDXT1a, "DXT1a", "bc1a"}, {FormatDXT3, "DXT3", "bc2"},
    {FormatDXT5, "DXT5", "bc3"},   {Format4444, "4444", nullptr},  {Format1555, "1555", nullptr},
    {Format565, "565", nullptr},   {Format8888, "8888", nullptr},  {Format888, "888", nullptr},
    {Format555, "555", nullptr},
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// For example, "BC3" lowercases to "bc3", matches the DXT5 alias and returns FormatDXT5. Codes are
// compared as decimal text, so "010" matches nothing.
int32_t ParseFormat(const std::string& text) {
  const std::string lower = Lower(text);
  for (const FormatEntry& entry : kFormats) {
    if (lower == Lower(entry.name) || lower == std::to_string(entry.code) ||
        (entry.alias && lower == entry.alias)) {
      return entry.code;
    }
  }
  return -1;
}

std::string FormatName(int32_t format) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.code == format) return entry.name;
  }
  // Unknown codes still get a printable name, never an empty one.
  return "format " + std::to_string(format);
}

std::string FormatChoices() {
  std::string choices;
  for (const FormatEntry& entry : kFormats) {
    if (!choices.empty()) choices += ", ";
    choices += Lower(entry.name);
  }
  // This suffix is fixed text, not built from the table.
  return choices + " (or bc1, bc1a, bc2, bc3, or the codes 10 to 19)";
}

bool ParseContainer(const std::string& text, Container& container) {
  const std::string lower = Lower(text);
  // Matches against ContainerName, so each container's name is spelled once.
  for (Container c : {Container::Dds, Container::Fs70, Container::Ace, Container::Mips}) {
    if (lower == ContainerName(c)) {
      container = c;
      return true;
    }
  }
  return false;
}

const char* ContainerName(Container container) {
  switch (container) {
    case Container::Dds:
      return "dds";
    case Container::Fs70:
      return "fs70";
    case Container::Ace:
      return "ace";
    case Container::Mips:
      return "mips";
  }
  return "?";
}

const char* ContainerExtension(Container container) {
  switch (container) {
    case Container::Dds:
      return ".dds";
    case Container::Ace:
      return ".ace";
    case Container::Fs70:
    // Both containers write .bmp files.
    case Container::Mips:
      return ".bmp";
  }
  return "";
}

}  // namespace quarn::cli
