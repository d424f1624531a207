// A small file system of its own (tmpfs) mounted on a folder, for tests of
// a full disk and of a read-only database. Mounting needs a privilege a test
// may lack; Mounted() then answers false and Reason() says why, for the
// test's skip message.
#pragma once

#include <cstddef>
#include <string>

class SmallFileSystem {
public:
    // Mounts `bytes` of tmpfs on the existing folder `folder`, hiding what
    // it holds until the destructor unmounts it again.
    SmallFileSystem(const std::string& folder, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    // Mounts it again read-only; false (with Reason) when that fails.
    bool MakeReadOnly();
    // Fills the free space with a file `name` in it, so the next write of
    // any size fails for lack of space.
    void Fill(const std::string& name);

private:
    std::string folder_, options_, reason_;
    bool mounted_ = false;
};
