#pragma once
// The console's use of the client SDK: started once, with the console's fixed table of access
// modules and its display module, and cleaned up once at the end of main. ClientSdkScope ties
// both to a scope, so the clean-up runs on every way out of main, exceptions included.

// Starts the SDK and registers the eleven modules of the console's table, in order. Results are
// not checked: a module that fails only fails the connections it would serve.
void initClientSdk();
// Stops the device checks still running and waits for them (CCheckThreads), then undoes
// initClientSdk.
void cleanupClientSdk();

class ClientSdkScope
{
public:
    ClientSdkScope() { initClientSdk(); }
    ~ClientSdkScope() { cleanupClientSdk(); }
    ClientSdkScope(const ClientSdkScope &) = delete;
    ClientSdkScope &operator=(const ClientSdkScope &) = delete;
};
