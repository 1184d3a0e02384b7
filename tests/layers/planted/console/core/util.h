#pragma once

#include "include/records.h"
