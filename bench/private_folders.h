// The settings, cache and runtime folders (XDG_CONFIG_HOME, XDG_CACHE_HOME,
// XDG_RUNTIME_DIR) of a benchmark run: made in a temporary folder for the
// run and removed after it, so neither the benchmark nor a program it starts
// reads or writes the user's own.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <system_error>

class PrivateFolders {
public:
    PrivateFolders() {
        char pattern[] = "/tmp/serviora-bench-XXXXXX";
        if (!mkdtemp(pattern)) return;
        root_ = pattern;
        for (const auto& [variable, name] : {std::pair{"XDG_CONFIG_HOME", "config"},
                                             std::pair{"XDG_CACHE_HOME", "cache"},
                                             std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
            const std::string path = root_ + "/" + name;
            mkdir(path.c_str(), 0700);
            setenv(variable, path.c_str(), 1);
        }
    }
    ~PrivateFolders() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

    // The temporary folder holding them, removed with them; empty when it
    // could not be made.
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};
