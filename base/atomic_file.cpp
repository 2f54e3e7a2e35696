/*
 * Writes the bytes through a TemporaryFile, whose destructor cleans up on every early return.
 * writeFileAtomically() resolves the target, creates the temporary file, carries over the
 * permission bits, writes, flushes, closes and renames, then calls handedOver() so that the
 * destructor has nothing left to remove. A failure to create, write, flush, close or rename
 * returns at once with its error number.
 */
#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace zelvik {
namespace {

long systemWrite(int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); }

FileWriteResult failure(FileWriteStep step, const std::filesystem::path& path, int error) {
    return {false, step, path, error};
}

// Closes and removes the temporary file unless it was handed over by rename.
class TemporaryFile {
public:
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // O_EXCL makes open fail on a name already taken, so a leftover file is not overwritten; the
    // shared counter then gives the next candidate, such as .a.pro.tmp-512-1 after
    // .a.pro.tmp-512-0. Other errors end the attempts, as a new name would not cure them.
    int create(const std::filesystem::path& folder, const std::string& targetName) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                folder / ("." + targetName + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                path_ = candidate;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }
    int close() {
        const int result = ::close(fd_);
        // Forgotten even when close fails, so that the destructor cannot close a number that may
        // by then belong to another file.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    void handedOver() { path_.clear(); }

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace

FileWriteResult writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes,
                                    WriteFunction write) {
    if (write == nullptr) write = systemWrite;
    std::filesystem::path target = requested;
    std::error_code ec;
    // Renaming over a link would replace the link itself, which still happens when the link cannot
    // be resolved.
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::canonical(target, ec);
        if (!ec) target = resolved;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    TemporaryFile temp;
    if (const int error = temp.create(folder, target.filename().string()); error != 0)
        return failure(FileWriteStep::CreateInFolder, folder, error);

    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(temp.fd(), existing.st_mode & 07777);

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long written = write(temp.fd(), data, left);
        if (written < 0 && errno == EINTR) continue;
        // A short write is normal: 4 of 10 bytes taken leaves 6 for the next round. A return of 0
        // sets no errno, so ENOSPC is reported for it and the loop cannot spin.
        if (written <= 0) return failure(FileWriteStep::Write, target, written == 0 ? ENOSPC : errno);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The data must be on the disk before the rename makes it the file: otherwise a crash just
    // after the rename could leave an empty file where the old one was.
    if (::fsync(temp.fd()) != 0) return failure(FileWriteStep::Write, target, errno);
    if (const int error = temp.close(); error != 0) return failure(FileWriteStep::Write, target, error);
    if (::rename(temp.path().c_str(), target.c_str()) != 0) return failure(FileWriteStep::Replace, target, errno);
    temp.handedOver();

    // Make the rename itself durable; a failure here leaves a complete file either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace zelvik
