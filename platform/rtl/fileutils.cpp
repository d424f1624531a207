// Files and folders over POSIX calls. Every name passes through OsFileName
// on its way to the OS and through Utf8ToAnsi on its way back.
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"
#include "platform/rtl/fileutils_internal.h"
#include "platform/rtl/filereplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/sysutils.h"

struct TSearchState {
    std::vector<TSearchRec> matches;
    std::size_t next = 0;
};

namespace {

// Closes a descriptor when it goes out of scope, keeping errno.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int fd) : fd_(fd) {}
    ~ScopedDescriptor() {
        if (fd_ < 0) return;
        const int saved = errno;
        ::close(fd_);
        errno = saved;
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool StatFile(const AnsiString& name, struct stat& st) { return ::stat(OsFileName(name).c_str(), &st) == 0; }


bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = WriteUnlessStalled(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Hands every chunk of the open file to `sink` until the end.
bool ReadChunks(int fd, const std::function<bool(const char*, std::size_t)>& sink) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!sink(buffer, std::size_t(got))) return false;
    }
}

TLandingStepHook landingStepHook = nullptr;

// Makes a rename in the folder of `file` durable: until the folder itself is
// synced, a crash can bring back the old name's contents or none. A file
// system that cannot sync folders (EINVAL) has nothing more to do.
bool SyncFolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}


// The name of a temporary file beside `target`: its name and `suffix`, the
// name cut (at a character's start) where both would pass the longest name
// its folder holds, so a file whose name is near that limit (82 Chinese
// characters and an extension) can still be replaced.
std::string TemporaryNameBeside(const std::string& target, const std::string& suffix) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = nameStart == 0 ? "." : target.substr(0, nameStart);
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = longest > 0 ? std::size_t(longest) : 255;
    std::size_t keep = target.size() - nameStart;
    if (keep + suffix.size() > limit) {
        keep = limit > suffix.size() ? limit - suffix.size() : 0;
        // UTF-8: a continuation byte is never a character's start.
        while (keep > 0 && (static_cast<unsigned char>(target[nameStart + keep]) & 0xC0) == 0x80) --keep;
    }
    return target.substr(0, nameStart + keep) + suffix;
}

// Whether saves on this thread may write a file in place (TWriteInPlaceScope).
thread_local bool writeInPlace = false;

// Whether the OS refused to create a file for want of rights.
bool RefusedForRights(int error) { return error == EACCES || error == EPERM; }

