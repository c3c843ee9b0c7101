// Windows implementation of the platform layer: thin wrappers over the
// system's own services (ANSI entry points, as the programs built on it pass
// 8-bit strings).
#include "platform/platform.h"
#include "platform/win32_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winver.h>
#include <io.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace quarn::platform {

void ShowMessageBox(const char* text, const char* caption, void* owner) {
  MessageBoxA(static_cast<HWND>(owner), text ? text : "", caption, MB_OK);
}

void* FocusWindow() { return GetFocus(); }

void* LoadLibraryByName(const char* name) {
  if (!name || !*name) return nullptr;
  return LoadLibraryA(name);
}

void* FindSymbol(void* library, const char* symbol) {
  if (!library || !symbol) return nullptr;
  const FARPROC function = GetProcAddress(static_cast<HMODULE>(library), symbol);
  // The caller casts back to the function's real type.
  void* address = nullptr;
  static_assert(sizeof address == sizeof function, "function and data pointers differ in size");
  std::memcpy(&address, &function, sizeof address);
  return address;
}

void UnloadLibrary(void* library) {
  if (library) FreeLibrary(static_cast<HMODULE>(library));
}

namespace {

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

bool CopyFileReplacing(const std::string& source, const std::string& destination, CopyMode /*mode*/) {
  // Links are neither followed nor replaced. The copy fails on a read-only
  // destination (and on one that is in use); the system gives the new file
  // the source's attributes, as an installed library expects.
  if (IsReparsePoint(GetFileAttributesA(source.c_str())) || IsReparsePoint(GetFileAttributesA(destination.c_str())))
    return false;
  return CopyFileA(source.c_str(), destination.c_str(), FALSE) != 0;
}

bool SetAttributesNormal(const std::string& path) {
  if (IsReparsePoint(GetFileAttributesA(path.c_str()))) return false;
  return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool SystemFolder(std::string& folder) {
  char buffer[MAX_PATH];
  const UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
  // 0 is a failure; a length of MAX_PATH or more is the size it would need.
  if (length == 0 || length >= MAX_PATH) return false;
  folder.assign(buffer, length);
  return true;
}

bool ListFolder(const std::string& folder, const std::function<void(const FolderEntry&)>& visit) {
  const std::string pattern = folder + "\\*.*";
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    FolderEntry entry;
    entry.name = found.cFileName;
    entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    visit(entry);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

char PathSeparator() { return '\\'; }

bool IsPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

std::string CreateTemporaryFile(const char* prefix) {
  char folder[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return std::string();
  char path[MAX_PATH];
  // Unique number 0: the system picks a free name and creates the file.
  if (GetTempFileNameA(folder, prefix ? prefix : "qrn", 0, path) == 0) return std::string();
  return path;
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool RemoveFile(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  return DeleteFileW(wide.c_str()) != 0 || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES;
}

namespace {

int64_t NanosecondsOf(const FILETIME& time) {
  const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<int64_t>(ticks) * 100;  // ticks of 100 ns since 1601
}

PathKind KindOf(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
}

// A handle to what `path` leads to, links followed; folders need the backup
// flag to be opened at all.
HANDLE OpenFollowingLinks(const std::string& path) {
  return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

PathStatus QueryPath(const std::string& path) {
  PathStatus result;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return result;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    result.kind = KindOf(data.dwFileAttributes);
    result.modified = NanosecondsOf(data.ftLastWriteTime);
    return result;
  }
  result.isLink = true;
  const HANDLE target = OpenFollowingLinks(path);
  if (target == INVALID_HANDLE_VALUE) return result;  // leads nowhere
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(target, &information)) {
    result.kind = KindOf(information.dwFileAttributes);
    result.modified = NanosecondsOf(information.ftLastWriteTime);
  }
  CloseHandle(target);
  return result;
}

std::string ResolvedPath(const std::string& path) {
  const HANDLE target = OpenFollowingLinks(path);
  if (target == INVALID_HANDLE_VALUE) return std::string();
  std::vector<char> buffer(MAX_PATH);
  DWORD length = GetFinalPathNameByHandleA(target, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = GetFinalPathNameByHandleA(target, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  }
  CloseHandle(target);
  if (length == 0 || length >= buffer.size()) return std::string();
  std::string resolved(buffer.data(), length);
  // The answer carries the long-path prefix: \\?\C:\... or \\?\UNC\server\...
  if (resolved.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + resolved.substr(8);
  if (resolved.rfind("\\\\?\\", 0) == 0) return resolved.substr(4);
  return resolved;
}

bool CreateFolders(const std::string& folder) {
  // Each prefix that ends before a separator, then the whole path; prefixes
  // that are drives or already exist simply fail to be created.
  for (size_t at = folder.find_first_of("\\/", 1); at != std::string::npos;
       at = folder.find_first_of("\\/", at + 1)) {
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryA(folder.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsTerminal(std::FILE* stream) { return stream && _isatty(_fileno(stream)) != 0; }

int32_t ReadProductBuildNumber(const std::string& path, uint32_t maxBytes) {
  if (maxBytes == 0) return 0;
  std::vector<char> info(maxBytes);
  if (!GetFileVersionInfoA(path.c_str(), 0, maxBytes, info.data())) return 0;
  void* value = nullptr;
  UINT valueLength = 0;
  char root[] = "\\";
  if (!VerQueryValueA(info.data(), root, &value, &valueLength) || !value ||
      valueLength < sizeof(VS_FIXEDFILEINFO))
    return 0;
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  if (fixed.dwSignature != 0xFEEF04BDu) return 0;
  // The same two's complement reading as the POSIX build's own reader.
  int32_t build = 0;
  std::memcpy(&build, &fixed.dwProductVersionLS, sizeof build);
  return build;
}

unsigned long ProcessId() { return static_cast<unsigned long>(_getpid()); }

std::FILE* CreateFileExclusively(const std::string& path) {
  // _O_EXCL fails on any existing name, a link included.
  const std::wstring wide = WideFromUtf8(path);
  const int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    _close(fd);
    DeleteFileW(wide.c_str());
    errno = error;
  }
  return file;
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
}

bool IsFileOrLink(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return IsReparsePoint(attributes) || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool IsRegularFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

namespace {

std::atomic<void (*)()> g_onInterrupt{nullptr};

// Runs on a thread of its own, which the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
  if (void (*hook)() = g_onInterrupt.load()) hook();
  // Not handled here: the system ends the process as it would have.
  return FALSE;
}

extern "C" void OnTerminateSignal(int signalNumber) {
  if (void (*hook)() = g_onInterrupt.load()) hook();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

}  // namespace

void InstallInterruptHandler(void (*onInterrupt)()) {
  g_onInterrupt = onInterrupt;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  std::signal(SIGTERM, OnTerminateSignal);
}

void HoldInterruptsHere() {}

void AllowInterruptsHere() {}

// The handler runs on a thread of its own, not in a signal: converting the
// name is safe here.
void RemoveFileSignalSafe(const char* path) { DeleteFileW(WideFromUtf8(path).c_str()); }

void PauseSignalSafe() { Sleep(0); }

}  // namespace quarn::platform
