// The registry tree in memory, its file format, and the refresh-on-change
// and lock-write-replace cycle that keeps every instance on the same file.
#include "platform/rtl/registrystore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"
#include "platform/rtl/sysutils.h"

namespace {

// The first line Serialize writes; Parse does not check it, and since its first field is neither
// "key" nor "value" it is skipped like any other line that does not parse.
constexpr std::string_view kHeader = "serviora-registry 1";
// Keys nest at most this deep, as on the platform; the tree is walked
// recursively, so a deeper key in a damaged file must not get in.
constexpr std::size_t kMaxKeyDepth = 512;

// One key of the tree. Subkeys and values are found by the upper-cased name, so look-ups ignore
// case, while the spelling first given is kept for listing and writing.
struct Node {
    AnsiString name;
    std::map<AnsiString, std::unique_ptr<Node>> subkeys;  // by UpperCase(name)
    std::vector<std::pair<AnsiString, RegistryValue>> values;  // in the order first written
    std::map<AnsiString, std::size_t> valueAt;                 // by UpperCase(name): index in values

    Node* Find(const AnsiString& key) const {
        auto it = subkeys.find(UpperCase(key));
        return it == subkeys.end() ? nullptr : it->second.get();
    }
    // Creates the subkey on first use under the spelling given then; a later call spelled
    // "SOFTWARE" for an existing "Software" returns the existing node with its name unchanged.
    Node& FindOrCreate(const AnsiString& key) {
        std::unique_ptr<Node>& slot = subkeys[UpperCase(key)];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->name = key;
        }
        return *slot;
    }
    const RegistryValue* FindValue(const AnsiString& valueName) const {
        auto it = valueAt.find(UpperCase(valueName));
        return it == valueAt.end() ? nullptr : &values[it->second].second;
    }
    // Replaces a value in place, keeping its first spelling, or adds it last.
    void SetValue(const AnsiString& valueName, RegistryValue value) {
        // values.size() is only the index a new value would get; when the name is already there,
        // emplace keeps the old index and the value is replaced at it.
        const auto [it, added] = valueAt.emplace(UpperCase(valueName), values.size());
        if (added)
            values.emplace_back(valueName, std::move(value));
        else
            values[it->second].second = std::move(value);
    }
    // Erasing from the vector shifts each later value down one, so each stored index above the
    // erased one is lowered to match: with values A, B, C, erasing B at 1 turns C's index 2 into
    // 1.
    bool EraseValue(const AnsiString& valueName) {
        auto it = valueAt.find(UpperCase(valueName));
        if (it == valueAt.end()) return false;
        const std::size_t at = it->second;
        values.erase(values.begin() + std::ptrdiff_t(at));
        valueAt.erase(it);
        for (auto& entry : valueAt)
            if (entry.second > at) --entry.second;
        return true;
    }
};

struct RootName {
    HKEY key;
    const char* name;
};
// The index of a root in this table is also the index of its node in Store::roots_, and the name
// is what key lines in the file carry.
constexpr std::array<RootName, 4> kRoots = {{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
}};

// Indexed by the value's TRegDataType when writing; DecodeValue takes the index of the tag it
// reads as the type.
constexpr std::array<const char*, 5> kTypeTags = {"unknown", "sz", "expand_sz", "dword", "binary"};

// Text keeps its bytes; binary data also escapes bytes above ASCII, so the
// file stays readable as GB18030 text.
std::string Escape(std::string_view bytes, bool binary = false) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        // Tab and newline are among the control bytes escaped, so a name or datum never splits a
        // field or a line. '%' is escaped too, so Unescape gives back exactly the bytes: "a\tb%"
        // becomes "a%09b%25".
        if (b < 0x20 || b == 0x7F || b == '%' || (binary && b >= 0x80)) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += char(b);
        }
    }
    return out;
}

// "%XX" becomes the byte XX; a "%" without two hex digits after it stays.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned byte = 0;
        // Both characters must be hex: from_chars must stop right after the second one, so "%4G"
        // is kept as three plain characters.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::from_chars(&text[i + 1], &text[i + 3], byte, 16).ptr == &text[i + 3]) {
            out += char(byte);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeData(const RegistryValue& value) {
    // A four-byte integer is written as its decimal number, read little-endian, so a dword line
    // reads as a plain number. Other data goes through Escape.
    if (value.type == rdInteger && value.data.size() == 4) {
        return std::to_string(le::Load<std::uint32_t>(value.data.data()));
    }
    return Escape(value.data, value.type == rdBinary || value.type == rdUnknown);
}

