// Interposes the C library's file calls so that one chosen step of a change fails.
// See FaultShim.h for the steps and how to arm them.
#define _GNU_SOURCE
#include "FaultShim.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// The fortified entry points have no prototype unless _FORTIFY_SOURCE is on.
int __open_2(const char *path, int flags);
int __open64_2(const char *path, int flags);

// Guards the armed step and both counters. Only isArmed reads armed without it, and faultFor then
// checks the flag again while holding it.
static pthread_mutex_t shimMutex = PTHREAD_MUTEX_INITIALIZER;
static int armed;
static char armedOp[32];
// Kept without trailing slashes, because isUnder expects the end of the path or a slash right
// after this prefix.
static char armedDirectory[PATH_MAX];
static int armedNth;
static int armedError;
// Keeps counting after the chosen call has failed, so a test can see how often the step ran in
// all.
static int seenCalls;
static int injectedFaults;
// Stays -1 when no log is wanted, and faultFor then skips the logging.
static int logDescriptor = -1;

// Takes the pointer type from the function's own prototype, so the compiler still checks the
// arguments of a call made through it.
#define REAL(name) ((__typeof__(&name))realFunction(#name))

// RTLD_NEXT starts the search after the object holding this code, so the lookup finds the next
// definition and not the wrapper here, which would call itself without end. With no function to
// pass the call on to, the process is aborted.
static void *realFunction(const char *name)
{
    void *function = dlsym(RTLD_NEXT, name);
    if (!function)
        abort();
    return function;
}

