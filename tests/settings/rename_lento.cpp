// Preloaded into a copy of the app (Linux only) to make the last step of a store write, the rename
// that puts the new file in place of the old, take VELORIX_TEST_RENAME_DELAY_MS milliseconds: a
// write still under way when the app quits, as on a slow or stalled disk.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const char *retraso = std::getenv("VELORIX_TEST_RENAME_DELAY_MS");
    const std::size_t n = std::strlen(to);
    if (retraso && n >= 5 && std::strcmp(to + n - 5, ".conf") == 0)
        usleep(useconds_t(std::atoi(retraso)) * 1000);
    return real(from, to);
}
