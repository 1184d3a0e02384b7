#pragma once

#include "records.h"
