<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>VideoWnd</name>
    <message>
        <source>Connecting to the camera...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The camera cannot be reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The camera refused the log-in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No live picture: the client SDK is not started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The live picture of the camera could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This camera is disabled.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