RegistryValue DecodeValue(std::string_view tag, std::string_view data) {
    RegistryValue value;
    for (std::size_t i = 0; i < kTypeTags.size(); ++i)
        if (tag == kTypeTags[i]) value.type = TRegDataType(i);
    if (value.type == rdInteger) {
        // The decimal text goes back into four little-endian bytes, so 258 becomes 02 01 00 00;
        // text that is no number gives 0.
        const std::uint32_t n = std::uint32_t(std::strtoul(std::string(data).c_str(), nullptr, 10));
        for (int i = 0; i < 4; ++i) value.data += char(n >> (8 * i) & 0xFF);
    } else {
        value.data = Unescape(data);
    }
    return value;
}

// Splits at every tab and keeps empty fields, so "a\t\tb" gives "a", "", "b". A line without a tab
// gives one field, so fields[0] always exists.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// HOME wins when it is set and not empty; otherwise the account's home folder comes from the
// password database, or an empty string when neither is known.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// Which file state the tree was read from: the file's identity and
// modification time, or its absence.
struct FileState {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long seconds = 0, nanoseconds = 0;

    // A file that cannot be stat'ed counts as absent. Two states are equal only when device,
    // inode, size and modification time all match, so a file replaced by rename (new inode) and
    // one rewritten in place both count as changed.
    static FileState Of(const AnsiString& fileName) {
        FileState state;
        struct stat st {};
        if (::stat(OsFileName(fileName).c_str(), &st) != 0) return state;
        state = {true, st.st_dev, st.st_ino, st.st_size, long(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec)};
        return state;
    }
    bool operator==(const FileState&) const = default;
};

// Holds the advisory lock that serialises writers of one registry file.
class WriterLock {
public:
    // The lock is held on a separate ".lock" file beside the registry file, because writers
    // replace the registry file itself and so change its inode. flock waits for any other writer
    // and is retried when a signal interrupts it.
    explicit WriterLock(const AnsiString& fileName)
        : fd_(::open(OsFileName(fileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) throw ERegistryException("Cannot lock the registry file " + fileName);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            ::close(fd_);
            throw ERegistryException("Cannot lock the registry file " + fileName);
        }
    }
    // Closing the descriptor releases the flock.
    ~WriterLock() { ::close(fd_); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    int fd_;
};

// The tree for one registry file, shared by the program. mutex_ serialises threads of this
// process; WriterLock serialises writing processes.
class Store {
public:
    // Runs `read` over the current tree.
    template <class F>
    auto Read(F read) {
        std::lock_guard lock(mutex_);
        // Refresh may rebuild the whole tree, so Node pointers taken inside `read` are valid only
        // until it returns.
        Refresh(FileName());
        return read();
    }

    // Runs `change` over the current tree under the writer lock; when it
    // answers true, the tree is written back before the lock is released.
    bool Modify(const std::function<bool()>& change) {
        std::lock_guard lock(mutex_);
        const AnsiString fileName = FileName();
        // The folder must exist before the lock file can be created in it.
        if (!ForcePrivateDirectories(ExtractFilePath(fileName)))
            throw ERegistryException("Cannot create the folder of the registry file " + fileName);
        // The writer lock is taken before Refresh, so the change is made to the newest file and no
        // other writer can replace that file between this read and the write below.
        WriterLock writer(fileName);
        Refresh(fileName);
        if (!change()) return false;
        if (!WriteFileAtomically(fileName, Serialize())) {
            loadedFrom_.clear();  // the tree no longer matches the file
            throw ERegistryException("Cannot write the registry file " + fileName);
        }
        // Recording the state of the file just written lets the next Refresh skip rereading it.
        loadedState_ = FileState::Of(fileName);
        return true;
    }

