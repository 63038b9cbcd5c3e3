// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two ways to make a save fail on any machine, shared by every test of a
// file save: a folder without write rights (made to count for root too) and
// a full file system (a file size limit).
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>

namespace magcirc::test {

// Root may read and write any file whatever its permission bits say, so a
// permission test run by root would prove nothing. This runs `check` in a
// child process that, when started as root, has become an ordinary user.
// Returns the child's exit code; 77 means the privileges could not be dropped.
inline int RunUnprivileged(const std::function<int()>& check)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(77);
        }
        int code = 1;
        try {
            code = check();
        } catch (const std::exception& e) {
            std::cerr << "unexpected exception: " << e.what() << "\n";
            code = 2;
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file size limit fails writes with EFBIG, for root as well: a full disk
// that needs no disk. SIGXFSZ would end the process, so it is ignored while
// the limit holds.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        if (!ok_)
            return;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool ok() const { return ok_; }

private:
    struct rlimit old_ {};
    void (*previousHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

}  // namespace magcirc::test
