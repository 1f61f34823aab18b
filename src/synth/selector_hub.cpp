/*
 * Starts null, which makes every Hub_call a no-op until a table is installed.
 */
#include "synth/selector_hub.h"

const selector_hub_ops* selector_hub = nullptr;