// Whether `target` is a plain file this process may write.
bool WritablePlainFile(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Opened, not asked through access(): the rights of the effective user count.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Removes the temporary files ended processes left in saving `file` (an
// OS name SaveTarget gave), or with `folders` the temporary folders they
// left in replacing the folder `file` (ReplaceFolder); see
// RemoveAbandonedReplacements.
int RemoveAbandonedBeside(const std::string& file, bool folders = false);

// A file made without a name is reached through its descriptor's entry
// here until it is linked into its folder.
constexpr std::string_view kUnnamedFile = "/proc/self/fd/";

bool Unnamed(const std::string& temp) { return temp.starts_with(kUnnamedFile); }

// A name no file beside `target` had a moment ago, for this process's
// temporary file: its id in the name tells a later save whether the
// writer still runs (RemoveAbandonedReplacements).
std::string NextTemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return TemporaryNameBeside(target, ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// Where the bytes of a save to `target` (a name SaveTarget gave) go first:
// a file without a name in its folder, which vanishes with a writer killed
// halfway; where the file system makes none, a new temporary file beside
// it, its name in `temp` (left behind by a killed writer, it goes at a later
// save of `target`); or, when `target` is a device or a pipe, which a rename
// would put a plain file in place of, `target` itself, `temp` empty. A
// temporary file is created with `createMode` (less the umask). -1 with
// errno set when neither opens or `target` may not be written; with
// `regularOnly` also when `target` is anything but a plain file (EISDIR
// for a folder, EINVAL for a device or a pipe), which is then not opened.
int OpenSaveFile(const std::string& target, std::string& temp, mode_t createMode, bool regularOnly = false) {
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && regularOnly && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    if (exists && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode))) {
        temp.clear();
        return OpenWithoutWaiting(target, O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    // A file its user may not write (one marked read-only) is kept, as
    // writing over it would fail; a rename would not ask.
    if (exists && ::access(target.c_str(), W_OK) != 0) return -1;
    RemoveAbandonedBeside(target);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    if (unnamed >= 0) {
        temp = std::string(kUnnamedFile) + std::to_string(unnamed);
        return unnamed;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = NextTemporaryName(target);
        // Created with no more than the permissions it is to have, so no
        // one else can open it while it is written.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0 && writeInPlace && RefusedForRights(errno) && WritablePlainFile(target)) {
                temp.clear();
                return ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            }
            return fd;
        }
    }
    return -1;
}

// Puts a filled file without a name (synced) in the place of `target`:
// linked under `target` where none may be replaced, else under a temporary
// name renamed over it. Its descriptor stays open.
bool LinkUnnamed(const std::string& temp, const std::string& target, bool keepExisting) {
    LandingStep();
    if (keepExisting) return ::linkat(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string named = NextTemporaryName(target);
        if (::linkat(AT_FDCWD, temp.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        LandingStep();
        if (::rename(named.c_str(), target.c_str()) == 0) return true;
        const int saved = errno;
        ::unlink(named.c_str());
        errno = saved;
        return false;
    }
    return false;
}

// Gives the filled temporary file `mode` and syncs it; then `clearWay`,
// when given, removes what the file in place left beside it (its journals)
// and the folder is synced, so a kill or a power cut at any instant leaves
// the old file or the new one whole, never the new one beside what the old
// one left; then the file is put in the place of `target` and the folder
// synced; with `keepExisting` only where no target exists. When any step
// fails the temporary file is removed, errno kept. A save written into its
// target (no `temp`) is done when closed.
bool RenameTemporary(int fd, const std::string& temp, const std::string& target, bool keepExisting,
                     std::optional<mode_t> mode, const std::function<bool()>& clearWay = {}) {
    if (temp.empty()) return ::close(fd) == 0;
    LandingStep();
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && ::fsync(fd) == 0;
    if (ok && clearWay) {
        LandingStep();
        ok = clearWay();
        LandingStep();
        ok = ok && SyncFolderOf(target);
    }
    if (Unnamed(temp)) {
        ok = ok && LinkUnnamed(temp, target, keepExisting);
        const int saved = errno;
        ok = ::close(fd) == 0 && ok;
        if (ok) {
            LandingStep();
            return SyncFolderOf(target);
        }
        errno = saved;
        return false;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        LandingStep();
        ok = keepExisting ? ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0
                          : ::rename(temp.c_str(), target.c_str()) == 0;
        if (ok) {
            LandingStep();
            return SyncFolderOf(target);
        }
    }
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
}

// Closes and removes a temporary file that is not to replace anything,
// errno kept.
void AbandonTemporary(int fd, const std::string& temp) {
    const int saved = errno;
    ::close(fd);
    if (!temp.empty() && !Unnamed(temp)) ::unlink(temp.c_str());
    errno = saved;
}

// Fills a new temporary file beside `target` (or the file it links to)
// through `fill`, then renames it over that file (see OpenSaveFile and
// RenameTemporary). `mode` sets the permissions; without
// it the user's umask applies.
bool ReplaceFile(const std::string& target, bool keepExisting, std::optional<mode_t> mode,
                 const std::function<bool(int)>& fill, bool regularOnly = false,
                 const std::function<bool()>& clearWay = {}) {
    const std::string file = SaveTarget(target);
    std::string temp;
    const int fd = OpenSaveFile(file, temp, mode ? *mode : 0666, regularOnly);
    if (fd < 0) return false;
    if (fill(fd)) return RenameTemporary(fd, temp, file, keepExisting, mode, clearWay);
    AbandonTemporary(fd, temp);
    return false;
}

// An existing file's permissions, for the file that replaces it.
std::optional<mode_t> ModeOf(const std::string& osName) {
    struct stat st {};
    if (::stat(osName.c_str(), &st) != 0) return std::nullopt;
    return st.st_mode & 07777;
}

bool SameCharacterIgnoringCase(const AnsiString& a, std::size_t ai, std::size_t as, const AnsiString& b,
                               std::size_t bi, std::size_t bs) {
    if (as != bs) return false;
    if (as == 1) return UpCase(a[ai]) == UpCase(b[bi]);
    return a.compare(ai, as, b, bi, bs) == 0;
}

// "*" and "?" over characters, ASCII case ignored; a failed match after a
// "*" retries with that "*" taking one more character.
bool MatchesFrom(const AnsiString& name, const AnsiString& mask) {
    std::size_t n = 0, m = 0;
    std::size_t starMask = AnsiString::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starName = n;
            continue;
        }
        if (m < mask.size()) {
            const std::size_t ms = AnsiCharSize(mask, m), ns = AnsiCharSize(name, n);
            if ((ms == 1 && mask[m] == '?') || SameCharacterIgnoringCase(mask, m, ms, name, n, ns)) {
                m += ms;
                n += ns;
                continue;
            }
        }
        if (starMask == AnsiString::npos) return false;
        starName += AnsiCharSize(name, starName);
        n = starName;
        m = starMask;
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

bool MatchesWildcard(const AnsiString& name, const AnsiString& mask) {
    if (MatchesFrom(name, mask)) return true;
    return mask.size() >= 2 && mask.ends_with(".*") && MatchesFrom(name, mask.substr(0, mask.size() - 2));
}


int SearchFailed(int code) {
    SetLastError(Cardinal(code));
    return code;
}

}  // namespace

AnsiString ProgramFileName() { return ParamStr(0); }

AnsiString ProgramFolder() { return ExtractFilePath(ProgramFileName()); }

AnsiString GetCurrentDir() {
    std::error_code error;
    return Utf8ToAnsi(std::filesystem::current_path(error).string());
}

AnsiString ExpandFileName(const AnsiString& name) {
    AnsiString path = NormalizePathDelimiters(name);
    if (path.empty()) return path;
    if (path[0] != PathDelim) path = IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
    // "/" and "." never occur inside a GB18030 character, so plain byte
    // splitting is safe here.
    std::vector<AnsiString> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(PathDelim, start);
        if (end == AnsiString::npos) end = path.size();
        AnsiString part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    AnsiString result;
    for (const AnsiString& part : parts) result += PathDelim + part;
    if (result.empty() || path.back() == PathDelim) result += PathDelim;
    return result;
}

AnsiString GetTempPath() {
    const char* tmp = std::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter(Utf8ToAnsi(tmp && *tmp ? tmp : "/tmp"));
}

bool FileExists(const AnsiString& name) {
    struct stat st {};
    return StatFile(name, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& name) {
    struct stat st {};
    return StatFile(name, st) && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const AnsiString& dir) {
    if (dir.empty()) throw EInOutError("Unable to create directory");
    std::error_code error;
    std::filesystem::create_directories(OsFileName(dir), error);
    return DirectoryExists(dir);
}

bool DeleteFile(const AnsiString& name) { return ::unlink(OsFileName(name).c_str()) == 0; }

bool RenameFile(const AnsiString& oldName, const AnsiString& newName) {
    return ::renameat2(AT_FDCWD, OsFileName(oldName).c_str(), AT_FDCWD, OsFileName(newName).c_str(),
                       RENAME_NOREPLACE) == 0;
}

bool CopyFile(const AnsiString& source, const AnsiString& target, bool failIfExists) {
    ScopedDescriptor in(OpenWithoutWaiting(OsFileName(source), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return ReplaceFile(OsFileName(target), failIfExists, st.st_mode & 07777, [&](int out) {
        if (!ReadChunks(in.get(), [out](const char* data, std::size_t size) { return WriteAll(out, data, size); }))
            return false;
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        return ::futimens(out, times) == 0;
    });
}

Integer DosDate(std::time_t time) {
    struct tm local {};
    if (!localtime_r(&time, &local)) return -1;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) return -1;
    const std::uint32_t packed = std::uint32_t(year - 1980) << 25 | std::uint32_t(local.tm_mon + 1) << 21 |
                                 std::uint32_t(local.tm_mday) << 16 | std::uint32_t(local.tm_hour) << 11 |
                                 std::uint32_t(local.tm_min) << 5 | std::uint32_t(local.tm_sec / 2);
    return Integer(packed);
}

Integer AttributesOf(const std::string& osName, const AnsiString& name, const struct stat& st) {
    Integer attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= faHidden;
    if (::access(osName.c_str(), W_OK) != 0) attr |= faReadOnly;
    return attr;
}

Integer FileAge(const AnsiString& name) {
    struct stat st {};
    return StatFile(name, st) && !S_ISDIR(st.st_mode) ? DosDate(st.st_mtime) : -1;
}

TDateTime FileDateToDateTime(Integer fileDate) {
    const auto packed = std::uint32_t(fileDate);
    const std::uint32_t date = packed >> 16, time = packed & 0xFFFF;
    return EncodeDate(Word((date >> 9) + 1980), Word(date >> 5 & 15), Word(date & 31)) +
           EncodeTime(Word(time >> 11), Word(time >> 5 & 63), Word((time & 31) * 2), 0);
}

int FindFirst(const AnsiString& path, Integer attr, TSearchRec& rec) {
    FindClose(rec);
    const AnsiString folder = ExtractFilePath(path);
    const AnsiString mask = ExtractFileName(path);
    const std::string osFolder = OsFileName(folder.empty() ? AnsiString("./") : folder);
    DIR* dir = ::opendir(osFolder.c_str());
    if (!dir) return SearchFailed(ERROR_PATH_NOT_FOUND);

    auto state = std::make_shared<TSearchState>();
    const Integer exclude = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    while (const dirent* entry = ::readdir(dir)) {
        TSearchRec found;
        found.Name = Utf8ToAnsi(entry->d_name);
        if (!MatchesWildcard(found.Name, mask)) continue;
        const std::string osName = osFolder + entry->d_name;
        struct stat st {};
        if (::stat(osName.c_str(), &st) != 0 && ::lstat(osName.c_str(), &st) != 0) continue;
        found.Attr = AttributesOf(osName, found.Name, st);
        if (found.Attr & exclude) continue;
        found.Size = S_ISDIR(st.st_mode) ? 0 : Int64(st.st_size);
        found.Time = DosDate(st.st_mtime);
        state->matches.push_back(std::move(found));
    }
    ::closedir(dir);
    if (state->matches.empty()) return SearchFailed(ERROR_FILE_NOT_FOUND);

    std::sort(state->matches.begin(), state->matches.end(),
              [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    rec.ExcludeAttr = exclude;
    rec.FindHandle = std::move(state);
    return FindNext(rec);
}

int FindNext(TSearchRec& rec) {
    if (!rec.FindHandle) return SearchFailed(ERROR_INVALID_HANDLE);
    TSearchState& state = *rec.FindHandle;
    if (state.next >= state.matches.size()) return SearchFailed(ERROR_NO_MORE_FILES);
    const TSearchRec& match = state.matches[state.next++];
    rec.Time = match.Time;
    rec.Size = match.Size;
    rec.Attr = match.Attr;
    rec.Name = match.Name;
    return 0;
}

void FindClose(TSearchRec& rec) { rec.FindHandle.reset(); }

bool ReadFileBytes(const AnsiString& name, std::string& bytes) {
    ScopedDescriptor fd(OpenWithoutWaiting(OsFileName(name), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    bytes.clear();
    return ReadChunks(fd.get(), [&bytes](const char* data, std::size_t size) {
        bytes.append(data, size);
        return true;
    });
}

namespace {

// The process that named `name` as ReplaceFile names its temporary files
// (".tmp", the process id, "-", a counter); nothing for any other name.
std::optional<pid_t> ReplacementProcess(const std::string& name) {
    const std::size_t at = name.rfind(".tmp");
    if (at == std::string::npos) return std::nullopt;
    const std::string tail = name.substr(at + 4);
    const std::size_t dash = tail.find('-');
    const auto digits = [](const std::string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A process id has at most ten digits (pid_t is 32 bits).
    if (dash == std::string::npos || dash > 10 || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1)))
        return std::nullopt;
    const long long process = std::stoll(tail.substr(0, dash));
    if (process > std::numeric_limits<pid_t>::max()) return std::nullopt;
    return pid_t(process);
}

}  // namespace

int RemoveAbandonedTemporaryFiles(const AnsiString& folder) {
    std::error_code error;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(OsFileName(folder), error)) {
        if (entry.is_regular_file(error) && ReplacementProcess(entry.path().filename().string()) &&
            std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

int RemoveAbandonedReplacements(const AnsiString& name) { return RemoveAbandonedBeside(SaveTarget(OsFileName(name))); }

namespace {

int RemoveAbandonedBeside(const std::string& file, bool folders) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    std::error_code error;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string leaf = entry.path().filename().string();
        const std::optional<pid_t> process = ReplacementProcess(leaf);
        // Only a process id that no process has any more answers ESRCH: a
        // replacement still being written stays.
        const bool ofItsKind =
            folders ? entry.is_directory(error) && !entry.is_symlink(error) : entry.is_regular_file(error);
        if (!process || !ofItsKind || ::kill(*process, 0) == 0 || errno != ESRCH) continue;
        // The name that process gave its temporary file for `file` (cut as
        // it cut it), and no other file's.
        const std::string temporary = TemporaryNameBeside(file, leaf.substr(leaf.rfind(".tmp")));
        if (temporary.substr(temporary.rfind('/') + 1) != leaf) continue;
        namespace fs = std::filesystem;
        if (folders ? fs::remove_all(entry.path(), error) > 0 : fs::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

}  // namespace

std::string SaveTarget(const std::string& target) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
    if (real) return real.get();
    std::string name = target;
    // No more links than the system follows in one name.
    for (int hop = 0; hop < 40; ++hop) {
        std::string leadsTo(PATH_MAX, '\0');
        const ssize_t size = ::readlink(name.c_str(), leadsTo.data(), leadsTo.size());
        if (size <= 0 || std::size_t(size) >= leadsTo.size()) break;
        leadsTo.resize(std::size_t(size));
        const std::size_t slash = name.rfind('/');
        name = leadsTo.front() == '/' || slash == std::string::npos ? leadsTo : name.substr(0, slash + 1) + leadsTo;
    }
    return name;
}

// Beyond what the declaration says: a symbolic link stays and the file it
// names is replaced, a device or a pipe is written into, and a file its
// user may not write is kept (false, errno set); see OpenSaveFile.
bool WriteFileAtomically(const AnsiString& name, std::string_view bytes) {
    return WriteFileAtomically(name, std::span<const std::string_view>(&bytes, 1));
}

bool WritePrivateFileAtomically(const AnsiString& name, const std::function<bool(const ByteSink&)>& produce,
                                const std::function<bool()>& clearWay) {
    // The owner's data goes into a file of the owner's and nowhere else: a
    // pipe or a device would take it out of the owner's hands (and a pipe's
    // reader could stop the writer for good).
    return ReplaceFile(
        OsFileName(name), false, S_IRUSR | S_IWUSR,
        [&](int fd) { return produce([fd](std::string_view piece) { return WriteAll(fd, piece.data(), piece.size()); }); },
        true, clearWay);
}

bool WriteFileAtomically(const AnsiString& name, std::span<const std::string_view> pieces) {
    const std::string osName = OsFileName(name);
    const auto fill = [&](int fd) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [fd](std::string_view piece) { return WriteAll(fd, piece.data(), piece.size()); });
    };
    struct stat st {};
    std::optional<mode_t> mode;
    if (::stat(osName.c_str(), &st) == 0) {
        // A device or a pipe is written, never renamed over: the name stays
        // what it was, and the bytes go where it leads.
        if (!S_ISREG(st.st_mode)) {
            ScopedDescriptor fd(OpenWithoutWaiting(osName, O_WRONLY | O_TRUNC | O_CLOEXEC));
            return fd.get() >= 0 && fill(fd.get());
        }
        mode = st.st_mode & 07777;
    }
    return ReplaceFile(osName, false, mode, fill);
}

bool ReplaceFolder(const AnsiString& folder, const std::function<void(const AnsiString& temporary)>& fill,
                   const std::function<void()>& settle) {
    std::string target = OsFileName(folder);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    static std::atomic<unsigned> counter{0};
    const auto temporaryName = [&] {
        return TemporaryNameBeside(target, ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    };
    // What a replacement killed while it filled its folder left goes first.
    RemoveAbandonedBeside(target, true);
    std::string temp;
    for (int attempt = 0;; ++attempt) {
        temp = temporaryName();
        if (::mkdir(temp.c_str(), 0777) == 0) break;
        if (errno != EEXIST || attempt == 100) return false;
    }
    // Whatever happens below, no temporary folder stays.
    struct Remove {
        std::string path;
        ~Remove() {
            if (path.empty()) return;
            const int saved = errno;
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
            errno = saved;
        }
    } remove{temp};
    fill(Utf8ToAnsi(temp));
    // Where the old folder waits until `settle` is done; empty when there
    // was none.
    std::string old;
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (::rename(temp.c_str(), target.c_str()) != 0) return false;
        remove.path.clear();
    } else if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // The two swapped places in one step.
        old = temp;
    } else {
        // The old one steps aside first, and back should the new one not
        // follow.
        old = temporaryName();
        if (::rename(target.c_str(), old.c_str()) != 0) return false;
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            const int saved = errno;
            ::rename(old.c_str(), target.c_str());
            errno = saved;
            return false;
        }
        remove.path = old;
    }
    if (settle) {
        try {
            settle();
        } catch (...) {
            // The new folder goes where the temporary one was (and so is
            // removed), the old one comes back.
            if (old == temp) {
                ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
            } else {
                ::rename(target.c_str(), temp.c_str());
                if (!old.empty()) ::rename(old.c_str(), target.c_str());
                remove.path = temp;
            }
            throw;
        }
    }
    return SyncFolderOf(target);
}

void SetLandingStepHook(TLandingStepHook hook) { landingStepHook = hook; }

void LandingStep() {
    if (landingStepHook) landingStepHook();
}

bool OnlyWritableInPlace(const AnsiString& name) {
    const std::string target = SaveTarget(OsFileName(name));
    if (!WritablePlainFile(target)) return false;
    const std::string probe = TemporaryNameBeside(target, ".tmp" + std::to_string(::getpid()) + "-probe");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    return RefusedForRights(errno);
}

bool SaveWritesInPlace(const AnsiString& name) { return writeInPlace && OnlyWritableInPlace(name); }

TWriteInPlaceScope::TWriteInPlaceScope() : outer_(writeInPlace) { writeInPlace = true; }
TWriteInPlaceScope::~TWriteInPlaceScope() { writeInPlace = outer_; }

ssize_t WriteUnlessStalled(int fd, const void* data, std::size_t size) {
    for (;;) {
        const ssize_t written = ::write(fd, data, size);
        if (written >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return written;
        pollfd taking{fd, POLLOUT, 0};
        const int ready = ::poll(&taking, 1, kStalledWriteMilliseconds);
        if (ready == 0) errno = ETIMEDOUT;
        if (ready == 0 || (ready < 0 && errno != EINTR)) return -1;
    }
}

// Each read on what opens waits as on any file; only the open itself does
// not. What opens for writing only stays without waiting, for
// WriteUnlessStalled to wait on as long as the other end takes bytes.
int OpenWithoutWaiting(const std::string& osName, int flags, mode_t mode) {
    const int fd = ::open(osName.c_str(), flags | O_NONBLOCK, mode);
    if (fd >= 0 && !(flags & O_NONBLOCK) && (flags & O_ACCMODE) != O_WRONLY)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenReplacement(const AnsiString& name, std::string& temporary) {
    const std::string file = SaveTarget(OsFileName(name));
    return OpenSaveFile(file, temporary, ModeOf(file).value_or(0666));
}

bool FinishReplacement(int fd, const std::string& temporary, const AnsiString& name) {
    const std::string file = SaveTarget(OsFileName(name));
    return RenameTemporary(fd, temporary, file, false, ModeOf(file));
}

void AbandonReplacement(int fd, const std::string& temporary) { AbandonTemporary(fd, temporary); }
