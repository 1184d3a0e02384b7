/*
 * Passes the process arguments to pelvanoMain() and returns its result as the exit code.
 */
#include "pelvanomain.h"

int main(int argc, char *argv[])
{
    return pelvanoMain(argc, argv);
}
