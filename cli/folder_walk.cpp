#include "folder_walk.h"

#include <algorithm>

#include "path_names.h"
#include "platform/platform.h"

namespace quarn::cli {

namespace {

// Whether `path` is `root` or lies under it (both resolved).
bool IsInside(const std::string& path, const std::string& root) {
  if (path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || platform::IsPathSeparator(path[root.size()]) ||
         (!root.empty() && platform::IsPathSeparator(root.back()));
}

struct Walker {
  std::string root;      // resolved path of the walked folder
  std::string excluded;  // resolved path of a folder not to enter
  FolderWalk& walk;

  bool Visit(const std::string& folder, const std::string& relative) {
    std::vector<std::string> names;
    const bool listed = platform::ListFolder(folder, [&names](const platform::FolderEntry& entry) {
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    });
    if (!listed) return false;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string path = folder + platform::PathSeparator() + name;
      const std::string childRelative = relative.empty() ? name : relative + "/" + name;
      const platform::PathStatus status = platform::QueryPath(path);
      if (status.isLink) {
        VisitLink(path, childRelative, status);
      } else if (status.kind == platform::PathKind::Folder) {
        if (!excluded.empty() && platform::ResolvedPath(path) == excluded) continue;
        if (!Visit(path, childRelative)) walk.notes.push_back(path + ": skipped, the folder cannot be listed");
      } else if (status.kind == platform::PathKind::File && IsImageFileName(name)) {
        walk.images.push_back({path, childRelative});
      }
    }
    return true;
  }

  void VisitLink(const std::string& path, const std::string& relative, const platform::PathStatus& status) {
    const bool folderLink = status.kind == platform::PathKind::Folder;
    if (!folderLink && !IsImageFileName(path)) return;
    const std::string target = platform::ResolvedPath(path);
    if (target.empty() || status.kind == platform::PathKind::Missing) {
      walk.notes.push_back(path + ": skipped, the link leads nowhere");
    } else if (!IsInside(target, root)) {
      walk.notes.push_back(path + ": skipped, the link leads out of the input folder");
    } else if (status.kind == platform::PathKind::File) {
      walk.images.push_back({path, relative});
    }
    // A link to a folder inside the tree is not entered: that folder is
    // walked where it really is, and a link to an ancestor would loop.
  }
};

}  // namespace

bool IsImageFileName(const std::string& name) {
  const std::string extension = LowerExtension(name);
  for (const char* known : {".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
    if (extension == known) return true;
  }
  return false;
}

bool WalkImageFolder(const std::string& folder, const std::string& excluded, FolderWalk& walk) {
  Walker walker{platform::ResolvedPath(folder), excluded, walk};
  if (walker.root.empty()) return false;
  // A trailing separator in the folder as given would double up in paths.
  std::string start = folder;
  while (start.size() > 1 && platform::IsPathSeparator(start.back())) start.pop_back();
  return walker.Visit(start, "");
}

}  // namespace quarn::cli
