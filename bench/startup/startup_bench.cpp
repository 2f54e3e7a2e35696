// The start-up benchmark: launches the bare yardstick window and the configurator alternately on
// the display in DISPLAY, and prints, as ratios to the yardstick measured in the same run:
//   - time from process start to the first window painted on the display (median of the runs),
//   - resident memory once that window is shown,
//   - resident memory after the configurator has opened and closed each of its windows once.
// Exits 1 when a ratio is over its goal, 2 when a program cannot be measured.
//
//   startup_bench BARE_WINDOW CONFIGURATOR [RUNS]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    double shownMs = 0;
    long shownKiB = 0;
    long touredKiB = 0;
};

constexpr double kStartGoal = 1.5, kMemoryGoal = 1.5, kTouredMemoryGoal = 2.0;
constexpr int kTimeoutMs = 60000;

// Reads one line from fd, waiting at most until `deadline`.
std::optional<std::string> readLine(int fd, std::string& pending, Clock::time_point deadline) {
    for (;;) {
        if (const size_t nl = pending.find('\n'); nl != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending.append(buffer, static_cast<size_t>(n));
    }
}

long valueOf(const std::string& line, const char* word) {
    const size_t length = std::strlen(word);
    if (line.compare(0, length, word) != 0 || line.size() <= length + 1) return -1;
    return std::strtol(line.c_str() + length + 1, nullptr, 10);
}

// Runs the program once; nothing when it does not report in time.
std::optional<Launch> launch(const std::vector<std::string>& command, bool tour) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const int childEnd = ::fcntl(fds[1], F_DUPFD, 10); // without O_CLOEXEC: the child keeps it
    ::close(fds[1]);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ZELVIK_PROBE_", 13) != 0) env.emplace_back(*e);
    }
    env.push_back("ZELVIK_PROBE_FD=" + std::to_string(childEnd));
    env.push_back(std::string("ZELVIK_PROBE_TOUR=") + (tour ? "1" : "0"));
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(childEnd);
    if (spawned != 0) {
        ::close(fds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return std::nullopt;
    }

    const Clock::time_point deadline = start + std::chrono::milliseconds(kTimeoutMs);
    std::string pending;
    std::optional<Launch> result;
    if (const auto shown = readLine(fds[0], pending, deadline)) {
        Launch l;
        l.shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        l.shownKiB = valueOf(*shown, "shown");
        if (l.shownKiB > 0) {
            if (!tour) {
                result = l;
            } else if (const auto toured = readLine(fds[0], pending, deadline)) {
                // "incomplete" when some window did not open: no figure then.
                l.touredKiB = valueOf(*toured, "toured");
                if (l.touredKiB > 0) result = l;
            }
        }
    }
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!result) std::fprintf(stderr, "%s did not report%s\n", argv[0], tour ? " its tour" : "");
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool row(const char* what, double bare, double ours, const char* unit, double goal) {
    const double ratio = ours / bare;
    const bool met = ratio <= goal;
    std::printf("%-34s %10.1f %-3s %10.1f %-3s %6.2fx   <= %.1fx  %s\n", what, bare, unit, ours, unit, ratio, goal,
                met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench BARE_WINDOW CONFIGURATOR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    char folder[] = "/tmp/zelvik-startup-XXXXXX";
    if (!::mkdtemp(folder)) return 2;
    const std::string state = std::string(folder) + "/keyboard.state";

    const std::vector<std::string> bare = {argv[1]};
    // As a user starts it: no options but the simulated keyboard, so in the session's language.
    const std::vector<std::string> ours = {argv[2], "--simulate=" + state};

    // One launch of each first, so that both find the font cache and the libraries warm.
    bool ok = launch(bare, false) && launch(ours, false);
    std::vector<double> bareMs, bareKiB, oursMs, oursKiB, touredKiB;
    for (int i = 0; ok && i < runs; ++i) {
        // Alternate who goes first, so that neither always follows the other.
        const auto a = i % 2 ? launch(ours, false) : launch(bare, false);
        const auto b = i % 2 ? launch(bare, false) : launch(ours, false);
        const auto t = launch(ours, true);
        if (!a || !b || !t) {
            ok = false;
            break;
        }
        const Launch& b1 = i % 2 ? *b : *a;
        const Launch& o1 = i % 2 ? *a : *b;
        bareMs.push_back(b1.shownMs);
        bareKiB.push_back(static_cast<double>(b1.shownKiB));
        oursMs.push_back(o1.shownMs);
        oursKiB.push_back(static_cast<double>(o1.shownKiB));
        touredKiB.push_back(static_cast<double>(t->touredKiB));
        std::printf("run %d: bare %.1f ms %ld KiB, configurator %.1f ms %ld KiB, after its tour %ld KiB\n", i + 1,
                    b1.shownMs, b1.shownKiB, o1.shownMs, o1.shownKiB, t->touredKiB);
    }
    std::remove(state.c_str());
    ::rmdir(folder);
    if (!ok) return 2;

    std::printf("\nmedian of %d launches              bare window   configurator    ratio    goal\n", runs);
    bool met = row("start to window shown", median(bareMs), median(oursMs), "ms", kStartGoal);
    met &= row("resident memory once shown", median(bareKiB) / 1024, median(oursKiB) / 1024, "MiB", kMemoryGoal);
    met &= row("resident memory after every window", median(bareKiB) / 1024, median(touredKiB) / 1024, "MiB",
               kTouredMemoryGoal);
    return met ? 0 : 1;
}
