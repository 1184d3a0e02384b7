#include "skerrinresources.h"

// rcc's functions for the tree (resource name "skerrin"), hidden like every symbol of the
// library; the wrappers are the exported way in.
int qInitResources_skerrin();
int qCleanupResources_skerrin();

int skerrinInitResources()
{
    return qInitResources_skerrin();
}

int skerrinCleanupResources()
{
    return qCleanupResources_skerrin();
}
