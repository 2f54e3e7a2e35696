// The keyboard's claim on POSIX: flock(2) on the lock file, which the kernel lets go with the last
// descriptor of the open file, so with the holder's process.
#include "hwi/keyboard_lock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// How often a claim that waits looks again: soon after the holder lets go, without spinning.
constexpr std::chrono::milliseconds kPollInterval{25};
// A holder writes its line right after it took the lock; a reader that finds none yet looks again
// this many times, kPollInterval apart.
constexpr int kHolderLineReads = 8;
constexpr std::size_t kMaxHolderLine = 512;

std::string withoutSeparators(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

// Opens the lock file for writing its line, else for reading (the lock works on either), making it
// when missing. In a folder every user may write to with the sticky bit, the system may refuse to
// open with O_CREAT a file another user made: so an existing file is opened without it.
int openLockFile(const fs::path& path, bool everyUser, bool& writable, int& error) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            writable = true;
            return fd;
        }
        if (errno == EACCES || errno == EROFS) {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0) {
                writable = false;
                return fd;
            }
        }
        if (errno != ENOENT) break;
        fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, everyUser ? 0666 : 0644);
        if (fd >= 0) {
            // The umask would keep other users from writing their line into it.
            if (everyUser) ::fchmod(fd, 0666);
            writable = true;
            return fd;
        }
        if (errno != EEXIST) break; // made by another program meanwhile: open that one
    }
    error = errno;
    return -1;
}

std::optional<KeyboardHolder> readHolder(int fd) {
    std::array<char, kMaxHolderLine> buffer{};
    for (int i = 0; i < kHolderLineReads; ++i) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), 0);
        if (n > 0) {
            if (auto holder = parseHolderLine(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
                return holder;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return std::nullopt;
}

void writeHolder(int fd, const KeyboardHolder& me) {
    const std::string line = holderLine(me);
    if (::ftruncate(fd, 0) != 0) return;
    // Who holds the keyboard is told to others; a line that cannot be written only leaves them
    // saying that another program holds it.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
}

} // namespace

long long currentProcessId() {
    return static_cast<long long>(::getpid());
}

std::string holderLine(const KeyboardHolder& holder) {
    return withoutSeparators(holder.program) + '\t' + std::to_string(holder.process) + '\t' +
           withoutSeparators(holder.job) + '\n';
}

std::optional<KeyboardHolder> parseHolderLine(std::string_view line) {
    const std::size_t end = line.find('\n');
    if (end == std::string_view::npos) return std::nullopt; // not written whole yet
    line = line.substr(0, end);
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    KeyboardHolder holder;
    holder.program = std::string(line.substr(0, first));
    const std::string_view number = line.substr(first + 1, second - first - 1);
    const auto [rest, ec] = std::from_chars(number.data(), number.data() + number.size(), holder.process);
    if (ec != std::errc() || rest != number.data() + number.size() || holder.process <= 0)
        return std::nullopt;
    holder.job = std::string(line.substr(second + 1));
    return holder;
}

fs::path systemLockFolder() {
    for (const char* folder : {"/run/lock", "/var/lock"}) {
        if (::access(folder, W_OK | X_OK) == 0) return folder;
    }
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : temporary;
}

KeyboardClaim KeyboardClaim::acquire(const fs::path& lockFile, const KeyboardHolder& me,
                                     std::chrono::milliseconds wait, bool everyUser) {
    KeyboardClaim claim;
    std::error_code folderError;
    if (lockFile.has_parent_path()) fs::create_directories(lockFile.parent_path(), folderError);
    claim.fd_ = openLockFile(lockFile, everyUser, claim.writable_, claim.error_);
    if (claim.fd_ < 0) return claim; // claimed without a lock

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        if (::flock(claim.fd_, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            // The file system takes no locks: the job goes on without one.
            claim.error_ = errno;
            ::close(claim.fd_);
            claim.fd_ = -1;
            return claim;
        }
        if (Clock::now() >= deadline) {
            claim.busy_ = true;
            claim.holder_ = readHolder(claim.fd_);
            ::close(claim.fd_);
            claim.fd_ = -1;
            return claim;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(kPollInterval, deadline - Clock::now()));
    }
    if (claim.writable_) writeHolder(claim.fd_, me);
    return claim;
}

KeyboardClaim::~KeyboardClaim() {
    release();
}

KeyboardClaim::KeyboardClaim(KeyboardClaim&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), busy_(other.busy_), writable_(other.writable_), error_(other.error_),
      holder_(std::move(other.holder_)), onRelease_(std::exchange(other.onRelease_, nullptr)) {}

KeyboardClaim& KeyboardClaim::operator=(KeyboardClaim&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        busy_ = other.busy_;
        writable_ = other.writable_;
        error_ = other.error_;
        holder_ = std::move(other.holder_);
        onRelease_ = std::exchange(other.onRelease_, nullptr);
    }
    return *this;
}

void KeyboardClaim::release() {
    if (std::function<void()> action = std::exchange(onRelease_, nullptr)) action();
    if (fd_ < 0) return;
    // No line is left behind for a holder that is gone (one that ends unasked leaves its line, which
    // the next holder replaces).
    if (writable_ && ::ftruncate(fd_, 0) != 0) {
    }
    ::close(fd_); // the lock goes with the file's last descriptor
    fd_ = -1;
}

} // namespace zelvik
