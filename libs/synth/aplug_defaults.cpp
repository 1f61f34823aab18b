/*
 * Asks an effect for its controls and applies each one's default value to a handle.
 */
#include "synth/aplug.h"

void aplug_set_default_controls(const struct aplug_ops *ops, aplug_handle h)
{
    aplug_info info;
    ops->info(&info);
    for (int32_t i = 0; i < info.nctl; i++) {
        aplug_ctlinfo ci;
        ops->ctlinfo(i, &ci);
        ops->onctl(h, i, ci.defval);
    }
}
