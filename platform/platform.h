// The services of the operating system that Quarn and Kelvane use, behind one
// small interface. platform_posix.cpp implements it for Linux and other POSIX
// systems, platform_win32.cpp for Windows; CMake picks one at build time.
#ifndef QUARN_PLATFORM_PLATFORM_H
#define QUARN_PLATFORM_PLATFORM_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarn::platform {

// Shows a modal message box with an OK button and waits until it is closed.
// A null caption means the system's default caption. `owner` is a native
// window handle or null. On POSIX the caption and text go to standard error
// and the call returns at once.
void ShowMessageBox(const char* text, const char* caption, void* owner = nullptr);

// The native handle of the window that has the keyboard focus, or null.
void* FocusWindow();

// Loads a shared library by its bare name ("Vorel" loads Vorel.dll on
// Windows and libVorel.so on POSIX, through the normal search order).
// Returns null when it cannot be loaded.
void* LoadLibraryByName(const char* name);
// Looks up an exported function; null when it is missing.
void* FindSymbol(void* library, const char* symbol);
void UnloadLibrary(void* library);

// What permissions a copied file gets.
enum class CopyMode {
  FromSource,  // the source's (an installed library keeps its own)
  AsNewFile,   // a replaced file keeps its own; a new one gets what creating
               // a file gives (on POSIX 0666 less the umask)
};

// Copies `source` over `destination`, replacing an existing file. The copy
// is atomic on POSIX (temporary file in the destination folder, then
// rename). A source that is a link is not followed. A destination whose
// attributes make it read-only (on POSIX: its owner may not write it), or
// that is not a plain file (a link, a folder), is not replaced, whoever
// asks. Returns true on success.
bool CopyFileReplacing(const std::string& source, const std::string& destination,
                       CopyMode mode = CopyMode::FromSource);

// Clears the read-only (and hidden/system) attributes of a file; on POSIX
// makes the file writable by its owner. A link is left alone, and so is what
// it points to. Returns true on success.
bool SetAttributesNormal(const std::string& path);

// The folder that system-wide libraries are installed into. On POSIX this is
// fixed when the program is built (CMake setting QUARN_SYSTEM_FOLDER) and
// must exist. Returns false when it cannot be told.
bool SystemFolder(std::string& folder);

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool isFolder = false;  // a folder, or a link to one
  bool isLink = false;    // a symbolic link (or another reparse point), whatever it points to
};
// Calls `visit` for every entry of `folder` (including "." and ".." where the
// system reports them), in the system's order on Windows and by name on
// POSIX. Returns false when the folder cannot be listed.
bool ListFolder(const std::string& folder, const std::function<void(const FolderEntry&)>& visit);

// The character that separates folders in the paths this platform builds.
char PathSeparator();
// Whether `c` ends the folder part of a path: backslash, slash or colon (a
// drive) on Windows, slash on POSIX.
bool IsPathSeparator(char c);

// Creates a new, uniquely named empty file in the platform's temporary folder
// and returns its path, or an empty string on failure. The caller removes it.
std::string CreateTemporaryFile(const char* prefix);

// Whether something (a file or a folder) exists at `path`.
bool PathExists(const std::string& path);

// Removes a file; returns true when it is gone. The path is UTF-8 (on
// Windows plain ASCII paths read the same either way).
bool RemoveFile(const std::string& path);

// What a path names. A symbolic link (on Windows any reparse point: a link or
// a junction) is reported as a link, with the kind and time of what it leads
// to (Missing when it leads nowhere).
enum class PathKind { Missing, File, Folder, Other };
struct PathStatus {
  PathKind kind = PathKind::Missing;
  bool isLink = false;
  // Last modification, in nanoseconds from an epoch of the platform's; only
  // for comparing two paths' times.
  int64_t modified = 0;
};
PathStatus QueryPath(const std::string& path);

// The absolute path of what `path` names, with every link, "." and ".."
// resolved; empty when it does not exist or cannot be resolved.
std::string ResolvedPath(const std::string& path);

// Creates `folder` and any of its parents that are missing. True when it is
// a folder afterwards (also when it was one before).
bool CreateFolders(const std::string& folder);

// Whether `stream` is a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// The product version of a file's version resource (fixed file information),
// as its low 32 bits: third part x 65536 + fourth part. 0 when the file has no
// readable version resource or cannot be read. At most `maxBytes` bytes of
// version information are considered.
int32_t ReadProductBuildNumber(const std::string& path, uint32_t maxBytes = 1020);

// --- Output files that appear whole or not at all -------------------------
// (paths in UTF-8, as the command-line tool handles them)

// The number of this process.
unsigned long ProcessId();

// Creates `path` for binary writing only when nothing at all (no file, no
// folder, no link) has that name yet; a link planted there is never
// followed. The new file gets what creating a file gives (on POSIX 0666
// less the umask). Null with errno set on failure (EEXIST when the name is
// taken).
std::FILE* CreateFileExclusively(const std::string& path);

// Flushes the file's buffers and asks the system to put its data on the
// disk. False when either step fails.
bool FlushToDisk(std::FILE* file);

// Renames `from` to `to`, replacing a file (or a link) that `to` names; a
// folder at `to` is not replaced. False with errno set on failure.
bool RenameReplacing(const std::string& from, const std::string& to);

// Whether `path` names a plain file or a link (what an output may replace);
// false when nothing is there or it is a folder or a device.
bool IsFileOrLink(const std::string& path);

// Whether `path` names a plain file (links followed): the only kind of input
// that can be read to its end without waiting on a writer.
bool IsRegularFile(const std::string& path);

// --- Interruption (Ctrl-C, SIGTERM, a console close) ----------------------

// Calls `onInterrupt` when the user interrupts the process, then ends the
// process as the interruption would have. `onInterrupt` runs in a signal
// handler (POSIX) or on a thread of its own (Windows): it may only use
// lock-free atomics and the *SignalSafe functions below.
void InstallInterruptHandler(void (*onInterrupt)());

// Holds interruptions back on the calling thread until the matching
// AllowInterruptsHere (POSIX; nothing to do on Windows, whose handler runs on
// a thread of its own). Nests not: one hold per thread at a time.
void HoldInterruptsHere();
void AllowInterruptsHere();

// Removes a file; safe to call from the interruption handler.
void RemoveFileSignalSafe(const char* path);

// Lets other threads run for a moment; safe to call from the interruption
// handler.
void PauseSignalSafe();

// --- Paths, arguments and programs of the command-line tool -------------

// Paths as the command-line tool handles them: UTF-8 strings on every
// system. On Windows they reach the file system through the wide-character
// API, so that names in any script work whatever the ANSI code page is.

// Opens a file like std::fopen. Null on failure, with errno set.
std::FILE* OpenFile(const std::string& path, const char* mode);

// The std::filesystem path of a UTF-8 path, and the UTF-8 text of a path.
std::filesystem::path FilesystemPath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

// The program's arguments in UTF-8. On Windows they are taken from the
// wide-character command line (the `argv` of main is in the ANSI code page
// and loses what it cannot show); on POSIX they are `argv` as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Runs the program file `arguments[0]` with the other arguments, each
// passed as it is (no shell), standard input empty, standard output and
// standard error written to the files `outPath` and `errPath`. Waits for it
// and returns its exit code; -1 when it could not be started or did not exit
// normally.
int RunProgram(const std::vector<std::string>& arguments, const std::string& outPath, const std::string& errPath);

// Lets a console show the UTF-8 text the program writes (Windows switches
// the console's output code page); nothing to do on POSIX.
void UseUtf8Console();

}  // namespace quarn::platform

#endif
