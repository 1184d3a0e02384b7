#pragma once

#include "core/wizard.h"
#include <QWidget>
