#pragma once
// A file or folder that this process may not write, whoever it runs as: permissions do not bind root,
// so for root the immutable attribute does it, the way a file on a read-only install is out of reach.

#include <sys/types.h>

#include <filesystem>

namespace testsupport {

// Sets or clears the immutable attribute (root only, and only where the file system keeps it).
bool setImmutable(const std::filesystem::path &path, bool on);

// Takes write access to path away for the object's life and gives it back after: the write
// permission bits when they bind this process, else the immutable attribute. held() is false when
// neither binds (root on a file system without the attribute); the test then cannot run.
class Unwritable {
public:
    explicit Unwritable(std::filesystem::path path);
    ~Unwritable();
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;

    bool held() const { return way_ != Way::None; }
    // The errno the system gives for writing the file, or for making a file in the folder: EACCES
    // for permissions, EPERM for the attribute; 0 when it lets the write through.
    int refusal() const;

private:
    enum class Way { None, Permissions, Immutable };
    void release();

    std::filesystem::path path_;
    Way way_ = Way::None;
    mode_t mode_ = 0;
};

}  // namespace testsupport
