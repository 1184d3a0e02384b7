#pragma once
// Connections, LAN search and parameter requests (filled in with the connections work).