// Compares spellings only. With "/tmp/a" armed, "/tmp/a" and "/tmp/a/x" match, but "/tmp/ab"
// doesn't, because a 'b' follows the six matching characters. Descriptor paths arrive with links
// resolved and opened paths as the caller wrote them, so the armed directory should be given in a
// form without links if both are to match.
static int isUnder(const char *path)
{
    size_t length = strlen(armedDirectory);
    return strncmp(path, armedDirectory, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

static int endsWithLock(const char *path)
{
    size_t length = strlen(path);
    const char *deleted = " (deleted)";
    size_t deletedLength = strlen(deleted);
    if (length > deletedLength && strcmp(path + length - deletedLength, deleted) == 0)
        length -= deletedLength;
    return length >= 4 && strncmp(path + length - 4, "lock", 4) == 0;
}

// The absolute path that (directoryDescriptor, path) names, without resolving links.
static void absolutePath(int directoryDescriptor, const char *path, char *out, size_t size)
{
    char base[PATH_MAX] = "";
    // An absolute path makes the directory descriptor irrelevant, as it does in the *at calls
    // themselves.
    if (path[0] == '/') {
        snprintf(out, size, "%s", path);
        return;
    }
    if (directoryDescriptor == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            base[0] = '\0';
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", directoryDescriptor);
        // readlink doesn't terminate what it writes, so one byte is kept free and the end is set
        // by hand. A failure leaves an empty base.
        ssize_t n = readlink(link, base, sizeof base - 1);
        base[n > 0 ? n : 0] = '\0';
    }
    snprintf(out, size, "%s/%s", base, path);
}

// A pipe or socket gives a name such as "pipe:[123]", which doesn't start with an absolute
// directory and so isn't counted.
static void descriptorPath(int descriptor, char *out, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    ssize_t n = readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

static int isDirectory(int descriptor)
{
    struct stat status;
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

// 0 to let the call through, otherwise the errno it must fail with.
static int faultFor(const char *op, const char *path)
{
    int error = 0;
    pthread_mutex_lock(&shimMutex);
    // The flag is tested again under the mutex, since another thread may have disarmed the shim
    // after the caller's isArmed.
    if (armed && strcmp(op, armedOp) == 0 && isUnder(path)) {
        ++seenCalls;
        // Equality makes one call fail: with nth 3, calls 1 and 2 pass, 3 fails, and 4 onwards
        // pass again.
        if (seenCalls == armedNth) {
            ++injectedFaults;
            error = armedError;
            if (logDescriptor >= 0) {
                char line[PATH_MAX + 64];
                int n = snprintf(line, sizeof line, "%s %s %d\n", op, path, error);
                // Goes to the real write, since the wrapper could come back to this function and
                // wait for the mutex already held here. snprintf gives the length it wanted, so a
                // cut line is limited to what the buffer holds.
                if (n > 0)
                    (void)REAL(write)(logDescriptor, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
            }
        }
    }
    pthread_mutex_unlock(&shimMutex);
    return error;
}

// Lets calls made while nothing is armed skip the path lookup and the mutex.
static int isArmed(void)
{
    return __atomic_load_n(&armed, __ATOMIC_ACQUIRE);
}

// Picks the step by what the descriptor refers to. A NULL lockOp lets calls on lock files through
// uncounted; a NULL directoryOp turns off the directory test. That test comes first, so syncing a
// folder whose name ends in "lock" still counts as a directory sync.
static int descriptorFault(int descriptor, const char *fileOp, const char *lockOp, const char *directoryOp)
{
    if (!isArmed())
        return 0;
    char path[PATH_MAX];
    descriptorPath(descriptor, path, sizeof path);
    if (directoryOp && isDirectory(descriptor))
        return faultFor(directoryOp, path);
    if (endsWithLock(path))
        return lockOp ? faultFor(lockOp, path) : 0;
    return faultFor(fileOp, path);
}

static int openFault(int directoryDescriptor, const char *path, int flags)
{
    if (!isArmed())
        return 0;
    char full[PATH_MAX];
    absolutePath(directoryDescriptor, path, full, sizeof full);
    const char *op;
    // O_TMPFILE includes the O_DIRECTORY bit, so all of its bits are compared, and before
    // O_DIRECTORY is looked at; otherwise a plain directory open and a temporary file would be
    // confused. An open that fits no step, such as one for writing without O_CREAT, leaves op NULL
    // and isn't counted.
    if ((flags & O_TMPFILE) == O_TMPFILE)
        op = "opentemp";
    else if (flags & O_CREAT)
        op = endsWithLock(full) ? "lockopen" : "opentemp";
    else if (flags & O_DIRECTORY)
        op = "opendir";
    else if ((flags & O_ACCMODE) == O_RDONLY)
        op = endsWithLock(full) ? NULL : "openread";
    else
        op = NULL;
    return op ? faultFor(op, full) : 0;
}

static int pathFault(const char *op, int directoryDescriptor, const char *path)
{
    if (!isArmed())
        return 0;
    char full[PATH_MAX];
    absolutePath(directoryDescriptor, path, full, sizeof full);
    return faultFor(op, full);
}

// Returns from the wrapper that uses it. The loop form makes it one statement, so it can stand
// after a bare if with its own semicolon.
#define FAIL_WITH(error) \
    do { \
        errno = (error); \
        return -1; \
    } while (0)

// Callers pass a mode only when the flags may create a file, and reading an argument that wasn't
// passed is undefined. In the other cases the 0 given here is handed on and ignored.
static mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    int error = openFault(AT_FDCWD, path, flags);
    if (error)
        FAIL_WITH(error);
    return REAL(open)(path, flags, mode);
}

// Programs built for 64-bit file offsets may call this name instead of open, so it needs its own
// wrapper.
int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    int error = openFault(AT_FDCWD, path, flags);
    if (error)
        FAIL_WITH(error);
    return REAL(open64)(path, flags, mode);
}

// Fortified code calls this form when no mode was given, so there is no argument list to read.
int __open_2(const char *path, int flags)
{
    int error = openFault(AT_FDCWD, path, flags);
    if (error)
        FAIL_WITH(error);
    return REAL(__open_2)(path, flags);
}

int __open64_2(const char *path, int flags)
{
    int error = openFault(AT_FDCWD, path, flags);
    if (error)
        FAIL_WITH(error);
    return REAL(__open64_2)(path, flags);
}

int openat(int directoryDescriptor, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    int error = openFault(directoryDescriptor, path, flags);
    if (error)
        FAIL_WITH(error);
    return REAL(openat)(directoryDescriptor, path, flags, mode);
}

int openat64(int directoryDescriptor, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    int error = openFault(directoryDescriptor, path, flags);
    if (error)
        FAIL_WITH(error);
    return REAL(openat64)(directoryDescriptor, path, flags, mode);
}

int mkdir(const char *path, mode_t mode)
{
    int error = pathFault("mkdir", AT_FDCWD, path);
    if (error)
        FAIL_WITH(error);
    return REAL(mkdir)(path, mode);
}

int mkdirat(int directoryDescriptor, const char *path, mode_t mode)
{
    int error = pathFault("mkdir", directoryDescriptor, path);
    if (error)
        FAIL_WITH(error);
    return REAL(mkdirat)(directoryDescriptor, path, mode);
}

// A fault fails the whole call before a byte is written; it never makes a short write.
ssize_t write(int descriptor, const void *buffer, size_t count)
{
    int error = descriptorFault(descriptor, "write", "lockwrite", NULL);
    if (error)
        FAIL_WITH(error);
    return REAL(write)(descriptor, buffer, count);
}

ssize_t pwrite(int descriptor, const void *buffer, size_t count, off_t offset)
{
    int error = descriptorFault(descriptor, "write", "lockwrite", NULL);
    if (error)
        FAIL_WITH(error);
    return REAL(pwrite)(descriptor, buffer, count, offset);
}

ssize_t pwrite64(int descriptor, const void *buffer, size_t count, off_t offset)
{
    int error = descriptorFault(descriptor, "write", "lockwrite", NULL);
    if (error)
        FAIL_WITH(error);
    return REAL(pwrite64)(descriptor, buffer, count, offset);
}

// Counts as one call however many buffers the vector holds.
ssize_t writev(int descriptor, const struct iovec *vector, int count)
{
    int error = descriptorFault(descriptor, "write", "lockwrite", NULL);
    if (error)
        FAIL_WITH(error);
    return REAL(writev)(descriptor, vector, count);
}

// The call that finds the end of the file counts too, which matters when choosing nth.
ssize_t read(int descriptor, void *buffer, size_t count)
{
    int error = descriptorFault(descriptor, "read", NULL, NULL);
    if (error)
        FAIL_WITH(error);
    return REAL(read)(descriptor, buffer, count);
}

int fsync(int descriptor)
{
    int error = descriptorFault(descriptor, "filesync", NULL, "dirsync");
    if (error)
        FAIL_WITH(error);
    return REAL(fsync)(descriptor);
}

// Shares its steps with fsync, so nth runs across both calls.
int fdatasync(int descriptor)
{
    int error = descriptorFault(descriptor, "filesync", NULL, "dirsync");
    if (error)
        FAIL_WITH(error);
    return REAL(fdatasync)(descriptor);
}

// The destination decides whether the call counts: a move into the armed directory does, a move
// out of it doesn't.
int rename(const char *from, const char *to)
{
    int error = pathFault("rename", AT_FDCWD, to);
    if (error)
        FAIL_WITH(error);
    return REAL(rename)(from, to);
}

int renameat(int fromDirectory, const char *from, int toDirectory, const char *to)
{
    int error = pathFault("rename", toDirectory, to);
    if (error)
        FAIL_WITH(error);
    return REAL(renameat)(fromDirectory, from, toDirectory, to);
}

int renameat2(int fromDirectory, const char *from, int toDirectory, const char *to, unsigned int flags)
{
    int error = pathFault("rename", toDirectory, to);
    if (error)
        FAIL_WITH(error);
    return REAL(renameat2)(fromDirectory, from, toDirectory, to, flags);
}

int flock(int descriptor, int operation)
{
    // Unlocking is let through uncounted. Both names are the same, so the step doesn't depend on
    // what the file is called.
    int error = (operation & LOCK_UN) ? 0 : descriptorFault(descriptor, "flock", "flock", NULL);
    if (error)
        FAIL_WITH(error);
    return REAL(flock)(descriptor, operation);
}

// Judged by the new name, since the old one may lie elsewhere, such as a /proc/self/fd entry used
// to name an O_TMPFILE file.
int link(const char *from, const char *to)
{
    int error = pathFault("link", AT_FDCWD, to);
    if (error)
        FAIL_WITH(error);
    return REAL(link)(from, to);
}

int linkat(int fromDirectory, const char *from, int toDirectory, const char *to, int flags)
{
    int error = pathFault("link", toDirectory, to);
    if (error)
        FAIL_WITH(error);
    return REAL(linkat)(fromDirectory, from, toDirectory, to, flags);
}

void faultShimArm(const char *op, const char *directory, int nth, int error)
{
    pthread_mutex_lock(&shimMutex);
    snprintf(armedOp, sizeof armedOp, "%s", op);
    snprintf(armedDirectory, sizeof armedDirectory, "%s", directory);
    size_t length = strlen(armedDirectory);
    // "/tmp/a//" becomes "/tmp/a"; the length test keeps a lone "/" from becoming empty.
    while (length > 1 && armedDirectory[length - 1] == '/')
        armedDirectory[--length] = '\0';
    armedNth = nth > 0 ? nth : 1;
    // faultFor returns 0 to let a call through, so an error of 0 would inject nothing; EIO takes
    // its place.
    armedError = error ? error : EIO;
    // The counters are cleared here and not in faultShimDisarm, so they can still be read after
    // disarming.
    seenCalls = 0;
    injectedFaults = 0;
    armed = 1;
    pthread_mutex_unlock(&shimMutex);
}

void faultShimDisarm(void)
{
    pthread_mutex_lock(&shimMutex);
    armed = 0;
    pthread_mutex_unlock(&shimMutex);
}

int faultShimInjected(void)
{
    pthread_mutex_lock(&shimMutex);
    int count = injectedFaults;
    pthread_mutex_unlock(&shimMutex);
    return count;
}

int faultShimCalls(void)
{
    pthread_mutex_lock(&shimMutex);
    int count = seenCalls;
    pthread_mutex_unlock(&shimMutex);
    return count;
}

static int errorFromName(const char *name)
{
    static const struct {
        const char *name;
        int value;
    } names[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EACCES", EACCES},
                 {"EROFS", EROFS}, {"EFBIG", EFBIG},   {"EPERM", EPERM},   {"ENOENT", ENOENT},
                 {"ENOLCK", ENOLCK}};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        if (strcmp(name, names[i].name) == 0)
            return names[i].value;
    }
    // A number is taken as it is: "28" gives 28. A name outside the table gives 0, which
    // faultShimArm turns into EIO.
    return atoi(name);
}

// Preloaded into another program: arm from the environment.
__attribute__((constructor)) static void armFromEnvironment(void)
{
    const char *op = getenv("TUVELLE_FAULT_OP");
    const char *directory = getenv("TUVELLE_FAULT_DIR");
    if (!op || !*op || !directory || !*directory)
        return;
    const char *nth = getenv("TUVELLE_FAULT_NTH");
    const char *error = getenv("TUVELLE_FAULT_ERRNO");
    const char *log = getenv("TUVELLE_FAULT_LOG");
    // Opened for appending, so several processes can share one log. If the open fails, the
    // descriptor is -1 and faults are injected without being logged.
    if (log && *log)
        logDescriptor = REAL(open)(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    faultShimArm(op, directory, nth ? atoi(nth) : 1, error ? errorFromName(error) : EIO);
}
