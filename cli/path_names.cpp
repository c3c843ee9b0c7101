/*
 * Path helpers for naming outputs and comparing inputs, working on std::filesystem paths that the
 * platform layer converts to and from the UTF-8 strings used elsewhere.
 */
#include "path_names.h"

#include <cctype>
#include <filesystem>

#include "platform/platform.h"

namespace quarn::cli {

namespace fs = std::filesystem;

std::string LowerExtension(const std::string& path) {
  std::string extension = platform::FilesystemPath(path).extension().u8string();
  // Lowered byte by byte, keeping the dot, so ".PNG" compares equal to ".png".
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  return platform::PathText(platform::FilesystemPath(path).replace_extension(platform::FilesystemPath(extension)));
}

std::string InFolder(const std::string& folder, const std::string& path, const std::string& extension) {
  // Only the file name of path is kept: InFolder("out", "in/a.png", ".dds") gives out/a.dds.
  const fs::path name = platform::FilesystemPath(path).filename().replace_extension(platform::FilesystemPath(extension));
  return platform::PathText(platform::FilesystemPath(folder) / name);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const fs::path pathA = platform::FilesystemPath(a);
  const fs::path pathB = platform::FilesystemPath(b);
  if (fs::equivalent(pathA, pathB, error)) return true;
  // When equivalent cannot tell, for example because a path does not exist yet, the absolute
  // normalised forms are compared, so a/../b.png and b.png match.
  return fs::absolute(pathA, error).lexically_normal() == fs::absolute(pathB, error).lexically_normal();
}

}  // namespace quarn::cli
