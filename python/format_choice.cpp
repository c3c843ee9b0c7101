/*
 * Maps the module's container enum onto the tool's and builds the refusal messages the module
 * shows. Container names go through the tool's parser and are matched back through the same
 * mapping; each refusal function returns an empty string when nothing stands in the way.
 */
#include "format_choice.h"

namespace quarn::python {

namespace {

// The tool's container names serve the module too.
cli::Container ToolContainer(Container container) {
  // MipFiles leaves the switch and becomes the tool's Mips container, as does any value outside
  // the listed enumerators.
  switch (container) {
    case Container::Dds:
      return cli::Container::Dds;
    case Container::Fs70:
      return cli::Container::Fs70;
    case Container::Ace:
      return cli::Container::Ace;
    case Container::MipFiles:
      break;
  }
  return cli::Container::Mips;
}

// Zero and negative sides are false; 256 & 255 is 0, but 300 & 299 is 296, so 300 is refused.
constexpr bool IsPowerOfTwo(int32_t side) { return side > 0 && (side & (side - 1)) == 0; }

}  // namespace

std::string UnknownFormatMessage(const std::string& name) {
  return "unknown format '" + name + "'; use one of " + cli::FormatChoices();
}

bool ContainerFromName(const std::string& name, Container& container) {
  // Each module container is tried in turn, so a name is accepted only when the tool parses it to
  // one of these four.
  for (Container c : {Container::Dds, Container::Fs70, Container::Ace, Container::MipFiles}) {
    cli::Container parsed;
    if (cli::ParseContainer(name, parsed) && parsed == ToolContainer(c)) {
      container = c;
      return true;
    }
  }
  return false;
}

std::string UnknownContainerMessage(const std::string& name) {
  return "unknown container '" + name + "'; use dds, fs70, ace or mips";
}

std::string ContainerRefusal(Container container, int32_t format) {
  if (ContainerTakesFormat(container, format)) return {};
  if (container == Container::Ace) return "the ace container holds dxt1 or dxt1a only, not " + cli::FormatName(format);
  // The tool ends this message with its option, "use --container dds".
  return std::string("the ") + cli::ContainerName(ToolContainer(container)) + " container has no header for " +
         cli::FormatName(format) + " (it takes dxt1, dxt1a, dxt3, 4444, 1555, 565 and 8888); use container='dds'";
}

std::string EncodeRefusal(int32_t format, int32_t width, int32_t height) {
  const std::string sides = std::to_string(width) + "x" + std::to_string(height);
  // The side limit is checked first, then power-of-two sides for block formats, then the codec's
  // own size check, so an image that breaks several rules reports only the earliest.
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return "sides of at most " + std::to_string(kMaxImageSide) + " pixels are supported, the image is " + sides;
  }
  if (IsBlockFormat(format) && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) {
    return cli::FormatName(format) + " needs power-of-two sides, the image is " + sides;
  }
  if (CheckEncodable(format, width, height) == Status::LevelTooLarge) {
    return "the image is too large for " + cli::FormatName(format) + " (" + sides + ", first level above 2 GiB)";
  }
  return {};
}

}  // namespace quarn::python
