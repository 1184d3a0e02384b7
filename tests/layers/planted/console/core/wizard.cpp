#include "wizard.h"

#include "hardwarepage.h"
#include "missing.h"
