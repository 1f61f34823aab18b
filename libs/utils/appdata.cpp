/*
 * Holds the two folder paths in static buffers and reads whole resource files from below the
 * system folder. appdata_loadres checks the relative path as text, joins it to the folder,
 * resolves links and checks the real location, then opens the file and lets read_all fetch it.
 * Each failure is logged and returns null, with size left unwritten.
 */
#include "utils/appdata.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utils/log.h"
#include "utils/xmalloc.h"

static char sys_dir[APPDATA_PATHMAX];
static char user_dir[APPDATA_PATHMAX];

// Null becomes an empty string, and text beyond 1023 characters is cut. "/a/b//" is stored as
// "/a/b", but a lone "/" is kept.
static void set_dir(char *dst, const char *src)
{
    snprintf(dst, APPDATA_PATHMAX, "%s", src ? src : "");
    size_t n = strlen(dst);
    while (n > 1 && dst[n - 1] == '/')  // one separator is added when paths are joined
        dst[--n] = 0;
}

void appdata_setdirs(const char *system_dir, const char *user_dir_in)
{
    set_dir(sys_dir, system_dir);
    set_dir(user_dir, user_dir_in);
}

const char *appdata_sysdir(void) { return sys_dir; }
const char *appdata_userdir(void) { return user_dir; }

int appdata_path_ok(const char *rel)
{
    if (!rel[0] || rel[0] == '/' || strchr(rel, '\\'))
        return 0;
    // Looks at whole components, so "a/../b" is refused while "a..b" passes. Empty components, as
    // in "a//b", are stepped over.
    for (const char *p = rel; *p;) {
        size_t n = strcspn(p, "/");
        if (n == 2 && p[0] == '.' && p[1] == '.')
            return 0;
        p += n;
        if (*p == '/')
            p++;
    }
    return 1;
}

// Reads the whole of fd into a new block; logs and returns null on failure.
static void *read_all(int fd, const char *path, size_t *size)
{
    struct stat st;
    if (fstat(fd, &st) < 0) {
        logx(1, "%s: can't get file size: %s", path, strerror(errno));
        return nullptr;
    }
    // Only a regular file has an st_size that can be relied on as the number of bytes to read.
    if (!S_ISREG(st.st_mode)) {
        logx(1, "%s: can't get file size: %s", path, strerror(EISDIR));
        return nullptr;
    }
    if (lseek(fd, 0, SEEK_SET) < 0) {
        logx(1, "%s: can't seek: %s", path, strerror(errno));
        return nullptr;
    }
    size_t want = (size_t)st.st_size;
    // An empty file still gets a block, so its result differs from the null that means failure.
    char *data = (char *)xmalloc(want ? want : 1);
    size_t got = 0;
    while (got < want) {
        ssize_t n = read(fd, data + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            logx(1, "%s: can't read: %s", path, strerror(errno));
            xfree(data);
            return nullptr;
        }
        // End of file before want bytes means the file shrank after fstat; the check below then
        // refuses it.
        if (n == 0)
            break;
        got += (size_t)n;
    }
    if (got != want) {
        logx(1, "%s: short read: %zd", path, (ssize_t)got);
        xfree(data);
        return nullptr;
    }
    *size = want;
    return data;
}

void *appdata_loadres(const char *vendor, const char *product, const char *rel, size_t *size)
{
    if (!appdata_path_ok(rel)) {
        logx(1, "%s: can't open for reading: %s", rel, "path leaves the resource folder");
        return nullptr;
    }
    char path[APPDATA_PATHMAX];
    int len = snprintf(path, sizeof path, "%s/%s/%s/%s", sys_dir, vendor, product, rel);
    if (len < 0 || len >= (int)sizeof path) {
        logx(1, "%s: can't open for reading: %s", rel, strerror(ENAMETOOLONG));
        return nullptr;
    }
    // The lexical check cannot see symbolic links: the file's real place must lie inside the real folder.
    char real[PATH_MAX], folder[APPDATA_PATHMAX], root[PATH_MAX];
    if (!realpath(path, real)) {
        logx(1, "%s: can't open for reading: %s", path, strerror(errno));
        return nullptr;
    }
    // For "/r/V/P/a/b" with rel "a/b", 10 - 3 - 1 = 6 leaves "/r/V/P".
    const size_t folder_len = (size_t)len - strlen(rel) - 1;  // path without "/<rel>"
    memcpy(folder, path, folder_len);
    folder[folder_len] = 0;
    size_t n = realpath(folder, root) ? strlen(root) : 0;
    // The separator test after the prefix stops a sibling such as "/r/V/P2/x" from matching the
    // root "/r/V/P".
    if (n == 0 || strncmp(real, root, n) != 0 || real[n] != '/') {
        logx(1, "%s: can't open for reading: %s", rel, "path leaves the resource folder");
        return nullptr;
    }
    // Opens the resolved name that was just checked, not path. O_NOFOLLOW makes the open fail if
    // the last component has become a link since.
    int fd = open(real, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        logx(1, "%s: can't open for reading: %s", path, strerror(errno));
        return nullptr;
    }
    void *data = read_all(fd, path, size);
    close(fd);
    return data;
}
