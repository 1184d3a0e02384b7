/*
 * Hands the process arguments to tarvexMain and returns its result.
 */
#include "tarvexmain.h"

int main(int argc, char *argv[])
{
    return tarvexMain(argc, argv);
}
