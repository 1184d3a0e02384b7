#pragma once
// Start-up's database connection: the settings (see CDatabaseSettings), a debug line naming
// host, port, user and database (never the password), the data-access object, the connection and
// the loading of the system information. A negative load result is shown ("Connect to the
// database fails") and logged; start-up goes on either way. The password is wiped from memory
// as soon as the connection call has returned.

// The result of LoadSystemInfo (negative: the database is unusable).
int connectDatabase();
