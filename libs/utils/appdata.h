// Where the engine finds its resources and writes its log. The plug-in sets both folders before
// the engine's load: the system folder is the bundle's resources folder (it holds
// <vendor>/<product>/data/midisyn.conf), the user folder holds <vendor>-<product>/logN.
#pragma once
#include <cstddef>

#define APPDATA_PATHMAX 1024

// Either may be null (no resources / no log). The texts are copied.
void appdata_setdirs(const char *system_dir, const char *user_dir);
const char *appdata_sysdir(void);   // "" when unset
const char *appdata_userdir(void);  // "" when unset

// A relative path that stays inside its folder: not absolute, no ".." component, no backslash.
int appdata_path_ok(const char *rel);

// The whole file <system folder>/<vendor>/<product>/<rel> (xmalloc'd, exactly its size, free with
// xfree), or null after logging why.
void *appdata_loadres(const char *vendor, const char *product, const char *rel, size_t *size);
