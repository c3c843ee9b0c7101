// UTF-8 paths to and from std::filesystem. The same code serves both
// systems: on POSIX a path is its bytes; on Windows u8path and u8string
// convert between UTF-8 and the wide-character names the system keeps
// (a plain std::string would go through the ANSI code page instead).
#include "platform/platform.h"

namespace quarn::platform {

std::filesystem::path FilesystemPath(const std::string& path) { return std::filesystem::u8path(path); }

std::string PathText(const std::filesystem::path& path) { return path.u8string(); }

}  // namespace quarn::platform
