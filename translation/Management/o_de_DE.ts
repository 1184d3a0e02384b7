<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAddHardware</name>
    <message>
        <source>Add Hardware</source>
        <translation>Hardware hinzufügen</translation>
    </message>
</context>
<context>
    <name>CAddUser</name>
    <message>
        <source>Add New Users</source>
        <translation>Neue Benutzer hinzufügen</translation>
    </message>
</context>
<context>
    <name>CSetCamera</name>
    <message>
        <source>Configure Video and Recording</source>
        <translation>Video und Aufzeichnung einrichten</translation>
    </message>
</context>
<context>
    <name>CUserSet</name>
    <message>
        <source>User Properties - %1</source>
        <translation>Benutzereigenschaften – %1</translation>
    </message>
</context>
<context>
    <name>DeviceCodes</name>
    <message>
        <source>Daltrex</source>
        <translation>Daltrex</translation>
    </message>
</context>
</TS>
