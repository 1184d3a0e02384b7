#include "../core/wizard.h"
#include "hardwarepage.h"
