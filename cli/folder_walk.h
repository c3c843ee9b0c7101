// Finding the images under an input folder (-r), for a batch that mirrors
// the folder's tree in the output folder.
#ifndef QUARN_CLI_FOLDER_WALK_H
#define QUARN_CLI_FOLDER_WALK_H

#include <string>
#include <vector>

namespace quarn::cli {

struct FoundImage {
  std::string path;      // the folder as given, joined with `relative`
  std::string relative;  // from the walked folder, "a/b.png" ('/' between parts)
};

struct FolderWalk {
  std::vector<FoundImage> images;  // sorted by relative path
  std::vector<std::string> notes;  // what was left out and why, for standard error
};

// Whether the tool reads files with this name's extension (PNG, JPEG, TGA,
// BMP; case-insensitive).
bool IsImageFileName(const std::string& name);

// Walks `folder` and every folder under it for image files. Symbolic links
// are followed only to files inside `folder`; links to folders are not
// entered (the tree is walked through the folders themselves), and links
// that lead out of the tree or nowhere are left out with a note. The folder
// whose resolved path is `excluded` (the output folder, when it lies inside
// the input) is not entered. False when `folder` cannot be listed.
bool WalkImageFolder(const std::string& folder, const std::string& excluded, FolderWalk& walk);

}  // namespace quarn::cli

#endif
