#include "framework.h"

#include "mainwindow.h"
