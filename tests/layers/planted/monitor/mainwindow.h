#pragma once

#include "fennick/framework.h"
#include <records.h>