    Node* Find(const RegistryKeyPath& path) {
        Node* node = Root(path.root);
        // Walks down one name at a time; an unknown root or any missing name gives nullptr.
        for (std::size_t i = 0; node && i < path.names.size(); ++i) node = node->Find(path.names[i]);
        return node;
    }
    Node* Create(const RegistryKeyPath& path) {
        // Deeper paths are refused before anything is created, so the tree never holds a key that
        // Parse would drop on the next load.
        if (path.names.size() > kMaxKeyDepth) return nullptr;
        Node* node = Root(path.root);
        for (std::size_t i = 0; node && i < path.names.size(); ++i) node = &node->FindOrCreate(path.names[i]);
        return node;
    }

    AnsiString FileName() const {
        // A name from SetRegistryFileName wins; otherwise the file is serviora/registry.dat under
        // $XDG_CONFIG_HOME, or under ~/.config when that variable is unset or empty.
        if (!override_.empty()) return override_;
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const std::string folder = config && *config ? std::string(config) : HomeFolder() + "/.config";
        return Utf8ToAnsi(folder) + "/serviora/registry.dat";
    }
    void SetFileName(const AnsiString& fileName) {
        std::lock_guard lock(mutex_);
        override_ = fileName;
    }

private:
    // Returns nullptr for an HKEY that is not in kRoots.
    Node* Root(HKEY key) {
        for (std::size_t i = 0; i < kRoots.size(); ++i)
            if (kRoots[i].key == key) return &roots_[i];
        return nullptr;
    }

    void Refresh(const AnsiString& fileName) {
        const FileState state = FileState::Of(fileName);
        // The tree is reused unless the file name or the file's state changed since the last load.
        if (fileName == loadedFrom_ && state == loadedState_) return;
        // The roots are reset before parsing, so a file that is absent or cannot be read leaves an
        // empty tree.
        for (std::size_t i = 0; i < kRoots.size(); ++i) roots_[i] = Node{kRoots[i].name, {}, {}, {}};
        std::string bytes;
        if (state.exists && ReadFileBytes(fileName, bytes)) Parse(bytes);
        loadedFrom_ = fileName;
        loadedState_ = state;
    }

    // Lines that do not parse are skipped, so a damaged line costs only
    // itself.
    void Parse(std::string_view bytes) {
        // current is the key that following value lines go into. A key line with an unknown root
        // or more than kMaxKeyDepth names leaves it null, so its values are dropped instead of
        // landing in the key before.
        Node* current = nullptr;
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos) end = bytes.size();
            const std::vector<std::string_view> fields = SplitFields(bytes.substr(start, end - start));
            start = end + 1;
            // A key line is "key", the root's name, then each escaped name of the path,
            // tab-separated; each key along the path is created if missing.
            if (fields[0] == "key" && fields.size() >= 2) {
                current = nullptr;
                for (std::size_t i = 0; fields.size() - 2 <= kMaxKeyDepth && i < kRoots.size(); ++i)
                    if (fields[1] == kRoots[i].name) current = &roots_[i];
                for (std::size_t i = 2; current && i < fields.size(); ++i)
                    current = &current->FindOrCreate(Unescape(fields[i]));
            } else if (fields[0] == "value" && fields.size() == 4 && current) {
                current->SetValue(Unescape(fields[2]), DecodeValue(fields[1], fields[3]));
            }
        }
    }

    std::string Serialize() const {
        std::string out(kHeader);
        out += '\n';
        // Every key is written, empty ones included, so a created key without values survives a
        // reload.
        for (std::size_t i = 0; i < kRoots.size(); ++i) SerializeNode(roots_[i], kRoots[i].name, out);
        return out;
    }
    // keyLine grows by one escaped name per level, so each key line carries the full path and
    // Parse keeps no nesting state. Subkeys follow in the order of their upper-cased names, and
    // recursion depth is bounded by kMaxKeyDepth.
    static void SerializeNode(const Node& node, const std::string& keyLine, std::string& out) {
        out += "key\t" + keyLine + '\n';
        for (const auto& [name, value] : node.values)
            out += std::string("value\t") + kTypeTags[value.type] + '\t' + Escape(name) + '\t' + EncodeData(value) +
                   '\n';
        for (const auto& entry : node.subkeys)
            SerializeNode(*entry.second, keyLine + '\t' + Escape(entry.second->name), out);
    }

    std::mutex mutex_;
    std::array<Node, kRoots.size()> roots_;
    AnsiString override_;
    AnsiString loadedFrom_;
    FileState loadedState_;
};

