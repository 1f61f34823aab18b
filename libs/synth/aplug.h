// The engine plug-in interface: the synthesizer and each of its effects export a table of 17
// operations; a host hands each instance a table of callbacks. An operation a plug-in does not
// offer is a null entry.
#pragma once
#include <cstddef>
#include <cstdint>

#define APLUG_TEXTMAX 48  // names, labels and value texts, terminator included
#define APLUG_MAXBUF 8    // buffer pointers of an effect's input or output list

// Control types of aplug_ctlinfo.type.
#define APLUG_CTL_INT 1
#define APLUG_CTL_SWITCH 2
#define APLUG_CTL_SELECT 3  // value names come from selinfo

struct aplug_info {
    int32_t nin;
    int32_t nout;
    int32_t nctl;
    const char *preset;
    int32_t unused1;
    int32_t unused2;
    const char *vendor;
    const char *product;
    int32_t version[3];  // major, minor, patch
};

struct aplug_ctlinfo {
    int32_t type;
    int32_t zero;    // always 0
    int32_t nvals;   // values are 0 .. nvals - 1
    int32_t defval;
    char name[APLUG_TEXTMAX];   // key in settings texts
    char label[APLUG_TEXTMAX];  // display text
};

struct aplug_host_ops {
    void (*setctl)(void *arg, int32_t ctl, int32_t val);  // a control changed on its own
    void (*setpreset)(void *arg, const char *preset);
    void (*spare)(void);  // stays null
};

typedef void *aplug_handle;

struct aplug_ops {
    void (*info)(struct aplug_info *info);                                      // 0
    void (*ctlinfo)(int32_t ctl, struct aplug_ctlinfo *ci);                     // 1
    void (*selinfo)(int32_t ctl, int32_t val, char *text);                      // 2
    void (*load)(void);                                                         // 3
    void (*unload)(void);                                                       // 4
    aplug_handle (*init)(const struct aplug_host_ops *host, void *arg);         // 5
    void (*done)(aplug_handle h);                                               // 6
    int (*start)(aplug_handle h, int32_t rate, int32_t blksz);                  // 7: nonzero = started
    void (*stop)(aplug_handle h);                                               // 8
    void (*reset)(aplug_handle h);                                              // 9
    void (*run)(aplug_handle h, int32_t **in, int32_t **out, int32_t n);        // 10: fp27 buffers
    void (*onctl)(aplug_handle h, int32_t ctl, int32_t val);                    // 11
    void (*midi)(aplug_handle h, const uint8_t *data, size_t len);              // 12
    size_t (*dump)(aplug_handle h, const char *preset, const int32_t *vals, char *text);  // 13
    size_t (*restore)(aplug_handle h, char *preset, int32_t *vals, const char *text,
                      size_t len);                                              // 14
    void (*printval)(int32_t ctl, int32_t val, char *text);                     // 15
    int (*scanval)(int32_t ctl, int32_t *val, const char *text);                // 16: 1 or 0
};

// Every control of a started instance at its default, as a host sets them after the start.
void aplug_set_default_controls(const struct aplug_ops *ops, aplug_handle h);

// The engine's tables. The synthesizer's is complete; the effects leave some entries null.
extern const struct aplug_ops synth_plugin_ops;
extern const struct aplug_ops sat_plugin_ops;
extern const struct aplug_ops rev_plugin_ops;
extern const struct aplug_ops chorus_plugin_ops;
