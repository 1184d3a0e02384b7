#include "quellonresources.h"

// rcc's functions for the image tree (resource name "quellonimages"), hidden like every symbol of
// the library; the wrappers are the exported way in.
int qInitResources_quellonimages();
int qCleanupResources_quellonimages();

int quellonInitResources()
{
    return qInitResources_quellonimages();
}

int quellonCleanupResources()
{
    return qCleanupResources_quellonimages();
}
