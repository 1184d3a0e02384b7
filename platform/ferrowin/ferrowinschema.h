#pragma once
// The tables this library keeps in the server database, as it creates them, for programs that
// must check a database against them without going through CSystemInfo (the console's
// configuration import loads a backup file into a copy and checks the copy before any row of it
// reaches the live database).
//
// The names below are fixed identifiers of this library: they may be put into statements as
// they are. Nothing else about a database may be (a table or column name read from a database
// is data, not an identifier).

#include "ferrowinexport.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace FerrowinSchema {

enum class Engine { Sqlite, MySql };

struct Table
{
    QString name;
    // Every column, in the order the table declares them.
    QStringList columns;
    // CREATE TABLE, then its CREATE INDEX statements (SQLite); each does nothing when its object
    // exists. Unqualified: they act on the connection's current database.
    QStringList createStatements;
};

// Every table of a database that LoadSystemInfo has set up, schema_version included.
FERROWIN_EXPORT std::vector<Table> tables(Engine engine);

// schema_version holds one row per layout a database has had (column `version`); the highest is
// its layout. A database whose highest version is above this one cannot be loaded.
FERROWIN_EXPORT QString layoutVersionTable();
FERROWIN_EXPORT int layoutVersion();

} // namespace FerrowinSchema
