#include "processor/manager.h"
