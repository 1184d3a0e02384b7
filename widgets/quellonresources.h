#pragma once
// The widget library's own images, compiled into libQuellon under ":/Resources/" (for example
// ":/Resources/drag-thumb.png" and the arrows "up-arrow.png", "down-arrow_hover.png"). The tree is
// registered when the library is loaded and unregistered when it is unloaded; nothing needs to
// call these functions. They are the same registration by hand: quellonCleanupResources() makes
// the paths stop resolving, quellonInitResources() brings them back. Both return 1. A program that
// reaches the images only by path can call one of them to keep libQuellon linked in.

#include "quellonglobal.h"

QUELLON_EXPORT int quellonInitResources();
QUELLON_EXPORT int quellonCleanupResources();
