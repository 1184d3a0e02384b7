<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAddHardware</name>
    <message>
        <source>Add Hardware</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddUser</name>
    <message>
        <source>Add New Users</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSetCamera</name>
    <message>
        <source>Configure Video and Recording</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUserSet</name>
    <message>
        <source>User Properties - %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceCodes</name>
    <message>
        <source>Daltrex</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
