/*
 * Turns the record table definitions into plain lists of names, columns and statements for one
 * engine, so a checker compares against exactly what the library itself would create.
 */
#include "ferrowinschema.h"

#include "ferrowintables.h"

namespace FerrowinSchema {

std::vector<Table> tables(Engine engine)
{
    const RecordTable::Dialect dialect
        = engine == Engine::MySql ? RecordTable::Dialect::MySql : RecordTable::Dialect::Sqlite;
    std::vector<Table> result;
    for (const RecordTable *table : FerrowinTables::all())
        result.push_back({ table->name(), table->columnNames(), table->createStatements(dialect) });
    // schema_version is not a RecordTable, so all() lacks it and it is added here.
    result.push_back({ FerrowinTables::schemaVersionTable(), FerrowinTables::schemaVersionColumns(),
        { FerrowinTables::schemaVersionCreateSql() } });
    return result;
}

QString layoutVersionTable()
{
    return FerrowinTables::schemaVersionTable();
}

int layoutVersion()
{
    return FerrowinTables::SchemaVersion;
}

} // namespace FerrowinSchema
