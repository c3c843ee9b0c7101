// quarn info: what texture and image files hold.
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "file_info.h"
#include "usage_text.h"

namespace quarn::cli {

namespace {

// Prints the fixed lines first, then optional ones only when they carry something: the stored
// format only after decoding, faces and depth only above 1, and declared levels only above 0.
void PrintText(const std::string& path, const FileInfo& info) {
  std::printf("%s: %s\n", path.c_str(), info.kind.c_str());
  std::printf("  format:    %s\n", info.format.c_str());
  std::printf("  sides:     %lldx%lld\n", static_cast<long long>(info.width), static_cast<long long>(info.height));
  std::printf("  rows:      %s\n", info.rowOrder.c_str());
  std::printf("  file size: %llu bytes\n", static_cast<unsigned long long>(info.fileBytes));
  if (!info.storedFormat.empty()) std::printf("  stored as: %s\n", info.storedFormat.c_str());
  if (info.faces > 1) std::printf("  faces:     %d%s\n", info.faces, info.faces == 6 ? " (cube map)" : "");
  if (info.depth > 1) std::printf("  depth:     %d slices\n", info.depth);
  std::printf("  alpha:     %s\n", info.hasAlpha ? "yes (some pixels are not opaque)" : "none (every pixel opaque)");
  if (info.declaredLevels > 0) std::printf("  levels declared by the header: %d\n", info.declaredLevels);
  if (!info.halving.empty()) std::printf("  level sides halve: %s\n", info.halving.c_str());
  if (!info.levels.empty()) {
    // storedLevels is -1 when the file was not decoded. Otherwise, when the complete-level count
    // differs from the listed levels, both counts are shown.
    if (info.storedLevels >= 0 && size_t(info.storedLevels) != info.levels.size()) {
      std::printf("  levels in the file: %d complete, %zu with data\n", info.storedLevels, info.levels.size());
    } else {
      std::printf("  levels in the file: %zu\n", info.levels.size());
    }
    for (size_t i = 0; i < info.levels.size(); ++i) {
      const LevelInfo& level = info.levels[i];
      std::printf("    %2zu: %dx%d, %llu bytes\n", i, level.width, level.height,
                  static_cast<unsigned long long>(level.bytes));
    }
  }
  for (const std::string& warning : info.warnings) std::printf("  warning:   %s\n", warning.c_str());
  std::printf("  header fields:\n");
  // Fields print in the order the describer gave them, which is the file order.
  for (const InfoField& field : info.fields) std::printf("    %s: %s\n", field.name.c_str(), field.text.c_str());
}

// Builds one JSON object per file by hand. Strings go through JsonString and numbers are written
// directly. A storedLevels of -1 is written as 0, and header values use each field's json text, so
// hex fields are numbers.
std::string Json(const std::string& path, const FileInfo& info) {
  std::string out = "{\"file\": " + JsonString(path) + ", \"kind\": " + JsonString(info.kind) +
                    ", \"format\": " + JsonString(info.format) + ", \"width\": " + std::to_string(info.width) +
                    ", \"height\": " + std::to_string(info.height) + ", \"rows\": " + JsonString(info.rowOrder) +
                    ", \"fileBytes\": " + std::to_string(info.fileBytes) +
                    ", \"declaredLevels\": " + std::to_string(info.declaredLevels) +
                    ", \"storedLevels\": " + std::to_string(info.storedLevels < 0 ? 0 : info.storedLevels) +
                    ", \"storedFormat\": " + JsonString(info.storedFormat) + ", \"faces\": " + std::to_string(info.faces) +
                    ", \"depth\": " + std::to_string(info.depth) + ", \"alpha\": " + (info.hasAlpha ? "true" : "false") +
                    ", \"halving\": " + JsonString(info.halving) + ", \"warnings\": [";
  // Adds a comma before each element except the first.
  for (size_t i = 0; i < info.warnings.size(); ++i) out += std::string(i ? ", " : "") + JsonString(info.warnings[i]);
  out += "], \"levels\": [";
  for (size_t i = 0; i < info.levels.size(); ++i) {
    const LevelInfo& level = info.levels[i];
    out += std::string(i ? ", " : "") + "{\"width\": " + std::to_string(level.width) +
           ", \"height\": " + std::to_string(level.height) + ", \"bytes\": " + std::to_string(level.bytes) + "}";
  }
  out += "], \"header\": {";
  for (size_t i = 0; i < info.fields.size(); ++i) {
    out += std::string(i ? ", " : "") + JsonString(info.fields[i].name) + ": " + info.fields[i].json;
  }
  return out + "}}";
}

}  // namespace

// Help is checked first, then flags are parsed. With no files, UsageError is thrown to the caller.
// Each file is described on its own, so one failure does not stop the rest.
int RunInfo(const std::vector<std::string>& arguments) {
  if (AsksForHelp(arguments)) {
    std::fputs(InfoUsage(), stdout);
    return kExitDone;
  }
  bool json = false;
  const std::vector<std::string> files = OperandsAndFlags(arguments, {{"--json", &json}});
  if (files.empty()) throw UsageError("no file given");

  int status = kExitDone;
  std::vector<std::string> objects;
  for (const std::string& path : files) {
    FileInfo info;
    std::string error;
    if (!DescribeFile(path, info, error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      // The run continues, but the exit status records that a file failed.
      status = kExitSomeFailed;
      // Scripts see every file they asked about, the unreadable ones too.
      if (json) objects.push_back("{\"file\": " + JsonString(path) + ", \"error\": " + JsonString(error) + "}");
      continue;
    }
    // Text output prints as it goes; JSON objects are collected so they can form one array at the
    // end.
    if (json) {
      objects.push_back(Json(path, info));
    } else {
      PrintText(path, info);
    }
  }
  if (json) {
    // Prints one object per line. Two objects give "[\n  {...},\n  {...}\n]"; none gives "[]".
    std::printf("[");
    for (size_t i = 0; i < objects.size(); ++i) std::printf("%s\n  %s", i ? "," : "", objects[i].c_str());
    std::printf("%s]\n", objects.empty() ? "" : "\n");
  }
  return status;
}

}  // namespace quarn::cli