Store& TheStore() {
    // One store for the program, made on first use.
    static Store store;
    return store;
}

}  // namespace

AnsiString RegistryFileName() { return TheStore().FileName(); }

void SetRegistryFileName(const AnsiString& fileName) { TheStore().SetFileName(fileName); }

std::vector<AnsiString> SplitRegistryKey(const AnsiString& key) {
    std::vector<AnsiString> names;
    std::size_t start = 0;
    // Steps by AnsiCharSize, so a backslash byte inside a double-byte character does not split. i
    // runs up to key.size() so the last name is pushed too. Empty names are dropped:
    // "\Software\\X\" gives "Software" and "X".
    for (std::size_t i = 0; i <= key.size(); i += i < key.size() ? AnsiCharSize(key, i) : 1) {
        if (i < key.size() && key[i] != '\\') continue;
        if (i > start) names.push_back(key.substr(start, i - start));
        start = i + 1;
    }
    return names;
}

bool RegistryKeyExists(const RegistryKeyPath& key) {
    // The lambda runs under the store's lock on a refreshed tree.
    return TheStore().Read([&] { return TheStore().Find(key) != nullptr; });
}

// Answers whether the key exists afterwards. A key already there makes the change answer false, so
// the file is not rewritten. Create answers nullptr for an unknown root or a path deeper than
// kMaxKeyDepth.
bool RegistryCreateKey(const RegistryKeyPath& key) {
    Store& store = TheStore();
    bool exists = false;
    store.Modify([&] {
        if (store.Find(key)) {
            exists = true;
            return false;
        }
        exists = store.Create(key) != nullptr;
        return exists;
    });
    return exists;
}

bool RegistryDeleteKey(const RegistryKeyPath& key) {
    // A root cannot be deleted. Erasing the entry from its parent's map frees the key together
    // with its subkeys and values.
    if (key.names.empty()) return false;
    Store& store = TheStore();
    return store.Modify([&] {
        RegistryKeyPath parentPath{key.root, {key.names.begin(), key.names.end() - 1}};
        Node* parent = store.Find(parentPath);
        return parent && parent->subkeys.erase(UpperCase(key.names.back())) > 0;
    });
}

std::vector<AnsiString> RegistryKeyNames(const RegistryKeyPath& key) {
    Store& store = TheStore();
    return store.Read([&] {
        std::vector<AnsiString> names;
        if (Node* node = store.Find(key))
            for (const auto& entry : node->subkeys) names.push_back(entry.second->name);
        return names;
    });
}

std::vector<AnsiString> RegistryValueNames(const RegistryKeyPath& key) {
    Store& store = TheStore();
    return store.Read([&] {
        std::vector<AnsiString> names;
        if (Node* node = store.Find(key))
            for (const auto& value : node->values) names.push_back(value.first);
        return names;
    });
}

std::optional<RegistryValue> RegistryReadValue(const RegistryKeyPath& key, const AnsiString& name) {
    Store& store = TheStore();
    return store.Read([&]() -> std::optional<RegistryValue> {
        Node* node = store.Find(key);
        if (!node) return std::nullopt;
        const RegistryValue* value = node->FindValue(name);
        if (!value) return std::nullopt;
        // The value is copied out before the lock is released, since a later Refresh may free the
        // node.
        return *value;
    });
}

// Answers whether the key exists; writing a value never creates its key.
bool RegistryWriteValue(const RegistryKeyPath& key, const AnsiString& name, const RegistryValue& value) {
    Store& store = TheStore();
    bool keyExists = false;
    store.Modify([&] {
        Node* node = store.Find(key);
        if (!node) return false;
        keyExists = true;
        node->SetValue(name, value);
        return true;
    });
    return keyExists;
}

bool RegistryDeleteValue(const RegistryKeyPath& key, const AnsiString& name) {
    Store& store = TheStore();
    return store.Modify([&] {
        Node* node = store.Find(key);
        if (!node) return false;
        // False when the key or the value is missing, and then the file is not rewritten.
        return node->EraseValue(name);
    });
}
