<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>VideoWnd</name>
    <message>
        <source>Connecting to the camera...</source>
        <translation>Verbindung zur Kamera wird hergestellt...</translation>
    </message>
    <message>
        <source>The camera cannot be reached.</source>
        <translation>Die Kamera ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The camera refused the log-in.</source>
        <translation>Die Kamera hat die Anmeldung abgelehnt.</translation>
    </message>
    <message>
        <source>No live picture: the client SDK is not started.</source>
        <translation>Kein Livebild: Das Client-SDK ist nicht gestartet.</translation>
    </message>
    <message>
        <source>The live picture of the camera could not be started.</source>
        <translation>Das Livebild der Kamera konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>This camera is disabled.</source>
        <translation>Diese Kamera ist deaktiviert.</translation>
    </message>
</context>
</TS>
