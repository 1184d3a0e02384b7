#pragma once
// The console program's whole life: start-up, event loop, restart and tear-down. The program's
// main is only this call; the start-up benchmark runs the same call.

int tarvexMain(int argc, char *argv[]);
