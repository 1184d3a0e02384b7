#pragma once
// Export macro of libDunmira, the monitor client's main frame (stand-in for the outside library).

#define DUNMIRA_EXPORT __attribute__((visibility("default")))
